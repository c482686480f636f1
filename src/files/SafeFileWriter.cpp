/*
 * Writes a document through a caller's callback into a temporary file, syncs it, gives it its
 * permissions and renames it over the target. Exceptions from the callback and failures of the
 * stream end in the same cleanup, which removes the temporary file and logs the reason.
 */
#include "files/SafeFileWriter.h"

#include "files/ArchiveNumbers.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>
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
    // For /shows/a.drl the pattern is /shows/.a.drl.XXXXXX, and mkstemp fills in the X's. Staying
    // in the target's folder keeps the rename within one file system.
    pattern += "." + std::string(name.GetFullName().fn_str()) + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
        error = wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    ::close(fd);
    bool written = false;
    try {
        // Straight to the file through a large buffer: a drill runs to megabytes.
        std::vector<char> buffer(1 << 20);
        std::ofstream out;
        // The buffer is set before open, since a file stream may ignore it later, and is declared
        // before out so that it outlives it.
        out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        out.open(pattern, std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error(std::strerror(errno));
        }
        ArchiveNumbers::Imbue(out);
        write(out);
        // Closing flushes the buffer, so a full disk may show only here.
        out.close();
        if (!out) {
            throw std::runtime_error("the document could not be written whole");
        }
        // Only what reached the disk may replace the old file.
        const int sync = ::open(pattern.c_str(), O_RDONLY);
        if (sync < 0 || ::fsync(sync) != 0) {
            // Taken before close, which may change errno.
            const std::string reason = std::strerror(errno);
            if (sync >= 0) {
                ::close(sync);
            }
            throw std::runtime_error(reason);
        }
        ::close(sync);
        written = true;
    } catch (const std::exception& e) {
        error = wxString::FromUTF8(e.what());
    }
    // The file takes the usual permissions rather than mkstemp's private ones.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat existing {};
    // An existing target keeps its mode; a new file under umask 022 gets 0644.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~mask);
    // Permissions are set before the rename, so the target never appears with the private ones.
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
