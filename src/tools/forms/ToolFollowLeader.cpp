/*
 * Lets the user click out a path for the last performer of a group and derives a path for each of
 * the others from it. CreateNewPath opens a pending undo and starts the path at the head,
 * OnMouseDown adds nodes, and FinishSettingPoints switches from placing to editing. Clicks, drags
 * and panel edits lead to SetPathToPerformers, which rewrites the performers' paths from the
 * leader path. The changes are thus made live in the drill while _pendingUndo can still take them
 * back; AcceptPath hands it to the undo list, and otherwise the destructor discards it.
 */
#include "tools/forms/ToolFollowLeader.h"

#include "view/FrameAccess.h"
#include "foundation/FieldView.h"
#include "motion/Bezier.h"
#include "motion/BezierRenderer.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "tools/forms/PathToolSupport.h"
#include "tools/forms/ToolFTLPanel.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"
#include "foundation/Ids.h"

#include <wx/log.h>

#include <GL/gl.h>

#include <vector>

namespace {

// The type given to each newly clicked segment. It matches the panel's curve constant, so the
// panel shows such a segment as a curve.
const int kLeaderPathCurve = 3;

}  // namespace

ToolFollowLeader::ToolFollowLeader() : ToolForm(false) {}

ToolFollowLeader::~ToolFollowLeader() {
    // Not accepted: nothing the tool did stays.
    cdz::misc::DiscardPathChange(_pendingUndo);
    // Puts back what CreatePanel switched off: the selection widgets and the timeline, if there is
    // one.
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(true);
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->Enable(true);
    }
}

// Goes to count 0 and disables the timeline, because the pending undo belongs to one set while
// SetPathToPerformers reads the current set afresh on each call.
ToolPanel* ToolFollowLeader::CreatePanel(wxWindow* parent) {
    DrillSetListSingleton::GetInstance()->SetCountInCurrentSubset(0);
    if (PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline()) {
        timeline->Enable(false);
    }
    _ftlPanel = new ToolFTLPanel(parent, this);
    _ftlPanel->SetTool(this);
    _panel = _ftlPanel;
    _ftlPanel->UpdateToolDisplay();
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(false);
    return _ftlPanel;
}

void ToolFollowLeader::prv_RefreshPanel() {
    // The panel pointer is null until CreatePanel has run, and a path can be started without it.
    if (_ftlPanel != nullptr) {
        _ftlPanel->UpdateToolDisplay();
    }
}

// Starts over with a new group, taking back the unaccepted work of an earlier call first. With
// null followers it stops there, leaving no path, and OnMouseDown then ignores clicks.
void ToolFollowLeader::CreateNewPath(PerformerGroup* followers) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    _leaderPath.reset();
    _followers = followers;
    StartPlacing();
    // The old change is undone before BeginPathChange, so the new undo starts from the drill as it
    // was before the tool's work. The set and count were read beforehand and are put back in case
    // the undo moved them.
    if (_pendingUndo) {
        _pendingUndo->HandleUndo();
        _pendingUndo.reset();
        sets->SetCurrentSetAndCount(set, count);
    }
    if (_followers == nullptr) {
        return;
    }
    _pendingUndo = cdz::misc::BeginPathChange(*_followers, set, subset, count);
    VECTOR3 start;
    // The last performer in the group is the head, and its position becomes node 0 of the path.
    if (std::shared_ptr<Performer> head = _followers->GetLastPerformer()) {
        start = head->GetPositionAtCount(set, subset);
    } else {
        wxLogError("ASSERT! ToolFollowLeader::CreateNewPath-End performer does not exist");
    }
    _leaderPath = std::make_unique<Bezier>(false);
    _leaderPath->AddNode(start);
    _leaderPath->SetAutoSmooth(true);
    prv_RefreshPanel();
}

