/*
 * Turns a set's tempo and number of beats into due times on the caller's clock and plays a
 * generated click for each one. Start lays down the first due time, the interval and the beats
 * left, and Poll uses them up as the clock passes them. The constructor builds the click once and
 * stores the way to play it in _sound, which Poll calls.
 */
#include "timeline/Metronome.h"

#include <wx/sound.h>
#include <wx/utils.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {
void PutLittleEndian(std::vector<unsigned char>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
    }
}
}  // namespace

Metronome::Metronome() {
    // The click is made once; where no sound device answers, the system bell stands in.
    auto click = std::make_shared<wxSound>();
    const std::vector<unsigned char> wav = MakeClickWav();
    const bool ready = click->Create(wav.size(), wav.data());
    // The closure shares ownership of the wxSound, so the sound stays alive for as long as _sound
    // can play it asynchronously.
    _sound = [click, ready]() {
        if (!ready || !click->Play(wxSOUND_ASYNC)) {
            wxBell();
        }
    };
}

int Metronome::GetIntervalMs(float tempo) {
    // The fraction of a millisecond is dropped: 120 gives 500, 130 gives 461.
    return tempo <= 0.0f ? 1000 : static_cast<int>(60.0f / tempo * 1000.0f);
}

void Metronome::Start(long long startMs, float tempo, int beats) {
    _nextBeat = startMs;
    _intervalMs = GetIntervalMs(tempo);
    _remaining = beats > 0 ? beats : 0;
}

void Metronome::Poll(long long now, bool switchOn) {
    // After a slow step several beats may be due in one call. Each is used up even with the switch
    // off, so switching on in mid-set joins at the right beat.
    while (_remaining > 0 && now >= _nextBeat) {
        --_remaining;
        _nextBeat += _intervalMs;
        if (switchOn && _sound) {
            _sound();
        }
    }
}

std::vector<unsigned char> Metronome::MakeClickWav() {
    constexpr uint32_t kRate = 22050;
    constexpr uint32_t kSamples = kRate * 30 / 1000;  // 30 ms
    constexpr double kPi = 3.14159265358979323846;
    std::vector<unsigned char> out;
    out.reserve(44 + kSamples * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 661 samples make 1322 data bytes, so 1358 in
    // a file of 1366.
    PutLittleEndian(out, 36 + kSamples * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, 1, 2);  // mono
    PutLittleEndian(out, kRate, 4);
    PutLittleEndian(out, kRate * 2, 4);
    PutLittleEndian(out, 2, 2);
    PutLittleEndian(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLittleEndian(out, kSamples * 2, 4);
    // A 1.5 kHz tone dying away quickly: a woodblock-like tick.
    for (uint32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double value = std::sin(2.0 * kPi * 1500.0 * t) * std::exp(-t * 150.0) * 0.8;
        PutLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(value * 32767.0)) & 0xFFFF, 2);
    }
    return out;
}
