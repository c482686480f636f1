#pragma once

#include "undo/UAPerformerSubset.h"

// Undo record of a change of paths at one set and subset (stand-in: where and whose).
class UAChangePath : public UAPerformerSubset {
public:
    UAChangePath(int set, int subset, const PerformerGroup* group)
        : UAPerformerSubset("UAChangePath", set, subset, group) {}
};
