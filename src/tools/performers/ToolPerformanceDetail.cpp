/*
 * Spreads motion events over the selected performers, either from a prototype handed to ApplyEvent
 * or from a mouse drag of the rotate widget. Both go through AddRipple, which asks EventStagger
 * for each performer's set, count and delay within the timeline's range, records the undo actions
 * and adds the events. ApplyEvent files its undo group at once. A drag keeps its group in
 * _pendingUndo, takes it back and rebuilds it at each motion, and files it at the release. The
 * constructor switches the range's mode for the tool and the destructor switches it back.
 */
#include "tools/performers/ToolPerformanceDetail.h"

#include "view/FrameAccess.h"
#include "foundation/Painter.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "tools/performers/EventStagger.h"
#include "tools/performers/ToolPDPanel.h"
#include "undo/UACreatePerformerEvent.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoSingleton.h"

#include <memory>

namespace {

// The timeline's selected range, or none without a timeline.
SetCountRange* TimelineRange() {
    // The result points at the timeline's own range, so callers must not delete it. They fetch it
    // afresh for each use and test it for null.
    FrameAccess* frame = FrameAccess::Get();
    PanelTimeline* timeline = frame != nullptr ? frame->GetPanelTimeline() : nullptr;
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

SetCountPosition DetailCurrentPosition() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    int subset = 0;
    const int set = sets->GetCurrentSet(&subset);
    return SetCountPosition(set, subset, sets->GetCurrentCount());
}

// Every selected performer re-posed at the current set and count, so new events show at once.
void RepostSelectionEvents() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton::GetInstance()->SetCurrentSetAndCountForAll(sets->GetCurrentSet(), sets->GetCurrentCount());
}

// The performer's own event of a type at exactly (set, count), or null.
const CountEvent* OwnEventAt(const Performer& performer, int set, int count, int type) {
    // Sets are numbered from 1 to GetSetDataCount() inclusive, so set 0 gives null. Each link down
    // to the count control is tested before it is followed.
    const PerformerSetData* data =
        set >= 1 && set <= performer.GetSetDataCount() ? performer.GetSetData(set) : nullptr;
    const CountControl* control = data && data->GetMotionControl() ? data->GetMotionControl()->GetCountControl() : nullptr;
    if (!control || !control->HasCountEvent(type, count)) {
        return nullptr;
    }
    return control->GetCountEventAt(count, type);
}

// One copy of the prototype per selected performer, recorded in the group first.
void AddRipple(PerformerGroup* selection, const CountEvent& prototype, bool modelFilter, bool withDelay,
               UAMultipleUndos* group) {
    SetCountPosition start, end;
    ToolPerformanceDetail::GetRange(&start, &end);
    const EventStagger stagger(selection, start, end);
    std::shared_ptr<Performer> first = selection->GetPerformerAt(0);
    // Stays empty when the first entry is null; the filter then matches only performers with an
    // empty model name.
    const wxString model = first ? first->GetModelName() : wxString();
    std::unique_ptr<CountEvent> event(prototype.Clone());
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        int set = 0, count = 0;
        double delay = 0.0;
        // Placed by position in the whole selection, filtered or not. With models A, B, A the
        // third performer keeps the place of index 2, and the skipped B leaves its place empty.
        stagger.GetPlacement(i, &set, &count, &delay);
        if (modelFilter && performer->GetModelName() != model) {
            continue;
        }
        // One clone serves the whole loop, so the delay is set anew each time. The prototype's own
        // delay is thereby replaced, by 0 when no delay is wanted.
        event->SetDelay(withDelay ? static_cast<float>(delay) : 0.0f);
        // The event it replaces is kept too, so that undo puts it back instead of leaving a gap.
        if (const CountEvent* replaced = OwnEventAt(*performer, set, count, event->GetType())) {
            group->AddAction(new UACreatePerformerEvent(set, count, performer, replaced, false));
        }
        group->AddAction(new UACreatePerformerEvent(set, count, performer, event.get(), true));
        // The performer gets a clone of its own, since the shared event is changed in the next
        // round and deleted at the end.
        performer->AddCountEvent(set, count, event->Clone());
    }
}

}  // namespace

ToolPerformanceDetail::ToolPerformanceDetail() : Tool(false) {
    // Starts the widget on the first selected performer at angle 0.
    prv_PlaceRotateWidget(true);
    // A ripple starts from where the user stands until a range is marked again; the
    // range holds the counts it is given, in order.
    if (SetCountRange* range = TimelineRange()) {
        range->SetKeepCounts(false);
        range->SetStart(DetailCurrentPosition());
        range->SetEnd(DetailCurrentPosition());
        range->SetUnordered(false);
    }
    DrillSetListSingleton::GetInstance()->RefreshTimeline();
}

ToolPerformanceDetail::~ToolPerformanceDetail() {
    _pendingUndo.reset();
    // Undoes the hiding done in CreatePanel.
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(true);
    if (SetCountRange* range = TimelineRange()) {
        range->SetKeepCounts(true);
        range->SetUnordered(true);
    }
}

