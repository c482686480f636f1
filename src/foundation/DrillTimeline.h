#pragma once

#include "foundation/SetCountPosition.h"

#include <vector>

// The timeline as the drill model sees it: the cursor, the playback range and
// the set times it keeps in step with the sets. The timeline panel implements it
// and hands itself to the set and performer lists; without one they work alone.
class DrillTimeline {
public:
    virtual ~DrillTimeline() = default;

    virtual void SetCurrentPosition(int set, int count) = 0;
    virtual void KeepCursorVisible() = 0;
    virtual void CalculateSetAndCount() = 0;
    virtual void UpdatePlaybackRange() = 0;
    // Elapsed show time at the cursor in milliseconds.
    virtual long GetCurrentTime() const = 0;
    // Whether the primary (0) or secondary (1) focus row is shown.
    virtual bool IsFocusRowShown(int row) const = 0;
    virtual void CalculateAllTempos() = 0;
    virtual void CalculateTempoForSet(int set) = 0;
    virtual bool IsUsingMusicTempo() const = 0;
    // Sets follow the set times (on) or their own tempos (off).
    virtual void SetUseMusicTempo(bool /*on*/) {}
    virtual void DeleteSetTime(int set) = 0;
    virtual void InsertSetTimeAt(int set, int count) = 0;
    virtual void PrependSetTime() = 0;

    // What undoing a set edit reads and puts back. A timeline without music keeps
    // no set times, so these answer as an empty one.
    struct Layout {
        double scale[2] = {1.0, 1.0};
        std::vector<long> countPositions;
        std::vector<long> setTimes;
        bool operator==(const Layout& other) const = default;
    };
    virtual Layout GetLayout() const { return Layout(); }
    virtual void SetLayout(const Layout& /*layout*/) {}
    // Milliseconds of a set and count on the timeline.
    virtual long GetTimeAtSetAndCount(int /*set*/, int /*count*/) const { return 0; }
    // The music time of a set; false when the set has none.
    virtual bool SetSetTime(int /*set*/, long /*ms*/) { return false; }
    // Inserts a set time at an index of the list of set times.
    virtual void InsertSetTime(int /*index*/, long /*ms*/) {}

    // Playback plays the top of a stack of ranges, so that a run can move the
    // current position without disturbing the user's range.
    virtual void PushPlaybackRange() {}
    virtual void PopPlaybackRange() {}
    virtual SetCountPosition GetPlaybackStart() const { return SetCountPosition(); }
    virtual SetCountPosition GetPlaybackEnd() const { return SetCountPosition(); }
    virtual bool IsLooping() const { return false; }
    virtual bool IsMetronomeOn() const { return false; }
    virtual void OnPlaybackStarted() {}
    virtual void OnPlaybackStopped() {}
};
