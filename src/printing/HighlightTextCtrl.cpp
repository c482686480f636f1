/*
 * Recolours the text entry as the pointer enters and leaves it, through two handlers bound in the
 * event table.
 */
#include "printing/HighlightTextCtrl.h"

wxBEGIN_EVENT_TABLE(HighlightTextCtrl, wxTextCtrl)
    EVT_ENTER_WINDOW(HighlightTextCtrl::OnMouseEnter)
    EVT_LEAVE_WINDOW(HighlightTextCtrl::OnMouseLeave)
wxEND_EVENT_TABLE()

HighlightTextCtrl::HighlightTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                     const wxSize& size, long style, const wxValidator& validator,
                                     const wxString& name)
    : wxTextCtrl(parent, id, value, pos, size, style, validator, name) {}

void HighlightTextCtrl::OnMouseEnter(wxMouseEvent& event) {
    SetBackgroundColour(wxColour(226, 236, 255, 255));
    Refresh(true);
    // Skipping passes the event on, so the native control still gets its own mouse handling.
    event.Skip();
}

void HighlightTextCtrl::OnMouseLeave(wxMouseEvent& event) {
    // Leaving sets plain white, not whatever colour was there before.
    SetBackgroundColour(wxColour(255, 255, 255, 255));
    Refresh(true);
    event.Skip();
}
