#pragma once

#include <wx/string.h>

#include <string>

namespace cdz::files {

// A private folder for the files an export makes before they go into its
// archive: made at once under a name only this process could have chosen,
// ".scratch.cdz-tmp-<process id>-XXXXXX", readable by its owner alone, and locked
// while this object holds it, so that the start of another copy of the program can
// tell an abandoned one from one in use. Removed with its files when dropped.
class ScratchFolder {
public:
    explicit ScratchFolder(const wxString& parent);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // False, with the reason, when no folder could be made.
    bool IsOk(wxString& error) const;
    // The folder's path with its separator.
    wxString GetPath() const;

private:
    std::string _path;
    std::string _error;
    int _fd = -1;
};

// Whether a file name is that of a scratch folder, whoever made it.
bool IsScratchFolderName(const std::string& name);

// What the start of the program does for the folder it makes scratch folders in:
// every one whose process is gone and that no program holds is removed, when it is
// a folder (no link) of this user's, private to them, holding plain files only.
// Anything else is left as it is.
void RemoveAbandonedScratchFolders(const wxString& parent);

}  // namespace cdz::files
