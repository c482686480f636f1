#pragma once

#include <memory>
#include <string>
#include <vector>

// The field's background of a start, kept on disk for the next start: its pixels
// (BGRA, top row first) under a fingerprint of everything they were drawn from.
// A start whose fingerprint and size are the same lays these pixels instead of
// drawing the field's passes, which a software renderer takes most of a frame for.
class FieldFrameStore {
public:
    // Replaces the file whole or not at all: a failed write keeps the kept one.
    static bool Write(const std::string& path, const std::string& fingerprint, int width, int height,
                      const std::vector<unsigned char>& pixels);
    // The pixels kept under this fingerprint at this size (width * height * 4 bytes),
    // mapped from the file; null for a missing, damaged or foreign file, or one kept
    // for something else.
    static std::shared_ptr<const unsigned char> Read(const std::string& path, const std::string& fingerprint,
                                                     int width, int height);
};