bool ToolFollowLeader::OnMouseDown(const VECTOR3& point) {
    if (!_leaderPath || !IsPlacing()) {
        return false;
    }
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(point);
    _leaderPath->AddNode(snapped);
    // The new segment starts at the node before the last. After the first click there are two
    // nodes, so index 0 is the stretch from the head's start to the click.
    _leaderPath->SetSegmentTypeAfter(kLeaderPathCurve, _leaderPath->GetNodeCount() - 2);
    _leaderPath->RecalculateSegments();
    SetPathToPerformers();
    FrameAccess::RefreshFrameViews();
    prv_RefreshPanel();
    return true;
}

void ToolFollowLeader::SetPickedNames(int count, const int* names) {
    ToolForm::SetPickedNames(count, names);
    if (!_leaderPath) {
        return;
    }
    const std::vector<unsigned int> picked(names, names + count);
    // The press point the field view recorded.
    _leaderPath->HandlePickClick(count, picked, PerformerListSingleton::GetInstance()->GetSelectRectEnd());
}

// Drags the picked node or control point and lays the followers again on each move. Nothing
// happens with no picked names, or when the first two are both 0.
void ToolFollowLeader::OnMouseMotion(const VECTOR3& point) {
    const std::vector<int>& names = GetPickedNames();
    if (!_leaderPath || names.empty() || (names.size() > 1 && names[0] == 0 && names[1] == 0)) {
        return;
    }
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(point);
    const std::vector<unsigned int> picked(names.begin(), names.end());
    _leaderPath->MovePickedPoint(static_cast<int>(picked.size()), picked, snapped, true);
    SetPathToPerformers();
    prv_RefreshPanel();
}

void ToolFollowLeader::Draw(unsigned int renderMode) {
    if (_followers == nullptr || !_leaderPath) {
        return;
    }
    Gui* gui = Gui::Instance();
    // The head's highlight is left out of the selection pass, so it cannot be picked in place of a
    // node.
    if (renderMode == GL_RENDER) {
        if (std::shared_ptr<Performer> head = _followers->GetLastPerformer()) {
            const VECTOR3 at = head->GetPosition();
            glColor3f(1.0f, 1.0f, 1.0f);
            glPushMatrix();
            glTranslatef(at[0], at[1], at[2]);
            gui->DrawSelectionHighlight();
            glPopMatrix();
        }
    }
    // These two names lie beneath those of the nodes and control points during picking. OpenGL
    // ignores the name stack in render mode, so the calls need no check, but pushes and pops must
    // balance.
    glPushName(PICK_NAME);
    glPushName(0);
    gui->GetBezierRenderer()->DrawNodes(_leaderPath.get(), renderMode, true);
    gui->GetBezierRenderer()->DrawControlPoints(_leaderPath.get(), true, renderMode);
    glPopName();
    glPopName();
}

void ToolFollowLeader::FinishSettingPoints() {
    // Placing has to end before the panel refresh, which asks IsPlacingForm to decide which
    // controls to enable.
    StopPlacing();
    if (_leaderPath) {
        _leaderPath->SetEditMode();
    }
    prv_RefreshPanel();
    SetPathToPerformers();
    FrameAccess::RefreshFrameViews();
}

