/*
 * Works out a playing time from the headers of a WAV or MP3 file without decoding any sound.
 * ReadMusicFileLength tells the kind from the first 12 bytes and hands the open file to WavLength,
 * which walks the chunks, or to Mp3Length, which looks for the first usable frame header. Both
 * seek for themselves, so the position left by the first read does not matter.
 */
#include "timeline/MusicFileLength.h"

#include "archive/RegularFile.h"

#include <wx/file.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cdz::music {
namespace {

uint32_t Little32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t Big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

long WavLength(wxFile& file) {
    const wxFileOffset size = file.Length();
    // The chunks follow the 12 bytes of the RIFF/WAVE header.
    wxFileOffset at = 12;
    uint32_t byteRate = 0;
    while (at + 8 <= size) {
        unsigned char chunk[16] = {};
        file.Seek(at);
        if (file.Read(chunk, 8) != 8) {
            return 0;
        }
        const uint32_t length = Little32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The format data overwrites the chunk header in the buffer, so length must be taken
            // before this read.
            if (length < 16 || file.Read(chunk, 16) != 16) {
                return 0;
            }
            byteRate = Little32(chunk + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without a byte rate read earlier the data size cannot be turned into time.
            if (byteRate == 0) {
                return 0;
            }
            // A header written before the recording ended may claim more than the file holds.
            const wxFileOffset data = std::min<wxFileOffset>(length, size - at - 8);
            // For example, 441000 bytes at 44100 bytes per second give 10000 ms.
            return static_cast<long>(data * 1000 / byteRate);
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    return 0;
}

long Mp3Length(wxFile& file, const unsigned char* head) {
    const wxFileOffset size = file.Length();
    wxFileOffset start = 0;
    if (std::memcmp(head, "ID3", 3) == 0) {
        // The tag size is stored as four groups of 7 bits and leaves out the 10-byte tag header:
        // bytes 0, 0, 2, 1 mean 257, so the search starts at 267.
        start = 10 + ((head[6] & 0x7F) << 21 | (head[7] & 0x7F) << 14 | (head[8] & 0x7F) << 7 | (head[9] & 0x7F));
    }
    std::vector<unsigned char> frame(4096);
    file.Seek(start);
    const ssize_t got = file.Read(frame.data(), frame.size());
    for (ssize_t i = 0; i + 4 <= got; ++i) {
        if (frame[i] != 0xFF || (frame[i + 1] & 0xE0) != 0xE0) {
            continue;
        }
        const int version = (frame[i + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int layer = (frame[i + 1] >> 1) & 3;    // 1: layer III
        const int bitrateIndex = frame[i + 2] >> 4;
        const int rateIndex = (frame[i + 2] >> 2) & 3;
        // Reserved or unusable field values mean that the sync bits turned up by chance, so the
        // search goes on one byte further.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            continue;
        }
        static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                             {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
        static const int kRates[3] = {44100, 48000, 32000};
        const bool mpeg1 = version == 3;
        // MPEG-2 halves the table's rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
        const int sampleRate = kRates[rateIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
        const int samplesPerFrame = mpeg1 ? 1152 : 576;
        const bool mono = (frame[i + 3] >> 6) == 3;
        // A Xing or Info header counts the frames of a variable bit rate file.
        const ssize_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
        const ssize_t tag = i + 4 + side;
        if (tag + 12 <= got && (std::memcmp(&frame[tag], "Xing", 4) == 0 || std::memcmp(&frame[tag], "Info", 4) == 0) &&
            (Big32(&frame[tag + 4]) & 1) != 0) {
            const uint32_t frames = Big32(&frame[tag + 8]);
            // For example, 1000 frames of 1152 samples at 44100 Hz give 26122 ms.
            return static_cast<long>(int64_t(frames) * samplesPerFrame * 1000 / sampleRate);
        }
        const int64_t bitsPerSecond = int64_t(kBitrates[mpeg1 ? 0 : 1][bitrateIndex]) * 1000;
        // Without a frame count the first frame's bit rate is taken for the whole rest of the
        // file: 1600000 bytes at 128 kbit/s give 100000 ms.
        return static_cast<long>((size - start - i) * 8 * 1000 / bitsPerSecond);
    }
    return 0;
}

}  // namespace

long ReadMusicFileLength(const wxString& path) {
    wxLogNull quiet;
    wxFile file(cdz::files::RegularFile(std::string(path.fn_str())).Release());
    if (!file.IsOpened()) {
        return 0;
    }
    unsigned char head[12] = {};
    if (file.Read(head, sizeof(head)) != static_cast<ssize_t>(sizeof(head))) {
        return 0;
    }
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        return WavLength(file);
    }
    if (std::memcmp(head, "ID3", 3) == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)) {
        return Mp3Length(file, head);
    }
    return 0;
}

}  // namespace cdz::music
