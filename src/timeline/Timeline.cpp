#include "timeline/Timeline.h"

#include "foundation/Ids.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "timeline/PerformanceEventRect.h"
#include "motion/PerformanceEventCount.h"
#include "performers/PerformerGroup.h"

#include <wx/dcbuffer.h>
#include <wx/log.h>
#include <wx/settings.h>

namespace {
const wxColour kSetFlag(179, 0, 0);
const wxColour kRehearsalFlag(0, 122, 0);
const wxColour kSubsetFlag(46, 46, 255);
const wxColour kDarkRow(214, 216, 222);
const wxColour kLightRow(232, 234, 238);
const wxColour kTimeRow(196, 200, 208);
}  // namespace

Timeline::Timeline(PanelTimeline* panel) : _panel(panel) {
    Create(panel, wxID_ANY, wxDefaultPosition, wxSize(400, 76),
           wxBORDER_SUNKEN | wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxWANTS_CHARS, "PanelTimeline");
    SetMinSize(wxSize(400, 76));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &Timeline::prv_OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &Timeline::prv_OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Timeline::prv_OnLeftUp, this);
    Bind(wxEVT_MOTION, &Timeline::prv_OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &Timeline::prv_OnWheel, this);
    Bind(wxEVT_KEY_DOWN, &Timeline::prv_OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &Timeline::prv_OnCaptureLost, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh(false);
        event.Skip();
    });
}

void Timeline::prv_OnPaint(wxPaintEvent& /*event*/) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();

    // Rows: the time row, then dark and light rows of 18 pixels.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kTimeRow));
    dc.DrawRectangle(0, 0, size.x, 18);
    for (int y = 18; y < size.y; y += 18) {
        dc.SetBrush(wxBrush(((y / 18) % 2) == 1 ? kDarkRow : kLightRow));
        dc.DrawRectangle(0, y, size.x, 18);
    }
    dc.SetPen(*wxMEDIUM_GREY_PEN);
    dc.DrawLine(0, 16, size.x, 16);
    dc.SetPen(*wxGREY_PEN);
    dc.DrawLine(0, 17, size.x, 17);

    wxFont font(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    const double zoom = _panel->GetZoom();

    // Time ruler: a labelled line every few seconds, short ticks between.
    const int label = zoom > 0.1 ? 5 : zoom > 0.05 ? 10 : zoom > 0.025 ? 30 : zoom > 0.01 ? 60 : 300;
    const long first = std::max(0L, _panel->GetTimeAtPosition(-10) / 1000);
    const long last = _panel->GetTimeAtPosition(size.x) / 1000;
    dc.SetPen(*wxBLACK_PEN);
    for (long second = first; second <= last; ++second) {
        const int x = static_cast<int>(second * 40 * zoom) + _panel->GetScrollOffset();
        if (second % label == 0) {
            dc.DrawLine(x, 0, x, 8);
            const long minutes = second / 60;
            const long seconds = second % 60;
            wxString text = minutes > 0 ? wxString::Format("%ld", minutes) : wxString();
            text << ":" << wxString::Format(seconds <= 5 ? "0%ld" : "%ld", seconds);
            dc.DrawText(text, x + 2, 1);
        } else if (zoom > 0.15) {
            dc.DrawLine(x, 0, x, 5);
        }
    }

    // Flags of sets and subsets, with the counts of each subset between flags.
    const std::vector<int>& subsetPositions = _panel->GetSubsetPositions();
    int set = 1;
    int subset = 0;
    for (size_t i = 0; i < subsetPositions.size() && set <= sets->GetNumberOfSets(); ++i) {
        const int x = subsetPositions[i];
        int nextSet = set;
        int nextSubset = subset;
        sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
        if (x >= -30 && x <= size.x) {
            dc.SetPen(wxPen(kSetFlag));
            dc.DrawLine(x, 16, x, size.y);
            const bool isSet = subset == 0;
            const wxColour colour =
                isSet ? (sets->HasRehearsalMark(set, 0) ? kRehearsalFlag : kSetFlag) : kSubsetFlag;
            dc.SetBrush(wxBrush(colour));
            dc.SetPen(*wxTRANSPARENT_PEN);
            const wxRect flag(x, isSet ? 14 : 16, 24, 11);
            dc.DrawRectangle(flag);
            dc.SetTextForeground(*wxWHITE);
            dc.DrawText(isSet ? sets->GetSetSubsetLabel(set, 0) : sets->GetSubsetLabel(set, subset, false), x + 2,
                        flag.y - 1);
            if (i + 1 < subsetPositions.size()) {
                dc.SetTextForeground(*wxBLACK);
                const int middle = (x + subsetPositions[i + 1]) / 2 - 2 - (zoom >= 0.2 ? 1 : 0);
                dc.DrawText(wxString::Format("%d", sets->GetCountsForSubset(set, subset)), middle, 24);
            }
        }
        if (nextSet == set && nextSubset == subset) {
            break;
        }
        set = nextSet;
        subset = nextSubset;
    }

    // Count ticks, on the flag row and at the foot of every event row.
    if (zoom >= 0.2) {
        dc.SetPen(*wxBLACK_PEN);
        for (int x : _panel->GetCountPositions()) {
            dc.DrawLine(x, 27, x, 32);
            for (int y = 87; y <= size.y; y += 18) {
                dc.DrawLine(x, y, x, y - 5);
            }
        }
    }
    if (!PerformerListSingleton::GetInstance()->IsPlaying() && _panel->IsEventEditorExpanded()) {
        prv_DrawEvents(dc);
    }

    // The playback range, while the time line is locked.
    const PanelTimeline::PlaybackRange range = _panel->GetPlaybackRangeCopy();
    dc.SetBrush(wxBrush(wxColour(40, 140, 40)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int startX = range.start.markerX + 16;
    const int endX = range.end.markerX;
    const wxPoint startMarker[] = {{startX, 18}, {startX, 34}, {startX - 8, 18}};
    const wxPoint endMarker[] = {{endX, 18}, {endX, 34}, {endX + 8, 18}};
    dc.DrawPolygon(3, startMarker);
    dc.DrawPolygon(3, endMarker);

    // The position marker.
    const int m = _panel->GetPositionMarkerX() + 5;
    const wxPoint marker[] = {{m - 5, 33}, {m, 25}, {m + 5, 33}};
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawPolygon(3, marker);
    dc.SetPen(wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_DOT));
    dc.DrawLine(m, 33, m, size.y);
}

void Timeline::prv_DrawEvents(wxDC& dc) {
    _panel->CalculatePerformanceEventPositions();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const int selected = performers->GetSelection(false) != nullptr ? performers->GetSelection(false)->GetCount() : 0;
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
                const double share = selected != 0 ? double(members) / double(selected) : 0.0;
                const auto t = static_cast<unsigned char>((1.0 - std::min(share, 1.0)) * 255.0);
                dc.SetBrush(wxBrush(wxColour(255, t, t)));
            }
            pennant(flag->GetRect());
        }
    }
    dc.SetBrush(wxBrush(wxColour(0, 0, 255)));
    for (PerformanceEventRect* flag : _panel->GetSelectedEventRects()) {
        pennant(flag->GetRect());
    }
    // The dragged copies darken what lies beneath them.
    dc.SetLogicalFunction(wxAND);
    for (const PerformanceEventRect& copy : _panel->GetDraggedEventCopies()) {
        pennant(copy.GetRect());
    }
    dc.SetLogicalFunction(wxCOPY);
}

