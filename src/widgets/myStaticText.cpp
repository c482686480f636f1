/*
 * Draws a label line by line on a transparent background instead of leaving it to the toolkit.
 * SplitLines feeds both the measuring in GetLabelExtent and the drawing in OnPaint, so the size
 * asked of a layout matches what is painted. The _created flag keeps SetLabel and DoGetBestSize to
 * the plain behaviour until Create has returned.
 */
#include "widgets/myStaticText.h"
#include "view/PixelHeightFont.h"

#include <wx/dcclient.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(myStaticText, wxStaticText)
    EVT_PAINT(myStaticText::OnPaint)
    EVT_MOUSE_EVENTS(myStaticText::OnMouse)
    EVT_ERASE_BACKGROUND(myStaticText::OnErase)
wxEND_EVENT_TABLE()

myStaticText::myStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name) {
    // Made in two steps, so that the creation reaches this class's InheritAttributes.
    Create(parent, id, label, pos, size, style | wxTRANSPARENT_WINDOW, name);
    _created = true;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetForegroundColour(parent->GetForegroundColour());
    // The best size worked out during Create lacked the painted extent, as _created was still
    // false; it is dropped and measured again.
    if (size == wxDefaultSize) {
        InvalidateBestSize();
        SetInitialSize(wxDefaultSize);
    }
}

void myStaticText::InheritAttributes() {
    // The label's font is set once, instead of the parent's being inherited and then
    // replaced. Until then a font of the same kind stands in, so that setting it does
    // not first ask the toolkit for a label's default font (a throwaway widget each time).
    if (wxWindow* parent = GetParent()) {
        const wxFont font = LabelFont(parent->GetFont());
        m_font = font;
        m_font.SetWeight(font.GetWeight() == wxFONTWEIGHT_BOLD ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD);
        SetFont(font);
    }
    wxStaticText::InheritAttributes();
}

wxSize myStaticText::GetLabelExtent() const {
    // Line by line, as OnPaint draws them.
    wxSize extent;
    for (const wxString& line : SplitLines(GetLabel())) {
        int width = 0, height = 0;
        GetTextExtent(line, &width, &height);
        extent.x = std::max(extent.x, width);
        extent.y += height;
    }
    return extent;
}

wxSize myStaticText::DoGetBestSize() const {
    wxSize best = wxStaticText::DoGetBestSize();
    if (_created && !GetLabel().empty()) {
        // IncTo raises each dimension on its own and never lowers one: 50 by 20 with an extent of
        // 60 by 12 gives 60 by 20.
        best.IncTo(GetLabelExtent());
    }
    return best;
}

wxFont myStaticText::LabelFont(const wxFont& parentFont) {
    return cdz::view::AtPixelHeight(parentFont, 10);
}

void myStaticText::SetLabel(const wxString& label) {
    if (!_created) {
        wxStaticText::SetLabel(label);
        return;
    }
    Freeze();
    wxStaticText::SetLabel(label);
    Thaw();
    if (GetParent() != nullptr) {
        GetParent()->Refresh(false);
    }
}

// "a\n\nb\n" gives "a", " " and "b", and an empty label gives no lines. The blank gives an empty
// line a text height, so that the lines below it keep their distance.
wxArrayString myStaticText::SplitLines(const wxString& label) {
    wxArrayString lines;
    wxString line;
    for (wxUniChar c : label) {
        if (c == '\n') {
            lines.Add(line.empty() ? wxString(" ") : line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A trailing line feed adds no line.
    if (!line.empty()) {
        lines.Add(line);
    }
    return lines;
}

// Either centre flag centres the line across the width and wins over wxALIGN_RIGHT. In a client
// 100 wide, a line of 40 starts at 30 centred, 60 right-aligned and 0 otherwise; a centred line of
// 120 starts at -10 and is clipped at both ends.
int myStaticText::LineX(long style, int clientWidth, int lineWidth) {
    if (style & (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL)) {
        return (clientWidth - lineWidth) / 2;
    }
    if (style & wxALIGN_RIGHT) {
        return clientWidth - lineWidth;
    }
    return 0;
}

void myStaticText::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxColour(192, 192, 192));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize client = GetClientSize();
    dc.SetClippingRegion(0, 0, client.x, client.y);
    int y = 0;
    for (const wxString& line : SplitLines(GetLabel())) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line, &w, &h);
        dc.DrawText(line, LineX(GetWindowStyleFlag(), client.x, w), y);
        y += h;
    }
}

// The copy bears the parent's object and id, so it looks like the parent's own event. It is
// queued, so the parent handles it after this handler has returned, and the queue owns the clone.
// Skipping leaves the original to the label's default handling.
void myStaticText::OnMouse(wxMouseEvent& event) {
    if (wxWindow* parent = GetParent()) {
        wxMouseEvent copy(event);
        copy.SetY(copy.GetY() + GetPosition().y);
        copy.SetEventObject(parent);
        copy.SetId(parent->GetId());
        parent->GetEventHandler()->QueueEvent(copy.Clone());
    }
    event.Skip();
}
