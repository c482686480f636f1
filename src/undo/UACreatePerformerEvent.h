#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>
#include <vector>

class CountEvent;
class Performer;
class PerformerGroup;

// One count event placed on (or removed from) some performers at a set and count.
class UACreatePerformerEvent : public UndoAction {
public:
    // The event is copied; the caller keeps its own. exists: the event is in the
    // performers' data now, so the next step deletes it.
    UACreatePerformerEvent(int set, int count, PerformerGroup* group, const CountEvent* event, bool exists);
    UACreatePerformerEvent(int set, int count, const std::shared_ptr<Performer>& performer, const CountEvent* event,
                           bool exists);
    ~UACreatePerformerEvent() override;

    void HandleUndo() override;

private:
    std::vector<std::string> _names;
    int _set;
    int _count;
    bool _exists;
    std::unique_ptr<CountEvent> _event;
};
