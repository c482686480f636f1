/*
 * Adds and deletes one count event for a list of performers by turns. The constructors keep the
 * performers' names and a copy of the event. HandleUndo looks each name up, changes that
 * performer's events as _exists directs and recomputes the start states, then flips _exists for
 * the next call.
 */
#include "undo/UACreatePerformerEvent.h"

#include "motion/CountEvent.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"

// A null event or group is accepted; the steps then change no performer and only flip _exists.
UACreatePerformerEvent::UACreatePerformerEvent(int set, int count, PerformerGroup* group, const CountEvent* event,
                                               bool exists)
    : _set(set), _count(count), _exists(exists), _event(event ? CountEvent::Copy(*event) : nullptr) {
    if (group) {
        for (int i = 0; i < group->GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
                _names.push_back(performer->GetName());
            }
        }
    }
}

UACreatePerformerEvent::UACreatePerformerEvent(int set, int count, const std::shared_ptr<Performer>& performer,
                                               const CountEvent* event, bool exists)
    : _set(set), _count(count), _exists(exists), _event(event ? CountEvent::Copy(*event) : nullptr) {
    if (performer) {
        _names.push_back(performer->GetName());
    }
}

UACreatePerformerEvent::~UACreatePerformerEvent() = default;

void UACreatePerformerEvent::HandleUndo() {
    if (_event) {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        // Counts are 16-bit in the performers' event records.
        const short count = static_cast<short>(_count);
        for (const std::string& name : _names) {
            std::shared_ptr<Performer> performer = list->GetPerformerByName(name);
            // A performer no longer in the list is passed over, and the others still get the
            // change.
            if (!performer) {
                continue;
            }
            if (_exists) {
                // Matched by set, count and type rather than by object, since the performers were
                // given copies.
                performer->DeleteCountEvent(_set, count, _event->GetType());
            } else {
                // A fresh copy per performer keeps them from sharing one event and leaves _event
                // for later steps.
                performer->AddCountEvent(_set, count, CountEvent::Copy(*_event));
            }
            // The events in force at the start of the later sets follow the change.
            performer->RecomputeStartStates(_set, performer->GetSetDataCount());
        }
    }
    _exists = !_exists;
}
