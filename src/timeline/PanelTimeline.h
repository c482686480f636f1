#pragma once

// The timeline panel (stand-in: the calls that the set list makes).
class PanelTimeline {
public:
    void SetCurrentPosition(int set, int count) {
        _cursorSet = set;
        _cursorCount = count;
    }
    void KeepCursorVisible() {}
    void CalculateSetAndCount() { ++_recalculations; }
    void UpdatePlaybackRange() {}
    // Elapsed show time at the cursor in milliseconds.
    long GetCurrentTime() const { return 0; }
    bool IsFocusShown(int /*index*/) const { return true; }
    void CalculateAllTempos() {}
    void CalculateTempoForSet(int /*set*/) {}
    bool IsUsingMusicTempo() const { return false; }
    void DeleteSetTime(int /*set*/) {}
    void InsertSetTimeAt(int /*set*/, int /*count*/) {}
    void PrependSetTime() {}

    int GetCursorSet() const { return _cursorSet; }
    int GetCursorCount() const { return _cursorCount; }
    int GetRecalculations() const { return _recalculations; }

private:
    int _cursorSet = 1;
    int _cursorCount = 0;
    int _recalculations = 0;
};
