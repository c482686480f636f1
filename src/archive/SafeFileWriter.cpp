#include "archive/SafeFileWriter.h"

#include "archive/ArchiveNumbers.h"
#include "archive/WriteTarget.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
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

// The folder (with its separator) and the prefix ".<name>." of target's temporary files.
void prv_TemporaryPrefix(const wxString& target, std::string& folder, std::string& prefix) {
    const wxFileName name(target);
    folder = std::string(name.GetPathWithSep().fn_str());
    prefix = "." + std::string(name.GetFullName().fn_str()) + ".";
}

// Whether the rest of a name after the prefix is "<pid>.XXXXXX" (pid set) or
// "XXXXXX" (as written before names carried the process).
bool prv_ParseTemporarySuffix(const std::string& rest, long& pid) {
    pid = 0;
    const size_t dot = rest.find('.');
    const std::string random = dot == std::string::npos ? rest : rest.substr(dot + 1);
    if (random.size() != 6 || random.find('.') != std::string::npos) {
        return false;
    }
    if (dot == std::string::npos) {
        return true;
    }
    if (dot == 0 || rest.find_first_not_of("0123456789") != dot) {
        return false;
    }
    pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
    return true;
}

std::string prv_Executable(const std::string& proc) {
    std::string link(4096, '\0');
    const ssize_t length = ::readlink(proc.c_str(), link.data(), link.size() - 1);
    return length > 0 ? link.substr(0, static_cast<size_t>(length)) : std::string();
}

// Whether the file at path is a plain file that nobody holds locked.
bool prv_Unlocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool free = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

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
    std::string prefix;
    prv_TemporaryPrefix(wxString(target.c_str(), wxConvFile), folder, prefix);
    std::string pattern = folder + prefix + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        path = pattern;
    }
    return fd;
}

bool IsTemporaryName(const std::string& name) {
    // A dot, a name of at least one character, a dot and the six characters of the random part.
    const size_t last = name.rfind('.');
    return name.size() > 1 && name[0] == '.' && last != std::string::npos && last >= 2 &&
           name.size() - last - 1 == 6;
}

bool IsAbandonedTemporary(const std::string& folder, const std::string& name) {
    // ".<name>.<pid>.XXXXXX": the random part, then the process, then a name of at least one character.
    const size_t randomDot = name.rfind('.');
    if (name.size() < 2 || name[0] != '.' || randomDot == std::string::npos || randomDot == 0 ||
        name.size() - randomDot - 1 != 6) {
        return false;
    }
    const std::string random = name.substr(randomDot + 1);
    const auto foreign = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); };
    if (std::any_of(random.begin(), random.end(), foreign)) {
        return false;
    }
    const size_t pidDot = name.rfind('.', randomDot - 1);
    if (pidDot == std::string::npos || pidDot < 2 || pidDot + 1 == randomDot) {
        return false;
    }
    const std::string digits = name.substr(pidDot + 1, randomDot - pidDot - 1);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    return !IsOurProcessRunning(std::strtol(digits.c_str(), nullptr, 10)) && prv_Unlocked(folder + name);
}

TemporaryFile::TemporaryFile(const wxString& target) : _target(target.fn_str()) {
    if (_target.empty()) {
        _error = "no file name";
        return;
    }
    if (!ResolveWriteTarget(std::string(target.fn_str()), _target, _error)) {
        return;
    }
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
    // The file takes the usual permissions rather than mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode = ::stat(_target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    if (::chmod(_path.c_str(), mode) != 0 || std::rename(_path.c_str(), _target.c_str()) != 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    _committed = true;
    return true;
}

void RemoveStaleTemporaryFiles(const wxString& target) {
    std::string folder;
    std::string prefix;
    prv_TemporaryPrefix(target, folder, prefix);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !prv_ParseTemporarySuffix(name.substr(prefix.size()), pid) || IsOurProcessRunning(pid)) {
            continue;
        }
        // A writer holds the lock while it writes; a file nobody locks was abandoned.
        if (prv_Unlocked(folder + name)) {
            stale.push_back(folder + name);
        }
    }
    ::closedir(dir);
    for (const std::string& path : stale) {
        if (std::remove(path.c_str()) == 0) {
            wxLogStatus("cdz::files::RemoveStaleTemporaryFiles removed '%s'", wxString(path.c_str(), wxConvFile));
        }
    }
}

bool WriteStreamTo(const std::string& path, const std::function<void(std::ostream&)>& write, wxString& error) {
    try {
        // Straight to the file through a large buffer: a drill runs to megabytes.
        std::vector<char> buffer(1 << 20);
        std::ofstream out;
        out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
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

bool WriteFileSafely(const wxString& path, const std::function<void(std::ostream&)>& write, wxString& error) {
    // Through a link the file it names is written, and its folder tidied.
    wxString target;
    if (!ResolveWriteTarget(path, target, error)) {
        wxLogError("cdz::files::WriteFileSafely could not write '%s': %s", path, error);
        return false;
    }
    RemoveStaleTemporaryFiles(target);
    TemporaryFile temporary(target);
    bool written = temporary.IsOk(error) && WriteStreamTo(temporary.GetPath(), write, error);
    written = written && temporary.Commit(error);
    if (!written) {
        wxLogError("cdz::files::WriteFileSafely could not write '%s': %s", path, error);
    }
    return written;
}

}  // namespace cdz::files
