#include "tools/forms/ToolFormClone.h"

#include "forms/FormClone.h"
#include "foundation/FieldView.h"
#include "foundation/DebugTextStream.h"
#include "motion/Bezier.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFClPanel.h"
#include "widgets/myPropertiesButton.h"

ToolFormClone::ToolFormClone() : ToolFormOf(false) { StopPlacing(); }

ToolFormClone::~ToolFormClone() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormClone::CreatePanel(wxWindow* parent) {
    _clonePanel = new ToolFClPanel(parent, this);
    _clonePanel->SetTool(this);
    _panel = _clonePanel;
    StartNewForm();
    return _panel;
}

void ToolFormClone::prv_SetFinishButton(bool placing, bool highlight) {
    if (GetPanel() == nullptr || _clonePanel == nullptr) {
        return;
    }
    myPropertiesButton* button = _clonePanel->GetFinishButton();
    button->SetLabel(placing ? _("Finish Setting Points") : _("Create New Form"));
    button->SetHighlight(highlight);
    button->Refresh();
}

void ToolFormClone::StartNewForm() {
    prv_SetFinishButton(true, true);
    if (IsPlacing()) {
        StopPlacing();
    }
    _currentForm = std::make_shared<FormClone>();
    _unfinished = true;
    StartPlacing();
    UpdateToolDisplay();
}

// The points added to a clone that is already in the set come back off it with one undo.
void ToolFormClone::AddNewDots() {
    if (!HasEditableForm()) {
        return;
    }
    RecordFormChange();
    prv_SetFinishButton(true, false);
    StartPlacing();
}

bool ToolFormClone::OnMouseDown(const VECTOR3& point) {
    if (!_currentForm) {
        return true;
    }
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(point);
    PrintVector3("CONTROL POINT", snapped);
    _currentForm->AddPoint(snapped);
    // The dots show while the pattern grows, so the panel counts them as the user clicks.
    _currentForm->LayoutDots();
    if (_currentForm->GetBezier()->GetNodeCount() == 1) {
        cdz::misc::AddNewFormToCurrentSet(_currentForm);
    }
    UpdateToolDisplay();
    return true;
}

void ToolFormClone::FinishSettingPoints() {
    prv_SetFinishButton(false, false);
    StopPlacing();
    _unfinished = false;
    if (!_currentForm) {
        return;
    }
    if (_currentForm->GetBezier()->GetNodeCount() == 0) {
        _currentForm.reset();
        UpdateToolDisplay();
        return;
    }
    _currentForm->Initialize();
    // The copies turn about the centre just taken: lay them out about it at once, as any later change would.
    _currentForm->Rebuild();
    UpdateToolDisplay();
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
    cdz::misc::RefreshFormViews();
}

void ToolFormClone::SetCurrentForm(std::shared_ptr<FormClone> form) {
    // The form it holds coming back (a new form selected in its set) changes nothing: placing goes on.
    if (form && form == _currentForm) {
        UpdateToolDisplay();
        return;
    }
    // Only a clone still being made leaves the set; one that got more dots keeps them.
    if (form != _currentForm && HasEditableForm() && IsPlacing() && _unfinished &&
        _currentForm->GetBezier()->GetNodeCount() > 0) {
        cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
        DrillSetListSingleton::GetInstance()->DeselectAllFormsExcept("");
    }
    _currentForm = std::move(form);
    _unfinished = false;
    StopPlacing();
    if (_currentForm) {
        prv_SetFinishButton(false, false);
        UpdateToolDisplay();
    }
}
