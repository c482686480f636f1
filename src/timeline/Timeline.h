#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class wxMenu;
class PerformanceEventRect;

class PanelTimeline;
class Subset;

// The drawing surface of the timeline pane: the time ruler, the set and subset
// flags with their counts, the count ticks, the playback and tool ranges, the
// position marker and the event rows. A press in the flag rows scrubs the current
// position or grabs a flag or range end; in the event rows it selects flags,
// drags them, or draws a rubber band; the wheel zooms.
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
        kToolRangeStart = 1217,
        kToolRangeEnd = 1218,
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
    // Where the tool range's end markers are grabbed.
    wxRect GetToolRangeMarkerRect(int end) const;

    // The rubber band over the event rows: flags whose top-left corner it holds
    // are selected while it is drawn and join the selection on release.
    bool IsSelecting() const { return _selecting; }
    const wxRect& GetSelectionRect() const { return _selectionRect; }
    const std::vector<PerformanceEventRect*>& GetRubberBandRects() const { return _rubberBandRects; }
    void ClearRubberBandSelection();
    const std::vector<wxRect>& GetRulerLabelRects() const { return _rulerLabelRects; }

    // A focus cell as the last paint drew it: its name whole, in a smaller font where
    // the cell is narrow; too narrow even for the smallest, the name is cut there and
    // the cell's tip shows it whole (so it does wherever the font had to shrink).
    struct FocusCellText {
        wxRect cell;
        wxString text;
        wxFont font;
        bool narrow = false;
    };
    const std::vector<FocusCellText>& GetFocusCellTexts() const { return _focusCellTexts; }

private:
    // The paint, layer by layer.
    void prv_OnPaint(wxPaintEvent& event);
    void prv_DrawRows(wxDC& dc, const wxSize& size);
    void prv_DrawRuler(wxDC& dc, const wxSize& size, double zoom);
    void prv_DrawMusicBar(wxDC& dc);
    void prv_DrawFlags(wxDC& dc, const wxSize& size, double zoom, bool unlocked);
    void prv_DrawCountTicks(wxDC& dc, const wxSize& size, double zoom);
    void prv_DrawRanges(wxDC& dc);
    void prv_DrawPositionMarker(wxDC& dc, const wxSize& size);
    void prv_DrawRubberBand(wxDC& dc);
    void prv_OnLeftDown(wxMouseEvent& event);
    void prv_OnLeftUp(wxMouseEvent& event);
    void prv_OnMotion(wxMouseEvent& event);
    void prv_OnWheel(wxMouseEvent& event);
    void prv_OnKeyDown(wxKeyEvent& event);
    void prv_OnCaptureLost(wxMouseCaptureLostEvent& event);
    void prv_OnRightDown(wxMouseEvent& event);
    void prv_PressOtherButton(const wxMouseEvent& event, const char* name);
    void prv_OnRightUp(wxMouseEvent& event);
    void prv_OnDoubleClick(wxMouseEvent& event);
    void prv_DrawEvents(wxDC& dc);
    void prv_DrawFocusCells(wxDC& dc, Subset* subset);
    // The tip of the focus cell under the pointer, where its name did not fit.
    void prv_ShowFocusCellTip(const wxPoint& point);
    // The music's file name and length on its bar, between the ruler's labels.
    void prv_DrawMusicLabel(wxDC& dc, const wxRect& bar, long length);
    // Grabs a set or subset flag under the press; false when none is there.
    bool prv_GrabFlag(const wxPoint& point);
    void prv_MoveSetFlag(const wxPoint& point);
    void prv_MoveSubsetFlag(const wxPoint& point);
    void prv_MoveRangeEnd(int x);
    void prv_MoveToolRangeEnd(int x);
    bool prv_CountNearest(int x, int& set, int& subset, int& count) const;
    void prv_DragRubberBand(const wxPoint& point);
    void prv_EndRubberBand();
    // The rows and the music bar's tiles for the client size.
    void prv_RebuildBackground();
    wxMenu* prv_ContextMenu();

    PanelTimeline* _panel;
    MouseMode _mode = kNone;
    wxPoint _mouseDownPoint;
    int _dragOffset = 0;
    int _dragStartScroll = 0;
    int _draggedSetFlag = 1;
    long _draggedSetTime = 0;
    wxWindow* _tipWindow = nullptr;
    std::unique_ptr<wxTimer> _tipTimer;
    std::unique_ptr<wxMenu> _contextMenu;
    PerformanceEventRect* _contextRect = nullptr;
    bool _selecting = false;
    wxRect _selectionRect;
    std::vector<PerformanceEventRect*> _rubberBandRects;
    wxImage _lightRowPicture;
    wxImage _darkRowPicture;
    wxImage _timeRowPicture;
    wxImage _musicFadePicture;
    std::unique_ptr<wxBitmap> _musicStripBitmap;
    std::unique_ptr<wxBitmap> _backgroundBitmap;
    wxFont _rulerFont;
    // Where the ruler's time labels were drawn by the last paint; the music's label keeps off them.
    std::vector<wxRect> _rulerLabelRects;
    std::vector<FocusCellText> _focusCellTexts;
    // The ruler's font, which the flags' and focus cells' texts share, and the smallest
    // a focus cell shrinks its name to.
    static constexpr int kRulerPixels = 10;
    static constexpr int kSmallestFocusPixels = 7;
    static constexpr int kMusicLabelClearance = 3;
    // Between the ruler's top and the set flags (which begin at 14).
    static constexpr int kMusicLabelTop = 2;
    static constexpr int kMusicLabelHeight = 12;
    static constexpr int kMusicLabelNarrowest = 40;
};
