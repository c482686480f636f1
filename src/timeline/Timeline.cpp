/*
 * Draws the time line and turns mouse and key input on it into calls on the panel, the set list
 * and the undo list. The layout (positions, zoom, scroll, ranges, event tallies) lives in the
 * panel and is read afresh at each paint, while this window keeps pictures, fonts and the state of
 * the current drag. A left press chooses a drag mode from the row hit and the lock state, motion
 * acts on that mode, and the release commits and clears it. The ruler must be painted before the
 * music bar, whose label is fitted between the ruler's labels.
 */
#include "timeline/Timeline.h"
#include "view/PixelHeightFont.h"

#include "foundation/ImageFile.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/ToolHandOver.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "view/MainView.h"
#include "timeline/PanelTimeline.h"
#include "timeline/PerformanceEventRect.h"
#include "performers/PerformanceEventCount.h"
#include "performers/PerformerGroup.h"
#include "timeline/DrillMediaCtrl.h"
#include "undo/UAMoveSetFlag.h"
#include "undo/UAMoveSubset.h"
#include "undo/UndoSingleton.h"
#include "view/CommandIds.h"
#include "view/InterfaceBitmaps.h"
#include "widgets/ColumnStrip.h"
#include "sets/PerformerFocus.h"
#include "sets/Subset.h"

#include <wx/control.h>
#include <wx/menu.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {
// The three row colours stand in when a row picture is missing; kLightRow also clears the bitmap
// the pictures are drawn on.
const wxColour kSetFlagColour(179, 0, 0);
const wxColour kRehearsalFlagColour(0, 122, 0);
const wxColour kSubsetFlagColour(46, 46, 255);
const wxColour kDarkRow(214, 216, 222);
const wxColour kLightRow(232, 234, 238);
const wxColour kTimeRow(196, 200, 208);
}  // namespace

Timeline::Timeline(PanelTimeline* panel) : _panel(panel) {
    Create(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 76),
           wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxWANTS_CHARS, "PanelTimeline");
    SetMinSize(wxSize(400, 76));
    // wxAutoBufferedPaintDC needs this style. The system then does not erase the window first, so
    // the paint handler has to cover the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Timeline::prv_OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Timeline::prv_OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Timeline::prv_OnLeftUp, this);
    Bind(wxEVT_MOTION, &Timeline::prv_OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &Timeline::prv_OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &Timeline::prv_OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &Timeline::prv_OnCaptureLost, this);
    Bind(wxEVT_RIGHT_DOWN, &Timeline::prv_OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &Timeline::prv_OnRightUp, this);
    Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& event) { prv_PressOtherButton(event, "MiddleMouseDown"); });
    Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent&) {
        if (HasCapture()) {
            ReleaseMouse();
        }
    });
    Bind(wxEVT_LEFT_DCLICK, &Timeline::prv_OnDoubleClick, this);
    // Losing the keyboard gives up a held mouse and hides the position tip. Skip() lets the
    // default focus handling run as well.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        if (HasCapture()) {
            ReleaseMouse();
        }
        if (_tipWindow != nullptr) {
            _tipWindow->Hide();
        }
        event.Skip();
    });
    // The background is made again by the next paint, once for the size the window ends at.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(false);
        event.Skip();
    });
    // A missing picture leaves its layer in plain colours.
    wxLogNull quiet;
    auto load = [](wxImage& image, const char* file) {
        // A failed load is reset to an empty image, so that the IsOk() tests in the drawing code
        // fall back to plain colours.
        if (!cdz::image::LoadImageFile(image, file, wxBITMAP_TYPE_GIF)) {
            image = wxImage();
        }
    };
    load(_lightRowPicture, "bitmaps/Timeline/LightRow.gif");
    load(_darkRowPicture, "bitmaps/Timeline/DarkRow.gif");
    load(_timeRowPicture, "bitmaps/Timeline/TimeRow.gif");
    load(_musicFadePicture, "bitmaps/Timeline/MediaFade.gif");
}

// Flags under an unfinished rubber band are still counted on their performers, so they are
// deselected first. The list holds plain pointers to flags owned by the panel's tallies, which
// must therefore still exist here.
Timeline::~Timeline() {
    ClearRubberBandSelection();
    _tipTimer.reset();
}

// Makes the row background and the music strip for the present client width. Both are dropped
// first, so a window without area leaves them null, and a missing row picture leaves the
// background null.
void Timeline::prv_RebuildBackground() {
    const wxSize size = GetClientSize();
    _backgroundBitmap.reset();
    _musicStripBitmap.reset();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    if (_timeRowPicture.IsOk() && _darkRowPicture.IsOk() && _lightRowPicture.IsOk()) {
        _backgroundBitmap = std::make_unique<wxBitmap>(size.x, size.y);
        wxMemoryDC dc(*_backgroundBitmap);
        dc.SetBackground(wxBrush(kLightRow));
        dc.Clear();
        // Every column shows the row pictures' first column: stretched once, not drawn per pixel.
        auto across = [&size](const wxImage& picture) {
            const wxImage column = picture.GetSubImage(wxRect(0, 0, 1, picture.GetHeight()));
            return wxBitmap(column.Scale(size.x, column.GetHeight()));
        };
        const wxBitmap timeRow = across(_timeRowPicture);
        const wxBitmap darkRow = across(_darkRowPicture);
        const wxBitmap lightRow = across(_lightRowPicture);
        dc.DrawBitmap(timeRow, 0, 0, false);
        // The pictures repeat every 36 pixels: dark at y 18, light at 36, dark at 54. What runs
        // past the lower edge is cut off by the bitmap.
        for (int y = 18; y < size.y; y += 36) {
            dc.DrawBitmap(darkRow, 0, y, false);
            dc.DrawBitmap(lightRow, 0, y + 18, false);
        }
        // The last two pixel lines of each 18-pixel row divide it from the next: y 16 and 17 under
        // the time row, 34 and 35 under the first dark row.
        for (int y = 0; y < size.y; y += 18) {
            dc.SetPen(*wxMEDIUM_GREY_PEN);
            dc.DrawLine(0, y + 16, size.x, y + 16);
            dc.SetPen(*wxGREY_PEN);
            dc.DrawLine(0, y + 17, size.x, y + 17);
        }
    }
    if (_musicFadePicture.IsOk() && !_musicFadePicture.HasAlpha()) {
        // The fade's tiles side by side across the width, made as one picture.
        _musicStripBitmap = std::make_unique<wxBitmap>(cdz::misc::TileAcross(_musicFadePicture, size.x));
    } else if (_musicFadePicture.IsOk()) {
        // The strip is 8 pixels high like the bar in prv_DrawMusicBar. Tiles start at multiples of
        // the fade's width, and the last one may run over the right edge.
        _musicStripBitmap = std::make_unique<wxBitmap>(size.x, 8);
        wxMemoryDC dc(*_musicStripBitmap);
        const wxBitmap fade(_musicFadePicture);
        for (int x = 0; x < size.x; x += fade.GetWidth()) {
            dc.DrawBitmap(fade, x, 0, false);
        }
    }
}

// The rectangle is read from the range itself, not worked out here; prv_MoveToolRangeEnd has the
// panel renew it after each move.
wxRect Timeline::GetToolRangeMarkerRect(int end) const {
    const SetCountRange& range = _panel->GetPlaybackRange();
    return end == 0 ? range.GetStart().rect : range.GetEnd().rect;
}

