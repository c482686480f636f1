/*
 * Makes a circle from a single press: both of its points go to the pressed spot, and the radius
 * point is then grabbed for the drag. No form is held while a press is awaited, so a held form
 * makes OnMouseDown ignore further presses.
 */
#include "tools/forms/ToolFormCircle.h"

#include "forms/FormCircle.h"
#include "foundation/ModifierKeySettings.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFCPanel.h"

ToolFormCircle::ToolFormCircle() : ToolFormOf(false) { StartNewForm(); }

ToolFormCircle::~ToolFormCircle() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormCircle::CreatePanel(wxWindow* parent) {
    _panel = new ToolFCPanel(parent, this);
    _panel->SetTool(this);
    return _panel;
}

void ToolFormCircle::StartNewForm() {
    SetCurrentForm(nullptr);
    // Must follow SetCurrentForm, which ends placing.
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
    // The grab below works on the newest form, so the circle has to be added first.
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    // The radius point is grabbed: the drag that follows sets the radius about the press.
    cdz::misc::GrabPointOfNewestForm(FormCircle::POINT_RADIUS);
    return true;
}
