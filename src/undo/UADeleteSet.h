#pragma once

#include "undo/SetRangeRecord.h"
#include "undo/UndoAction.h"

// A whole set added or deleted; each step does the other. It keeps the sets around
// the place as the other side has them (sets, subsets, forms, positions, paths, count
// events), what the later sets carry over from them, and the set times, so that every
// step gives back exactly the drill it replaced.
class UADeleteSet : public UndoAction {
public:
    // exists: the set is about to be added (Add Set), so the first step deletes it.
    // counts and setTime describe the deleted set; the kept drill holds them.
    UADeleteSet(int set, int counts, int setTime, bool exists, bool restoreTimeline);
    ~UADeleteSet() override;

    void HandleUndo() override;

private:
    SetRangeRecord _other;
    int _set;
    bool _exists;
};
