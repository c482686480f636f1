#pragma once

#include <wx/event.h>

// The timeline panel (stand-in: the calls that the set list makes, and the two
// focus rows' switches).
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
    // Whether the primary (0) or secondary (1) focus row is shown.
    bool IsFocusRowShown(int row) const { return _showFocusRow[row == 0 ? 0 : 1]; }
    void OnPrimaryFocusToggle(wxCommandEvent& /*event*/) { _showFocusRow[0] = !_showFocusRow[0]; }
    void OnSecondaryFocusToggle(wxCommandEvent& /*event*/) { _showFocusRow[1] = !_showFocusRow[1]; }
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
    bool _showFocusRow[2] = {true, true};
};