// Builds one track through all the starting points and on along the leader path, then cuts out a
// stretch for each performer as long as the head's. It does nothing with fewer than two nodes or
// in the very first set, which has no move leading into it.
void ToolFollowLeader::SetPathToPerformers() {
    if (!_leaderPath || _followers == nullptr || _leaderPath->GetNodeCount() < 2) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    const int count = sets->GetCurrentCount();
    if (set < 1 || (set == 1 && subset == 0)) {
        return;
    }
    // Works on a copy, so the user's path keeps its own nodes. Smoothing is off there, so the
    // added nodes do not reshape the drawn curve.
    Bezier track(*_leaderPath);
    track.SetAutoSmooth(false);
    const int n = _followers->GetCount();
    std::vector<VECTOR3> starts(static_cast<size_t>(n));
    std::shared_ptr<Performer> first = _followers->GetPerformerAt(0);
    if (first) {
        starts[0] = first->GetPositionAtCount(set, subset);
    } else {
        wxLogError("ASSERT! ToolFollowLeader::SetPathToPerformers: First performer does not exist");
    }
    // Each start goes in after node i - 1. With three performers the nodes become old node 0,
    // start 1, start 2 and then the clicked points; moving node 0 to start 0 afterwards completes
    // the order, with the head at node n - 1. All starts are read before positions are written
    // below.
    for (int i = 1; i < n; ++i) {
        if (std::shared_ptr<Performer> performer = _followers->GetPerformerAt(i)) {
            starts[i] = performer->GetPositionAtCount(set, subset);
            track.AddNode(starts[i], i - 1);
        }
    }
    track.MoveNode(starts[0][0], starts[0][1], 0, true);
    if (track.GetLength() <= 0.0f) {
        return;
    }
    const float headStart = track.GetNodePercent(n - 1);
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const PerformerListSingleton::StagingLeavers leavers = list->LeaveStagingArea(*_followers, set, subset);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        std::shared_ptr<Performer> performer = _followers->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const float p = track.GetNodePercent(k);
        // Adds the head's share of the track, 1 - headStart, to this performer's start. With
        // headStart 0.4 and p 0.2, a is 0.8: the performer covers 0.6 of the track, as the head
        // does from 0.4 to 1.
        const float a = 1.0f - (headStart - p);
        ++k;
        std::shared_ptr<Bezier> curve;
        if (a <= p) {
            // Nothing drawn beyond the head yet: the performer stays.
            curve = std::make_shared<Bezier>(2, std::vector<VECTOR3>{starts[i], starts[i]});
        } else {
            Bezier copy(track);
            // SplitAt returns the front part and leaves the rest in the object. The first cut
            // gives 0 to a; the second drops the part before p. That fraction is now relative to
            // the shorter piece: for p 0.2 and a 0.8 it is 0.25.
            std::shared_ptr<Bezier> before = copy.SplitAt(a);
            if (p > 0.0f) {
                before->SplitAt(a > 0.0f ? p / a : 0.0f);
            }
            curve = before;
        }
        curve->SetNormalMode();
        const VECTOR3 end = curve->GetPointAt(1.0f);
        int moveSet = set;
        int moveSubset = subset;
        // The lookup may name another set and subset as the holder of the move. The path and the
        // start are stored there, the end at the current set.
        performer->FindMotionObjectAt(set, subset, &moveSet, &moveSubset);
        performer->SetPathForSubset(moveSet, curve, moveSubset);
        performer->SetFieldPosition(starts[i], moveSet, moveSubset);
        performer->SetFieldPosition(end, set, subset);
        performer->UpdateCurrentPosition(set, count);
    }
    // Takes the leavers collected before the loop, so it has to come after the performers have
    // their new positions.
    list->CarryStagingLeavers(leavers);
    list->UpdateSelectionBounds(true, true);
}

void ToolFollowLeader::ReverseStartPositions() {
    if (_followers == nullptr) {
        return;
    }
    // The former first performer is now last and so becomes the head. Only node 0 moves to its
    // start; the clicked points stay where they are.
    _followers->Reverse();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    if (_leaderPath && _leaderPath->GetNodeCount() >= 1) {
        if (std::shared_ptr<Performer> head = _followers->GetLastPerformer()) {
            const VECTOR3 start = head->GetPositionAtCount(set, subset);
            _leaderPath->MoveNode(start[0], start[1], 0, true);
        }
    }
    prv_RefreshPanel();
    if (_leaderPath && _leaderPath->GetNodeCount() > 1) {
        SetPathToPerformers();
    }
    FrameAccess::RefreshFrameViews();
}

void ToolFollowLeader::AcceptPath() {
    SetPathToPerformers();
    if (_pendingUndo) {
        // Ownership passes to the undo list and _pendingUndo becomes null, so the destructor has
        // nothing left to discard.
        UndoSingleton::Instance()->AddAction(_pendingUndo.release());
    }
    FrameAccess::RefreshFrameViews();
    ToolSingleton::Instance()->PostSetTool(cdz::kToolDefault);
}

void ToolFollowLeader::LeaveTool() { ToolSingleton::Instance()->PostSetTool(0); }
