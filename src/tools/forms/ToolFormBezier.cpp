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
    _curveSteps.clear();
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
    // A curve taken out of the drill meanwhile (its set's forms deleted, say) is let go of:
    // this press starts a new one rather than adding to a curve no longer in the drill.
    if (_currentForm->GetBezier()->GetNodeCount() > 0) {
        cdz::misc::LetGoOfTakenBackForm(*this, _currentForm);
    }
    _currentForm->AddPoint(point);
    if (_currentForm->GetBezier()->GetNodeCount() == 1) {
        prv_RecordCurveStep([this] { cdz::misc::AddNewFormToCurrentSet(_currentForm); });
    }
    _currentForm->GetBezier()->SetAllSegmentTypes(kCurved);
    return true;
}

void ToolFormBezier::FinishSettingPoints() {
    UpdatePlacingButton(false);
    StopPlacing();
    if (!_currentForm) {
        _curveSteps.clear();
        return;
    }
    if (_currentForm->GetBezier()->GetNodeCount() <= 1) {
        // No curve of one point stays behind, nor the step that put it in.
        prv_TakeBackCurve();
        _currentForm.reset();
        UpdateToolDisplay();
        cdz::misc::RefreshFormViews();
        return;
    }
    _currentForm->GetBezier()->SetAllSegmentTypes(kCurved);
    _currentForm->SetDotCount(10);
    _currentForm->Initialize();
    // As a line or an arc drawn with performers selected, the finished curve takes them.
    prv_RecordCurveStep([this] { cdz::misc::PutSelectionOnNewForm(_currentForm); });
    prv_JoinStepsOfTheDrawing();
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

template <class Record>
void ToolFormBezier::prv_RecordCurveStep(Record record) {
    UndoSingleton* undo = UndoSingleton::Instance();
    const UndoSingleton::Serial before = undo->GetNewestSerial();
    record();
    for (int i = undo->GetUndoCount() - undo->CountSince(before); i < undo->GetUndoCount(); ++i) {
        _curveSteps.push_back(undo->GetUndoSerial(i));
    }
}

void ToolFormBezier::prv_JoinStepsOfTheDrawing() {
    std::vector<UndoSingleton::Serial> steps;
    steps.swap(_curveSteps);
    // The curve's creation, the panel's edits while placing and the performers' move onto it.
    UndoSingleton::Instance()->JoinSteps(steps);
}

void ToolFormBezier::prv_TakeBackCurve() {
    std::vector<UndoSingleton::Serial> steps;
    steps.swap(_curveSteps);
    // Held here: leaving edit mode on the way out may make the tool let go of it.
    const std::shared_ptr<FormBezier> curve = _currentForm;
    // An undo or redo under way takes the curve out itself (its creation, or a step that holds
    // the set as it was): the tool only lets go of it.
    if (UndoSingleton::HasInstance() && UndoSingleton::Instance()->IsRunningStep()) {
        return;
    }
    if (!curve || curve->GetBezier()->GetNodeCount() == 0 || cdz::misc::IsFormGoneFromItsSet(*curve)) {
        return;
    }
    if (!UndoSingleton::HasInstance()) {
        cdz::misc::RemoveFormFromCurrentSet(curve->GetName());
    } else if (UndoSingleton::Instance()->AreNewestSteps(steps)) {
        // Undone, not just dropped: the drill and the undo list go back to how the first point found them.
        UndoSingleton::Instance()->TakeBackSteps(steps);
    } else {
        // Steps recorded meanwhile by other edits may hold the curve (a set added keeps the set as
        // it was): its removal is a step of their kind, so that every undo finds what it expects.
        cdz::misc::RemoveFormFromCurrentSetRecorded(curve);
    }
    DrillSetListSingleton::GetInstance()->DeselectAllFormsExcept("");
}

bool ToolFormBezier::Undo() {
    if (!IsPlacing() || !_currentForm || _currentForm->GetBezier()->GetNodeCount() == 0 ||
        cdz::misc::IsFormGoneFromItsSet(*_currentForm)) {
        return ToolForm::Undo();
    }
    StopPlacing();
    prv_TakeBackCurve();
    _currentForm.reset();
    BeginNewForm();
    cdz::misc::RefreshFormViews();
    return true;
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
    const bool placing = IsPlacing();
    StopPlacing();
    // An unfinished curve goes with the steps that put it in.
    if (placing && _currentForm) {
        prv_TakeBackCurve();
    }
    _currentForm = std::move(form);
    _curveSteps.clear();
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
    if (!HasEditableForm()) {
        return;
    }
    // While placing, an edit of the curve is part of its drawing.
    if (IsPlacing()) {
        prv_RecordCurveStep([this] { cdz::misc::RecordFormChange(_currentForm); });
    } else {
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
