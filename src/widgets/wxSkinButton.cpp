#include "widgets/wxSkinButton.h"

wxSkinButton::wxSkinButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, label, pos, size, style, name) {}

void wxSkinButton::prv_OnClick() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}
