/*
 * Changes the selected performers' labels at the current set and subset, either by a length step
 * from the panel or by dragging a label with the mouse. A drag runs from BeginLabelDrag through
 * OnMouseMotion to OnMouseUp, which share the list of moving labels and the undo group prepared at
 * the press. The group reaches the undo list with the first real movement, so a plain click leaves
 * no step behind.
 */
#include "tools/performers/ToolPerformerLabel.h"

#include "view/FrameAccess.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAPerformerLabel.h"
#include "view/MainView.h"
#include "tools/performers/ToolPLPanel.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"

#include <algorithm>
#include <cmath>
#include <memory>

ToolPerformerLabel::ToolPerformerLabel() : Tool(false), _glWindow(FrameAccess::GetCanvas()) {}

ToolPerformerLabel::~ToolPerformerLabel() = default;


ToolPanel* ToolPerformerLabel::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPLPanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    panel->UpdateToolDisplay();
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        frame->RefreshViews();
    }
    return panel;
}

void ToolPerformerLabel::ChangeLabelLength(float step) {
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    if (!selection) {
        return;
    }
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    // Lengths are kept in hundredths of a field unit.
    const float change = step * 100.0f;
    auto group = std::make_unique<UAMultipleUndos>();
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        // With a stored length of 150 and a step of -2 the change is -200, and the result of -50
        // is held at 0.
        const float length = std::max(0.0f, performer->GetLabelLength(set, subset) + change);
        // The undo action is built while the performer still has its old length; SetLabelLength
        // has to come after it.
        group->AddAction(new UAPerformerLabel(performer, set, subset));
        performer->SetLabelLength(length, set, subset);
    }
    UndoSingleton::GetInstance()->AddAction(group.release());
    if (_glWindow) {
        _glWindow->Refresh(false);
    }
}

void ToolPerformerLabel::BeginLabelDrag(const std::shared_ptr<Performer>& performer, int /*index*/,
                                        const std::function<VECTOR2(const Performer&)>& shown) {
    _dragged = performer;
    _moving.clear();
    _pending.reset();
    if (!performer) {
        return;
    }
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    _pressPoint = performers->GetSelectRectStart();
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    // Pairs a performer with its label vector at the press, the fixed start from which each later
    // move is computed.
    const auto take = [&](const std::shared_ptr<Performer>& moving) {
        _moving.emplace_back(moving, shown ? shown(*moving) : moving->GetLabelVector(set, subset));
    };
    // The selection's labels move together; a label of someone not selected moves alone.
    PerformerGroup* selection = performer->IsSelected() ? performers->GetSelection(false) : nullptr;
    for (int i = 0; selection != nullptr && i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> selected = selection->GetPerformerAt(i)) take(selected);
    }
    // Empty when the performer is not selected, or when the selection yielded nobody.
    if (_moving.empty()) {
        take(performer);
    }
    _pending = std::make_unique<UAMultipleUndos>();
    for (const auto& moving : _moving) {
        _pending->AddAction(new UAPerformerLabel(moving.first, set, subset));
    }
    UpdateToolDisplay();
}

void ToolPerformerLabel::OnMouseMotion(const VECTOR3& point) {
    if (!_dragged) {
        return;
    }
    // The label point is the position less the label vector: the vector moves against the mouse.
    const VECTOR2 moved((point[0] - _pressPoint[0]) * -100.0f, (point[1] - _pressPoint[1]) * -100.0f);
    if (_pending) {
        if (moved[0] == 0.0f && moved[1] == 0.0f) {
            return;
        }
        // Releasing the pointer also empties _pending, so this block runs once per drag and later
        // moves join the same undo step.
        UndoSingleton::GetInstance()->AddAction(_pending.release());
    }
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    for (const auto& [performer, start] : _moving) {
        // The whole distance is added to the vector from the press, not to the last one, so motion
        // events don't accumulate rounding.
        const VECTOR2 v = start + moved;
        const float length = std::hypot(v[0], v[1]);
        // A label dragged onto its performer keeps the side it had.
        const VECTOR2 direction = length > 0.0f ? v * (1.0f / length) : performer->GetLabelDirection(set, subset);
        performer->SetLabelVector(direction, length, set, subset);
    }
    if (_glWindow) {
        _glWindow->Refresh(false);
    }
}

void ToolPerformerLabel::OnMouseUp(const VECTOR3& /*point*/) {
    _dragged.reset();
    _moving.clear();
    // Still filled only if the label never moved; dropping it keeps the click out of the undo
    // list.
    _pending.reset();
    UpdateToolDisplay();
}

void ToolPerformerLabel::OnMouseDragLost() {
    // What moved is recorded; only the drag itself ends.
    OnMouseUp(VECTOR3());
}
