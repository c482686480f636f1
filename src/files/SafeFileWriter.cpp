#include "files/SafeFileWriter.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::files {

bool WriteFileSafely(const wxString& path, const std::function<void(std::ostream&)>& write, wxString& error) {
    const std::string target(path.fn_str());
    if (target.empty()) {
        error = "no file name";
        return false;
    }
    wxFileName name(path);
    std::string pattern(name.GetPathWithSep().fn_str());
    pattern += "." + std::string(name.GetFullName().fn_str()) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    bool written = false;
    try {
        std::ostringstream out;
        write(out);
        if (!out) {
            throw std::runtime_error("the document could not be written");
        }
        const std::string bytes = out.str();
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                throw std::runtime_error(std::strerror(errno));
            }
            done += static_cast<size_t>(n);
        }
        if (::fsync(fd) != 0) {
            throw std::runtime_error(std::strerror(errno));
        }
        written = true;
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
    }
    if (::close(fd) != 0 && written) {
        error = wxString::FromUTF8(std::strerror(errno));
        written = false;
    }
    // The file takes the usual permissions rather than mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    if (written && (::chmod(pattern.c_str(), mode) != 0 || std::rename(pattern.c_str(), target.c_str()) != 0)) {
        error = wxString::FromUTF8(std::strerror(errno));
        written = false;
    }
    if (!written) {
        std::remove(pattern.c_str());
        wxLogError("cdz::files::WriteFileSafely could not write '%s': %s", path, error);
    }
    return written;
}

}  // namespace cdz::files
