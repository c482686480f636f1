#pragma once

#include <wx/textctrl.h>

// The program's text field: gaining the focus, by a click or by Tab, selects the
// whole text, so that typing replaces the value; a second click places the caret, and
// a triple click selects the whole text again. In a number field a double click does
// too: a number such as 5.33 is one value, not two words.
class CdzTextCtrl : public wxTextCtrl {
public:
    CdzTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
    ~CdzTextCtrl() override = default;

    void SetNumberField(bool number) { _numberField = number; }
    bool IsNumberField() const { return _numberField; }

    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);

private:
    // Counts the presses of one click series, the focusing press included: the toolkit
    // never sees that one, so its own count runs one behind.
    int prv_CountClick(const wxMouseEvent& event);

    bool _numberField = false;
    int _clicks = 0;
    long long _lastPressTime = 0;
    wxPoint _lastPressPoint;

    wxDECLARE_EVENT_TABLE();
};
