/*
 * Creates an arc from one press, drag and release. Two things steer it: whether the tool is
 * placing and whether it holds a form. BeginNewForm sets up placing with no form, the press
 * creates one, the drag moves its end, and the release stops placing but keeps the form for the
 * panel.
 */
#include "tools/forms/ToolFormArc.h"

#include "forms/FormArc.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFAPanel.h"

#include <wx/log.h>

ToolFormArc::ToolFormArc() : ToolFormOf(false) { BeginNewForm(); }

ToolFormArc::~ToolFormArc() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormArc::CreatePanel(wxWindow* parent) {
    _panel = new ToolFAPanel(parent, this);
    _panel->SetTool(this);
    return _panel;
}

// Gives null when there is no panel or it is of another type.
ToolFAPanel* ToolFormArc::prv_Panel() const { return dynamic_cast<ToolFAPanel*>(GetPanel()); }

void ToolFormArc::BeginNewForm() {
    SetCurrentForm(nullptr);
    StartPlacing();
}

bool ToolFormArc::OnMouseDown(const VECTOR3& point) {
    // A press while an arc is already held starts no second one; BeginNewForm must clear it first.
    if (!IsPlacing() || _currentForm) {
        return true;
    }
    _currentForm = std::make_shared<FormArc>();
    _currentForm->SetOption(true);
    const VECTOR2 p(point);
    _currentForm->SetPoint(p, FormArc::POINT_END);
    _currentForm->SetPoint(p, FormArc::POINT_START);
    _currentForm->SetPoint(p, FormArc::POINT_CENTRE);
    // The other three points coincide at the press, so this one is set apart: a press at (10, 5)
    // puts it at (11, 6).
    _currentForm->SetPoint(p + VECTOR2(1.0f, 1.0f), FormArc::POINT_ON_ARC);
    _currentForm->Initialize(true);
    _currentForm->SetEditMode(false);
    _currentForm->SetInterval(_currentForm->GetInterval());
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    return true;
}

void ToolFormArc::OnMouseMotion(const VECTOR3& point) {
    if (!_currentForm) {
        wxLogError("ToolFormArc::OnMouseMotion form is not valid!");
        return;
    }
    // The end point follows the mouse as if its handle had been picked.
    _currentForm->MovePickedPoint(point[0], point[1], 3, {0, 0, FormArc::POINT_END});
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
    UpdateToolDisplay();
}

void ToolFormArc::OnMouseUp(const VECTOR3& /*point*/) {
    // Later releases find placing over and leave the arc's option alone.
    if (_currentForm && IsPlacing()) {
        _currentForm->SetOption(false);
        StopPlacing();
    }
}
