#pragma once

#include "undo/PerformerNames.h"
#include "undo/UndoAction.h"

class PerformerGroup;

// Performers hidden or shown; each step does the other.
class UAHide : public UndoAction {
public:
    // show: the next step shows the performers (they were just hidden).
    UAHide(PerformerGroup* group, bool show);
    void HandleUndo() override;

    const std::vector<std::string>& GetNames() const { return _names.Get(); }

private:
    PerformerNames _names;
    bool _show;
};
