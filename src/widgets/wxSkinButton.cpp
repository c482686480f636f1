/*
 * Adds label fitting and a click event to the skinned window. SetLabel stores the text first,
 * because prv_FitLabel reads it back to measure it.
 */
#include "widgets/wxSkinButton.h"

#include <algorithm>

#include <wx/dcclient.h>

namespace {
// Space kept clear between the label and each end of the button.
constexpr int kLabelMargin = 4;
}  // namespace

wxSkinButton::wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, label, pos, size, style, name) {}

void wxSkinButton::SetLabel(const wxString& label) {
    wxSkinWindow::SetLabel(label);
    prv_FitLabel();
}

void wxSkinButton::prv_FitLabel() {
    const wxString label = GetLabel();
    if (label.empty()) {
        return;
    }
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetMultiLineTextExtent(label, &textWidth, &textHeight);
    // A text 50 wide needs 58 with both margins.
    const int needed = textWidth + 2 * kLabelMargin;
    const wxSize min = GetMinSize();
    // An unset minimum is left unset; one that is set is raised, so that a sizer cannot shrink the
    // button below its label.
    if (min.x != wxDefaultCoord && min.x < needed) {
        SetMinSize(wxSize(needed, min.y));
    }
    const wxSize size = GetSize();
    // The width only grows: a shorter label later does not narrow the button again.
    if (size.x < needed) {
        SetSize(wxSize(std::max(size.x, needed), size.y));
    }
    InvalidateBestSize();
}

void wxSkinButton::prv_OnClick() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
