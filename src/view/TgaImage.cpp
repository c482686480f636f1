/*
 * Decodes a TGA file held in memory into top-first rows of one or four bytes a pixel. Load reads
 * the whole file and passes it to LoadFromMemory, which calls prv_Parse and resets the picture if
 * that refuses. The parser checks header, sizes and available bytes before it allocates, decodes
 * into a local buffer, and swaps that into _buffer only at the end. A filled _buffer is what marks
 * a picture as loaded, so Release must come before another can be read.
 */
#include "view/TgaImage.h"

#include "archive/RegularFile.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kHeaderSize = 18;

// TGA stores its numbers low byte first: bytes 0x00, 0x02 give 512.
uint16_t prv_Read16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool TgaImage::Load(const char* fileName) {
    if (HasBuffer()) {
        return true;
    }
    if (fileName == nullptr) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(cdz::files::RegularFile(fileName).ReleaseStream(), &std::fclose);
    if (!file) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread gives 0 both at the end of the file and on an error; only this check tells a partly
    // read file from a whole one.
    if (std::ferror(file.get())) {
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size());
}

bool TgaImage::LoadFromMemory(const unsigned char* data, std::size_t size) {
    if (HasBuffer()) {
        return true;
    }
    if (data == nullptr || !prv_Parse(data, size)) {
        // The sizes go back to 0, but the header fields keep what was read from the refused data.
        _buffer.clear();
        _buffer.shrink_to_fit();
        _width = _height = _depth = 0;
        return false;
    }
    return true;
}

bool TgaImage::prv_Parse(const unsigned char* data, std::size_t size) {
    if (size < kHeaderSize) {
        return false;
    }
    _idLength = data[0];
    _colourMapType = data[1];
    _imageType = data[2];
    _colourMapFirst = prv_Read16(data + 3);
    _colourMapLength = prv_Read16(data + 5);
    _colourMapEntrySize = data[7];
    _xOrigin = prv_Read16(data + 8);
    _yOrigin = prv_Read16(data + 10);
    _fileWidth = prv_Read16(data + 12);
    _fileHeight = prv_Read16(data + 14);
    _pixelDepth = data[16];
    _imageDescriptor = data[17];

    if (_imageType != 2 && _imageType != 3 && _imageType != 10) {
        return false;
    }
    if (_pixelDepth != 8 && _pixelDepth != 24 && _pixelDepth != 32) {
        return false;
    }
    // Runs carry three or four bytes a pixel: an 8-bit run-length picture has no reading here.
    if (_imageType == 10 && _pixelDepth == 8) {
        return false;
    }
    if (_fileWidth == 0 || _fileHeight == 0 || _fileWidth > kMaxSide || _fileHeight > kMaxSide) {
        return false;
    }
    // The pixels follow the header, the id text and any colour map, which is skipped unread. Entry
    // bits round up to bytes: 256 entries of 15 bits take 512 bytes, so with no id the pixels
    // start at 530.
    std::size_t at = kHeaderSize + _idLength;
    if (_colourMapType != 0) {
        at += static_cast<std::size_t>(_colourMapLength) * ((_colourMapEntrySize + 7u) / 8u);
    }
    // Also keeps size - at below from wrapping round, as both are unsigned.
    if (at > size) {
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(_fileWidth) * _fileHeight;
    if (pixels > static_cast<std::size_t>(kMaxPixels)) {
        return false;
    }
    const std::size_t fileBytes = _pixelDepth / 8u;
    const std::size_t outBytes = _pixelDepth == 8 ? 1u : 4u;
    const std::size_t remaining = size - at;
    // The file must be able to hold every pixel before any memory is taken for them:
    // a packet of up to 128 pixels takes at least one byte and one pixel value.
    if (_imageType == 10) {
        // Rounds the packet count up: 300 pixels need at least 3 packets, and at 24 bits each
        // takes at least 4 bytes, so fewer than 12 remaining bytes are refused.
        if (pixels / 128 + (pixels % 128 != 0) > remaining / (1 + fileBytes)) {
            return false;
        }
    } else if (pixels > remaining / fileBytes) {
        return false;
    }
    std::vector<unsigned char> buffer(pixels * outBytes);
    const unsigned char* in = data + at;
    const unsigned char* end = data + size;
    // Writes one file pixel to its place in the buffer. The file holds blue, green, red, so the
    // first and third bytes change places, and 24-bit pixels get an alpha of 255.
    auto store = [&](std::size_t pixel, const unsigned char* value) {
        unsigned char* out = buffer.data() + pixel * outBytes;
        if (outBytes == 1) {
            out[0] = value[0];
            return;
        }
        out[0] = value[2];
        out[1] = value[1];
        out[2] = value[0];
        out[3] = fileBytes == 4 ? value[3] : 255;
    };
    if (_imageType == 10) {
        std::size_t pixel = 0;
        while (pixel < pixels) {
            if (in >= end) {
                return false;
            }
            const unsigned char packet = *in++;
            // The low seven bits hold the count less one and the top bit marks a run: 0x83 repeats
            // one value 4 times, 0x02 is followed by 3 separate values.
            std::size_t count = (packet & 0x7Fu) + 1u;
            // A run past the last pixel stops there.
            if (count > pixels - pixel) {
                count = pixels - pixel;
            }
            if (packet & 0x80u) {
                // Bytes left are compared before reading, since the earlier size check is only a
                // lower bound and packets can still run out of data.
                if (static_cast<std::size_t>(end - in) < fileBytes) {
                    return false;
                }
                // Every pixel of the run reads the same value, so the input moves on once, after
                // the loop.
                for (std::size_t i = 0; i < count; ++i) {
                    store(pixel++, in);
                }
                in += fileBytes;
            } else {
                // The count is already cut to the pixels still wanted, so only their bytes have to
                // be present.
                if (static_cast<std::size_t>(end - in) / fileBytes < count) {
                    return false;
                }
                for (std::size_t i = 0; i < count; ++i) {
                    store(pixel++, in);
                    in += fileBytes;
                }
            }
        }
    } else {
        // No check is needed in this loop: the pixel count was compared with the remaining bytes
        // above.
        for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
            store(pixel, in);
            in += fileBytes;
        }
    }
    _width = _fileWidth;
    _height = _fileHeight;
    // 24-bit pictures report 32 because their pixels were widened with an alpha byte.
    _depth = _pixelDepth == 24 ? 32 : _pixelDepth;
    // Without the top-first bit the file's rows run from the bottom up.
    if ((_imageDescriptor & 0x20u) == 0) {
        const std::size_t row = static_cast<std::size_t>(_width) * outBytes;
        std::vector<unsigned char> flipped(buffer.size());
        // Row y comes from row height - 1 - y: with 3 rows, 0 takes 2, 1 stays and 2 takes 0.
        for (int y = 0; y < _height; ++y) {
            std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                        buffer.data() + static_cast<std::size_t>(_height - 1 - y) * row, row);
        }
        buffer.swap(flipped);
    }
    _buffer.swap(buffer);
    return true;
}

bool TgaImage::Release() {
    if (!HasBuffer()) {
        return false;
    }
    // clear alone would keep the memory allocated, so the vector is also asked to shrink. Width,
    // height and depth keep their values after a release.
    _buffer.clear();
    _buffer.shrink_to_fit();
    return true;
}
