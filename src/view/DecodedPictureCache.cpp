#include "view/DecodedPictureCache.h"

#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kMagic[8] = {'C', 'D', 'Z', 'P', 'I', 'C', '1', '\0'};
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

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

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
    const File file(std::fopen(FileFor(name, form).utf8_str(), "rb"));
    if (file == nullptr) {
        return false;
    }
    struct stat kept {};
    if (::fstat(::fileno(file.get()), &kept) != 0) {
        return false;
    }
    uint64_t left = static_cast<uint64_t>(kept.st_size);
    FileHeader header{};
    if (left < sizeof header || std::fread(&header, sizeof header, 1, file.get()) != 1 || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.sourceSize != expected.sourceSize || header.sourceTime != expected.sourceTime ||
        header.sourceTimeNanoseconds != expected.sourceTimeNanoseconds || header.form != static_cast<uint32_t>(form) ||
        header.levelCount == 0 || header.levelCount > kMostLevels || header.luminanceAlpha > 1 ||
        (form == Form::Bgra && (header.levelCount != 1 || header.luminanceAlpha != 0))) {
        return false;
    }
    PicturePreload::MipChain read;
    read.luminanceAlpha = header.luminanceAlpha != 0;
    const uint64_t bytesPerPixel = static_cast<uint64_t>(read.BytesPerPixel());
    left -= sizeof header;
    for (uint32_t i = 0; i < header.levelCount; ++i) {
        LevelHeader level{};
        // Nothing is made larger than the bytes the file still holds.
        if (left < sizeof level || std::fread(&level, sizeof level, 1, file.get()) != 1 || level.width <= 0 ||
            level.height <= 0 || level.width > kLargestSide || level.height > kLargestSide ||
            level.byteCount != static_cast<uint64_t>(level.width) * static_cast<uint64_t>(level.height) * bytesPerPixel ||
            level.byteCount > left - sizeof level) {
            return false;
        }
        left -= sizeof level + level.byteCount;
        PicturePreload::MipChain::Level pixels;
        pixels.width = level.width;
        pixels.height = level.height;
        pixels.pixels.resize(level.byteCount);
        if (std::fread(pixels.pixels.data(), 1, pixels.pixels.size(), file.get()) != pixels.pixels.size()) {
            return false;
        }
        read.levels.push_back(std::move(pixels));
    }
    // Anything after the last level means the file is not one this program wrote.
    if (std::fgetc(file.get()) != EOF) {
        return false;
    }
    chain = std::move(read);
    return true;
}

void DecodedPictureCache::Write(const wxString& source, const wxString& name, Form form,
                                const PicturePreload::MipChain::Level* levels, size_t count, bool luminanceAlpha) const {
    FileHeader header{};
    if (_folder.empty() || count == 0 || count > kMostLevels || !SourceStamp(source, header)) {
        return;
    }
    wxFileName::Mkdir(_folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.form = static_cast<uint32_t>(form);
    header.luminanceAlpha = luminanceAlpha ? 1 : 0;
    header.levelCount = static_cast<uint32_t>(count);
    // Written beside and renamed over: a reader (another start) sees the old file or the new one whole.
    const wxString target = FileFor(name, form);
    const wxString partial = target + wxString::Format(".%ld.part", static_cast<long>(::getpid()));
    bool written = false;
    {
        const File file(std::fopen(partial.utf8_str(), "wb"));
        if (file == nullptr) {
            return;
        }
        written = std::fwrite(&header, sizeof header, 1, file.get()) == 1;
        for (size_t i = 0; i < count; ++i) {
            const PicturePreload::MipChain::Level& level = levels[i];
            const LevelHeader levelHeader{level.width, level.height, static_cast<uint64_t>(level.pixels.size())};
            written = written && std::fwrite(&levelHeader, sizeof levelHeader, 1, file.get()) == 1 &&
                      std::fwrite(level.pixels.data(), 1, level.pixels.size(), file.get()) == level.pixels.size();
        }
        written = std::fflush(file.get()) == 0 && written;
    }
    if (!written || std::rename(partial.utf8_str(), target.utf8_str()) != 0) {
        std::remove(partial.utf8_str());
    }
}
