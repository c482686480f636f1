#include "tools/forms/ToolFormLine.h"

#include "forms/FormLine.h"
#include "foundation/ModifierKeySettings.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFLPanel.h"

ToolFormLine::ToolFormLine() : ToolForm(false) { StartNewForm(); }

ToolFormLine::~ToolFormLine() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormLine::CreatePanel(wxWindow* parent) {
    _panel = new ToolFLPanel(parent, this);
    return _panel;
}

void ToolFormLine::StartNewForm() {
    SetCurrentForm(nullptr);
    StartPlacing();
    ModifierKeySettings::Instance()->SelectContext("Line Form");
}

bool ToolFormLine::OnMouseDown(const VECTOR3& point) {
    if (!IsPlacing() || _currentForm) {
        return true;
    }
    _currentForm = std::make_shared<FormLine>();
    _currentForm->SetEndPoint(VECTOR2(point), 0);
    _currentForm->SetEndPoint(VECTOR2(point), 1);
    _currentForm->Initialize(true);
    _currentForm->SetInterval(_currentForm->GetInterval());
    StopPlacing();
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    // The second end is grabbed: the drag that follows pulls the line out.
    cdz::misc::GrabPointOfNewestForm(1);
    return true;
}

void ToolFormLine::ResetCurrentForm() { SetCurrentForm(nullptr); }

void ToolFormLine::SetCurrentForm(std::shared_ptr<FormLine> form) {
    // The form it holds coming back (a new form selected in its set) changes nothing: placing goes on.
    if (form && form == _currentForm) {
        UpdateToolDisplay();
        return;
    }
    if (form != _currentForm && HasEditableForm() && IsPlacing()) {
        cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
    }
    _currentForm = std::move(form);
    StopPlacing();
    if (_currentForm) {
        UpdateToolDisplay();
    }
}

void ToolFormLine::ReleaseFormNamed(const std::string& name) {
    if (_currentForm && _currentForm->GetName() == name) {
        SetCurrentForm(nullptr);
    }
}

bool ToolFormLine::HasEditableForm() {
    if (_currentForm && _currentForm->IsEditMode()) {
        return true;
    }
    _currentForm.reset();
    return false;
}

std::shared_ptr<Form> ToolFormLine::GetEditableForm() {
    return HasEditableForm() ? std::shared_ptr<Form>(_currentForm) : nullptr;
}

void ToolFormLine::prv_RecordFormChange() {
    if (HasEditableForm()) {
        cdz::misc::RecordFormChange(_currentForm);
    }
}
