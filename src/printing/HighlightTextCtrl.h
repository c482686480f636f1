#pragma once

#include <wx/textctrl.h>

// A text entry that turns light blue while the mouse is over it, so the user
// sees which box of the page is under the pointer.
class HighlightTextCtrl : public wxTextCtrl {
public:
    HighlightTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);

    void OnMouseEnter(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