// Deselects the flags held by the rubber band, which lowers their performers' counters again. The
// band takes in flags that were unselected before, so the panel's own selection is left alone.
void Timeline::ClearRubberBandSelection() {
    for (PerformanceEventRect* rect : _rubberBandRects) {
        rect->SetSelected(false);
    }
    _rubberBandRects.clear();
}

// The area in which a press grabs an end of the playback range. With markerX at 100 the start is
// hit from x 107 to 116 and the end from 99 to 108, which covers the triangles of prv_DrawRanges
// plus one pixel on their left.
wxRect Timeline::GetRangeMarkerRect(int end) const {
    const PanelTimeline::PlaybackRange range = _panel->GetPlaybackRangeCopy();
    // The start marker sits just left of its count, the end marker just right.
    return end == 0 ? wxRect(range.start.markerX + 7, 17, 10, 18) : wxRect(range.end.markerX - 1, 17, 10, 18);
}

void Timeline::prv_OnPaint(wxPaintEvent& /*event*/) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    prv_DrawRows(dc, size);
    // The ruler's font, made once: asking the toolkit for it costs more than the paint.
    if (!_rulerFont.IsOk()) {
        _rulerFont = cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), kRulerPixels);
    }
    dc.SetFont(_rulerFont);
    dc.SetTextForeground(*wxBLACK);
    const double zoom = _panel->GetZoom();
    prv_DrawRuler(dc, size, zoom);
    prv_DrawMusicBar(dc);
    // prv_DrawFlags fills this list again through prv_DrawFocusCells. Without the clear, tips
    // would answer for cells of earlier paints.
    _focusCellTexts.clear();
    const bool unlocked = _panel->IsTimelineUnlocked();
    prv_DrawFlags(dc, size, zoom, unlocked);
    prv_DrawCountTicks(dc, size, zoom);
    // The event rows are skipped during playback, which also spares the layout of the flags that
    // prv_DrawEvents asks the panel for.
    if (!PerformerListSingleton::GetInstance()->IsPlaying() && _panel->IsEventEditorExpanded()) {
        prv_DrawEvents(dc);
    }
    if (!unlocked) {
        prv_DrawRanges(dc);
    }
    prv_DrawPositionMarker(dc, size);
    if (_selecting && !PerformerListSingleton::GetInstance()->IsPlaying()) {
        prv_DrawRubberBand(dc);
    }
}

// Rows: the time row, then dark and light rows of 18 pixels.
void Timeline::prv_DrawRows(wxDC& dc, const wxSize& size) {
    if (_backgroundBitmap == nullptr || _backgroundBitmap->GetSize() != size) {
        prv_RebuildBackground();
    }
    // Still null after a rebuild means that a row picture is missing or the window has no area;
    // the plain rows below are then drawn instead.
    if (_backgroundBitmap != nullptr) {
        dc.DrawBitmap(*_backgroundBitmap, 0, 0, false);
        return;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kTimeRow));
    dc.DrawRectangle(0, 0, size.x, 18);
    for (int y = 18; y < size.y; y += 18) {
        // Same order as the pictures: y 18 gives 1 and a dark row, y 36 gives 2 and a light one.
        dc.SetBrush(wxBrush(((y / 18) % 2) == 1 ? kDarkRow : kLightRow));
        dc.DrawRectangle(0, y, size.x, 18);
    }
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    dc.DrawLine(0, 16, size.x, 16);
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(0, 17, size.x, 17);
}

// Time ruler: a labelled line every few seconds, short ticks between.
void Timeline::prv_DrawRuler(wxDC& dc, const wxSize& size, double zoom) {
    // Seconds between two labels, growing as the zoom falls. A second is 40 * zoom pixels wide,
    // since zoom counts pixels per 25 ms: at zoom 0.5 a label comes every 5 * 20 = 100 pixels, at
    // 0.1 every 10 * 4 = 40.
    const int label = zoom > 0.1 ? 5 : zoom > 0.05 ? 10 : zoom > 0.025 ? 30 : zoom > 0.01 ? 60 : 300;
    // Starting 10 pixels left of the window keeps a label whose line has just scrolled out but
    // whose text still reaches in. Times before 0 get no ruler.
    const long first = std::max(0L, _panel->GetTimeAtPosition(-10) / 1000);
    const long last = _panel->GetTimeAtPosition(size.x) / 1000;
    dc.SetPen(*wxBLACK_PEN);
    _rulerLabelRects.clear();
    for (long second = first; second <= last; ++second) {
        const int x = static_cast<int>(second * 40 * zoom) + _panel->GetScrollOffset();
        if (second % label == 0) {
            dc.DrawLine(x, 0, x, 8);
            const long minutes = second / 60;
            const long seconds = second % 60;
            wxString text = minutes > 0 ? wxString::Format("%ld", minutes) : wxString();
            // Labels fall on multiples of 5 seconds, so 0 and 5 are the one-digit values and the
            // test pads just these. Second 65 reads "1:05", second 10 reads ":10" because minutes
            // are left out while they are 0.
            text << ":" << wxString::Format(seconds <= 5 ? "0%ld" : "%ld", seconds);
            dc.DrawText(text, x + 2, 1);
            const wxSize extent = dc.GetTextExtent(text);
            // The text's place is remembered for prv_DrawMusicLabel, which runs later in the same
            // paint and must not cover it.
            _rulerLabelRects.emplace_back(x + 2, 1, extent.x, extent.y);
        } else if (zoom > 0.15) {
            // Ticks between labels are dropped at zoom 0.15 and below, where a second is at most 6
            // pixels wide.
            dc.DrawLine(x, 0, x, 5);
        }
    }
}

// The music, from its load on (before any set time comes from it): where it lies on the
// clock, with its name and length.
void Timeline::prv_DrawMusicBar(wxDC& dc) {
    if (!_panel->IsUsingMusicTempo() && !_panel->HasMusic()) {
        return;
    }
    long length = _panel->GetMusicLength();
    const int x0 = _panel->GetPositionAtTime(_panel->GetMusicOffset());
    const int x1 = _panel->GetPositionAtTime(_panel->GetMusicOffset() + length);
    // The bar runs from the music offset to offset plus length on the panel's clock. The width is
    // held at 0 or more, and the panel is told of the place even when it lies outside the window.
    const wxRect bar(x0, 7, std::max(0, x1 - x0), 8);
    _panel->SetMusicBarRect(bar);
    if (_musicStripBitmap != nullptr) {
        wxDCClipper clip(dc, bar);
        // The strip is drawn from the window's left edge, not the bar's, and the clip cuts the bar
        // out of it. Scrolling thus moves the bar's ends while the fade stays in place.
        dc.DrawBitmap(*_musicStripBitmap, 0, 7, false);
    } else {
        dc.GradientFillLinear(bar, wxColour(120, 160, 220), wxColour(60, 100, 170), wxSOUTH);
    }
    if (_panel->HasMusic()) {
        prv_DrawMusicLabel(dc, bar, length);
    }
}

