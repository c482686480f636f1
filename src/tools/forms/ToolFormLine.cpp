/*
 * Makes a line from a single press: both ends go to the pressed spot, and end 1 is then grabbed
 * for the drag. No form is held while a press is awaited, so a held form makes OnMouseDown ignore
 * further presses.
 */
#include "tools/forms/ToolFormLine.h"

#include "forms/FormLine.h"
#include "foundation/ModifierKeySettings.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFLPanel.h"

ToolFormLine::ToolFormLine() : ToolFormOf(false) { StartNewForm(); }

ToolFormLine::~ToolFormLine() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormLine::CreatePanel(wxWindow* parent) {
    _panel = new ToolFLPanel(parent, this);
    _panel->SetTool(this);
    return _panel;
}

void ToolFormLine::StartNewForm() {
    SetCurrentForm(nullptr);
    // Must follow SetCurrentForm, which ends placing.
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
    // The grab below works on the newest form, so the line has to be added first.
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    // The second end is grabbed: the drag that follows pulls the line out.
    cdz::misc::GrabPointOfNewestForm(1);
    return true;
}
