/*
 * Decodes a picture from a memory copy of its file, or straight from the file's stream when it is
 * over 64 MiB. Both ways start from one opened file, whose size picks the route.
 */
#include "foundation/ImageFile.h"

#include "archive/RegularFile.h"

#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <cerrno>
#include <vector>

#include <unistd.h>

namespace cdz::image {

namespace {

// Larger files are left to the toolkit's stream rather than held twice in memory.
constexpr long long kLargestWholeRead = 64 * 1024 * 1024;

bool ReadWhole(int fd, std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            // A signal interrupted the call before any data came, so the same read is tried again.
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    // False also when the file shrank after its size was taken: read then returns 0 before the
    // buffer is full.
    return done == bytes.size();
}

}  // namespace

bool LoadImageFile(wxImage& image, const wxString& path, wxBitmapType type, int index) {
    files::RegularFile file(std::string(path.fn_str()));
    if (!file.IsOpen() || file.Size() <= 0) {
        return false;
    }
    if (file.Size() > kLargestWholeRead) {
        wxFFileInputStream in(file.ReleaseStream());
        return in.IsOk() && image.LoadFile(in, type, index);
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(file.Size()));
    if (!ReadWhole(file.Descriptor(), bytes)) {
        return false;
    }
    // The stream reads from the vector without copying it, so `bytes` must outlive `in`.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    return image.LoadFile(in, type, index);
}

}  // namespace cdz::image