// Flags of sets and subsets, with the counts of each subset between flags.
void Timeline::prv_DrawFlags(wxDC& dc, const wxSize& size, double zoom, bool unlocked) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const std::vector<int>& subsetPositions = _panel->GetSubsetPositions();
    int set = 1;
    int subset = 0;
    const std::vector<int>& setPositions = _panel->GetSetPositions();
    // The positions form one list over the subsets of successive sets, so set and subset are
    // stepped along with the index. Both limits are needed in case the layout and the set list
    // differ in length.
    for (size_t i = 0; i < subsetPositions.size() && set <= sets->GetNumberOfSets(); ++i) {
        // Unlocked, a set's flag stands where its time puts it, ready to be dragged.
        const int x = unlocked && subset == 0 && set - 1 < static_cast<int>(setPositions.size())
                          ? setPositions[set - 1]
                          : subsetPositions[i];
        int nextSet = set;
        int nextSubset = subset;
        sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
        // A flag is 24 pixels wide, so one that starts up to 30 pixels left of the window is still
        // drawn, along with its count number and focus cells.
        if (x >= -30 && x <= size.x) {
            dc.SetPen(wxPen(kSetFlagColour));
            dc.DrawLine(x, 16, x, size.y);
            const bool isSet = subset == 0;
            const wxColour colour =
                isSet ? (sets->HasRehearsalMark(set, 0) ? kRehearsalFlagColour : kSetFlagColour) : kSubsetFlagColour;
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(*wxTRANSPARENT_PEN);
            const wxRect flag(x, isSet ? 14 : 16, 24, 11);
            dc.DrawRectangle(flag);
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(isSet ? sets->GetSetSubsetLabel(set, 0) : sets->GetSubsetLabel(set, subset, false), x + 2,
                        flag.y - 1);
            if (i + 1 < subsetPositions.size()) {
                dc.SetTextForeground(*wxBLACK);
                // The number stands midway to the next flag, shifted left by 2 pixels, or 3 from
                // zoom 0.2 on. With flags at 100 and 160 and zoom 0.5 it starts at 130 - 2 - 1 =
                // 127. The last subset has no next flag and gets neither number nor cells.
                const int middle = (x + subsetPositions[i + 1]) / 2 - 2 - (zoom >= 0.2 ? 1 : 0);
                dc.DrawText(wxString::Format("%d", sets->GetCountsForSubset(set, subset)), middle, 24);
                prv_DrawFocusCells(dc, sets->GetSubset(set, subset));
            }
        }
        // No change means there is no later subset. Without the break, positions left over would
        // repeat the last flag.
        if (nextSet == set && nextSubset == subset) {
            break;
        }
        set = nextSet;
        subset = nextSubset;
    }
}

// Count ticks, on the flag row and at the foot of every event row.
void Timeline::prv_DrawCountTicks(wxDC& dc, const wxSize& size, double zoom) {
    if (zoom < 0.2) {
        return;
    }
    dc.SetPen(*wxBLACK_PEN);
    for (int x : _panel->GetCountPositions()) {
        dc.DrawLine(x, 27, x, 32);
        // The first event row covers y 72 to 89 with its dividing lines at 88 and 89, so its ticks
        // reach down to 87, and those of the following rows to 105, 123 and so on.
        for (int y = 87; y <= size.y; y += 18) {
            dc.DrawLine(x, y, x, y - 5);
        }
    }
}

// The playback and tool ranges' end markers (shown while the time line is locked).
void Timeline::prv_DrawRanges(wxDC& dc) {
    const PanelTimeline::PlaybackRange range = _panel->GetPlaybackRangeCopy();
    InterfaceBitmaps* pictures = InterfaceBitmaps::Instance();
    // The start triangle has its upright edge on the right, 16 pixels in from markerX, while the
    // end triangle has it on the left, at markerX itself. The same points serve as fallback
    // markers and as the outline of a locked end.
    const int startX = range.start.markerX + 16;
    const int endX = range.end.markerX;
    const wxPoint startMarker[] = {{startX, 18}, {startX, 34}, {startX - 8, 18}};
    const wxPoint endMarker[] = {{endX, 18}, {endX, 34}, {endX + 8, 18}};
    if (pictures->playbackRangeMarkers[0].IsOk() && pictures->playbackRangeMarkers[1].IsOk()) {
        dc.DrawBitmap(pictures->playbackRangeMarkers[0], range.start.markerX, 18, true);
        dc.DrawBitmap(pictures->playbackRangeMarkers[1], range.end.markerX, 18, true);
    } else {
        dc.SetBrush(wxBrush(wxColour(40, 140, 40)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawPolygon(3, startMarker);
        dc.DrawPolygon(3, endMarker);
    }
    // Drawn after the playback range's markers and so on top of them, matching prv_OnLeftDown,
    // where a tool marker wins over a playback marker at the same place.
    for (int end = 0; end < 2; ++end) {
        const wxRect marker = GetToolRangeMarkerRect(end);
        if (pictures->multiRangeMarkers[end].IsOk()) {
            dc.DrawBitmap(pictures->multiRangeMarkers[end], marker.x, marker.y, true);
        } else {
            dc.SetBrush(wxBrush(wxColour(230, 130, 20)));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(marker);
        }
    }
    // A locked end is outlined.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(0, 70, 0), 1));
    if (range.start.locked) {
        dc.DrawPolygon(3, startMarker);
    }
    if (range.end.locked) {
        dc.DrawPolygon(3, endMarker);
    }
}

void Timeline::prv_DrawPositionMarker(wxDC& dc, const wxSize& size) {
    // The panel keeps the marker's left edge and the tip lies 5 pixels further right: 35 puts the
    // tip and the dotted line at 40. ShowPositionTip adds the same 5.
    const int m = _panel->GetPositionMarkerX() + 5;
    const wxPoint marker[] = {{m - 5, 33}, {m, 25}, {m + 5, 33}};
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, marker);
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_DOT));
    dc.DrawLine(m, 33, m, size.y);
}

void Timeline::prv_DrawRubberBand(wxDC& dc) {
    wxPen band(wxColour(255, 165, 0), 2, wxPENSTYLE_SHORT_DASH);
    band.SetCap(wxCAP_BUTT);
    dc.SetPen(band);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(_selectionRect);
}

