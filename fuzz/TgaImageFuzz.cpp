// libFuzzer target of the TGA reader: any bytes must load or be refused without
// reading or writing outside a buffer. Built by fuzz/run-tga-fuzz.sh.
#include "view/TgaImage.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TgaImage image;
    if (image.LoadFromMemory(data, size)) {
        // Touch the whole buffer so that a short one shows.
        const int bytes = image.GetWidth() * image.GetHeight() * image.GetDepth() / 8;
        volatile unsigned sum = 0;
        for (int i = 0; i < bytes; ++i) sum = sum + image.GetBuffer()[i];
    }
    return 0;
}
