#include "undo/UAPerformanceEvents.h"

#include "motion/CountControl.h"
#include "motion/CountObject.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerSetData.h"
#include "undo/UACreatePerformerEvent.h"

#include <utility>

UAPerformanceEvents::UAPerformanceEvents(const SetCountPosition& start, const SetCountPosition& end,
                                         PerformerGroup* group)
    : _start(start), _end(end) {
    if (_end.IsBefore(_start)) {
        std::swap(_start, _end);
    }
    prv_Capture(group);
}

UAPerformanceEvents::~UAPerformanceEvents() = default;

int UAPerformanceEvents::GetEventCount() const { return static_cast<int>(_events.size()); }

void UAPerformanceEvents::prv_Capture(PerformerGroup* group) {
    _events.clear();
    if (!group) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        for (int set = _start.set; set <= _end.set; ++set) {
            PerformerSetData* data = performer->GetSetData(set);
            if (!data) {
                continue;
            }
            for (const auto& [count, object] : data->GetMotionControl()->GetCountControl()->GetCountObjects()) {
                if ((set == _start.set && count < _start.count) || (set == _end.set && count > _end.count) ||
                    !object) {
                    continue;
                }
                for (const CountEvent* event : object->GetCountEvents()) {
                    _events.push_back(std::make_unique<UACreatePerformerEvent>(set, count, performer, event, false));
                }
            }
        }
    }
}

void UAPerformanceEvents::HandleUndo() {
    // Events come back in their recorded order, which is their order within a count.
    if (_present) {
        for (auto it = _events.rbegin(); it != _events.rend(); ++it) {
            (*it)->HandleUndo();
        }
    } else {
        for (auto& event : _events) {
            event->HandleUndo();
        }
    }
    _present = !_present;
}
