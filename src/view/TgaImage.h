#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A Truevision TGA picture read into a buffer that OpenGL takes as it is: one
// byte a pixel for 8-bit pictures, else red, green, blue, alpha; top row first.
// Reads true-colour (2), greyscale (3) and run-length true-colour (10) files of
// 8, 24 or 32 bits; anything else, and any file that ends before its pixels do
// or claims a size it cannot hold, is refused.
class TgaImage {
public:
    TgaImage() = default;

    // False when the file cannot be read or is not such a picture. A picture
    // already loaded stays, and the call gives true.
    bool Load(const char* fileName);
    // The same from bytes in memory.
    bool LoadFromMemory(const unsigned char* data, std::size_t size);
    // Frees the pixels; false when there were none.
    bool Release();

    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    // Bits a pixel in the buffer: 8 or 32.
    int GetDepth() const { return _depth; }
    const unsigned char* GetBuffer() const { return _buffer.empty() ? nullptr : _buffer.data(); }
    bool HasBuffer() const { return !_buffer.empty(); }

    uint8_t GetImageType() const { return _imageType; }
    uint8_t GetImageDescriptor() const { return _imageDescriptor; }

    // The largest side and pixel count read; bigger pictures are taken as damaged files.
    static constexpr int kMaxSide = 16384;
    static constexpr long kMaxPixels = 8192L * 8192L;

private:
    bool prv_Parse(const unsigned char* data, std::size_t size);

    uint8_t _idLength = 0;
    uint8_t _colourMapType = 0;
    uint8_t _imageType = 0;
    uint16_t _colourMapFirst = 0;
    uint16_t _colourMapLength = 0;
    uint8_t _colourMapEntrySize = 0;
    uint16_t _xOrigin = 0;
    uint16_t _yOrigin = 0;
    uint16_t _fileWidth = 0;
    uint16_t _fileHeight = 0;
    uint8_t _pixelDepth = 0;
    uint8_t _imageDescriptor = 0;
    int _width = 0;
    int _height = 0;
    int _depth = 0;
    std::vector<unsigned char> _buffer;
};