void Timeline::prv_DrawMusicLabel(wxDC& dc, const wxRect& bar, long length) {
    // Rounded to the nearest second: 83500 ms gives 84 and reads 1:24, 83499 ms gives 83 and reads
    // 1:23.
    const long seconds = (length + 500) / 1000;
    const wxString name = wxFileName(DrillMediaCtrl::Instance()->GetFileName()).GetFullName();
    const wxString lengthText = length > 0 ? wxString::Format("  %ld:%02ld", seconds / 60, seconds % 60) : wxString();
    const wxString text = name + lengthText;
    // The panel gets the full text even if the label is shortened or not drawn. The rectangle is
    // emptied first, so that the early returns below leave it reading as not drawn.
    _panel->SetMusicLabel(text);
    _panel->SetMusicLabelRect(wxRect());
    // The label goes in the first gap of the ruler's labels along the visible bar, above
    // the flags; where no gap holds it all, the name is shortened to the widest gap.
    const int left = std::max(bar.x, 0);
    const int right = std::min(bar.GetRight() + 1, GetClientSize().x);
    std::vector<std::pair<int, int>> gaps;
    // From here the visible bar is swept from left to right, with "from" as the left end of the
    // gap being measured. Ruler labels that end before it are passed over; one further right
    // closes the gap, and "from" moves on behind it.
    int from = left;
    for (const wxRect& ruler : _rulerLabelRects) {
        if (ruler.GetRight() + kMusicLabelClearance < from) {
            continue;
        }
        if (ruler.x - kMusicLabelClearance > from) {
            // The right end is cut to the visible bar. A gap that begins beyond it gets a negative
            // width, so it can neither hold the text nor count as the widest.
            gaps.emplace_back(from, std::min(ruler.x - kMusicLabelClearance, right));
        }
        from = std::max(from, ruler.GetRight() + 1 + kMusicLabelClearance);
    }
    if (from < right) {
        gaps.emplace_back(from, right);
    }
    const int padding = 6;
    // The padding is 3 pixels on either side of the text, which is why the text is later drawn at
    // ground.x + 3.
    auto widthOf = [&dc, padding](const wxString& label) { return dc.GetTextExtent(label).x + padding; };
    wxString shown;
    int at = 0;
    for (const auto& [start, end] : gaps) {
        if (end - start >= widthOf(text)) {
            shown = text;
            at = start;
            break;
        }
    }
    if (shown.empty()) {
        int widest = 0;
        for (const auto& [start, end] : gaps) {
            // The strict comparison keeps the leftmost of equally wide gaps.
            if (end - start > widest) {
                widest = end - start;
                at = start;
            }
        }
        // Too narrow for a few letters of the name: the label waits for a wider zoom.
        if (widest < kMusicLabelNarrowest) {
            return;
        }
        // The length is kept whole and the name is cut to the room beside it. If that leaves
        // nothing of the name, the length is given up and the name alone is cut to the gap.
        const int room = widest - padding - dc.GetTextExtent(lengthText).x;
        const wxString shortName = room > 0 ? wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, room) : wxString();
        shown = shortName.empty() ? wxControl::Ellipsize(name, dc, wxELLIPSIZE_END, widest - padding)
                                  : shortName + lengthText;
        // Measured once more, because a shortened text can still be too wide when the gap hardly
        // holds the ellipsis. No label is better than one over the ruler's numbers.
        if (shown.empty() || widthOf(shown) > widest) {
            return;
        }
    }
    const wxSize extent = dc.GetTextExtent(shown);
    const wxRect ground(at, kMusicLabelTop, extent.x + padding, kMusicLabelHeight);
    _panel->SetMusicLabelRect(ground);
    dc.SetPen(wxPen(wxColour(60, 100, 170)));
    dc.SetBrush(wxBrush(wxColour(235, 240, 250)));
    dc.DrawRectangle(ground);
    dc.SetTextForeground(wxColour(20, 40, 90));
    dc.DrawText(shown, ground.x + 3, ground.y + (ground.height - extent.y) / 2);
    dc.SetTextForeground(*wxBLACK);
}

void Timeline::prv_DrawFocusCells(wxDC& dc, Subset* subset) {
    if (subset == nullptr) {
        return;
    }
    const PerformerFocus& focus = subset->GetFocus();
    const int x0 = focus.GetPlacement(0);
    const int x1 = focus.GetPlacement(1);
    for (int row = 0; row < 2; ++row) {
        // The two placements are the cell's left and right edges; an empty or reversed extent
        // draws nothing, and neither does a row switched off in the panel.
        if (!_panel->IsFocusRowShown(row) || x1 <= x0) {
            continue;
        }
        // The rows have to agree with prv_OnLeftDown, which takes y 36 to 53 as the primary focus
        // and 54 to 71 as the secondary.
        const int y = row == 0 ? 38 : 56;
        {
            const wxRect cell(x0, y, x1 - x0, 14);
            wxDCClipper clip(dc, cell);
            dc.SetTextForeground(*wxBLACK);
            const wxString& name = focus.GetFocusName(row);
            const wxString text = name == "None" ? wxString(_("None")) : cdz::misc::ReadableGroupName(name);
            // Measures with whatever font the dc holds at the time of the call, so the same test
            // tells first whether the text fits and then when the shrinking may stop.
            const auto fits = [&] { return dc.GetTextExtent(text).x <= cell.width; };
            const bool narrow = !fits();
            if (narrow) {
                cdz::view::ShrinkFontUntil(dc, _rulerFont, kRulerPixels, kSmallestFocusPixels, fits);
            }
            const int height = dc.GetTextExtent(text).y;
            dc.DrawText(text, x0, y + std::max(0, (cell.height - height) / 2));
            _focusCellTexts.push_back({cell, text, dc.GetFont(), narrow});
            // The next cell and the flags drawn after it expect the ruler's font, so a shrunken
            // one must not stay selected.
            if (narrow) {
                dc.SetFont(_rulerFont);
            }
        }
        // The chooser's knob at the cell's end.
        const wxBitmap& knob = InterfaceBitmaps::Instance()->flowSelectorBitmaps[0];
        if (knob.IsOk()) {
            wxDCClipper clip(dc, wxRect(x0, y, 600, 140));
            dc.DrawBitmap(knob, x1, y + 1, true);
        } else {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(90, 98, 112)));
            const wxPoint handle[] = {{x1 + 1, y + 4}, {x1 + 9, y + 4}, {x1 + 5, y + 9}};
            dc.DrawPolygon(3, handle);
        }
    }
}

// Shows the full text of a focus cell whose name did not fit at the normal size. The tip is set
// again only when its text differs, so moving within one cell leaves it undisturbed, and it is
// removed elsewhere.
void Timeline::prv_ShowFocusCellTip(const wxPoint& point) {
    for (const FocusCellText& cell : _focusCellTexts) {
        if (cell.narrow && cell.cell.Contains(point)) {
            if (GetToolTipText() != cell.text) {
                SetToolTip(cell.text);
            }
            return;
        }
    }
    if (GetToolTip() != nullptr) {
        UnsetToolTip();
    }
}

void Timeline::prv_DrawEvents(wxDC& dc) {
    // Has to come first: the rectangles read below are the ones this call lays out.
    _panel->CalculatePerformanceEventPositions();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const int selected = performers->GetSelection(false) != nullptr ? performers->GetSelection(false)->GetCount() : 0;
    // The flag's outline is a strip 7 pixels high as wide as the rectangle, with a staff 3 pixels
    // wide reaching down to 10 at its left.
    auto pennant = [&dc](const wxRect& r) {
        const wxPoint points[] = {{0, 10}, {0, 0}, {r.width, 0}, {r.width, 7}, {3, 7}};
        dc.DrawPolygon(5, points, r.x, r.y, wxODDEVEN_RULE);
    };
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& tally : _panel->GetEventCounts()) {
        for (const auto& flag : tally->GetRects()) {
            const int members = tally->GetGroups()->GetGroupMemberCount(flag->GetName());
            if (members == 0) {
                continue;
            }
            // Orange when the whole selection shares the event, paler the fewer do.
            if (members == selected) {
                dc.SetBrush(wxBrush(wxColour(238, 67, 17)));
            } else {
                // If 3 of 4 selected performers share the event, t is 0.25 * 255, cut to 63, a
                // strong red. With nobody selected the share is 0, t is 255 and the flag is white.
                const double share = selected != 0 ? double(members) / double(selected) : 0.0;
                const auto t = static_cast<unsigned char>((1.0 - std::min(share, 1.0)) * 255.0);
                dc.SetBrush(wxBrush(wxColour(255, t, t)));
            }
            pennant(flag->GetRect());
        }
    }
    dc.SetBrush(wxBrush(wxColour(0, 0, 255)));
    // Selected flags are painted a second time in blue, over the colour their tally gave them.
    // Those under the rubber band are not in the panel's list yet and need their own loop.
    for (PerformanceEventRect* flag : _panel->GetSelectedEventRects()) {
        pennant(flag->GetRect());
    }
    for (PerformanceEventRect* flag : _rubberBandRects) {
        pennant(flag->GetRect());
    }
    // The dragged copies darken what lies beneath them.
    dc.SetLogicalFunction(wxAND);
    for (const PerformanceEventRect& copy : _panel->GetDraggedEventCopies()) {
        pennant(copy.GetRect());
    }
    // The range markers, position marker and rubber band are drawn next on the same dc, so normal
    // drawing must be restored.
    dc.SetLogicalFunction(wxCOPY);
}

