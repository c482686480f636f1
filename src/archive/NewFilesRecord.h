#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

namespace cdz::files {

// A record of the files a batch makes new, kept in the program's own journal folder
// while the batch runs, so that the batch need not sync each file on its own. Every
// file it names was missing when the batch began; the batch writes each beside its
// name and renames it into place (TemporaryFile::PlaceNew) unsynced, then Finish syncs
// them all at once and drops the record. A program killed before that leaves the
// record, and the next start removes the files it names (none of them is known to be
// whole on the disk), so that the batch runs again from the start. A file the batch
// finished is the user's from then on.
//
// The record: the line "cadenzia new files 1", then each file's absolute real path
// ended by a NUL, then one more NUL once every path is written (a record cut short
// before that names nothing to act on). Its name is ".newfiles.<process id>.XXXXXX.record";
// it is private to its user and locked while its writer lives.
class NewFilesRecord {
public:
    explicit NewFilesRecord(const wxString& journalFolder);
    // Finishes the batch when Finish was not called.
    ~NewFilesRecord();
    NewFilesRecord(const NewFilesRecord&) = delete;
    NewFilesRecord& operator=(const NewFilesRecord&) = delete;

    // Records the files the batch is to make (absolute paths with no link among their
    // folders) and syncs the record. False, with the reason, when it could not be
    // recorded whole: then no file may be made under this record.
    bool Begin(const std::vector<std::string>& paths, wxString& error);
    // Syncs the file systems the recorded files lie on, then removes the record. False,
    // with the reason, when the sync failed (the record goes all the same: the files
    // are the user's now, whatever became of them).
    bool Finish(wxString& error);

    static bool IsRecordName(const std::string& name);
    // What the start does with a record whose writer is gone: removes each file it names
    // that is a plain file of this user's (its folders opened without following a link),
    // then the record. Only a record as this program writes it is acted on: a file of the
    // user's own, private to them, of bounded size, naming only paths inside one of roots
    // (real paths, with their separator). Any other is left alone and logged.
    static void Recover(const std::string& recordPath, const std::vector<std::string>& roots);

private:
    std::string _journalFolder;
    std::string _path;
    std::vector<std::string> _paths;
    int _fd = -1;
};

}  // namespace cdz::files
