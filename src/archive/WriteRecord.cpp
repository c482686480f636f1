/*
 * Leaves a small record on disk naming the target of a write, so that temporary files beside it
 * can be found after the writing process has died. SetWriteRecordPlaces must run first, since
 * without a record folder the constructor notes nothing. A WriteRecord makes its file on
 * construction and removes it on destruction, so a record outlives its object only when the
 * process ends early. RemoveRecordedTemporaries then takes such a leftover, checks its owner,
 * process and contents, and clears that process's temporaries beside the target. The places are
 * shared by the whole process behind one mutex.
 */
#include "archive/WriteRecord.h"

#include "archive/SafeFileWriter.h"
#include "archive/WriteTarget.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/string.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

namespace {

const char kRecordStart[] = ".write.";
const char kRecordEnd[] = ".record";
const char kRecordHeader[] = "cadenzia write 1\nbeside\t";
// A header and one path: anything longer is no record of ours.
constexpr size_t kLongestRecord = 8192;

// The two vectors run in parallel: realTidied[i] is the resolved form of tidied[i], or empty while
// that folder could not be resolved.
struct Places {
    std::mutex lock;
    std::string recordFolder;
    // As given, and their real paths once they exist (a folder is made late).
    std::vector<std::string> tidied;
    std::vector<std::string> realTidied;
    int depth = 0;
};

Places& prv_Places() {
    static Places places;
    return places;
}

wxString prv_Wide(const std::string& path) { return wxString(path.c_str(), wxConvFile); }

// Whether the real folder lies within a folder the start tidies, no deeper than it looks.
bool prv_TidiedByTheStart(Places& places, const std::string& folder) {
    for (size_t i = 0; i < places.tidied.size(); ++i) {
        // An empty result is not final, so a folder made later is resolved on a later call. The
        // caller must hold the lock, as this writes to the shared places.
        if (places.realTidied[i].empty()) {
            places.realTidied[i] = RealFolder(places.tidied[i]);
        }
        const std::string& root = places.realTidied[i];
        // Slashes after the root count the levels below it: with root /a/ and folder /a/b/c/ the
        // rest is b/c/, two levels, which passes only when depth is at least 2. The root itself
        // counts as zero.
        if (!root.empty() && folder.compare(0, root.size(), root) == 0 &&
            std::count(folder.begin() + static_cast<long>(root.size()), folder.end(), '/') <= places.depth) {
            return true;
        }
    }
    return false;
}

// The process digits of a record's name; empty when it is no such name.
std::string prv_RecordPid(const std::string& name) {
    const size_t start = std::strlen(kRecordStart);
    const size_t end = std::strlen(kRecordEnd);
    // The 7 is the inner dot plus six random characters, so a longer name has at least one
    // character left for the process. In .write.1234.aB3xYz.record the dot is at 11, and 11 + 1 +
    // 6 equals 25 - 7.
    if (name.size() <= start + end + 7 || !IsMarkedName(name, kRecordStart, kRecordEnd)) {
        return std::string();
    }
    const size_t dot = name.find('.', start);
    const std::string pid = name.substr(start, dot - start);
    const bool digits = !pid.empty() && pid.size() <= 10 && pid.find_first_not_of("0123456789") == std::string::npos;
    // The random part mkstemps gives: six letters or digits between the two dots.
    if (dot == std::string::npos || dot + 1 + 6 != name.size() - end) {
        return std::string();
    }
    const std::string random = name.substr(dot + 1, 6);
    const bool made = std::all_of(random.begin(), random.end(), [](char c) {
                          return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                      });
    return digits && made ? pid : std::string();
}

}  // namespace

void SetWriteRecordPlaces(const std::string& recordFolder, const std::vector<std::string>& tidied, int depth) {
    Places& places = prv_Places();
    const std::lock_guard<std::mutex> hold(places.lock);
    // The closing slash lets file names be appended directly. An empty folder stays empty, which
    // turns recording off.
    places.recordFolder = recordFolder.empty() || recordFolder.back() == '/' ? recordFolder : recordFolder + "/";
    places.tidied = tidied;
    places.realTidied.assign(tidied.size(), std::string());
    places.depth = depth;
}