// The count nearest to x, counted from the start of its set; false when x lies beyond every set.
bool Timeline::prv_CountNearest(int x, int& set, int& subset, int& count) const {
    int inSubset = 0;
    _panel->FindClosestCountPos(x, set, subset, inSubset);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    // set and subset have been overwritten by now even if the result is false, so a caller must
    // drop them; the callers here return and leave the position or range as it was.
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return false;
    }
    count = sets->GetSubsetStartCount(set, subset, inSubset);
    return true;
}

// Makes the count nearest to x the current one, then has the main view update. If no main view is
// found, the position changes all the same.
void Timeline::ScrubTo(int x) {
    int set = 1;
    int subset = 0;
    int count = 0;
    if (!prv_CountNearest(x, set, subset, count)) {
        return;
    }
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(set, count);
    if (auto* main = dynamic_cast<MainView*>(wxWindow::FindWindowById(cdz::kPanelMainId))) {
        main->UpdateView();
    }
}

void Timeline::ZoomAtCentre(float steps) { _panel->ZoomAt(steps, _panel->GetHalfWidth()); }

void Timeline::ShowPositionTip() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const wxString text = wxString::Format("Set: %d, Count: %d", sets->GetCurrentSet(), sets->GetCurrentCount());
    if (_tipWindow == nullptr) {
        // The popup, its timer and the handler are made once, on first use. Later calls find the
        // label again by its window name and change the text.
        _tipWindow = new wxPopupWindow(this, wxBORDER_NONE);
        _tipWindow->SetBackgroundColour(wxColour(255, 255, 225));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* label = new wxStaticText(_tipWindow, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        label->SetFont(cdz::view::AtPixelHeight(wxFont(wxFontInfo().Bold()), 16));
        sizer->Add(label, 1, wxEXPAND | wxALL, 5);
        _tipWindow->SetSizer(sizer);
        _tipTimer = std::make_unique<wxTimer>(this, 0);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (_tipWindow != nullptr) {
                _tipWindow->Hide();
            }
        }, 0);
    }
    if (auto* label = dynamic_cast<wxStaticText*>(_tipWindow->FindWindow("staticText"))) {
        label->SetLabel(text);
    }
    _tipWindow->GetSizer()->Fit(_tipWindow);
    const wxSize size = _tipWindow->GetSize();
    // The tip is centred over the marker's tip, just above the window's upper edge, and then
    // pushed back inside the display area.
    wxPoint at = ClientToScreen(wxPoint(_panel->GetPositionMarkerX() + 5, 0));
    at.x -= size.x / 2;
    at.y -= size.y;
    const wxRect screen = wxGetClientDisplayRect();
    // std::clamp requires the lower bound not to exceed the upper one. The inner max guarantees
    // that when the tip is wider than the display, and the tip then starts at the left edge.
    at.x = std::clamp(at.x, screen.x, std::max(screen.x, screen.GetRight() - size.x));
    at.y = std::max(at.y, screen.y);
    _tipWindow->Move(at);
    _tipWindow->Show();
    // Starting again restarts the half second, so while the position is being dragged the tip
    // stays until 500 ms after the last move.
    _tipTimer->StartOnce(500);
}

bool Timeline::IsTipShown() const { return _tipWindow != nullptr && _tipWindow->IsShown(); }

// Looks for a flag under the point and prepares its drag: mode, grab offset and undo step. False
// means that no flag was hit and the caller may scrub instead. Where labels overlap, the earlier
// one in the list wins.
bool Timeline::prv_GrabFlag(const wxPoint& point) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const std::vector<int>& setPositions = _panel->GetSetPositions();
    const std::vector<int>& subsetPositions = _panel->GetSubsetPositions();
    const int total = std::min<int>(sets->GetTotalSubsetCount(), static_cast<int>(subsetPositions.size()));
    for (int i = 0; i < total; ++i) {
        int set = 1;
        int subset = 0;
        sets->GetSetAndSubsetFromIndex(i, &set, &subset);
        const bool isSet = subset == 0;
        // The same choice of x as in prv_DrawFlags while unlocked; a different one would let
        // presses miss the flag that is seen.
        const int x = isSet && set - 1 < static_cast<int>(setPositions.size()) ? setPositions[set - 1]
                                                                              : subsetPositions[i];
        if (!_panel->GetSetFlagRect(isSet, x, 0).Contains(point)) {
            continue;
        }
        // A press at 112 on a flag at 100 gives 12. The moves subtract it, so the flag keeps its
        // place under the mouse and does not jump to it.
        _dragOffset = point.x - x;
        _mouseDownPoint = wxPoint(x, point.y);
        if (isSet) {
            _dragStartScroll = _panel->GetScrollOffset();
            const std::vector<long>& times = _panel->GetSetTimes();
            _draggedSetTime = set - 1 < static_cast<int>(times.size()) ? times[set - 1] : 0;
            _draggedSetFlag = set;
            // The undo step names the set before the flag, since moving flag 5 alters the tempo or
            // counts of set 4. For the first flag it names set 1.
            _mode = kSetFlag;
            // Recorded before anything moves: a press alone still leaves a step.
            UndoSingleton::GetInstance()->AddAction(new UAMoveSetFlag(_panel, std::max(1, set - 1)));
        } else {
            _mode = kSubsetFlag;
            // prv_MoveSubsetFlag takes the subset to move from the current position, so the
            // grabbed one must become current here.
            sets->SetCurrentSetAndSubset(set, subset, 0);
            UndoSingleton::GetInstance()->AddAction(
                new UAMoveSubset(_panel, set, subset, sets->GetSubsetStartCount(set, subset, 0)));
        }
        return true;
    }
    return false;
}

