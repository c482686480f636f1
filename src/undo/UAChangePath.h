#pragma once

#include "foundation/VECTOR3.h"
#include "undo/UndoAction.h"

#include <memory>
#include <string>
#include <vector>

class MotionObject;
class PerformerGroup;

// The moves and start positions of some performers in one set, cloned whole.
class UAChangePath : public UndoAction {
public:
    // The group holds performers that have data for the set.
    UAChangePath(int set, int subset, PerformerGroup* group);
    ~UAChangePath() override;

    // Puts the recorded moves back; keepCurrent keeps what they replace for the next step.
    void Apply(bool keepCurrent);
    void HandleUndo() override { Apply(true); }

    int GetSet() const { return _set; }
    int GetSubset() const { return _subset; }
    const std::vector<std::string>& GetNames() const { return _names; }

private:
    using MoveList = std::vector<std::shared_ptr<MotionObject>>;

    int _set;
    int _subset;
    std::vector<VECTOR3> _positions;
    std::vector<std::string> _names;
    std::vector<MoveList> _moves;
};
