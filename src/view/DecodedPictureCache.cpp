#include "view/DecodedPictureCache.h"

#include "archive/MappedFile.h"
#include "archive/SafeFileWriter.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr char kPictureMagic[8] = {'C', 'D', 'Z', 'P', 'I', 'C', '1', '\0'};
// No picture of the program is larger; a header past these is damaged.
constexpr int32_t kLargestSide = 16384;
constexpr uint32_t kMostLevels = 32;

struct FileHeader {
    char magic[8];
    uint64_t sourceSize;
    int64_t sourceTime;
    int64_t sourceTimeNanoseconds;
    uint32_t form;
    uint32_t luminanceAlpha;
    uint32_t levelCount;
    uint32_t reserved;
};

struct LevelHeader {
    int32_t width;
    int32_t height;
    uint64_t byteCount;
};

// The size and time of the picture file, or false when it is not there.
bool SourceStamp(const wxString& source, FileHeader& header) {
    struct stat status {};
    if (::stat(source.utf8_str(), &status) != 0) {
        return false;
    }
    header.sourceSize = static_cast<uint64_t>(status.st_size);
    header.sourceTime = static_cast<int64_t>(status.st_mtim.tv_sec);
    header.sourceTimeNanoseconds = static_cast<int64_t>(status.st_mtim.tv_nsec);
    return true;
}

}  // namespace

DecodedPictureCache::DecodedPictureCache(wxString folder) : _folder(std::move(folder)) {}

wxString DecodedPictureCache::FileFor(const wxString& name, Form form) const {
    wxString flat = name;
    flat.Replace("/", "_");
    flat.Replace("\\", "_");
    return _folder + flat + (form == Form::Levels ? ".levels" : ".bgra");
}

bool DecodedPictureCache::Read(const wxString& source, const wxString& name, Form form,
                               PicturePreload::MipChain& chain) const {
    if (_folder.empty()) {
        return false;
    }
    FileHeader expected{};
    if (!SourceStamp(source, expected)) {
        return false;
    }
    // The pixels are mapped, not read: the renderer copies them from the file's pages once,
    // and the pages are entered now, by the caller (a start-up worker), not by the renderer.
    size_t length = 0;
    const std::shared_ptr<const unsigned char> mapping = cdz::files::MapWholeFile(FileFor(name, form).utf8_string(), length);
    if (mapping == nullptr || length < sizeof(FileHeader)) {
        return false;
    }
    FileHeader header{};
    std::memcpy(&header, mapping.get(), sizeof header);
    if (std::memcmp(header.magic, kPictureMagic, sizeof kPictureMagic) != 0 || header.sourceSize != expected.sourceSize ||
        header.sourceTime != expected.sourceTime || header.sourceTimeNanoseconds != expected.sourceTimeNanoseconds ||
        header.form != static_cast<uint32_t>(form) || header.levelCount == 0 || header.levelCount > kMostLevels ||
        header.luminanceAlpha > 1 || (form == Form::Bgra && (header.levelCount != 1 || header.luminanceAlpha != 0))) {
        return false;
    }
    PicturePreload::MipChain read;
    read.luminanceAlpha = header.luminanceAlpha != 0;
    const uint64_t bytesPerPixel = static_cast<uint64_t>(read.BytesPerPixel());
    size_t at = sizeof header;
    for (uint32_t i = 0; i < header.levelCount; ++i) {
        LevelHeader level{};
        if (length - at < sizeof level) {
            return false;
        }
        std::memcpy(&level, mapping.get() + at, sizeof level);
        at += sizeof level;
        // Every level lies wholly inside the file.
        if (level.width <= 0 || level.height <= 0 || level.width > kLargestSide || level.height > kLargestSide ||
            level.byteCount !=
                static_cast<uint64_t>(level.width) * static_cast<uint64_t>(level.height) * bytesPerPixel ||
            level.byteCount > length - at) {
            return false;
        }
        PicturePreload::MipChain::Level pixels;
        pixels.width = level.width;
        pixels.height = level.height;
        pixels.mapped = std::shared_ptr<const unsigned char>(mapping, mapping.get() + at);
        at += static_cast<size_t>(level.byteCount);
        read.levels.push_back(std::move(pixels));
    }
    // Anything after the last level means the file is not one this program wrote.
    if (at != length) {
        return false;
    }
    chain = std::move(read);
    return true;
}

void DecodedPictureCache::Write(const wxString& source, const wxString& name, Form form,
                                const PicturePreload::MipChain::Level* levels, size_t count,
                                bool luminanceAlpha) const {
    FileHeader header{};
    if (_folder.empty() || count == 0 || count > kMostLevels || !SourceStamp(source, header)) {
        return;
    }
    const size_t bytesPerPixel = luminanceAlpha ? 2 : 4;
    std::vector<LevelHeader> levelHeaders;
    for (size_t i = 0; i < count; ++i) {
        const PicturePreload::MipChain::Level& level = levels[i];
        const size_t bytes = static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * bytesPerPixel;
        // A level whose pixels are not its size is not kept (and not read past).
        if (level.mapped == nullptr && level.pixels.size() != bytes) {
            return;
        }
        levelHeaders.push_back({level.width, level.height, static_cast<uint64_t>(bytes)});
    }
    std::memcpy(header.magic, kPictureMagic, sizeof kPictureMagic);
    header.form = static_cast<uint32_t>(form);
    header.luminanceAlpha = luminanceAlpha ? 1 : 0;
    header.levelCount = static_cast<uint32_t>(count);
    // A picture that is not kept is decoded again by the next start: nothing to report.
    wxLogNull quiet;
    wxFileName::Mkdir(_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxString error;
    // Replaced whole or not at all: another start reads the old file or the new one.
    cdz::files::WriteFileSafely(
        FileFor(name, form),
        [&](std::ostream& out) {
            out.write(reinterpret_cast<const char*>(&header), sizeof header);
            for (size_t i = 0; i < count; ++i) {
                out.write(reinterpret_cast<const char*>(&levelHeaders[i]), sizeof levelHeaders[i]);
                out.write(reinterpret_cast<const char*>(levels[i].Bytes()),
                          static_cast<std::streamsize>(levelHeaders[i].byteCount));
            }
        },
        error);
}
