#include "archive/SafeFileWriter.h"

#include "archive/ArchiveNumbers.h"
#include "archive/WriteRecord.h"
#include "archive/WriteTarget.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cdz::files {

namespace {

// The mark between a target's name and the writer's process: no name a user gives.
const char kTemporaryMark[] = ".cdz-tmp-";

// The folder (with its separator) and the name of target, split at its last separator.
void prv_FolderAndName(const std::string& target, std::string& folder, std::string& name) {
    const size_t slash = target.rfind('/');
    folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    name = slash == std::string::npos ? target : target.substr(slash + 1);
}

// The process's file mode mask, as the system reports it: reading it with umask() would set it
// for a moment, and a file another thread makes in that moment would take the wrong mode.
mode_t prv_ReadUmask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) {
        return 077;
    }
    // Where the system does not say, the files stay private rather than open to all.
    mode_t mask = 077;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "Umask:", 6) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8)) & 0777;
            break;
        }
    }
    std::fclose(status);
    return mask;
}

// Whether name is ".<target>.cdz-tmp-<pid>-XXXXXX", with the target's name and
// the process's digits as they stand there; the random part is six letters or digits.
bool prv_ParseTemporaryName(const std::string& name, std::string& target, std::string& pid) {
    const size_t mark = name.rfind(kTemporaryMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) {
        return false;
    }
    const size_t digits = mark + std::strlen(kTemporaryMark);
    const size_t dash = name.find('-', digits);
    if (dash == std::string::npos || dash == digits || dash - digits > 10 || name.size() - dash - 1 != 6) {
        return false;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto isLetterOrDigit = [&](char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!std::all_of(name.begin() + static_cast<long>(digits), name.begin() + static_cast<long>(dash), isDigit) ||
        !std::all_of(name.begin() + static_cast<long>(dash) + 1, name.end(), isLetterOrDigit)) {
        return false;
    }
    target = name.substr(1, mark - 1);
    pid = name.substr(digits, dash - digits);
    return true;
}

std::string prv_Executable(const std::string& proc) {
    std::string link(4096, '\0');
    const ssize_t length = ::readlink(proc.c_str(), link.data(), link.size() - 1);
    return length > 0 ? link.substr(0, static_cast<size_t>(length)) : std::string();
}

}  // namespace

namespace {
// The mask as last read; -1 before the first read.
std::atomic<int> gProcessUmask{-1};
}  // namespace

void ReadProcessUmask() { gProcessUmask = static_cast<int>(prv_ReadUmask()); }

mode_t ProcessUmask() {
    // Set by whoever starts the program; no code of ours changes it.
    if (gProcessUmask < 0) {
        ReadProcessUmask();
    }
    return static_cast<mode_t>(gProcessUmask.load());
}

bool IsOurProcessRunning(long pid) {
    if (pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)) {
        return false;
    }
    // After a restart the id may belong to some other program; one we cannot look at counts as ours.
    const std::string other = prv_Executable("/proc/" + std::to_string(pid) + "/exe");
    const std::string own = prv_Executable("/proc/self/exe");
    return other.empty() || own.empty() || other == own;
}

int CreateTemporaryBeside(const std::string& target, std::string& path) {
    std::string folder;
    std::string name;
    prv_FolderAndName(target, folder, name);
    std::string pattern =
        folder + "." + name + kTemporaryMark + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        path = pattern;
    }
    return fd;
}

bool IsTemporaryName(const std::string& name) {
    std::string target;
    std::string pid;
    return prv_ParseTemporaryName(name, target, pid);
}

bool IsTemporaryOf(const std::string& name, const std::string& targetName, const std::string& pid) {
    std::string target;
    std::string digits;
    return prv_ParseTemporaryName(name, target, digits) && target == targetName && digits == pid;
}

