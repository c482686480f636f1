#pragma once

#include "undo/PerformerSetRecords.h"
#include "undo/UndoAction.h"

#include <string>
#include <vector>

class PerformerGroup;

// The moves and positions of some performers in one set. Their whole data for the
// set (and for the sets either side: the one before, whose moves end where this set
// starts, and the one after, which starts where this set's moves end) is kept, so a
// path change comes back exactly, with nothing shared with the drill.
class UAChangePath : public UndoAction {
public:
    // The group holds performers that have data for the set.
    UAChangePath(int set, int subset, PerformerGroup* group);
    ~UAChangePath() override;

    // Puts the recorded data back; keepCurrent keeps what it replaces for the next step.
    void Apply(bool keepCurrent);
    void HandleUndo() override { Apply(true); }

    int GetSet() const { return _set; }
    int GetSubset() const { return _subset; }
    const std::vector<std::string>& GetNames() const { return _records.GetNames(); }
    size_t GetSize() const { return _records.GetSize(); }

private:
    int _set;
    int _subset;
    PerformerSetRecords _records;
};
