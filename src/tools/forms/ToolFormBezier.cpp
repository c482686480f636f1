#include "tools/forms/ToolFormBezier.h"

#include "forms/FormBezier.h"
#include "motion/Bezier.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolBezPanel.h"
#include "undo/UndoSingleton.h"
#include "widgets/myPropertiesButton.h"

namespace {
constexpr int kCurved = 3;
}

ToolFormBezier::ToolFormBezier() : ToolForm(false) {}

ToolFormBezier::~ToolFormBezier() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormBezier::CreatePanel(wxWindow* parent) {
    _curvePanel = new ToolBezPanel(parent, this);
    _curvePanel->SetTool(this);
    _panel = _curvePanel;
    return _panel;
}

void ToolFormBezier::BeginNewForm() {
    if (IsPlacing()) {
        FinishSettingPoints();
    }
    _currentForm = std::make_shared<FormBezier>(3.0f);
    // Hands the form to this tool, which is already the active one.
    _currentForm->SetEditMode(true);
    StartPlacing();
    UpdatePlacingButton(true);
    UpdateToolDisplay();
}

bool ToolFormBezier::OnMouseDown(const VECTOR3& point) {
    if (!IsPlacing() || !_currentForm) {
        return true;
    }
    _currentForm->AddPoint(point);
    if (_currentForm->GetBezier()->GetNodeCount() == 1) {
        _stepBeforeCurve = UndoSingleton::Instance()->GetNewestSerial();
        _curveRecorded = true;
        cdz::misc::AddNewFormToCurrentSet(_currentForm);
    }
    _currentForm->GetBezier()->SetAllSegmentTypes(kCurved);
    return true;
}

void ToolFormBezier::FinishSettingPoints() {
    UpdatePlacingButton(false);
    StopPlacing();
    if (!_currentForm) {
        return;
    }
    const int nodes = _currentForm->GetBezier()->GetNodeCount();
    if (nodes <= 1) {
        _curveRecorded = false;
        // No curve of one point stays behind.
        if (nodes == 1) {
            cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
            DrillSetListSingleton::GetInstance()->DeselectAllFormsExcept("");
        }
        _currentForm.reset();
        UpdateToolDisplay();
        cdz::misc::RefreshFormViews();
        return;
    }
    _currentForm->GetBezier()->SetAllSegmentTypes(kCurved);
    _currentForm->SetDotCount(10);
    _currentForm->Initialize();
    // As a line or an arc drawn with performers selected, the finished curve takes them.
    cdz::misc::PutSelectionOnNewForm(_currentForm);
    prv_JoinStepsOfTheDrawing();
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

void ToolFormBezier::prv_JoinStepsOfTheDrawing() {
    if (!_curveRecorded) {
        return;
    }
    _curveRecorded = false;
    UndoSingleton* undo = UndoSingleton::Instance();
    // The curve's creation, the panel's edits while placing and the performers' move onto it.
    undo->JoinNewest(undo->CountSince(_stepBeforeCurve));
}

// The curve whose first point the taken-back press set is out of the set again: the curve
// starts afresh, its first point waiting for a press. A later point took nothing back.
void ToolFormBezier::OnPressTakenBack() {
    cdz::misc::LetGoOfTakenBackForm(*this, _currentForm);
}

void ToolFormBezier::ResetCurrentForm() { SetCurrentForm(nullptr); }

void ToolFormBezier::SetCurrentForm(std::shared_ptr<FormBezier> form) {
    // The form it holds coming back (a new form selected in its set) changes nothing: placing goes on.
    if (form && form == _currentForm) {
        UpdateToolDisplay();
        return;
    }
    if (_currentForm && _currentForm != form) {
        if (_currentForm->GetBezier()->GetNodeCount() > 0 && IsPlacing()) {
            cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
            DrillSetListSingleton::GetInstance()->DeselectAllFormsExcept("");
        }
    }
    _currentForm = std::move(form);
    _curveRecorded = false;
    StopPlacing();
    if (_currentForm) {
        UpdatePlacingButton(false);
    }
    if (GetPanel() != nullptr) {
        UpdateToolDisplay();
    }
}

void ToolFormBezier::ReleaseFormIfNamed(const std::string& name) {
    if (_currentForm && _currentForm->GetName() == name) {
        SetCurrentForm(nullptr);
    }
}

bool ToolFormBezier::HasEditableForm() {
    if (_currentForm && _currentForm->IsEditMode()) {
        return true;
    }
    _currentForm.reset();
    return false;
}

std::shared_ptr<Form> ToolFormBezier::GetEditableForm() {
    return HasEditableForm() ? std::shared_ptr<Form>(_currentForm) : nullptr;
}

void ToolFormBezier::RecordFormChange() {
    if (HasEditableForm()) {
        cdz::misc::RecordFormChange(_currentForm);
    }
}

void ToolFormBezier::UpdatePlacingButton(bool placing) {
    if (GetPanel() == nullptr || _curvePanel == nullptr || _curvePanel->GetPlacingButton() == nullptr) {
        return;
    }
    myPropertiesButton* button = _curvePanel->GetPlacingButton();
    button->SetLabel(placing ? _("Finish Setting Points") : _("Create New Form"));
    button->SetHighlight(placing);
    button->Refresh();
}
