#pragma once

#include "performers/PerformerGroup.h"
#include "undo/UndoAction.h"

#include <string>
#include <vector>

// An undo record of an edit of some performers at one set and subset (stand-in: where and whom).
class UAPerformerSubset : public UndoAction {
public:
    UAPerformerSubset(std::string typeName, int set, int subset, const PerformerGroup* group)
        : UndoAction(std::move(typeName)), _set(set), _subset(subset) {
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