void Timeline::prv_OnLeftDown(wxMouseEvent& event) {
    if (PerformerListSingleton::GetInstance()->IsPlaying()) {
        return;
    }
    wxLogStatus("Timeline::LeftMouseDown SetFocus()");
    SetFocus();
    // With the capture, motion and the release still arrive when the mouse leaves the window
    // during a drag.
    if (!HasCapture()) {
        CaptureMouse();
    }
    _mouseDownPoint = event.GetPosition();
    _selectionRect = wxRect(event.GetPosition(), wxSize(1, 1));
    const int y = event.GetY();
    // The window is split by height: the event rows from y 72 down, the focus cells from 36 to 71,
    // and the ruler and flags above them.
    if (y >= 72) {
        if (!_panel->IsEventEditorExpanded()) {
            return;
        }
        PerformanceEventRect* flag = _panel->HitTestEventRect(event.GetPosition());
        // A plain press on a flag that is already selected drags the whole selection and does not
        // reduce it to this flag.
        if (flag != nullptr && flag->IsSelected() && !event.ControlDown()) {
            _panel->StartDraggingEvents(event.GetX());
            _mode = kEvents;
        } else if (flag != nullptr) {
            // A plain press selects this flag alone and can go straight on to a drag. With Ctrl
            // the flag is flipped and no drag starts.
            _panel->SelectEventRect(flag, false, event.ControlDown());
            if (flag->IsSelected() && !event.ControlDown()) {
                _panel->StartDraggingEvents(event.GetX());
                _mode = kEvents;
            }
        } else {
            // Empty rows: a rubber band, adding to the selection with Ctrl.
            ClearRubberBandSelection();
            _selecting = true;
            if (!event.ControlDown()) {
                _panel->ClearSelectedEvents();
            }
        }
        Refresh(false);
        return;
    }
    if (y >= 36) {
        // A focus cell: the panel opens its chooser.
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        const std::vector<int>& positions = _panel->GetSubsetPositions();
        for (int i = 0; i + 1 < static_cast<int>(positions.size()); ++i) {
            // The cell lies strictly between two flags, so a click exactly on a flag's line opens
            // nothing. The last position has no successor and ends no cell.
            if (event.GetX() <= positions[i] || event.GetX() >= positions[i + 1]) {
                continue;
            }
            int set = 1;
            int subset = 0;
            sets->GetSetAndSubsetFromIndex(i, &set, &subset);
            Subset* record = sets->GetSubset(set, subset);
            if (record == nullptr) {
                break;
            }
            wxCommandEvent open(wxEVT_BUTTON, y < 54 ? PerformerFocus::ID_PRIMARY : PerformerFocus::ID_SECONDARY);
            open.SetClientData(&record->GetFocus());
            // The event is posted and handled after this press is done, so the focus record it
            // points to has to live until then. The mouse is released for the chooser about to
            // open.
            wxPostEvent(_panel, open);
            if (HasCapture()) {
                ReleaseMouse();
            }
            break;
        }
        return;
    }
    bool grabbed = false;
    // Flags can be grabbed while unlocked and range markers while locked, just as prv_OnPaint
    // hides the range markers while unlocked.
    if (_panel->IsTimelineUnlocked()) {
        grabbed = prv_GrabFlag(event.GetPosition());
    } else {
        for (int end = 0; end < 2 && !grabbed; ++end) {
            if (GetRangeMarkerRect(end).Contains(event.GetPosition())) {
                _mode = end == 0 ? kRangeStart : kRangeEnd;
                _panel->LockPlaybackRange(end, true);
                grabbed = true;
            }
        }
        // The tool range's markers lie above the playback range's; a locked end stays put.
        SetCountRange& tools = _panel->GetPlaybackRange();
        const bool locked[] = {tools.IsStartLocked(), tools.IsEndLocked()};
        for (int end = 0; end < 2; ++end) {
            if (!locked[end] && GetToolRangeMarkerRect(end).Contains(event.GetPosition())) {
                // prv_MoveToolRangeEnd moves whichever end is active, so the choice has to be made
                // before the first motion.
                tools.SetActiveEnd(end);
                _mode = end == 0 ? kToolRangeStart : kToolRangeEnd;
                grabbed = true;
                break;
            }
        }
    }
    if (!grabbed) {
        _mode = kScrub;
        ScrubTo(event.GetX());
        ShowPositionTip();
    }
    Refresh(false);
}

void Timeline::prv_OnLeftUp(wxMouseEvent& /*event*/) {
    // Done ahead of the playback test, so that a playback begun during the drag cannot leave the
    // mouse captured.
    if (HasCapture()) {
        ReleaseMouse();
    }
    if (PerformerListSingleton::GetInstance()->IsPlaying()) {
        return;
    }
    // During the drag an end may sit on any count; the release moves the playback range to subset
    // starts and lets the panel validate the tool range. Dragged events reach their performers
    // here, while flag drags were applied as they went and just need a last layout.
    switch (_mode) {
        case kRangeStart:
        case kRangeEnd:
            _panel->SnapPlaybackRange();
            break;
        case kToolRangeStart:
        case kToolRangeEnd:
            _panel->ValidateSelectedRange();
            break;
        case kEvents:
            _panel->DropDraggedEvents();
            break;
        case kSetFlag:
        case kSubsetFlag:
            _panel->CalculateSetAndCount();
            break;
        default:
            break;
    }
    _mode = kNone;
    prv_EndRubberBand();
    Refresh(false);
}

// Hands the flags under the band to the panel's selection. The list is then cleared directly and
// not through ClearRubberBandSelection, which would deselect them again.
void Timeline::prv_EndRubberBand() {
    if (!_selecting) {
        return;
    }
    _selecting = false;
    for (PerformanceEventRect* rect : _rubberBandRects) {
        _panel->SelectEventRect(rect, true, false);
    }
    _rubberBandRects.clear();
}

void Timeline::prv_DragRubberBand(const wxPoint& point) {
    // The smaller coordinates and absolute differences allow a drag in any direction: from (50,
    // 100) to (20, 130) the band is at (20, 100), 30 by 30.
    _selectionRect = wxRect(std::min(_mouseDownPoint.x, point.x), std::min(_mouseDownPoint.y, point.y),
                            std::abs(point.x - _mouseDownPoint.x), std::abs(point.y - _mouseDownPoint.y));
    // The band's selection is built anew at each motion, so flags it no longer covers are
    // released. This must precede the loop, which skips selected flags.
    ClearRubberBandSelection();
    for (const auto& tally : _panel->GetEventCounts()) {
        for (const auto& flag : tally->GetRects()) {
            // A flag counts as covered when its upper left corner is inside the band. Flags the
            // panel already holds are passed over, so shrinking the band cannot deselect them.
            if (!flag->IsSelected() && _selectionRect.Contains(flag->GetRect().GetTopLeft())) {
                flag->SetSelected(true);
                _rubberBandRects.push_back(flag.get());
            }
        }
    }
}

void Timeline::prv_MoveToolRangeEnd(int x) {
    int set = 1;
    int subset = 0;
    int count = 0;
    if (!prv_CountNearest(x, set, subset, count)) {
        return;
    }
    SetCountRange& range = _panel->GetPlaybackRange();
    // The order here is set, count, subset, whereas SetCountPosition takes set, subset, count;
    // swapped integers would compile without complaint.
    range.SetActivePosition(set, count, subset);
    _panel->SetRangeMarkers(range);
}

void Timeline::prv_OnDoubleClick(wxMouseEvent& event) {
    if (PerformerListSingleton::GetInstance()->IsPlaying() || event.GetY() >= 36) {
        return;
    }
    // The press before the double click locked the end; the double click frees it again.
    for (int end = 0; end < 2; ++end) {
        if (!_panel->IsTimelineUnlocked() && GetRangeMarkerRect(end).Contains(event.GetPosition())) {
            _panel->LockPlaybackRange(end, !_panel->GetPlaybackRangeLock(end));
            _panel->UpdatePlaybackRange();
            return;
        }
    }
    // On a flag: its set's properties at the flag's subset.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const std::vector<int>& setPositions = _panel->GetSetPositions();
    const std::vector<int>& subsetPositions = _panel->GetSubsetPositions();
    const bool unlocked = _panel->IsTimelineUnlocked();
    const int total = std::min<int>(sets->GetTotalSubsetCount(), static_cast<int>(subsetPositions.size()));
    for (int i = 0; i < total; ++i) {
        int set = 1;
        int subset = 0;
        sets->GetSetAndSubsetFromIndex(i, &set, &subset);
        const bool isSet = subset == 0;
        const int x = unlocked && isSet && set - 1 < static_cast<int>(setPositions.size()) ? setPositions[set - 1]
                                                                                          : subsetPositions[i];
        if (_panel->GetSetFlagRect(isSet, x, 0).Contains(event.GetPosition())) {
            sets->SetCurrentSetAndSubset(set, subset, 0);
            ToolHandOver::Get().SetTool(cdz::kToolSetProperties);
            if (auto* main = dynamic_cast<MainView*>(wxWindow::FindWindowById(cdz::kPanelMainId))) {
                main->UpdateView();
            }
            Refresh(false);
            return;
        }
    }
    // Elsewhere: the playback range starts at the subset of the count there.
    ScrubTo(event.GetX());
    int current = 0;
    const int set = sets->GetCurrentSet(&current);
    PanelTimeline::PlaybackRange& range = _panel->GetPlaybackRangeTop();
    range.start.position = SetCountPosition(set, current, sets->GetSubsetStartCount(set, current, 0));
    const SetCountPosition& a = range.start.position;
    const SetCountPosition& b = range.end.position;
    // Compares set, then count, then subset. If the end now lies before the new start, it goes to
    // the beginning of the next set, or of the last set if there is none: a start in set 3 with
    // the end in set 2 moves the end to set 4.
    if (b.set < a.set || (b.set == a.set && (b.count < a.count || (b.count == a.count && b.subset < a.subset)))) {
        range.end.position = SetCountPosition(std::min(set + 1, sets->GetNumberOfSets()), 0, 0);
    }
    _panel->SnapPlaybackRange();
    ShowPositionTip();
    Refresh(false);
}

