#include "widgets/CdzTextCtrl.h"

// clang-format off
wxBEGIN_EVENT_TABLE(CdzTextCtrl, wxTextCtrl)
    EVT_SET_FOCUS(CdzTextCtrl::OnSetFocus)
    EVT_LEFT_DOWN(CdzTextCtrl::OnLeftDown)
wxEND_EVENT_TABLE()
// clang-format on

CdzTextCtrl::CdzTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name) {}

void CdzTextCtrl::OnSetFocus(wxFocusEvent& event) {
    SetSelection(-1, -1);
    event.Skip();
}

void CdzTextCtrl::OnLeftDown(wxMouseEvent& event) {
    if (HasFocus()) {
        event.Skip();
        return;
    }
    // Not skipped: the first click must neither move the caret nor clear the selection.
    SetFocus();
    SetSelection(-1, -1);
}
