#pragma once

#include <wx/string.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cdz::files {

// Files that change together (a uniform and its asset folder, an unpacked
// archive): each new file is written beside its target, and the targets are
// replaced only at Commit. A journal in the program's private journal folder
// names the folder the set writes in, every staged file and every folder made
// as it goes; its line "commit" is written once all of them are whole on the
// disk. A program killed before that line leaves the old files (the next start
// removes what was staged); killed after it, the next start finishes the
// renames (or, when the commit was given up, puts the old files back). Either
// way no mix stays.
class FileSetTransaction {
public:
    // folder: where the set writes; every file and folder it stages must lie
    // inside it once links are resolved (it is made when missing).
    // journalFolder: the program's own folder of journals, which nothing
    // imported is ever written to.
    FileSetTransaction(const wxString& folder, const wxString& journalFolder);
    // Without a commit: removes what was staged, the folders made, the journal.
    ~FileSetTransaction();
    FileSetTransaction(const FileSetTransaction&) = delete;
    FileSetTransaction& operator=(const FileSetTransaction&) = delete;

    // Makes the folder and its missing parents; the ones made go again on a rollback.
    bool MakeFolder(const wxString& folder, wxString& error);
    // A new empty file beside target, to be written before Commit; empty (and
    // error set) when none could be made. Staging a target twice: the last wins.
    std::string Stage(const wxString& target, wxString& error);
    // Stages target with what write puts into the stream.
    bool StageWrite(const wxString& target, const std::function<void(std::ostream&)>& write, wxString& error);
    // Stages a copy of the file at source.
    bool StageCopy(const wxString& source, const wxString& target, wxString& error);
    // The staged file at path (from Stage) is written: flushed to the disk.
    bool Seal(const std::string& path, wxString& error);

    // How many files are staged; Unstage(n) drops those staged after the first n
    // (a nested part that failed), keeping the rest.
    size_t GetStagedCount() const { return _staged.size(); }
    void Unstage(size_t keep);
    bool IsStaged(const wxString& target) const;

    // Puts every staged file in its target's place, in the order staged. Every
    // target is checked first (a folder in its place, a folder of it that is no
    // folder or may not be written); a rename that still fails puts back the
    // files replaced before it. False, with the target that failed, when the
    // set could not be put in place: then no target changed.
    bool Commit(wxString& error);

    // The name of a journal file.
    static bool IsJournalName(const std::string& name);
    // Finishes (journal committed), puts back (commit given up) or rolls back
    // (no commit) the set of a journal whose writer is gone; a journal that a
    // running program holds is left alone. Only a journal as this program
    // writes it is acted on: a file of the user's own, private to them, that
    // names a folder inside one of roots (links resolved) and only paths inside
    // that folder, each staged file and kept old file beside its target under
    // a temporary name of the journal's process. Any other is left as it is
    // and logged. No link is followed as it acts: a file that is no plain file
    // of ours (IsOwnTemporaryOf), or a folder that became a link, is left alone.
    static void Recover(const std::string& journalPath, const std::vector<std::string>& roots);

private:
    struct Staged {
        std::string temporary;
        std::string target;
        std::string backup;  // the old target's content while the set is put in place
    };
    bool prv_Journal(const std::string& record, wxString& error);
    bool prv_CheckTarget(const Staged& staged, wxString& error) const;
    void prv_PutBack(size_t placed);

    std::string _root;
    std::string _journalFolder;
    std::string _journalPath;
    int _journal = -1;
    std::vector<Staged> _staged;
    std::vector<std::string> _madeFolders;
    bool _committed = false;
};

// Whether a file name is one our writers give their journals and temporary
// files: nothing brought in from outside may carry such a name.
bool IsReservedFileName(const std::string& name);

// What the start of the program does before it reads any file of its folders:
// every file set whose journal lies in journalFolder and whose writer is gone
// is finished or rolled back (within folders), the files every NewFilesRecord
// there names are removed (within folders) when its batch died unfinished, then every temporary file of
// ours (".<name>.cdz-tmp-<pid>-XXXXXX", a plain file of ours) that no
// running program holds is removed, in the folders and their subfolders down to
// depth levels, and beside the targets that the write records in journalFolder
// name (RemoveRecordedTemporaries); any other hidden file is the user's. Each folder is opened from
// the one above without following a link. A journal found among those folders
// was not written there by this program: it is left alone.
void TidyUnfinishedWrites(const wxString& journalFolder, const std::vector<wxString>& folders, int depth);

}  // namespace cdz::files
