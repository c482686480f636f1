/*
 * Puts performers' set data around a path change back. The constructor captures the data; Apply
 * goes to the set, exchanges the records with the drill, then updates the performers' positions
 * and the selection bounds from the restored data.
 */
#include "undo/UAChangePath.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <algorithm>

UAChangePath::UAChangePath(int set, int subset, PerformerGroup* group) : _set(set), _subset(subset) {
    // Dragging the end of a path moves the start of the next set as well.
    const int lastSet = std::max(set, std::min(set + 1, DrillSetListSingleton::GetInstance()->GetNumberOfSets()));
    // With 10 sets, set 5 captures 4 to 6, set 1 captures 1 to 2 and set 10 captures 9 to 10.
    _records.Capture(group, set > 1 ? set - 1 : set, lastSet);
}

UAChangePath::~UAChangePath() = default;

void UAChangePath::Apply(bool keepCurrent) {
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(_set, _subset, 0);
    if (keepCurrent) {
        _records.Swap();
    } else {
        // What the swap takes out lands in this copy and goes with it.
        PerformerSetRecords kept = _records;
        kept.Swap();
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (const std::string& name : _records.GetNames()) {
        if (std::shared_ptr<Performer> performer = list->GetPerformerByName(name)) {
            performer->UpdateCurrentPosition(_set, 0);
        }
    }
    list->UpdateSelectionBounds(true, true);
}
