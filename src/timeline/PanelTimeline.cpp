#include "timeline/PanelTimeline.h"

#include "foundation/ToolHandOver.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/dcbuffer.h>

namespace {
constexpr int kCountWidth = 14;  // pixels per count on the strip
constexpr int kLeftMargin = 8;
}  // namespace

PanelTimeline::PanelTimeline(wxWindow* parent) {
    if (parent == nullptr) {
        return;
    }
    Create(parent, wxID_ANY, wxDefaultPosition, wxSize(800, 76), wxTAB_TRAVERSAL | wxBORDER_NONE, "PanelTimeline");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PanelTimeline::prv_OnPaint, this);
}

void PanelTimeline::SetCurrentPosition(int set, int count) {
    _cursorSet = set;
    _cursorCount = count;
    if (GetHandle() != nullptr) {
        Refresh(false);
    }
}

void PanelTimeline::CalculateSetAndCount() {
    ++_recalculations;
    if (GetHandle() == nullptr) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    SetCurrentPosition(sets->GetCurrentSet(), sets->GetCurrentCount());
}

void PanelTimeline::prv_OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.GradientFillLinear(wxRect(0, 0, size.x, size.y), wxColour(58, 63, 72), wxColour(36, 40, 47), wxSOUTH);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    wxFont font = GetFont();
    font.SetPixelSize(wxSize(0, 11));
    dc.SetFont(font);

    // One block per set across the strip, its counts ticked below its label.
    const int top = 16;
    const int height = size.y - top - 14;
    int x = kLeftMargin;
    int cursorX = -1;
    for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
        const int counts = sets->GetCountsForSet(set);
        const int width = counts * kCountWidth;
        const bool current = set == _cursorSet;
        dc.SetPen(wxPen(wxColour(20, 22, 26)));
        dc.SetBrush(wxBrush(current ? wxColour(86, 132, 196) : wxColour(92, 100, 114)));
        dc.DrawRoundedRectangle(x, top, width - 2, height, 3);
        dc.SetTextForeground(wxColour(236, 240, 246));
        dc.DrawText(wxString::Format(_("Set %s"), sets->GetSetSubsetLabel(set, 0)), x + 5, top + 3);
        dc.SetPen(wxPen(wxColour(200, 208, 220, 120)));
        for (int count = 1; count < counts; ++count) {
            const int tick = x + count * kCountWidth;
            dc.DrawLine(tick, top + height - 6, tick, top + height - 1);
        }
        if (current) {
            cursorX = x + _cursorCount * kCountWidth;
        }
        x += width;
    }
    dc.SetTextForeground(wxColour(170, 178, 190));
    dc.DrawText(_("Counts"), kLeftMargin, 1);
    if (cursorX >= 0) {
        dc.SetPen(wxPen(wxColour(236, 84, 64), 2));
        dc.DrawLine(cursorX, top - 4, cursorX, top + height + 4);
    }
}

void PanelTimeline::ValidateSelectedRange() {
    if (_toolRange.IsKeepCounts()) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        auto resolve = [sets](SetCountPosition position) {
            position.count = sets->SubsetExists(position.set, position.subset)
                                 ? sets->GetSubsetStartCount(position.set, position.subset, 0)
                                 : 1;
            return position;
        };
        _toolRange.SetStart(resolve(_toolRange.GetStart()));
        _toolRange.SetEnd(resolve(_toolRange.GetEnd()));
    }
    UpdatePlaybackRange();
    ToolHandOver::Get().UpdateToolDisplay();
}
