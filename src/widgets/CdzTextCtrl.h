#pragma once

#include <wx/textctrl.h>

// The program's text field: gaining the focus, by a click or by Tab, selects the
// whole text, so that typing replaces the value; a second click places the caret.
class CdzTextCtrl : public wxTextCtrl {
public:
    CdzTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
    ~CdzTextCtrl() override = default;

    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};
