/*
 * Builds a small playable WAV file in memory and writes it out in one go, so tests can have real
 * audio without shipping a sound file.
 */
#pragma once

#include <wx/ffile.h>
#include <wx/string.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace cdz::test {

// Writes a WAV file of a soft tone (16-bit mono, 8 kHz) of the given length.
inline bool WriteToneWav(const wxString& path, int milliseconds) {
    const uint32_t rate = 8000;
    // One second gives 8000 samples, 16000 data bytes and a file of 16044 bytes. The product must
    // fit 32 bits, which holds up to about 536 seconds.
    const uint32_t samples = rate * static_cast<uint32_t>(milliseconds) / 1000;
    std::vector<unsigned char> bytes;
    // Writes the low byte first, as RIFF requires.
    auto put = [&](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    };
    auto text = [&](const char* four) { bytes.insert(bytes.end(), four, four + 4); };
    text("RIFF");
    put(36 + samples * 2, 4);
    text("WAVE");
    text("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    text("data");
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double value = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * 0.1;
        put(static_cast<uint32_t>(static_cast<int16_t>(value * 32767.0)) & 0xFFFF, 2);
    }
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

}  // namespace cdz::test
