#pragma once

#include "sets/DrillTextCtrlObj.h"

class wxTextCtrl;

// A text box's live editor on the print-layout page: the page's child text
// control, seen by the box through its weak link. The page owns both.
class PageTextBoxControl : public TextBoxControl {
public:
    explicit PageTextBoxControl(wxTextCtrl* control) : _control(control) {}

    wxString GetValue() const override;
    void ChangeValue(const wxString& text) override;
    void SetValue(const wxString& text) override;
    wxFont ApplyFont(const wxFont& font) override;

    wxTextCtrl* GetControl() const { return _control; }

private:
    wxTextCtrl* _control;
};
