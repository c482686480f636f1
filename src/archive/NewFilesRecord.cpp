#include "archive/NewFilesRecord.h"

#include "archive/FileSetTransaction.h"
#include "archive/SafeFileWriter.h"
#include "archive/WriteTarget.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

namespace {

const char kRecordHeader[] = "cadenzia new files 1\n";
const char kRecordStart[] = ".newfiles.";
const char kRecordEnd[] = ".record";
// A batch of the program's own is some thousands of files at most: a larger record is no record of ours.
constexpr off_t kMostRecordBytes = off_t(16) << 20;

wxString prv_RecordText(const std::string& path) { return wxString(path.c_str(), wxConvFile); }

// Whether path is absolute, a plain spelling (no empty, "." or ".." part) and lies below one of roots.
bool prv_IsPlainPathWithin(const std::string& path, const std::vector<std::string>& roots) {
    if (path.empty() || path.size() >= PATH_MAX || path[0] != '/' || path.back() == '/') {
        return false;
    }
    for (size_t start = 1; start < path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part(path.data() + start, slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = slash + 1;
    }
    return std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
        return !root.empty() && root.back() == '/' && path.size() > root.size() &&
               path.compare(0, root.size(), root) == 0;
    });
}

}  // namespace

NewFilesRecord::NewFilesRecord(const wxString& journalFolder)
    : _journalFolder(wxFileName::DirName(journalFolder).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR).fn_str()) {}

NewFilesRecord::~NewFilesRecord() {
    if (_fd >= 0) {
        wxString ignored;
        Finish(ignored);
    }
}

bool NewFilesRecord::Begin(const std::vector<std::string>& paths, wxString& error) {
    if (_fd >= 0 || _journalFolder.empty()) {
        error = _fd >= 0 ? "a record is kept already" : "no folder for the record";
        return false;
    }
    std::string text = kRecordHeader;
    for (const std::string& path : paths) {
        // A NUL ends each path: no path holds one, and an empty one ends the record.
        if (path.empty() || path[0] != '/') {
            error = wxString::Format("'%s' is no absolute path", prv_RecordText(path));
            return false;
        }
        text.append(path.c_str(), path.size() + 1);
    }
    text.push_back('\0');
    // Private to the user: nobody else may plant or read a record there.
    if (!wxFileName::DirExists(prv_RecordText(_journalFolder))) {
        wxFileName::Mkdir(prv_RecordText(_journalFolder), 0700, wxPATH_MKDIR_FULL);
    }
    std::string pattern =
        _journalFolder + kRecordStart + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX" + kRecordEnd;
    const int fd = ::mkostemps(pattern.data(), static_cast<int>(std::strlen(kRecordEnd)), O_CLOEXEC);
    if (fd < 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    // Held while this program makes the files: the start of another copy leaves them alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    // The record reaches the disk, and its name in the folder, before any file it names is made.
    const int folder = ::open(_journalFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool written = WriteWhole(fd, text) && ::fsync(fd) == 0 && folder >= 0 && ::fsync(folder) == 0;
    const int code = errno;
    if (folder >= 0) {
        ::close(folder);
    }
    if (!written) {
        error = wxString::FromUTF8(std::strerror(code));
        ::unlink(pattern.c_str());
        ::close(fd);
        return false;
    }
    _fd = fd;
    _path = pattern;
    _paths = paths;
    return true;
}

bool NewFilesRecord::Finish(wxString& error) {
    if (_fd < 0) {
        return true;
    }
    // One sync for each file system the files lie on, through the folder of the first file there.
    bool synced = true;
    std::vector<dev_t> done;
    std::string lastFolder;
    for (const std::string& path : _paths) {
        const std::string folder = path.substr(0, path.rfind('/') + 1);
        if (folder == lastFolder) {
            continue;
        }
        lastFolder = folder;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && std::find(done.begin(), done.end(), info.st_dev) == done.end()) {
            done.push_back(info.st_dev);
            if (::syncfs(fd) != 0) {
                error = wxString::FromUTF8(std::strerror(errno));
                synced = false;
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ::unlink(_path.c_str());
    ::close(_fd);
    _fd = -1;
    _paths.clear();
    return synced;
}

bool NewFilesRecord::IsRecordName(const std::string& name) { return IsMarkedName(name, kRecordStart, kRecordEnd); }

void NewFilesRecord::Recover(const std::string& recordPath, const std::vector<std::string>& roots) {
    const int fd = ::open(recordPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // Held, once locked, until the record is gone.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::string name = recordPath.substr(recordPath.rfind('/') + 1);
    const size_t digits = std::strlen(kRecordStart);
    const std::string pidText = name.substr(digits, name.find('.', digits) - digits);
    struct stat info {};
    // Ours: a plain file of this user that nobody else may read (as mkostemps makes it), of a record's size.
    const bool own = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                     (info.st_mode & 077) == 0 && info.st_size <= kMostRecordBytes && !pidText.empty() &&
                     pidText.size() <= 10 && pidText.find_first_not_of("0123456789") == std::string::npos;
    if (!own) {
        wxLogStatus("NewFilesRecord::Recover leaves '%s' alone: this program did not write it",
                    prv_RecordText(recordPath));
        return;
    }
    const long pid = std::strtol(pidText.c_str(), nullptr, 10);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || pid == static_cast<long>(::getpid()) || IsOurProcessRunning(pid)) {
        return;
    }
    std::string text;
    char buffer[8192];
    for (ssize_t got;
         text.size() <= static_cast<size_t>(kMostRecordBytes) && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    const size_t header = std::strlen(kRecordHeader);
    if (text.size() > static_cast<size_t>(kMostRecordBytes) || text.compare(0, header, kRecordHeader) != 0) {
        // Cut short in its first line, it named nothing yet; anything else is not ours to read.
        if (text.size() < header && std::string(kRecordHeader).compare(0, text.size(), text) == 0) {
            ::unlink(recordPath.c_str());
        } else {
            wxLogStatus("NewFilesRecord::Recover leaves '%s' alone: it is no record of this program",
                        prv_RecordText(recordPath));
        }
        return;
    }
    std::vector<std::string> paths;
    bool complete = false;
    for (size_t start = header; start < text.size();) {
        const size_t end = text.find('\0', start);
        if (end == std::string::npos) {
            break;
        }
        if (end == start) {
            complete = end + 1 == text.size();
            break;
        }
        paths.push_back(text.substr(start, end - start));
        if (!prv_IsPlainPathWithin(paths.back(), roots)) {
            wxLogWarning(
                "NewFilesRecord::Recover leaves '%s' alone: it names '%s', which no batch of this program "
                "makes",
                prv_RecordText(recordPath), prv_RecordText(paths.back().substr(0, 300)));
            return;
        }
        start = end + 1;
    }
    // A record cut short before its end was written before any file it names was made.
    if (complete) {
        for (const std::string& path : paths) {
            const size_t slash = path.rfind('/');
            const int folder = OpenFolderWithoutLinks(path.substr(0, slash + 1));
            if (folder < 0) {
                continue;
            }
            const std::string file = path.substr(slash + 1);
            struct stat made {};
            if (::fstatat(folder, file.c_str(), &made, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(made.st_mode) &&
                made.st_uid == ::geteuid() && ::unlinkat(folder, file.c_str(), 0) == 0) {
                wxLogStatus("NewFilesRecord::Recover removed '%s', which a batch left unfinished",
                            prv_RecordText(path));
            }
            ::close(folder);
        }
    }
    ::unlink(recordPath.c_str());
}

}  // namespace cdz::files
