#include "tools/forms/ToolFormCircle.h"

#include "forms/FormCircle.h"
#include "foundation/ModifierKeySettings.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFCPanel.h"

ToolFormCircle::ToolFormCircle() : ToolForm(false) { StartNewForm(); }

ToolFormCircle::~ToolFormCircle() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormCircle::CreatePanel(wxWindow* parent) {
    _panel = new ToolFCPanel(parent, this);
    return _panel;
}

void ToolFormCircle::StartNewForm() {
    SetCurrentForm(nullptr);
    StartPlacing();
    ModifierKeySettings::Instance()->SelectContext("Circle Form");
}

bool ToolFormCircle::OnMouseDown(const VECTOR3& point) {
    if (!IsPlacing() || _currentForm) {
        return true;
    }
    _currentForm = std::make_shared<FormCircle>();
    _currentForm->SetPoint(VECTOR2(point), FormCircle::POINT_CENTRE);
    _currentForm->SetPoint(VECTOR2(point), FormCircle::POINT_RADIUS);
    _currentForm->Initialize(true);
    _currentForm->SetInterval(_currentForm->GetInterval());
    StopPlacing();
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    // The radius point is grabbed: the drag that follows sets the radius about the press.
    cdz::misc::GrabPointOfNewestForm(FormCircle::POINT_RADIUS);
    return true;
}

void ToolFormCircle::ResetCurrentForm() { SetCurrentForm(nullptr); }

void ToolFormCircle::SetCurrentForm(std::shared_ptr<FormCircle> form) {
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

void ToolFormCircle::ReleaseFormNamed(const std::string& name) {
    if (_currentForm && _currentForm->GetName() == name) {
        SetCurrentForm(nullptr);
    }
}

bool ToolFormCircle::HasEditableForm() {
    if (_currentForm && _currentForm->IsEditMode()) {
        return true;
    }
    _currentForm.reset();
    return false;
}

std::shared_ptr<Form> ToolFormCircle::GetEditableForm() {
    return HasEditableForm() ? std::shared_ptr<Form>(_currentForm) : nullptr;
}

void ToolFormCircle::prv_RecordFormChange() {
    if (HasEditableForm()) {
        cdz::misc::RecordFormChange(_currentForm);
    }
}
