#include "view/FieldFrameStore.h"

#include "archive/SafeFileWriter.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

constexpr char kMagic[8] = {'C', 'D', 'Z', 'F', 'R', 'A', 'M', 'E'};
// 2: the pixels are BGRA, top row first (1 held RGBA, bottom row first).
constexpr std::uint32_t kVersion = 2;
// A fingerprint is a few kilobytes of text; a longer one is not ours.
constexpr std::uint32_t kLongestFingerprint = 1u << 20;

size_t PixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

bool Usable(int width, int height) { return width > 0 && height > 0 && width <= 16384 && height <= 16384; }

}  // namespace

bool FieldFrameStore::Write(const std::string& path, const std::string& fingerprint, int width, int height,
                            const std::vector<unsigned char>& pixels) {
    if (!Usable(width, height) || pixels.size() != PixelBytes(width, height) ||
        fingerprint.size() > kLongestFingerprint) {
        return false;
    }
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    const std::uint32_t length = std::uint32_t(fingerprint.size());
    const std::int32_t size[2] = {width, height};
    wxString error;
    return cdz::files::WriteFileSafely(
        wxString::FromUTF8(path),
        [&](std::ostream& out) {
            out.write(kMagic, sizeof kMagic);
            out.write(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
            out.write(reinterpret_cast<const char*>(&length), sizeof length);
            out.write(fingerprint.data(), std::streamsize(fingerprint.size()));
            out.write(reinterpret_cast<const char*>(size), sizeof size);
            out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(pixels.size()));
        },
        error);
}

bool FieldFrameStore::Read(const std::string& path, const std::string& fingerprint, int width, int height,
                           std::vector<unsigned char>& pixels) {
    pixels.clear();
    if (!Usable(width, height) || fingerprint.size() > kLongestFingerprint) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    char magic[sizeof kMagic] = {};
    std::uint32_t version = 0;
    std::uint32_t length = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&version), sizeof version);
    in.read(reinterpret_cast<char*>(&length), sizeof length);
    if (!in || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || version != kVersion || length != fingerprint.size()) {
        return false;
    }
    std::string kept(length, '\0');
    std::int32_t size[2] = {};
    in.read(kept.data(), std::streamsize(length));
    in.read(reinterpret_cast<char*>(size), sizeof size);
    if (!in || kept != fingerprint || size[0] != width || size[1] != height) {
        return false;
    }
    std::vector<unsigned char> read(PixelBytes(width, height));
    in.read(reinterpret_cast<char*>(read.data()), std::streamsize(read.size()));
    // Exactly the pixels: a short file is cut off, a longer one is not this format.
    if (!in || in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    pixels = std::move(read);
    return true;
}
