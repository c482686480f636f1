#pragma once

#include "performers/PerformerGroup.h"
#include "undo/UndoAction.h"

#include <string>
#include <vector>

// Undo record of performers hidden (true) or shown (false) (stand-in: the names and the flag).
class UAHide : public UndoAction {
public:
    UAHide(const PerformerGroup* group, bool hidden) : UndoAction("UAHide"), _hidden(hidden) {
        for (const GroupItem& item : *group) {
            _names.push_back(item.name);
        }
    }
    const std::vector<std::string>& GetNames() const { return _names; }
    bool IsHidden() const { return _hidden; }

private:
    std::vector<std::string> _names;
    bool _hidden;
};
