#pragma once

#include <wx/string.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace cdz::files {

// Files that change together (a uniform and its asset folder, an unpacked
// archive): each new file is written beside its target, and the targets are
// replaced only at Commit. A journal in the journal folder names every staged
// file and every folder made as it goes; its last line "commit" is written
// once all of them are whole on the disk. A program killed before that line
// leaves the old files (the next start removes what was staged); killed after
// it, the next start finishes the renames. Either way no mix stays.
class FileSetTransaction {
public:
    explicit FileSetTransaction(const wxString& journalFolder);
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

    // Puts every staged file in its target's place, in the order staged. False,
    // with the first failure, when a target could not be replaced (the others are).
    bool Commit(wxString& error);

    // The name of a journal file, for the start-up tidy.
    static bool IsJournalName(const std::string& name);
    // Finishes (journal committed) or rolls back (not) the set of a journal whose
    // writer is gone; a journal that a running program holds is left alone.
    static void Recover(const std::string& journalPath);

private:
    struct Staged {
        std::string temporary;
        std::string target;
    };
    bool prv_Journal(const std::string& record, wxString& error);

    std::string _journalFolder;
    std::string _journalPath;
    int _journal = -1;
    std::vector<Staged> _staged;
    std::vector<std::string> _madeFolders;
    bool _committed = false;
};

// What the start of the program does before it reads any file of its folders:
// every file set left by a killed program is finished or rolled back, then
// every temporary file of ours (".<name>.<pid>.XXXXXX") that no running program
// holds is removed, in the folders and their subfolders down to depth levels.
void TidyUnfinishedWrites(const std::vector<wxString>& folders, int depth);

}  // namespace cdz::files
