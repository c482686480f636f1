#pragma once

#include "undo/UAPerformerSubset.h"

// Undo record of a move of performers at one set and subset (stand-in: where and whom).
class UAMovePerformer : public UAPerformerSubset {
public:
    UAMovePerformer(int set, int subset, const PerformerGroup* group)
        : UAPerformerSubset("UAMovePerformer", set, subset, group) {}
};
