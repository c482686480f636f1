#pragma once

#include <wx/panel.h>

class PanelTimeline;

// The drawing surface of the timeline pane: the time ruler, the set and subset
// flags with their counts, the count ticks, the playback range and the position
// marker. A press in the flag rows scrubs the current position; the wheel zooms.
class Timeline : public wxPanel {
public:
    explicit Timeline(PanelTimeline* panel);

    // Moves the current position to the count nearest x and repaints the field.
    void ScrubTo(int x);

private:
    void prv_OnPaint(wxPaintEvent& event);
    void prv_OnLeftDown(wxMouseEvent& event);
    void prv_OnLeftUp(wxMouseEvent& event);
    void prv_OnMotion(wxMouseEvent& event);
    void prv_OnWheel(wxMouseEvent& event);
    void prv_OnKeyDown(wxKeyEvent& event);
    void prv_OnCaptureLost(wxMouseCaptureLostEvent& event);
    void prv_DrawEvents(wxDC& dc);

    PanelTimeline* _panel;
    bool _scrubbing = false;
};
