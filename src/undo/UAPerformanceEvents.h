#pragma once

#include "sets/SetCountPosition.h"
#include "undo/UndoAction.h"

#include <memory>
#include <vector>

class PerformerGroup;
class UACreatePerformerEvent;

// Every count event of some performers within a range of the show, captured as
// removed events: the first step adds them all back, the next removes them.
class UAPerformanceEvents : public UndoAction {
public:
    UAPerformanceEvents(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group);
    ~UAPerformanceEvents() override;

    void HandleUndo() override;
    int GetEventCount() const;

private:
    void prv_Capture(PerformerGroup* group);

    SetCountPosition _start;
    SetCountPosition _end;
    std::vector<std::unique_ptr<UACreatePerformerEvent>> _events;
    // The events are in the drill now; the next step removes them.
    bool _present = false;
};
