#include "tools/forms/PathToolSupport.h"

#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/UAChangePath.h"
#include "undo/UAMovePerformer.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UARemoveFromSubset.h"

namespace cdz::misc {

std::unique_ptr<UAMultipleUndos> BeginPathChange(PerformerGroup& group, int set, int subset, int count) {
    auto undo = std::make_unique<UAMultipleUndos>();
    PerformerGroup moved("", false, false);
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        PerformerGroup only("", false, false);
        only.Add(performer);
        if (!performer->HasSubset(set, subset)) {
            undo->AddAction(new UARemoveFromSubset(set, subset, &only, false));
            performer->AddSubset(set, subset, count);
        } else {
            moved.Add(performer);
        }
        int moveSet = set;
        int moveSubset = subset;
        performer->FindMotionObjectAt(set, subset, &moveSet, &moveSubset);
        undo->AddAction(new UAChangePath(moveSet, moveSubset, &only));
    }
    undo->AddAction(new UAMovePerformer(set, subset, &moved));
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