// Every early return leaves _path empty, so the destructor has nothing to remove and the write
// goes on without a record.
WriteRecord::WriteRecord(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = RealFolder(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1));
    std::string recordFolder;
    {
        // The lock covers only the shared places; the folder is copied out so that no disk work on
        // the record happens under it.
        Places& places = prv_Places();
        const std::lock_guard<std::mutex> hold(places.lock);
        if (places.recordFolder.empty() || folder.empty() || name.empty() || prv_TidiedByTheStart(places, folder)) {
            return;
        }
        recordFolder = places.recordFolder;
    }
    // Private to the user, as the journals beside it: nobody else may plant or read a record.
    if (!wxFileName::DirExists(prv_Wide(recordFolder))) {
        wxFileName::Mkdir(prv_Wide(recordFolder), 0700, wxPATH_MKDIR_FULL);
    }
    std::string pattern = recordFolder + kRecordStart + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX" +
                          kRecordEnd;
    // Fills in the X's of pattern in place, keeping the ending whose length is given, so pattern
    // afterwards holds the real path.
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(std::strlen(kRecordEnd)));
    if (fd < 0) {
        wxLogWarning("cdz::files::WriteRecord could not note the write beside '%s' in '%s': %s", prv_Wide(target),
                     prv_Wide(recordFolder), wxString::FromUTF8(std::strerror(errno)));
        return;
    }
    // The closing null marks the path as complete; the reader takes no path from a record without
    // it.
    const bool written = WriteWhole(fd, kRecordHeader + folder + name + std::string(1, '\0'));
    ::close(fd);
    if (!written) {
        std::remove(pattern.c_str());
        wxLogWarning("cdz::files::WriteRecord could not note the write beside '%s'", prv_Wide(target));
        return;
    }
    _path = pattern;
}

WriteRecord::~WriteRecord() {
    if (!_path.empty()) {
        std::remove(_path.c_str());
    }
}

bool IsWriteRecordName(const std::string& name) { return !prv_RecordPid(name).empty(); }

void RemoveRecordedTemporaries(const std::string& recordPath) {
    const std::string name = recordPath.substr(recordPath.rfind('/') + 1);
    const std::string pid = prv_RecordPid(name);
    // O_NOFOLLOW refuses a link in the record's place, and O_NONBLOCK keeps a pipe of that name
    // from stalling the open. The checks that follow use this descriptor, not the path, so they
    // concern the very file that is read.
    const int fd = ::open(recordPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (pid.empty() || fd < 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    struct stat info {};
    // Ours: a plain file of this user's that nobody else may read (as mkstemps makes it), of a record's size.
    const bool own = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                     (info.st_mode & 077) == 0 && static_cast<size_t>(info.st_size) <= kLongestRecord;
    const long process = std::strtol(pid.c_str(), nullptr, 10);
    if (!own) {
        wxLogStatus("cdz::files::RemoveRecordedTemporaries leaves '%s' alone: this program did not write it",
                    prv_Wide(recordPath));
        ::close(fd);
        return;
    }
    // A live process may still be writing beside its target, so its record stays.
    if (process == static_cast<long>(::getpid()) || IsOurProcessRunning(process)) {
        ::close(fd);
        return;
    }
    std::string text;
    char buffer[1024];
    // Stops once the text passes the limit, even if the file has grown since fstat; the size is
    // tested again before the path is used.
    for (ssize_t got; text.size() <= kLongestRecord && (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    const std::string header = kRecordHeader;
    // Cut short before its end: the temporary file is made only once the record is whole.
    const size_t length = std::min(text.size(), header.size());
    // This also catches an empty file, so text.back() below always has a character to look at.
    if (text.size() <= header.size() && header.compare(0, length, text, 0, length) == 0) {
        std::remove(recordPath.c_str());
        return;
    }
    const std::string path = text.compare(0, header.size(), header) == 0 && text.back() == '\0'
                                 ? text.substr(header.size(), text.size() - header.size() - 1)
                                 : std::string();
    const size_t slash = path.rfind('/');
    const std::string target = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    const std::string folderPath = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // The path must be absolute, without inner nulls or . and .. steps, and must end in a real
    // file name, because files will be deleted in the folder it names.
    const bool named = text.size() <= kLongestRecord && !path.empty() && path[0] == '/' &&
                       path.find('\0') == std::string::npos && (folderPath + '/').find("/./") == std::string::npos &&
                       (folderPath + '/').find("/../") == std::string::npos && !target.empty() && target != "." &&
                       target != "..";
    if (!named) {
        wxLogWarning("cdz::files::RemoveRecordedTemporaries leaves '%s' alone: it is no record of this program",
                     prv_Wide(recordPath));
        return;
    }
    // Through the folder opened without links, only the marks of that process beside that target.
    const int folder = OpenFolderWithoutLinks(folderPath);
    if (folder >= 0) {
        std::vector<std::string> candidates;
        // closedir closes the descriptor it was given, so the listing works on a duplicate and
        // folder stays open for the removals. Names are gathered first so that nothing is deleted
        // while the directory is being read.
        if (DIR* dir = ::fdopendir(::dup(folder))) {
            while (const dirent* entry = ::readdir(dir)) {
                if (IsTemporaryOf(entry->d_name, target, pid)) {
                    candidates.push_back(entry->d_name);
                }
            }
            ::closedir(dir);
        }
        for (const std::string& candidate : candidates) {
            if (RemoveIfAbandoned(folder, candidate)) {
                wxLogStatus("cdz::files::RemoveRecordedTemporaries removed '%s'", prv_Wide(folderPath + candidate));
            }
        }
        ::close(folder);
    }
    // Reached also when the folder could not be opened or a candidate was left in place: a
    // well-formed record of a dead process is used once.
    std::remove(recordPath.c_str());
}

}  // namespace cdz::files