// Works on the top range of the panel's stack in place and renews its markers. Snapping to subset
// starts waits for the release, so the marker follows the mouse count by count.
void Timeline::prv_MoveRangeEnd(int x) {
    int set = 1;
    int subset = 0;
    int count = 0;
    if (!prv_CountNearest(x, set, subset, count)) {
        return;
    }
    PanelTimeline::PlaybackRange& range = _panel->GetPlaybackRangeTop();
    PanelTimeline::RangeEnd& end = _mode == kRangeStart ? range.start : range.end;
    end.position = SetCountPosition(set, subset, count);
    _panel->SetRangeMarkers(range);
}

void Timeline::prv_MoveSubsetFlag(const wxPoint& point) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int current = 0;
    const int set = sets->GetCurrentSet(&current);
    // Subset 0 begins with the set itself and has no boundary of its own to move within the set.
    if (current < 1) {
        return;
    }
    int s = 1;
    int u = 0;
    int c = 0;
    _panel->FindClosestCountPos(point.x - _dragOffset, s, u, c);
    const int start = sets->GetSubsetStartCount(set, current, 0);
    // The boundary stays inside its set, at least a count from its neighbours.
    const int low = sets->GetSubsetStartCount(set, current - 1, 0) + 1;
    const int high = (sets->SubsetExists(set, current + 1) ? sets->GetSubsetStartCount(set, current + 1, 0)
                                                          : sets->GetCountsForSet(set)) - 1;
    // Neighbours too close together leave no place for the boundary, and std::clamp below needs
    // low not to exceed high.
    if (low > high) {
        return;
    }
    int target = sets->GetSubsetStartCount(s, u, c);
    // A count of another set means nothing in this one, so a mouse beyond the set pins the
    // boundary to the nearer limit.
    if (s < set) {
        target = low;
    } else if (s > set) {
        target = high;
    }
    target = std::clamp(target, low, high);
    if (target == start) {
        return;
    }
    // The set list moves the boundary first, the performers are then updated for the same target,
    // and the layout follows from the result.
    sets->MoveSubsetStart(target, set, current);
    PerformerListSingleton::GetInstance()->UpdateAllForSetAndCount(target, set, current);
    _panel->CalculateSetAndCount();
}

// Moves flag k in one of four ways. With a music time for set k, the time changes and tempos are
// derived from it, freely or in whole counts. Without one, the set before the flag gets a new
// count number (snap) or a new tempo. The first flag has no set before it, so it moves with music
// and without snap alone.
void Timeline::prv_MoveSetFlag(const wxPoint& point) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int x = point.x - _dragOffset;
    _mouseDownPoint = wxPoint(x, point.y);
    const bool follow = _panel->IsAdjustFollowing();
    const bool snap = _panel->IsSnapToCount();
    const int k = _draggedSetFlag;
    const std::vector<long>& times = _panel->GetSetTimes();
    const int timed = static_cast<int>(times.size());
    const bool music = _panel->IsUsingMusicTempo() && k <= timed;
    // A copy: changing a tempo lays the flags out again.
    const std::vector<int> positions = _panel->GetSetPositions();
    const int n = static_cast<int>(positions.size());
    if (k > n) {
        return;
    }
    // Limits a dragged time to keep 500 ms from the previous set (that wins) and,
    // unless the following sets move along, from the next one.
    auto limited = [&](long t) {
        if (!follow) {
            // times is 0-based, so times[k] belongs to set k + 1 and times[k - 2] to set k - 1.
            // Without a next time, t + 501 makes the limit t + 1, which leaves t unchanged.
            const long next = k < timed ? times[k] : t + 501;
            t = std::min(t, next - 500);
        }
        // Applied last so that it prevails: with neighbours at 1000 and 1800 the first limit gives
        // at most 1300, and this one lifts the result to 1500.
        if (k > 1) {
            t = std::max(t, times[k - 2] + 500);
        }
        return t;
    };
    auto moveTime = [&](long t) {
        const long old = _draggedSetTime;
        _panel->SetSetTime(k, t);
        // The difference is taken off the times from set k + 1 on: a flag dragged from 4000 to
        // 4300 gives -300, so the later sets move 300 ms later. Set k keeps its length then, and
        // its tempo is recalculated only when they stay put.
        _panel->ShiftSetTimesFrom(k, old - t, follow);
        if (k > 1) {
            _panel->CalculateTempoForSet(k - 1);
        }
        if (!follow) {
            _panel->CalculateTempoForSet(k);
        }
        // The next motion measures its shift from this time, so the later sets move by the latest
        // step and not by the whole drag again.
        _draggedSetTime = t;
    };

    if (k == 1) {
        if (!music) {
            wxLogStatus("Timeline::prv_MoveSetFlag attempting to move first set flag when no music is loaded");
        } else if (!snap) {
            moveTime(limited(_panel->GetTimeAtPosition(x)));
        }
    } else if (music && snap) {
        // Whole counts change the length of the set before the flag, which is allowed here only if
        // the later sets move along.
        if (!follow) {
            return;
        }
        const int counts = sets->GetCountsForSet(k - 1);
        // Set k - 1 from 1000 to 5000 ms with 8 counts has counts of 500 ms. With the mouse at
        // 6200 ms, 5200 / 500 gives 10 counts, so flag k goes to 6000 ms and later sets shift by
        // 1000 ms.
        const long countLength = counts != 0 ? (times[k - 1] - times[k - 2]) / counts : 0;
        const long whole = countLength != 0 ? (_panel->GetTimeAtPosition(x) - times[k - 2]) / countLength : 1;
        const int wanted = static_cast<int>(std::max(1L, whole));
        if (wanted != counts && countLength != 0) {
            const long t = wanted * countLength + times[k - 2];
            // Read before SetSetTime, because times refers to the panel's own list: afterwards it
            // would hold t already and the shift would come out as 0.
            const long old = times[k - 1];
            _panel->SetSetTime(k, t);
            _panel->ShiftSetTimesFrom(k, old - t, follow);
            sets->SetCountsForSet(k - 1, wanted);
            _panel->CalculateTempoForSet(k - 1);
            _draggedSetTime = t;
        }
    } else if (music) {
        moveTime(limited(_panel->GetTimeAtPosition(x)));
    } else if (snap) {
        // The flag lands on whole counts of the set before it.
        const int counts = sets->GetCountsForSet(k - 1);
        // The width of one count in pixels. Flags at 100 and 180 with 8 counts give 10, and a
        // mouse at 204 is 10.4 counts away, rounded to 10. Without counts or width the step is 0
        // and there is nothing to divide by.
        const double step = counts != 0 ? double(positions[k - 1] - positions[k - 2]) / counts : 0.0;
        if (step <= 0.0) {
            return;
        }
        const int wanted = static_cast<int>(std::lround(double(x - positions[k - 2]) / step));
        if (wanted >= 1 && wanted != counts) {
            sets->SetCountsForSet(k - 1, wanted);
        }
    } else {
        // A tempo drag: set k-1 gets the tempo that brings flag k under the mouse.
        if (x <= positions[k - 2] || (k < n && x >= positions[k])) {
            return;
        }
        const double zoom = _panel->GetZoom();
        auto tempoFor = [zoom](int span, int counts) {
            // Pixels over zoom times 25 give milliseconds, held at 500 or more: 80 pixels at zoom
            // 0.5 are 4000 ms, and 8 counts in that time make a tempo of 120.
            const double length = std::max(500.0, std::abs(span) / zoom * 25.0);
            return counts != 0 ? static_cast<float>(60.0 * 1000.0 / (length / counts)) : 1.0f;
        };
        sets->SetTempo(tempoFor(x - positions[k - 2], sets->GetCountsForSet(k - 1)), k - 1);
        // Without "Adjust following" the later flags stay where they are.
        if (!follow && k < n) {
            sets->SetTempo(tempoFor(positions[k] - x, sets->GetCountsForSet(k)), k);
        }
    }
    _panel->CalculateSetAndCount();
}

