#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>

class wxMenu;
class PerformanceEventRect;

class PanelTimeline;
class Subset;

// The drawing surface of the timeline pane: the time ruler, the set and subset
// flags with their counts, the count ticks, the playback range and the position
// marker. A press in the flag rows scrubs the current position; the wheel zooms.
class Timeline : public wxPanel {
public:
    explicit Timeline(PanelTimeline* panel);

    ~Timeline() override;

    // The context menu of selected events.
    enum { kSelectPerformers = 1071, kOpenTool = 1074, kDeleteEvents = 1075 };

    // Gestures of the left button held down.
    enum MouseMode {
        kNone = 0,
        kScrub = 1200,
        kSetFlag = 1203,
        kSubsetFlag = 1204,
        kEvents = 1207,
        kRangeStart = 1215,
        kRangeEnd = 1216,
    };
    MouseMode GetMouseMode() const { return _mode; }

    // Moves the current position to the count nearest x and repaints the field.
    void ScrubTo(int x);
    // Zooms about the middle of the time line (the zoom button).
    void ZoomAtCentre(float steps);
    // "Set: s, Count: c" above the position marker for half a second.
    void ShowPositionTip();
    bool IsTipShown() const;
    // Where the playback range's end markers are grabbed.
    wxRect GetRangeMarkerRect(int end) const;

private:
    void prv_OnPaint(wxPaintEvent& event);
    void prv_OnLeftDown(wxMouseEvent& event);
    void prv_OnLeftUp(wxMouseEvent& event);
    void prv_OnMotion(wxMouseEvent& event);
    void prv_OnWheel(wxMouseEvent& event);
    void prv_OnKeyDown(wxKeyEvent& event);
    void prv_OnCaptureLost(wxMouseCaptureLostEvent& event);
    void prv_OnRightDown(wxMouseEvent& event);
    void prv_OnRightUp(wxMouseEvent& event);
    void prv_OnDoubleClick(wxMouseEvent& event);
    void prv_DrawEvents(wxDC& dc);
    void prv_DrawFocusCells(wxDC& dc, Subset* subset);
    // Grabs a set or subset flag under the press; false when none is there.
    bool prv_GrabFlag(const wxPoint& point);
    void prv_MoveSetFlag(const wxPoint& point);
    void prv_MoveSubsetFlag(const wxPoint& point);
    void prv_MoveRangeEnd(int x);
    wxMenu* prv_ContextMenu();

    PanelTimeline* _panel;
    MouseMode _mode = kNone;
    wxPoint _mouseDownPoint;
    int _dragOffset = 0;
    int _dragStartScroll = 0;
    int _draggedSetFlag = 1;
    long _draggedSetTime = 0;
    wxWindow* _tipWindow = nullptr;
    wxTimer* _tipTimer = nullptr;
    std::unique_ptr<wxMenu> _contextMenu;
    PerformanceEventRect* _contextRect = nullptr;
};
