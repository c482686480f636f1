/*
 * Writes and reads one file that holds a background's pixels behind a header. The layout is the
 * magic, the version, the fingerprint's length, the fingerprint, the width and height, then the
 * pixels; Write and Read must agree on it, and a change of layout needs a new version. Read
 * compares each of these parts with what the caller expects before it hands out pixels. Numbers
 * are stored in the machine's own byte order.
 */
#include "view/FieldFrameStore.h"

#include "archive/MappedFile.h"
#include "archive/SafeFileWriter.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Eight characters without a closing zero, so sizeof is exactly what is written and compared.
constexpr char kFrameMagic[8] = {'C', 'D', 'Z', 'F', 'R', 'A', 'M', 'E'};
// 2: the pixels are BGRA, top row first (1 held RGBA, bottom row first).
constexpr std::uint32_t kFrameVersion = 2;
// A fingerprint is a few kilobytes of text; a longer one is not ours.
constexpr std::uint32_t kLongestFingerprint = 1u << 20;

size_t PixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

// Refuses negative sizes before they are cast to size_t, and bounds the pixels: 16384 x 16384 x 4
// is 1 GiB, which fits even a 32-bit size_t.
bool Usable(int width, int height) { return width > 0 && height > 0 && width <= 16384 && height <= 16384; }

}  // namespace

bool FieldFrameStore::Write(const std::string& path, const std::string& fingerprint, int width, int height,
                            const std::vector<unsigned char>& pixels) {
    if (!Usable(width, height) || pixels.size() != PixelBytes(width, height) ||
        fingerprint.size() > kLongestFingerprint) {
        return false;
    }
    std::error_code made;
    // Taking an error code keeps a failure here from throwing.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    const std::uint32_t length = std::uint32_t(fingerprint.size());
    const std::int32_t size[2] = {width, height};
    wxString error;
    return cdz::files::WriteFileSafely(
        wxString::FromUTF8(path),
        [&](std::ostream& out) {
            out.write(kFrameMagic, sizeof kFrameMagic);
            out.write(reinterpret_cast<const char*>(&kFrameVersion), sizeof kFrameVersion);
            out.write(reinterpret_cast<const char*>(&length), sizeof length);
            out.write(fingerprint.data(), std::streamsize(fingerprint.size()));
            out.write(reinterpret_cast<const char*>(size), sizeof size);
            out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
        },
        error);
}

std::shared_ptr<const unsigned char> FieldFrameStore::Read(const std::string& path, const std::string& fingerprint,
                                                          int width, int height) {
    if (!Usable(width, height) || fingerprint.size() > kLongestFingerprint) {
        return nullptr;
    }
    size_t length = 0;
    const std::shared_ptr<const unsigned char> file = cdz::files::MapWholeFile(path, length);
    const size_t header = sizeof kFrameMagic + 2 * sizeof(std::uint32_t);
    // The fixed part must be there before the reads below touch it.
    if (file == nullptr || length < header) {
        return nullptr;
    }
    std::uint32_t version = 0;
    std::uint32_t kept = 0;
    std::memcpy(&version, file.get() + sizeof kFrameMagic, sizeof version);
    std::memcpy(&kept, file.get() + sizeof kFrameMagic + sizeof version, sizeof kept);
    if (std::memcmp(file.get(), kFrameMagic, sizeof kFrameMagic) != 0 || version != kFrameVersion || kept != fingerprint.size()) {
        return nullptr;
    }
    // Exactly the fingerprint, the size and the pixels: a short file is cut off, a
    // longer one is not this format.
    const size_t pixelsAt = header + fingerprint.size() + 2 * sizeof(std::int32_t);
    // A fingerprint of 100 bytes puts the size pair at 16 + 100 = 116 and the pixels at 124. Once
    // the length matches, the comparison and the copy below stay inside the file.
    if (length != pixelsAt + PixelBytes(width, height) ||
        std::memcmp(file.get() + header, fingerprint.data(), fingerprint.size()) != 0) {
        return nullptr;
    }
    std::int32_t size[2] = {};
    // Copied out because a fingerprint of any length may leave these numbers unaligned.
    std::memcpy(size, file.get() + header + fingerprint.size(), sizeof size);
    if (size[0] != width || size[1] != height) {
        return nullptr;
    }
    // Points at the pixels but shares ownership of the whole mapping, so the file stays mapped
    // while a caller holds the result.
    return std::shared_ptr<const unsigned char>(file, file.get() + pixelsAt);
}
