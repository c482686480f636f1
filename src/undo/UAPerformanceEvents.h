#pragma once

#include "foundation/SetCountPosition.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UndoAction.h"

#include <memory>

class PerformerGroup;

// The count events of some performers within a range of the show, removed and
// put back. Only the events inside the range are captured: events outside it
// are left as they are whatever happens to them.
class UAPerformanceEvents : public UndoAction {
public:
    // Built before the events are removed.
    UAPerformanceEvents(const SetCountPosition& start, const SetCountPosition& end, PerformerGroup* group);
    ~UAPerformanceEvents() override;

    // The first step puts the captured events back, the next removes them again.
    void HandleUndo() override { _events->HandleUndo(); }
    // The events found in the range when it was built.
    int GetEventCount() const { return _events->GetCount(); }

private:
    SetCountPosition _start;
    SetCountPosition _end;
    std::unique_ptr<UAMultipleUndos> _events;
};
