#pragma once

// The time the program runs by: milliseconds on a steady scale, which never goes back
// and says nothing about the time of day. Whatever waits (delayed count events, playback,
// the metronome, autosave) reads the one clock in force, so that a test can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since an arbitrary start; only differences mean anything.
    virtual long long Now() const;

    // The clock in force: the system's steady clock unless another one is installed.
    static Clock& Get();
    // Puts clock in force (tests) and returns the one it replaces, nullptr for the system's;
    // nullptr restores the system's. The caller keeps an installed clock alive while in force.
    static Clock* Install(Clock* clock);
};
