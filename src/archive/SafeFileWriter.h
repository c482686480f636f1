#pragma once

#include <wx/string.h>

#include <functional>
#include <ostream>
#include <string>

namespace cdz::files {

// Writes a file so that the old one survives any failure: the content goes to a
// temporary file in the same folder, which replaces the target only once it was
// written and flushed whole. On failure the temporary file is removed, the
// target is untouched, and error says why. Temporary files of the target left
// by a program that died while writing are removed first.
bool WriteFileSafely(const wxString& path, const std::function<void(std::ostream&)>& write, wxString& error);

// Writes the content to path (made anew) through a large buffer, numbers in the
// archive's form; false, with the reason, when it could not be written whole.
bool WriteStreamTo(const std::string& path, const std::function<void(std::ostream&)>& write, wxString& error);

// A temporary file beside a target (beside the file it names, when the target
// is a link), ".<name>.<process id>.XXXXXX", locked while
// this object holds it: a later writer can tell one that was abandoned (no lock,
// no such process) from one still being written. Removed unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const wxString& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // False, with the reason, when no temporary file could be made.
    bool IsOk(wxString& error) const;
    const std::string& GetPath() const { return _path; }
    // Flushes the written file to the disk and renames it over the target, with
    // the target's permissions (a new target gets the usual ones).
    bool Commit(wxString& error);

private:
    std::string _target;
    std::string _path;
    std::string _error;
    int _fd = -1;
    bool _committed = false;
};

// Removes the temporary files of target that no running program holds.
void RemoveStaleTemporaryFiles(const wxString& target);

// Creates the temporary file ".<name>.<process id>.XXXXXX" beside target: its
// open descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& path);
// Whether the name (in folder, with its separator) is one of our temporary
// files, ".<name>.<process id>.XXXXXX", whose process is gone and which no
// program holds locked.
bool IsAbandonedTemporary(const std::string& folder, const std::string& name);
// Whether a file name has the form of our temporary files, ".<name>.<process
// id>.XXXXXX" or the older ".<name>.XXXXXX", whoever made it: the tidy-up and
// the writers treat such a file as theirs.
bool IsTemporaryName(const std::string& name);
// Whether the process of that id is a running copy of this program (an id
// taken over by another program after a restart does not count).
bool IsOurProcessRunning(long pid);

}  // namespace cdz::files
