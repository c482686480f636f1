/*
 * Rotates a group of performers about a movable centre, first as a preview and then as real moves.
 * SetPerformers opens the undo record and makes one MORotate per group index; the panel (SetAngle)
 * or a drag (OnMouseMotion) supplies the angle, and ApplyRotation writes the resulting positions
 * to the performers. PerformRotation installs those same moves and passes the undo record on. If
 * the tool goes away before that, the destructor discards the preview.
 */
#include "tools/forms/ToolRotatePath.h"

#include "view/FrameAccess.h"
#include "foundation/Extents.h"
#include "foundation/FieldView.h"
#include "motion/MORotate.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "tools/forms/PathToolSupport.h"
#include "tools/forms/ToolRPPanel.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoSingleton.h"
#include "foundation/Ids.h"

#include <GL/gl.h>

ToolRotatePath::ToolRotatePath() : Tool(false) {}

ToolRotatePath::~ToolRotatePath() {
    _moves.clear();
    // This and the timeline's Enable below take back what CreatePanel switched off.
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(true);
    // Not performed: the preview goes.
    cdz::misc::DiscardPathChange(_pendingUndo);
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->Enable(true);
    }
}

ToolPanel* ToolRotatePath::CreatePanel(wxWindow* parent) {
    DrillSetListSingleton::GetInstance()->SetCountInCurrentSubset(0);
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        // The code here reads the current set and subset afresh in each step, so the timeline is
        // disabled to keep the user from changing them there during a rotation.
        timeline->Enable(false);
    }
    _rotatePanel = new ToolRPPanel(parent, this);
    _rotatePanel->SetTool(this);
    _panel = _rotatePanel;
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(false);
    _rotatePanel->UpdateToolDisplay();
    return _rotatePanel;
}

void ToolRotatePath::SetPerformers(PerformerGroup* group) {
    if (group == nullptr || group->IsEmpty()) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    _performers = group;
    const int n = group->GetCount();
    // Recorded once, before ApplyRotation first moves anyone; a repeated call must not take
    // previewed positions for the original ones.
    if (!_pendingUndo) {
        _pendingUndo = cdz::misc::BeginPathChange(*group, set, subset, count);
    }
    _moves.clear();
    Extents box;
    for (int i = 0; i < n; ++i) {
        // A move is added even where the performer is missing, so that _moves[i] keeps matching
        // group index i.
        _moves.push_back(std::make_shared<MORotate>());
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            box.Add(performer->GetPositionAtCount(set, subset));
        }
    }
    _rotateWidget.SetCentre(VECTOR2(box.GetCentre()));
    // Angle 0 gives the new moves their centre and begin position before they are drawn.
    ApplyRotation(0.0f);
    if (_rotatePanel != nullptr) {
        _rotatePanel->UpdateToolDisplay();
    }
}

// The angle is the whole rotation, not a step added to the last one.
void ToolRotatePath::ApplyRotation(float angle) {
    if (_performers == nullptr || _performers->GetCount() == 0) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    const VECTOR3 centre(_rotateWidget.GetCentre()[0], _rotateWidget.GetCentre()[1], 0.0f);
    for (size_t i = 0; i < _moves.size(); ++i) {
        // The group may have become smaller since the moves were made: with 3 moves and 2
        // performers, index 2 yields null and is skipped.
        std::shared_ptr<Performer> performer =
            static_cast<int>(i) < _performers->GetCount() ? _performers->GetPerformerAt(static_cast<int>(i)) : nullptr;
        if (!performer) {
            continue;
        }
        const VECTOR3 begin = performer->GetPositionAtCount(set, subset);
        MORotate& move = *_moves[i];
        move.SetAngle(angle);
        move.SetCentres(centre, centre);
        move.SetBeginPosition(begin);
        move.Recalculate();
        const VECTOR3 end = move.GetPointAt(1.0f);
        performer->SetFieldPosition(end, set, subset);
        performer->UpdateCurrentPosition(set, count);
    }
}

void ToolRotatePath::SetAngle(float angle) {
    // The widget gets the angle too, so its handle agrees with an angle entered in the panel.
    _rotateWidget.SetAngle(angle);
    ApplyRotation(angle);
    if (_rotatePanel != nullptr) {
        _rotatePanel->UpdateToolDisplay();
    }
    FrameAccess::RefreshFrameViews();
}

void ToolRotatePath::OnMouseMotion(const VECTOR3& point) {
    const std::vector<int>& names = GetPickedNames();
    if (names.empty()) {
        return;
    }
    VECTOR3 target = point;
    // Only the centre snaps to the grid; the other parts follow the mouse freely, so angles are
    // not limited to grid points.
    if (names[0] == WidgetRotate::PICK_CENTRE) {
        target = FieldView::Get().SnapToGrid(point);
    }
    _rotateWidget.Drag(target, names[0], nullptr);
    ApplyRotation(static_cast<float>(_rotateWidget.GetAngle()));
    if (_rotatePanel != nullptr) {
        _rotatePanel->UpdateToolDisplay();
    }
}

void ToolRotatePath::Draw(unsigned int renderMode) {
    glPushName(PICK_NAME);
    // The moves are left out when drawing for picking, so a click can hit only the widget. The
    // name pushed above must be popped on the way out.
    if (renderMode == GL_RENDER) {
        for (const std::shared_ptr<MORotate>& move : _moves) {
            move->Draw(renderMode, false);
        }
    }
    const FieldDrawOptions& options = PerformerListSingleton::GetInstance()->GetDrawOptions();
    if (!options.hideRotateWidget) {
        _rotateWidget.Draw(renderMode, true, options.pivotOnly);
    }
    glPopName();
}

void ToolRotatePath::PerformRotation() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    // Set 1, subset 0 is refused, while set 1, subset 1 or set 2, subset 0 goes on. Returning here
    // keeps the undo record pending.
    if ((set <= 1 && subset == 0) || _performers == nullptr) {
        return;
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const int n = _performers->GetCount();
    // The result is held until the new moves are in place and is then given to
    // CarryStagingLeavers.
    const PerformerListSingleton::StagingLeavers leavers = list->ReleaseFromBullPen(_performers, set, subset);
    for (int i = 0; i < n && !_moves.empty(); ++i) {
        std::shared_ptr<MORotate> move = _moves.front();
        // The move is removed before the null check, so a missing performer uses up his own: for
        // A, none, C the performer C still gets the third move.
        _moves.erase(_moves.begin());
        std::shared_ptr<Performer> performer = _performers->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        move->SetCentreFollowsStart(true);
        // FindMotionObjectAt can report another set and subset than the current one, and the move
        // is stored under what it reports.
        int moveSet = set;
        int moveSubset = subset;
        performer->FindMotionObjectAt(set, subset, &moveSet, &moveSubset);
        performer->SetMoveForSubset(moveSet, move, moveSubset);
    }
    list->CarryStagingLeavers(leavers);
    if (_pendingUndo) {
        // release() gives the record away and leaves _pendingUndo empty, so the destructor no
        // longer holds it and the rotation stays.
        UndoSingleton::Instance()->AddAction(_pendingUndo.release());
    }
    list->UpdateSelectionBounds(true, true);
    FrameAccess::RefreshFrameViews();
    ToolSingleton::Instance()->PostSetTool(cdz::kToolDefault);
}
