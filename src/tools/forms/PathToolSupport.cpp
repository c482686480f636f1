#include "tools/forms/PathToolSupport.h"

#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/UAChangePath.h"
#include "undo/UAMovePerformer.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UARemoveFromSubset.h"

namespace cdz::misc {

namespace {

// The record of the performer's move that arrives at (set, subset).
UndoAction* RecordArrivingPath(const std::shared_ptr<Performer>& performer, int set, int subset) {
    int moveSet = set;
    int moveSubset = subset;
    performer->FindMotionObjectAt(set, subset, &moveSet, &moveSubset);
    PerformerGroup only("", false, false);
    only.Add(performer);
    return new UAChangePath(moveSet, moveSubset, &only);
}

}  // namespace

std::unique_ptr<UAMultipleUndos> BeginPathChange(PerformerGroup& group, int set, int subset, int count) {
    auto undo = std::make_unique<UAMultipleUndos>();
    PerformerGroup moved("", false, false);
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        if (!performer->HasSubset(set, subset)) {
            PerformerGroup only("", false, false);
            only.Add(performer);
            undo->AddAction(new UARemoveFromSubset(set, subset, &only, false));
            performer->AddSubset(set, subset, count);
        } else {
            moved.Add(performer);
        }
        undo->AddAction(RecordArrivingPath(performer, set, subset));
    }
    undo->AddAction(new UAMovePerformer(set, subset, &moved));
    // Putting a position back drags the ends of the moves beside it by an offset, which lands
    // near the recorded end but not on it. The moves are recorded on both sides of the positions,
    // so that undo (newest first) and redo (oldest first) both end with the recorded moves.
    for (int i = 0; i < moved.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = moved.GetPerformerAt(i)) {
            undo->AddAction(RecordArrivingPath(performer, set, subset));
        }
    }
    return undo;
}

void DiscardPathChange(std::unique_ptr<UAMultipleUndos>& pending) {
    if (!pending) {
        return;
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int set = sets->GetCurrentSet();
    const int count = sets->GetCurrentCount();
    pending->HandleUndo();
    sets->SetCurrentSetAndCount(set, count);
    pending.reset();
}

}  // namespace cdz::misc
