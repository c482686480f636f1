#include "undo/UASmoothPaths.h"

#include "sets/DrillSetListSingleton.h"
#include "undo/UAChangePath.h"

UASmoothPaths::UASmoothPaths(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    SetCountPosition position = start;
    // Bounded by the subsets there are: a range past the last set still ends.
    for (int guard = sets->GetTotalSubsetCount(); position.IsBefore(end) && guard > 0; --guard) {
        _changes.AddAction(new UAChangePath(position.set, position.subset, group));
        const SetCountPosition previous = position;
        sets->GetNextSubsetPosition(position);
        if (position == previous) {
            break;
        }
    }
}
