#pragma once

#include "sets/DrillTimeline.h"
#include "sets/SetCountRange.h"

#include <wx/event.h>
#include <wx/panel.h>

// The timeline panel (stand-in: the calls that the set list makes, the two
// focus rows' switches and a painted strip of the sets with the cursor; the
// music, the count events and the editing come with the timeline itself).
class PanelTimeline : public wxPanel, public DrillTimeline {
public:
    // Without a parent no window is made: only the cursor and the switches are kept.
    explicit PanelTimeline(wxWindow* parent = nullptr);

    void SetCurrentPosition(int set, int count) override;
    void KeepCursorVisible() override {}
    // Reads the cursor back from the set list after it changed.
    void CalculateSetAndCount() override;
    void UpdatePlaybackRange() override {}
    // Elapsed show time at the cursor in milliseconds.
    long GetCurrentTime() const override { return 0; }
    // Whether the primary (0) or secondary (1) focus row is shown.
    bool IsFocusRowShown(int row) const override { return _showFocusRow[row == 0 ? 0 : 1]; }
    void OnPrimaryFocusToggle(wxCommandEvent& /*event*/) { _showFocusRow[0] = !_showFocusRow[0]; }
    void OnSecondaryFocusToggle(wxCommandEvent& /*event*/) { _showFocusRow[1] = !_showFocusRow[1]; }
    void CalculateAllTempos() override {}
    void CalculateTempoForSet(int /*set*/) override {}
    bool IsUsingMusicTempo() const override { return false; }
    void DeleteSetTime(int /*set*/) override {}
    void InsertSetTimeAt(int /*set*/, int /*count*/) override {}
    void PrependSetTime() override {}
    long GetTimeAtSetAndCount(int /*set*/, int /*count*/) const { return 0; }

    // The range that open tools work on.
    SetCountRange& GetPlaybackRange() { return _toolRange; }

    int GetCursorSet() const { return _cursorSet; }
    int GetCursorCount() const { return _cursorCount; }
    int GetRecalculations() const { return _recalculations; }

private:
    void prv_OnPaint(wxPaintEvent& event);

    int _cursorSet = 1;
    int _cursorCount = 0;
    int _recalculations = 0;
    bool _showFocusRow[2] = {true, true};
    SetCountRange _toolRange;
};