bool IsOwnTemporaryOf(const struct stat& file, int folder, const std::string& target) {
    if (!S_ISREG(file.st_mode)) {
        return false;
    }
    struct stat replaced {};
    return file.st_uid == ::geteuid() ||
           (::geteuid() == 0 && ::fstatat(folder, target.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(replaced.st_mode) && file.st_uid == replaced.st_uid && file.st_gid == replaced.st_gid);
}

bool RemoveIfAbandoned(int folder, const std::string& name) {
    std::string target;
    std::string pid;
    struct stat named {};
    // Looked at before it is opened: opening a device or a pipe is no harmless look.
    if (!prv_ParseTemporaryName(name, target, pid) || IsOurProcessRunning(std::strtol(pid.c_str(), nullptr, 10)) ||
        ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnTemporaryOf(named, folder, target)) {
        return false;
    }
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A writer holds the lock while it writes; the name must still lead to the file looked at.
    struct stat opened {};
    const bool abandoned = ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
                           opened.st_ino == named.st_ino && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = abandoned && ::unlinkat(folder, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

TemporaryFile::TemporaryFile(const wxString& target) : TemporaryFile(std::string(target.fn_str())) {}

TemporaryFile::TemporaryFile(const std::string& target) : _target(target) {
    if (_target.empty()) {
        _error = "no file name";
        return;
    }
    if (!ResolveWriteTarget(target, _target, _error)) {
        return;
    }
    // Noted before the temporary file exists: a kill at any moment leaves nothing unnoted.
    _record = std::make_unique<WriteRecord>(_target);
    std::string pattern;
    _fd = CreateTemporaryBeside(_target, pattern);
    if (_fd < 0) {
        _error = std::strerror(errno);
        return;
    }
    // Held until the file is renamed or removed: the mark of a live writer.
    ::flock(_fd, LOCK_EX | LOCK_NB);
    _path = pattern;
}

TemporaryFile::~TemporaryFile() {
    if (!_path.empty() && !_committed) {
        std::remove(_path.c_str());
    }
    if (_fd >= 0) {
        ::close(_fd);
    }
}

bool TemporaryFile::IsOk(wxString& error) const {
    if (_fd < 0) {
        error = wxString::FromUTF8(_error);
        return false;
    }
    return true;
}

bool TemporaryFile::Commit(wxString& error) {
    if (_fd < 0) {
        error = wxString::FromUTF8(_error);
        return false;
    }
    // Only what reached the disk may replace the old file.
    const int sync = ::open(_path.c_str(), O_RDONLY);
    if (sync < 0 || ::fsync(sync) != 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        if (sync >= 0) {
            ::close(sync);
        }
        return false;
    }
    ::close(sync);
    if (!TakeAttributesOfReplaced(_fd, AT_FDCWD, _target) || std::rename(_path.c_str(), _target.c_str()) != 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    _committed = true;
    return true;
}

bool TemporaryFile::PlaceNew(wxString& error) {
    if (_fd < 0) {
        error = wxString::FromUTF8(_error);
        return false;
    }
    if (!TakeAttributesOfReplaced(_fd, AT_FDCWD, _target)) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    int placed = ::renameat2(AT_FDCWD, _path.c_str(), AT_FDCWD, _target.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse to replace: a second name fails on an existing one.
        placed = ::link(_path.c_str(), _target.c_str());
        if (placed == 0) {
            std::remove(_path.c_str());
        } else if (errno == EPERM || errno == EOPNOTSUPP) {
            // Nor has it hard links: the name is looked at just before the rename.
            struct stat existing {};
            placed = ::lstat(_target.c_str(), &existing) == 0 ? (errno = EEXIST, -1)
                                                               : std::rename(_path.c_str(), _target.c_str());
        }
    }
    if (placed != 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    _committed = true;
    return true;
}

bool TakeAttributesOfReplaced(int fd, int folder, const std::string& target) {
    struct stat replaced {};
    if (::fstatat(folder, target.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(replaced.st_mode)) {
        // The usual permissions rather than mkstemp's private ones.
        return ::fchmod(fd, 0666 & ~ProcessUmask()) == 0;
    }
    struct stat own {};
    if (::fstat(fd, &own) != 0) {
        return false;
    }
    // A save as root leaves the file with its owner. Where this process may not give a file away (or the
    // system cannot map the id), the group is kept where it may be, and the save goes on without the owner.
    const auto refused = [] { return errno == EPERM || errno == EINVAL; };
    if ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        if (!refused()) {
            return false;
        }
        if (own.st_gid != replaced.st_gid && ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0 && !refused()) {
            return false;
        }
    }
    return ::fchmod(fd, replaced.st_mode & 07777) == 0;
}

void RemoveStaleTemporaryFiles(const wxString& target) {
    std::string folder;
    std::string name;
    prv_FolderAndName(std::string(target.fn_str()), folder, name);
    // Listed and removed through the one open folder: what was looked at is what goes.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    const std::string prefix = "." + name + kTemporaryMark;
    std::vector<std::string> candidates;
    if (DIR* dir = ::fdopendir(::dup(fd))) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string entryName = entry->d_name;
            if (entryName.compare(0, prefix.size(), prefix) == 0) {
                candidates.push_back(entryName);
            }
        }
        ::closedir(dir);
    }
    for (const std::string& candidate : candidates) {
        if (RemoveIfAbandoned(fd, candidate)) {
            wxLogStatus("cdz::files::RemoveStaleTemporaryFiles removed '%s'",
                        wxString((folder + candidate).c_str(), wxConvFile));
        }
    }
    ::close(fd);
}

bool WriteStreamTo(const std::string& path, const std::function<void(std::ostream&)>& write, wxString& error) {
    try {
        // Straight to the file through a large buffer: a drill runs to megabytes. The buffer is
        // left unfilled; zeroing a megabyte for each of the hundreds of small files a first start
        // installs cost more than writing them.
        constexpr std::streamsize kBufferBytes = 1 << 20;
        const std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
        std::ofstream out;
        out.rdbuf()->pubsetbuf(buffer.get(), kBufferBytes);
        out.open(path, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error(std::strerror(errno));
        }
        ArchiveNumbers::Imbue(out);
        write(out);
        out.close();
        if (!out) {
            throw std::runtime_error("the file could not be written whole");
        }
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
        return false;
    }
    return true;
}

std::unique_ptr<TemporaryFile> BeginReplacing(const wxString& path, wxString& error) {
    // Through a link the file it names is written, and its folder tidied.
    wxString target;
    if (!ResolveWriteTarget(path, target, error)) {
        return nullptr;
    }
    RemoveStaleTemporaryFiles(target);
    auto temporary = std::make_unique<TemporaryFile>(target);
    if (!temporary->IsOk(error)) {
        return nullptr;
    }
    return temporary;
}

bool WriteFileSafely(const wxString& path, const std::function<void(std::ostream&)>& write, wxString& error) {
    const std::unique_ptr<TemporaryFile> temporary = BeginReplacing(path, error);
    const bool written = temporary != nullptr && WriteStreamTo(temporary->GetPath(), write, error) &&
                         temporary->Commit(error);
    if (!written) {
        wxLogError("cdz::files::WriteFileSafely could not write '%s': %s", path, error);
    }
    return written;
}

}  // namespace cdz::files
