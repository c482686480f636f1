/*
 * Couples placing to the mouse capture, so both change together, and drops the form by name.
 */
#include "tools/ToolForm.h"

#include "forms/Form.h"

void ToolForm::StartPlacing() {
    _placing = true;
    SetMouseCapture(true);
}

void ToolForm::StopPlacing() {
    _placing = false;
    SetMouseCapture(false);
}

void ToolForm::ReleaseForm(const std::string& formName) {
    // A name that differs from the held form's leaves that form in place.
    if (_form && _form->GetName() == formName) {
        SetForm(nullptr);
    }
}
