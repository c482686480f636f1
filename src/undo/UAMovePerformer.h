#pragma once

#include "performers/PerformerGroup.h"
#include "undo/UndoAction.h"

#include <string>
#include <vector>

// Undo record of a move of performers at one set and subset (stand-in: where and whom).
class UAMovePerformer : public UndoAction {
public:
    UAMovePerformer(int set, int subset, const PerformerGroup* group)
        : UndoAction("UAMovePerformer"), _set(set), _subset(subset) {
        for (const GroupItem& item : *group) {
            _names.push_back(item.name);
        }
    }
    int GetSet() const { return _set; }
    int GetSubset() const { return _subset; }
    const std::vector<std::string>& GetNames() const { return _names; }

private:
    int _set;
    int _subset;
    std::vector<std::string> _names;
};
