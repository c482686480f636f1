#include "archive/ScratchFolder.h"

#include "archive/SafeFileWriter.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace cdz::files {

namespace {

// The name a scratch folder stands for in the mark of our temporaries.
const char kScratchName[] = "scratch";
const char kScratchStart[] = ".scratch.cdz-tmp-";

// The process digits of a scratch folder's name; empty when it is no such name.
std::string prv_ScratchPid(const std::string& name) {
    const size_t start = std::strlen(kScratchStart);
    if (name.compare(0, start, kScratchStart) != 0) {
        return std::string();
    }
    const std::string pid = name.substr(start, name.find('-', start) - start);
    return IsTemporaryOf(name, kScratchName, pid) ? pid : std::string();
}

// Removes the files of the open folder when every one is a plain file of this
// user's (all an export makes); false, removing nothing, when anything else is
// there: a folder holding a link, a pipe, a folder or another's file is not
// an export's, and none of its files goes.
bool prv_RemoveFiles(int folder) {
    DIR* dir = ::fdopendir(::dup(folder));
    if (dir == nullptr) {
        return false;
    }
    std::vector<std::string> files;
    bool plain = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name == "." || name == "..") {
            continue;
        }
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid()) {
            files.push_back(name);
        } else {
            plain = false;
        }
    }
    ::closedir(dir);
    for (size_t i = 0; plain && i < files.size(); ++i) {
        plain = ::unlinkat(folder, files[i].c_str(), 0) == 0;
    }
    return plain;
}

}  // namespace

ScratchFolder::ScratchFolder(const wxString& parent) {
    const wxString folder = wxFileName::DirName(parent).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    if (!wxDirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    std::string pattern =
        std::string(folder.fn_str()) + kScratchStart + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    // mkdtemp makes the folder new, for its owner alone.
    if (::mkdtemp(pattern.data()) == nullptr) {
        _error = std::strerror(errno);
        return;
    }
    _fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (_fd < 0) {
        _error = std::strerror(errno);
        ::rmdir(pattern.c_str());
        return;
    }
    // Held while the folder is in use: the mark of a live export.
    ::flock(_fd, LOCK_EX | LOCK_NB);
    _path = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    if (_fd < 0) {
        return;
    }
    if (!prv_RemoveFiles(_fd) || ::rmdir(_path.c_str()) != 0) {
        wxLogError("cdz::files::ScratchFolder could not remove '%s' whole", wxString(_path.c_str(), wxConvFile));
    }
    ::close(_fd);
}

bool ScratchFolder::IsOk(wxString& error) const {
    if (_fd < 0) {
        error = wxString::FromUTF8(_error);
        return false;
    }
    return true;
}

wxString ScratchFolder::GetPath() const { return wxString(_path.c_str(), wxConvFile); }

bool IsScratchFolderName(const std::string& name) { return !prv_ScratchPid(name).empty(); }

void RemoveAbandonedScratchFolders(const wxString& parent) {
    const std::string folder(parent.fn_str());
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    std::vector<std::string> candidates;
    if (DIR* dir = ::fdopendir(::dup(fd))) {
        while (const dirent* entry = ::readdir(dir)) {
            if (IsScratchFolderName(entry->d_name)) {
                candidates.push_back(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    for (const std::string& name : candidates) {
        struct stat named {};
        if (IsOurProcessRunning(std::strtol(prv_ScratchPid(name).c_str(), nullptr, 10)) ||
            ::fstatat(fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode) ||
            named.st_uid != ::geteuid() || (named.st_mode & 07777) != 0700) {
            continue;
        }
        const int scratch = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (scratch < 0) {
            continue;
        }
        // The name must still lead to the folder looked at, and no program may hold it.
        struct stat opened {};
        const bool abandoned = ::fstat(scratch, &opened) == 0 && opened.st_dev == named.st_dev &&
                               opened.st_ino == named.st_ino && ::flock(scratch, LOCK_EX | LOCK_NB) == 0;
        const bool removed = abandoned && prv_RemoveFiles(scratch) && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0;
        ::close(scratch);
        if (removed) {
            wxLogStatus("cdz::files::RemoveAbandonedScratchFolders removed '%s'",
                        wxString((folder + name).c_str(), wxConvFile));
        } else if (abandoned) {
            wxLogStatus("cdz::files::RemoveAbandonedScratchFolders leaves '%s': it holds more than an export makes",
                        wxString((folder + name).c_str(), wxConvFile));
        }
    }
    ::close(fd);
}

}  // namespace cdz::files
