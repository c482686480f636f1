/*
 * Forwards a text box's reads and edits to its wxTextCtrl.
 */
#include "printing/PageTextBoxControl.h"

#include <wx/textctrl.h>

wxString PageTextBoxControl::GetValue() const { return _control->GetValue(); }

// Sends no text event, whereas SetValue does.
void PageTextBoxControl::ChangeValue(const wxString& text) { _control->ChangeValue(text); }

void PageTextBoxControl::SetValue(const wxString& text) { _control->SetValue(text); }

wxFont PageTextBoxControl::ApplyFont(const wxFont& font) {
    _control->SetFont(font);
    return _control->GetFont();
}
