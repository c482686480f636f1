#pragma once

#include "sets/DrillTextCtrlObj.h"
#include "foundation/SetCountPosition.h"
#include "undo/UndoAction.h"

#include <optional>

// A text box of the print-layout page added, removed (structural) or changed.
class UADrillTextCtrl : public UndoAction {
public:
    // add (structural only): the next step adds the box (it was just removed).
    UADrillTextCtrl(const DrillTextCtrlObj* box, int set, int subset, bool structural, bool add);
    UADrillTextCtrl(const DrillTextCtrlObj* box, const SetCountPosition& where, bool structural, bool add);

    void HandleUndo() override;

private:
    // Held whole: the box's own assignment leaves its text behind.
    std::optional<DrillTextCtrlObj> _copy;
    int _set;
    int _subset;
    bool _structural;
    bool _add;
    // The box's place among the subset's boxes, so that it comes back there.
    int _index = -1;
};
