/*
 * Collects the count events of a group within a range, one child action per event, and leaves undo
 * and redo to the composite that owns them. The children are built while the events still exist,
 * as each takes its data from a live event.
 */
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
    : _start(start), _end(end), _events(std::make_unique<UAMultipleUndos>()) {
    // The ends may come in either order; the loop and the tests below rely on start not being
    // after end.
    if (_end.IsBefore(_start)) {
        std::swap(_start, _end);
    }
    if (!group) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        for (int set = _start.set; performer && set <= _end.set; ++set) {
            const PerformerSetData* data = performer->GetSetData(set);
            if (!data) continue;
            for (const auto& [count, object] : data->GetMotionControl()->GetCountControl()->GetCountObjects()) {
                // Both ends are inclusive: from set 2 count 8 to set 4 count 4, set 2 gives counts
                // from 8 on, set 3 all of them and set 4 those up to 4.
                if (!object || (set == _start.set && count < _start.count) || (set == _end.set && count > _end.count)) {
                    continue;
                }
                for (const auto& event : std::as_const(*object).GetCountEvents()) {
                    _events->AddAction(new UACreatePerformerEvent(set, count, performer, event.get(), false));
                }
            }
        }
    }
}

UAPerformanceEvents::~UAPerformanceEvents() = default;
