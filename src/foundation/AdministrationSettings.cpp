#include "foundation/AdministrationSettings.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether something other than a regular file (or nothing) holds the path.
bool prv_HeldByOther(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

// Renames what holds path to a free name beside it, never over another file.
bool prv_MoveAside(const wxString& path, std::vector<wxString>& movedAside) {
    const std::string from(path.fn_str());
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = from + ".aside" + (n > 1 ? std::to_string(n) : std::string());
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            movedAside.push_back(wxString(aside.c_str(), wxConvFile));
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// A regular file of its own at path, made when missing and emptied, open for writing; or -1.
// The open neither waits (a named pipe) nor follows a link; the check after it catches a
// file swapped for another kind meanwhile.
int prv_OpenRegularForWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0 || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

wxString AdministrationSettings::GetRecentDrill(unsigned int index) const {
    if (index >= _recentDrills.size()) {
        return wxString();
    }
    return _recentDrills[_recentDrills.size() - 1 - index];
}

wxString AdministrationSettings::GetLatestExistingDrill() const {
    for (unsigned int i = 0; i < _recentDrills.size(); ++i) {
        const wxString path = GetRecentDrill(i);
        if (wxFileExists(path)) {
            return path;
        }
    }
    return wxString();
}

void AdministrationSettings::SetLastOpenedDrill(wxString path) {
    if (path == cdz::misc::GetAutoSavePath()) {
        wxLogStatus("AdministrationSettings::SetLastOpenedDrill: Attempting to set autoSave");
        return;
    }
    auto found = std::find(_recentDrills.begin(), _recentDrills.end(), path);
    if (found != _recentDrills.end()) {
        _recentDrills.erase(found);
    }
    _recentDrills.push_back(path);
    if (_recentDrills.size() > kMaxRecentDrills) {
        _recentDrills.erase(_recentDrills.begin());
    }
}

wxString AdministrationSettings::BuildLogFileName(int number) { return wxString::Format("CadenziaLog_%d.log", number); }

namespace {
// The log numbers run 1 to 4, then 1 again.
uint16_t NextLogNumber(uint16_t number) { return number >= 4 ? 1 : static_cast<uint16_t>(number + 1); }
}  // namespace

wxString AdministrationSettings::GetLogFileName(bool advance) {
    if (advance) {
        _logNumber = NextLogNumber(_logNumber);
    }
    return BuildLogFileName(_logNumber);
}

wxString AdministrationSettings::PeekNextOlderLogFilePath() const {
    return cdz::misc::GetCdzDocumentsDir(true) + BuildLogFileName(NextLogNumber(_logNumber));
}

wxString AdministrationSettings::GetLogFilePath(bool rotate) {
    const wxString dir = cdz::misc::GetCdzDocumentsDir(true);
    if (rotate) {
        wxString target = dir + BuildLogFileName(4);
        for (int n = 3; n >= 1; --n) {
            const wxString source = dir + BuildLogFileName(n);
            // Only logs move up; a plain rename, never a copy that could wait at a pipe in the way.
            if (wxFileExists(source) && !prv_HeldByOther(std::string(source.fn_str()))) {
                std::rename(source.fn_str(), target.fn_str());
            }
            target = source;
        }
    }
    return dir + BuildLogFileName(1);
}

int AdministrationSettings::OpenLogFile(bool rotate, std::vector<wxString>& movedAside) {
    if (rotate) {
        // A log's name held by a pipe, a link or a folder would stop the logs moving up.
        const wxString dir = cdz::misc::GetCdzDocumentsDir(true);
        for (int n = 1; n <= 4; ++n) {
            const wxString path = dir + BuildLogFileName(n);
            if (prv_HeldByOther(std::string(path.fn_str()))) {
                prv_MoveAside(path, movedAside);
            }
        }
    }
    const wxString path = GetLogFilePath(rotate);
    const std::string native(path.fn_str());
    int fd = prv_OpenRegularForWriting(native);
    if (fd < 0 && prv_HeldByOther(native) && prv_MoveAside(path, movedAside)) {
        fd = prv_OpenRegularForWriting(native);
    }
    return fd;
}

wxString AdministrationSettings::GetNextOlderLogFilePath() {
    return cdz::misc::GetCdzDocumentsDir(true) + GetLogFileName(true);
}
