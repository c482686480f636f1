/*
 * Draws a block form from one press, drag and release. BeginNewForm prepares an empty form and
 * starts placing, the press gives it five nodes and puts it in the set, motion shapes them, and
 * the release ends placing and initializes the form. While placing, a node count of 0 means the
 * press is still awaited and 5 that the drag is on. A form given up in that second stage has to
 * leave the set again.
 */
#include "tools/forms/ToolFormBlock.h"

#include "forms/FormBlock.h"
#include "foundation/FieldView.h"
#include "motion/Bezier.h"
#include "motion/BezierNode.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/forms/FormToolSupport.h"
#include "tools/forms/ToolFBPanel.h"

namespace {
constexpr int kStraight = 2;
}

ToolFormBlock::ToolFormBlock() : ToolForm(false) {}

ToolFormBlock::~ToolFormBlock() { SetCurrentForm(nullptr); }

ToolPanel* ToolFormBlock::CreatePanel(wxWindow* parent) {
    _panel = new ToolFBPanel(parent, this);
    _panel->SetTool(this);
    return _panel;
}

void ToolFormBlock::BeginNewForm() {
    // A block pressed out but not yet released leaves the set again.
    if (IsPlacing() && _currentForm && _currentForm->GetBezier()->GetNodeCount() > 0) {
        cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
    }
    _currentForm = std::make_shared<FormBlock>(3.0f);
    _currentForm->SetEditMode(false);
    StartPlacing();
}

bool ToolFormBlock::OnMouseDown(const VECTOR3& point) {
    if (!IsPlacing() || !_currentForm || _currentForm->GetBezier()->GetNodeCount() > 0) {
        return true;
    }
    const VECTOR3 corner = FieldView::Get().SnapToGrid(point);
    // Four corners and a fifth node that closes the outline, all on the pressed point for now. The
    // drag does not move node 4, so it stays on node 0.
    for (int i = 0; i < 5; ++i) {
        _currentForm->AddPoint(corner);
    }
    cdz::misc::AddNewFormToCurrentSet(_currentForm);
    _currentForm->GetBezier()->SetAllSegmentTypes(kStraight);
    return true;
}

void ToolFormBlock::OnMouseMotion(const VECTOR3& point) {
    if (!_currentForm || !IsPlacing() || _currentForm->GetBezier()->GetNodeCount() < 5) {
        return;
    }
    Bezier& outline = *_currentForm->GetBezier();
    const VECTOR3 p = FieldView::Get().SnapToGrid(point);
    // Node 0 is the fixed corner of the drag. With a press at (0, 0) and the pointer at (8, 4),
    // nodes 0 to 4 end at (0, 0), (0, 4), (8, 4), (8, 0) and (0, 0).
    const VECTOR3 c = outline.GetNode(0)->GetPosition();
    outline.MoveNode(p[0], p[1], 2, true);
    outline.MoveNode(c[0], p[1], 1, true);
    outline.MoveNode(p[0], c[1], 3, true);
    outline.RecalculateSegments();
    _currentForm->LayoutDots();
    _currentForm->UpdateWidgets(true);
    DrillSetListSingleton::GetInstance()->UpdateFormWidgets(true);
}

void ToolFormBlock::OnMouseUp(const VECTOR3& /*point*/) {
    if (!IsPlacing() || !_currentForm || _currentForm->GetBezier()->GetNodeCount() == 0) {
        return;
    }
    StopPlacing();
    _currentForm->GetBezier()->SetAllSegmentTypes(kStraight);
    _currentForm->LayoutDots();
    _currentForm->Initialize();
    UpdateToolDisplay();
    cdz::misc::RefreshFormViews();
}

// The block the taken-back press put into the set is out again: a new one waits for a press.
void ToolFormBlock::OnPressTakenBack() {
    cdz::misc::LetGoOfTakenBackForm(*this, _currentForm);
}

void ToolFormBlock::ResetCurrentForm() { SetCurrentForm(nullptr); }

void ToolFormBlock::SetCurrentForm(std::shared_ptr<FormBlock> form) {
    // The form it holds coming back (a new form selected in its set) changes nothing: placing goes on.
    if (form && form == _currentForm) {
        UpdateToolDisplay();
        return;
    }
    if (form != _currentForm && HasEditableForm() && IsPlacing() && _currentForm->GetBezier()->GetNodeCount() > 0) {
        cdz::misc::RemoveFormFromCurrentSet(_currentForm->GetName());
    }
    _currentForm = std::move(form);
    StopPlacing();
    if (_currentForm) {
        UpdateToolDisplay();
    }
}

void ToolFormBlock::ReleaseFormIfNamed(const std::string& name) {
    if (_currentForm && _currentForm->GetName() == name) {
        SetCurrentForm(nullptr);
    }
}

// Not a plain query: a form found outside edit mode is let go here, so _currentForm may be null
// after the call.
bool ToolFormBlock::HasEditableForm() {
    if (_currentForm && _currentForm->IsEditMode()) {
        return true;
    }
    _currentForm.reset();
    return false;
}

// Null during placing, so callers that act on a non-null form leave a half-drawn block alone.
std::shared_ptr<Form> ToolFormBlock::GetEditableForm() {
    return HasEditableForm() && !IsPlacing() ? std::shared_ptr<Form>(_currentForm) : nullptr;
}

void ToolFormBlock::RecordFormChange() {
    if (HasEditableForm()) {
        cdz::misc::RecordFormChange(_currentForm);
    }
}
