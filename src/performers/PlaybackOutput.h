#pragma once

// What playback drives beyond the performers: the music, the metronome and the
// render mode of the main panel. The window side implements it and hands it to
// the performer list; without one, playback runs silent on the clock.
class PlaybackOutput {
public:
    virtual ~PlaybackOutput() = default;

    // Frames are captured at a fixed step: no music, no clock of its own.
    virtual bool IsRendering() const = 0;
    virtual bool HasMusic() const = 0;
    // Stops the music, a late start still waiting and the metronome.
    // Plays the music from a show time in ms; a negative time starts it from its
    // beginning that many ms later.
    virtual void StartMusic(long long showMs) = 0;
    virtual void StopMusic() = 0;
    // Count 1 of a set was reached lateMs after its time: the metronome beats the set.
    virtual void OnSetStarted(float tempo, int counts, long long lateMs) = 0;
};
