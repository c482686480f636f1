/*
 * Finds a picture's width and height from its header bytes and turns an oversized result into a
 * message for the user. ReadImageSize reads the first 32 bytes and picks the format by signature;
 * only JPEG needs a further walk through the file, done by ReadJpegSize on the same stream.
 * CheckImageFile puts the existence test first and the size limit after it.
 */
#include "foundation/ImageFileCheck.h"

#include "archive/FileReadBuffer.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace cdz::image {

namespace {

// Each byte is widened to unsigned before the shift, as a top byte of 0x80 or more shifted by 24
// would not fit a signed int.
std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int Big16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
int Little16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::int32_t Little32(const unsigned char* p) {
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}

bool ReadJpegSize(std::istream& in, int& width, int& height) {
    // Skips the two-byte start marker that the caller has already recognised.
    in.seekg(2);
    unsigned char marker[4];
    // Walks the segments up to the first start-of-frame; the segment count is bounded by the file.
    while (in.read(reinterpret_cast<char*>(marker), 2)) {
        if (marker[0] != 0xFF) {
            return false;
        }
        const unsigned char kind = marker[1];
        // Markers may be preceded by extra 0xFF fill bytes. Stepping back one byte lets this 0xFF
        // be read again as the possible start of the real marker.
        if (kind == 0xFF) {
            in.seekg(-1, std::ios::cur);
            continue;
        }
        // These markers stand alone with no length field, so the next marker follows at once.
        if (kind == 0xD8 || (kind >= 0xD0 && kind <= 0xD7) || kind == 0x01) {
            continue;
        }
        if (!in.read(reinterpret_cast<char*>(marker), 2)) {
            return false;
        }
        const int length = Big16(marker);
        if (length < 2) {
            return false;
        }
        // C4, C8 and CC lie inside the start-of-frame range but are not frames; C4, for one, holds
        // Huffman tables.
        const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            unsigned char body[5];
            if (!in.read(reinterpret_cast<char*>(body), 5)) {
                return false;
            }
            // body[0] is the sample precision, and height comes before width: 08 04 38 07 80 gives
            // height 1080 and width 1920.
            height = Big16(body + 1);
            width = Big16(body + 3);
            return true;
        }
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip.
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

}  // namespace

bool ReadImageSize(const wxString& path, int& width, int& height) {
    cdz::files::FileReadBuffer buffer(4096);
    if (!buffer.Open(std::string(path.fn_str()))) {
        return false;
    }
    std::istream in(&buffer);
    std::array<unsigned char, 32> head{};
    // A file shorter than 32 bytes fails the read but is still examined from 18 bytes on; the rest
    // of `head` stays zero.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) && in.gcount() < 18) {
        return false;
    }
    // A short read leaves the fail bit set, and the JPEG walk could not seek until it is cleared.
    in.clear();
    const unsigned char* p = head.data();
    if (p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') {
        // Capped so that a value of 0x80000000 or more stays a large positive int and still
        // exceeds the limit in CheckImageFile.
        width = int(std::min<std::uint32_t>(Big32(p + 16), 0x7fffffff));
        height = int(std::min<std::uint32_t>(Big32(p + 20), 0x7fffffff));
        return true;
    }
    if (p[0] == 0xFF && p[1] == 0xD8) {
        return ReadJpegSize(in, width, height);
    }
    if (p[0] == 'B' && p[1] == 'M') {
        // BMP sizes are signed: a negative height marks rows stored from the top down, so -600
        // means 600 rows.
        width = std::abs(Little32(p + 18));
        height = std::abs(Little32(p + 22));
        return true;
    }
    if (p[0] == 'G' && p[1] == 'I' && p[2] == 'F') {
        width = Little16(p + 6);
        height = Little16(p + 8);
        return true;
    }
    // TGA has no signature: the extension and a known image type stand for one.
    if (wxFileName(path).GetExt().Lower() == "tga" && (p[2] == 2 || p[2] == 3 || p[2] == 10 || p[2] == 11)) {
        width = Little16(p + 12);
        height = Little16(p + 14);
        return true;
    }
    return false;
}

wxString CheckImageFile(const wxString& path) {
    if (!wxFileName::FileExists(path)) {
        return wxString::Format(_("The image %s does not exist."), path);
    }
    int width = 0;
    int height = 0;
    // Refuses only on a size that was read: 8192 x 8192 passes and 8193 x 10 does not, while an
    // unrecognised header gives the empty message.
    if (ReadImageSize(path, width, height) && (width > kLargestSide || height > kLargestSide)) {
        return wxString::Format(_("The image %s is %d x %d pixels, larger than %d x %d pixels. Please choose a smaller image."),
                                path, width, height, kLargestSide, kLargestSide);
    }
    return wxString();
}

}  // namespace cdz::image
