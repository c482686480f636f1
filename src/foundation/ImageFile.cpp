#include "foundation/ImageFile.h"

#include <wx/mstream.h>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cdz::image {

namespace {

// Larger files are left to the toolkit's stream rather than held twice in memory.
constexpr off_t kLargestWholeRead = 64 * 1024 * 1024;

bool ReadWhole(const wxString& path, std::vector<unsigned char>& bytes) {
    const int fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kLargestWholeRead;
    if (whole) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<size_t>(got);
        }
        whole = done == bytes.size();
    }
    close(fd);
    return whole;
}

}  // namespace

bool LoadImageFile(wxImage& image, const wxString& path, wxBitmapType type, int index) {
    std::vector<unsigned char> bytes;
    if (!ReadWhole(path, bytes)) {
        return image.LoadFile(path, type, index);
    }
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return image.LoadFile(in, type, index);
}

}  // namespace cdz::image