void Timeline::prv_OnMotion(wxMouseEvent& event) {
    if (event.RightIsDown()) {
        // Panning: the time line follows the mouse, never past its left limit.
        _panel->SetScrollOffset(_panel->GetScrollOffset() + event.GetX() - _mouseDownPoint.x);
        // Each motion scrolls by the step since the last one, so the reference point has to move
        // along.
        _mouseDownPoint = event.GetPosition();
        Refresh(false);
        Update();
        return;
    }
    if (!event.LeftIsDown()) {
        prv_ShowFocusCellTip(event.GetPosition());
    }
    if (!event.LeftIsDown() || PerformerListSingleton::GetInstance()->IsPlaying()) {
        return;
    }
    if (_selecting) {
        prv_DragRubberBand(event.GetPosition());
        Refresh(false);
        Update();
        // The band changes the event selection of performers while it is dragged, so the field
        // view is repainted with it.
        if (auto* main = dynamic_cast<MainView*>(wxWindow::FindWindowById(cdz::kPanelMainId))) {
            main->GetViewWindow()->Refresh(false);
        }
        return;
    }
    switch (_mode) {
        case kScrub:
            _mouseDownPoint = event.GetPosition();
            ScrubTo(event.GetX());
            ShowPositionTip();
            break;
        case kSetFlag:
            prv_MoveSetFlag(event.GetPosition());
            break;
        case kSubsetFlag:
            prv_MoveSubsetFlag(event.GetPosition());
            break;
        case kEvents:
            _mouseDownPoint = event.GetPosition();
            _panel->MoveDraggedEvents(event.GetX());
            break;
        case kRangeStart:
        case kRangeEnd:
            prv_MoveRangeEnd(event.GetX());
            break;
        case kToolRangeStart:
        case kToolRangeEnd:
            prv_MoveToolRangeEnd(event.GetX());
            break;
        default:
            return;
    }
    Refresh(false);
    Update();
}

// The right and middle buttons hold the mouse and hand the keyboard to the pane.
void Timeline::prv_PressOtherButton(const wxMouseEvent& event, const char* name) {
    wxLogStatus("Timeline::%s SetFocus()", name);
    SetFocus();
    if (!HasCapture()) {
        CaptureMouse();
    }
    // The starting point from which prv_OnMotion pans while the right button is down.
    _mouseDownPoint = event.GetPosition();
    wxLogStatus("Timeline::%s 2 SetFocus()", name);
    _panel->SetFocus();
}

void Timeline::prv_OnRightDown(wxMouseEvent& event) {
    prv_PressOtherButton(event, "RightMouseDown");
    // On a selected event: what can be done with the selection.
    if (_panel->IsEventEditorExpanded()) {
        PerformanceEventRect* flag = _panel->HitTestEventRect(event.GetPosition());
        if (flag != nullptr && flag->IsSelected()) {
            _contextRect = flag;
            // The press has just captured the mouse; it is let go before the menu opens, since the
            // menu needs it.
            if (HasCapture()) {
                ReleaseMouse();
            }
            PopupMenu(prv_ContextMenu(), event.GetPosition());
        }
    }
}

wxMenu* Timeline::prv_ContextMenu() {
    // The handlers are bound to this window together with the menu's creation, so reopening the
    // menu does not bind them twice and run a command twice.
    if (_contextMenu == nullptr) {
        _contextMenu = std::make_unique<wxMenu>();
        _contextMenu->Append(kSelectPerformers, _("Select Performers\tCtrl-z"),
                             _("Select the Performers Affected by this event"));
        _contextMenu->Append(kOpenTool, _("Open Tool\tCtrl-y"), _("Open this Tool at this Count"));
        _contextMenu->Append(kDeleteEvents, _("Delete Events\tCtrl-d"), _("Delete selected events."));
        Bind(wxEVT_MENU, [this](wxCommandEvent&) {
            PerformerListSingleton::GetInstance()->SelectPerformersWithSelectedEvents();
            Refresh(false);
            if (auto* main = dynamic_cast<MainView*>(wxWindow::FindWindowById(cdz::kPanelMainId))) {
                main->UpdateView();
            }
        }, kSelectPerformers);
        // What this should open is not settled yet.
        Bind(wxEVT_MENU, [](wxCommandEvent&) {}, kOpenTool);
        Bind(wxEVT_MENU, [this](wxCommandEvent&) {
            _panel->DeleteSelectedEvents();
            Refresh(false);
        }, kDeleteEvents);
    }
    return _contextMenu.get();
}

void Timeline::prv_OnRightUp(wxMouseEvent& /*event*/) {
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void Timeline::prv_OnWheel(wxMouseEvent& event) {
    // A wheel that reports no delta is taken as 120 per notch, which also avoids a division by
    // zero. One notch is then one step, finer wheels give fractions, and the time under the
    // pointer stays in place.
    const int delta = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 120;
    _panel->ZoomAt(static_cast<float>(event.GetWheelRotation()) / static_cast<float>(delta), event.GetX());
}

void Timeline::prv_OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK) {
        _panel->DeleteSelectedEvents();
        return;
    }
    if (event.GetKeyCode() == WXK_SPACE) {
        wxCommandEvent play(wxEVT_MENU, cdz::kCmdPlayRange);
        // Playing the range is left to the panel's parent, which receives the command as if it
        // came from a menu.
        wxPostEvent(_panel->GetParent(), play);
        return;
    }
    event.Skip();
}

// wxWidgets expects this handler from a window that captures the mouse. The drag ends without its
// final step: dragged event copies and the rubber band are dropped, while flag moves made so far
// remain.
void Timeline::prv_OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    _mode = kNone;
    _selecting = false;
    ClearRubberBandSelection();
    _panel->CancelDraggedEvents();
    Refresh(false);
}