void Timeline::ScrubTo(int x) {
    int set = 1;
    int subset = 0;
    int count = 0;
    _panel->FindClosestCountPos(x, set, subset, count);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (set < 1 || set > sets->GetNumberOfSets()) {
        return;
    }
    sets->SetCurrentSetAndCount(set, sets->GetSubsetStartCount(set, subset, count));
    if (auto* main = dynamic_cast<PanelMain*>(wxWindow::FindWindowById(cdz::kPanelMainId))) {
        main->UpdateView();
    }
}

void Timeline::prv_OnLeftDown(wxMouseEvent& event) {
    if (PerformerListSingleton::GetInstance()->IsPlaying()) {
        return;
    }
    wxLogStatus("Timeline::LeftMouseDown SetFocus()");
    SetFocus();
    if (!HasCapture()) {
        CaptureMouse();
    }
    if (event.GetY() < 36) {
        _scrubbing = true;
        ScrubTo(event.GetX());
    } else if (event.GetY() >= 72 && _panel->IsEventEditorExpanded()) {
        PerformanceEventRect* flag = _panel->HitTestEventRect(event.GetPosition());
        if (flag != nullptr && flag->IsSelected() && !event.ControlDown()) {
            _panel->StartDraggingEvents(event.GetX());
        } else if (flag != nullptr) {
            _panel->SelectEventRect(flag, false, event.ControlDown());
            if (flag->IsSelected()) {
                _panel->StartDraggingEvents(event.GetX());
            }
        } else if (!event.ControlDown()) {
            _panel->ClearSelectedEvents();
            Refresh(false);
        }
    }
}

void Timeline::prv_OnLeftUp(wxMouseEvent& /*event*/) {
    _scrubbing = false;
    if (_panel->IsDraggingEvents()) {
        _panel->DropDraggedEvents();
    }
    if (HasCapture()) {
        ReleaseMouse();
    }
}

void Timeline::prv_OnMotion(wxMouseEvent& event) {
    if (_scrubbing && event.LeftIsDown()) {
        ScrubTo(event.GetX());
    } else if (_panel->IsDraggingEvents() && event.LeftIsDown()) {
        _panel->MoveDraggedEvents(event.GetX());
    }
}

void Timeline::prv_OnWheel(wxMouseEvent& event) {
    const int delta = event.GetWheelDelta() != 0 ? event.GetWheelDelta() : 120;
    _panel->ZoomAt(static_cast<float>(event.GetWheelRotation()) / static_cast<float>(delta), event.GetX());
}

void Timeline::prv_OnKeyDown(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_BACK) {
        _panel->DeleteSelectedEvents();
        return;
    }
    if (event.GetKeyCode() == WXK_SPACE) {
        wxCommandEvent play(wxEVT_MENU, 104);
        wxPostEvent(_panel->GetParent(), play);
        return;
    }
    event.Skip();
}

void Timeline::prv_OnCaptureLost(wxMouseCaptureLostEvent& /*event*/) {
    _scrubbing = false;
    _panel->CancelDraggedEvents();
    Refresh(false);
}
