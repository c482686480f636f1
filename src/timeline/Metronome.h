#pragma once

#include <functional>
#include <vector>

// Beats the counts of a set during playback. Started at count 1 of each set, it
// works out when every beat of the set falls on the clock and sounds the beats
// whose time has come at each playback step, so that no thread waits and every
// beat is at most one step late. A beat sounds only while the switch is on.
class Metronome {
public:
    Metronome();

    // Beats of one set: the first at startMs on the clock, then every 60000/tempo ms
    // (1000 ms for a tempo of 0 or less); replaces a set still beating.
    void Start(long long startMs, float tempo, int beats);
    // Sounds the beats due by now (at most the set's count); the switch is read per beat.
    void Poll(long long now, bool switchOn);
    void Stop() { _remaining = 0; }
    bool IsBeating() const { return _remaining > 0; }
    static int GetIntervalMs(float tempo);

    // What sounds a beat: a click made at run time, played by the sound device.
    void SetSound(std::function<void()> sound) { _sound = std::move(sound); }
    // A short click as WAV bytes (16-bit mono), made here so that no recording ships.
    static std::vector<unsigned char> MakeClickWav();

private:
    long long _nextBeat = 0;
    int _intervalMs = 1000;
    int _remaining = 0;
    std::function<void()> _sound;
};
