#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace cdz::files {

class WriteRecord;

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
// is a link), ".<name>.cdz-tmp-<process id>-XXXXXX", locked while
// this object holds it: a later writer can tell one that was abandoned (no lock,
// no such process) from one still being written. Removed unless committed.
// Beside a target outside the folders the start tidies, a record of the write
// (WriteRecord) lets the next start find what a killed write left.
class TemporaryFile {
public:
    explicit TemporaryFile(const wxString& target);
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // False, with the reason, when no temporary file could be made.
    bool IsOk(wxString& error) const;
    const std::string& GetPath() const { return _path; }
    // The open file, to write through; -1 when none was made.
    int Descriptor() const { return _fd; }
    // Flushes the written file to the disk and renames it over the target, with
    // the target's owner and group (where this process may set them) and its
    // permissions (a new target gets the usual ones).
    bool Commit(wxString& error);
    // Renames the written file to a target that does not exist yet, with the usual permissions,
    // without flushing it first: for a batch of new files that a NewFilesRecord names until one
    // sync makes them all lasting. Never replaces a file: a name taken meanwhile stays as it is
    // (false, "File exists").
    bool PlaceNew(wxString& error);

private:
    std::unique_ptr<WriteRecord> _record;
    std::string _target;
    std::string _path;
    std::string _error;
    int _fd = -1;
    bool _committed = false;
};

// The temporary file that is to replace path: beside the file a link leads to, with
// the temporary files an earlier writer abandoned there removed first. Null, with the
// reason, when path may not be written (a link leading nowhere, a folder this program
// may not write); nothing is made then.
std::unique_ptr<TemporaryFile> BeginReplacing(const wxString& path, wxString& error);

// Gives a temporary file of ours, open as fd, what the plain file target in the
// open folder (AT_FDCWD: target is a path) has, as it is to replace it: its owner
// and group where this process may set them, then its permissions (set last, so
// that a change of owner clears no set-id bit). A target that is missing, a link
// or no plain file lends nothing: the file takes the usual permissions. False,
// errno set, when the file could not take them.
bool TakeAttributesOfReplaced(int fd, int folder, const std::string& target);

// The process's file mode mask, read without changing it (umask() would change it for a
// moment, under any other thread that makes a file then): new files get 0666 less this mask.
// Read at the program's start, before a second thread runs, and kept; ReadProcessUmask reads
// it again (a test that sets its own mask).
mode_t ProcessUmask();
void ReadProcessUmask();

// Removes the temporary files of target that no running program holds.
void RemoveStaleTemporaryFiles(const wxString& target);

// Creates the temporary file ".<name>.cdz-tmp-<process id>-XXXXXX" beside target
// (made new, never an existing file): its open descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& path);
// Whether a file name carries the mark of our temporary files,
// ".<name>.cdz-tmp-<process id>-XXXXXX", whoever made it. No user names a file
// so by chance; any other hidden file is the user's.
bool IsTemporaryName(const std::string& name);
// Whether name is a temporary file that the process pid made beside the file
// named targetName.
bool IsTemporaryOf(const std::string& name, const std::string& targetName, const std::string& pid);
// Whether a file looked at in the open folder (links not followed) may be a
// temporary of ours that is to replace the file target there: a plain file of
// this user's or, as a save as root gives its temporary the owner and group of
// the file it replaces, a plain file with those of the plain file target.
bool IsOwnTemporaryOf(const struct stat& file, int folder, const std::string& target);
// Removes the file name of the open folder when it is a temporary file of ours
// that was abandoned: so named, its process gone, a plain file (no link) of ours
// (as IsOwnTemporaryOf tells) that no program holds locked. True when it was removed.
bool RemoveIfAbandoned(int folder, const std::string& name);
// Whether the process of that id is a running copy of this program (an id
// taken over by another program after a restart does not count).
bool IsOurProcessRunning(long pid);

}  // namespace cdz::files