ToolPanel* ToolPerformanceDetail::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPDPanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    panel->UpdateToolDisplay();
    PerformerListSingleton::GetInstance()->SetShowSelectionWidgets(false);
    panel->UpdateToolDisplay();
    return panel;
}

// Both pointers must be valid. Without a timeline the two ends are the current position, so the
// range covers a single point.
void ToolPerformanceDetail::GetRange(SetCountPosition* start, SetCountPosition* end) {
    if (const SetCountRange* range = TimelineRange()) {
        *start = range->GetStart();
        *end = range->GetEnd();
    } else {
        *start = *end = DetailCurrentPosition();
    }
}

void ToolPerformanceDetail::SetRange(const SetCountPosition& start, const SetCountPosition& end) {
    SetCountRange* range = TimelineRange();
    if (range == nullptr) {
        return;
    }
    // Ends given in reverse are swapped: from set 3 to set 2 is stored as 2 to 3. Equal ends count
    // as ordered.
    const bool ordered = !end.IsBefore(start);
    range->SetStart(ordered ? start : end);
    range->SetEnd(ordered ? end : start);
}

// Returns false, with nothing changed or recorded, when there is no selection. The events are
// already in place when the group is filed, so filing it must not be relied on to add them. The
// timeline and the poses are refreshed last, once the new events exist.
bool ToolPerformanceDetail::ApplyEvent(const CountEvent& prototype, bool modelFilter, bool withDelay) {
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    if (!selection) {
        return false;
    }
    auto group = std::make_unique<UAMultipleUndos>();
    AddRipple(selection, prototype, modelFilter, withDelay, group.get());
    UndoSingleton::GetInstance()->AddAction(group.release());
    DrillSetListSingleton::GetInstance()->RefreshTimeline();
    RepostSelectionEvents();
    return true;
}

void ToolPerformanceDetail::prv_PlaceRotateWidget(bool resetAngle) {
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    std::shared_ptr<Performer> first = selection ? selection->GetPerformerAt(0) : nullptr;
    // Falls back to the origin when there is no selection or its first entry is null.
    const VECTOR3 centre = first ? first->GetPosition() : VECTOR3(0.0f, 0.0f, 0.0f);
    _rotateWidget.SetCentre(VECTOR2(centre));
    if (resetAngle) {
        _rotateWidget.SetAngle(0.0);
    }
}

void ToolPerformanceDetail::Draw(unsigned int renderMode) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    if (list->IsPlaying() || !list->GetSelection(false)) {
        // Leaves before PushName, so the name stack stays balanced; past this point the name is
        // pushed and popped even if the widget is hidden.
        return;
    }
    Painter& painter = Painter::Get();
    painter.PushName(820);
    if (!list->GetDrawOptions().hideRotateWidget) {
        _rotateWidget.Draw(renderMode, true, list->GetDrawOptions().pivotOnly);
    }
    painter.PopName();
}

void ToolPerformanceDetail::OnMouseMotion(const VECTOR3& point) {
    // The events of the previous motion are taken back first, so that the step
    // recorded at the release remembers what stood there before the drag.
    if (_pendingUndo) {
        _pendingUndo->HandleUndo();
    }
    // Must come after HandleUndo, because this assignment deletes the previous group. Dragging to
    // 10 and then to 20 over an event X first restores X, so the new group records X as replaced,
    // not the event for 10.
    _pendingUndo = std::make_unique<UAMultipleUndos>();
    _rotateWidget.Drag(point, 904);
    const float angle = static_cast<float>(_rotateWidget.GetAngle());
    if (PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false)) {
        // A drag always writes the plain directional facing.
        const CEAngleUpperBody prototype(angle, 0, 0.0f);
        // Passes no model filter and asks for delays, so a drag reaches the whole selection as a
        // staggered ripple.
        AddRipple(selection, prototype, false, true, _pendingUndo.get());
        DrillSetListSingleton::GetInstance()->RefreshTimeline();
        RepostSelectionEvents();
    }
    UpdateToolDisplay();
}

void ToolPerformanceDetail::OnMouseUp(const VECTOR3& /*point*/) {
    // A release without any motion has no group and files nothing. Releasing the pointer also
    // empties it, so the next drag starts without taking this one back.
    if (_pendingUndo) {
        UndoSingleton::GetInstance()->AddAction(_pendingUndo.release());
    }
}

void ToolPerformanceDetail::OnMouseDragLost() {
    if (_pendingUndo) {
        // Moved to a local first, so the member is already empty while the preview is taken back
        // and the display updated. The group is then deleted without reaching the undo list.
        std::unique_ptr<UAMultipleUndos> preview = std::move(_pendingUndo);
        preview->HandleUndo();
        DrillSetListSingleton::GetInstance()->RefreshTimeline();
        RepostSelectionEvents();
        UpdateToolDisplay();
    }
}
