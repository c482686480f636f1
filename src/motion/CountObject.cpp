/*
 * Keeps a list of events with at most one per type id and plays them into a state. Lookups by type
 * go through FindEventIndex, and additions keep the one-per-type rule by replacing in place.
 * Methods that change the list call NoteChange themselves. For playback, GetCurrentStatus hands
 * the events in list order to TakeEvent, which applies each at once or queues a copy.
 */
#include "motion/CountObject.h"

#include "foundation/Ids.h"

#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CountEventState.h"
#include "motion/DelayedCountEvents.h"

#include <wx/log.h>

CountObject::CountObject(short count) : _count(count) { NoteChange(); }

CountObject::CountObject(const CountObject& other) : _count(other._count) {
    NoteChange();
    _events.reserve(other._events.size());
    for (const auto& event : other._events) {
        _events.emplace_back(event->Clone());
    }
}

CountObject& CountObject::operator=(const CountObject& other) {
    // Without this test, DeleteAllEvents would empty the source before the loop could clone it.
    if (this == &other) {
        return *this;
    }
    DeleteAllEvents();
    NoteChange();
    _count = other._count;
    for (const auto& event : other._events) {
        _events.emplace_back(event->Clone());
    }
    return *this;
}

CountObject::~CountObject() { DeleteAllEvents(); }

void CountObject::AddCountEvent(CountEvent* event) {
    if (event == nullptr) {
        return;
    }
    NoteChange();
    const int index = FindEventIndex(event->GetType());
    if (index >= 0) {
        // Resetting a unique_ptr to the pointer it already holds would delete the event and leave
        // it dangling, so adding a held event again leaves the list as it is.
        if (_events[index].get() != event) {
            _events[index].reset(event);
        }
        return;
    }
    _events.emplace_back(event);
}

// Earlier entries are known not to be null when their types are compared, because the outer loop
// has already passed them. An empty list passes. Types 3, 5, 3 fail at i = 2, j = 0; load then
// adds them one by one, and the last event takes the first slot.
bool CountObject::prv_HoldsEachKindOnce(const std::vector<std::unique_ptr<CountEvent>>& events) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] == nullptr) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (events[j]->GetType() == events[i]->GetType()) {
                return false;
            }
        }
    }
    return true;
}

void CountObject::DeleteEvent(int type) {
    NoteChange();
    const int index = FindEventIndex(type);
    if (index >= 0) {
        _events.erase(_events.begin() + index);
    }
}

void CountObject::DeleteAllEvents() {
    NoteChange();
    _events.clear();
}

void CountObject::SetEquipment(int equipment) {
    NoteChange();
    if (auto* change = static_cast<CEEquipmentChange*>(GetCountEvent(cdz::kEventEquipmentChange))) {
        change->equipment = equipment;
        return;
    }
    // The lookup above found no event of this type, so appending directly cannot create a
    // duplicate.
    _events.push_back(std::make_unique<CEEquipmentChange>(equipment, 0.0f));
}

CountEvent* CountObject::GetCountEvent(int type) const {
    const int index = FindEventIndex(type);
    return index >= 0 ? _events[index].get() : nullptr;
}

int CountObject::FindEventIndex(int type) const {
    for (size_t i = 0; i < _events.size(); ++i) {
        if (_events[i]->GetType() == type) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An absent event and an angle of 0 give the same result; HasEvent tells them apart.
float CountObject::GetAngleLowerBody() const {
    const auto* event = static_cast<const CEAngleLowerBody*>(GetCountEvent(cdz::kEventAngleLowerBody));
    return event != nullptr ? event->angle : 0.0f;
}

float CountObject::GetAngleUpperBody() const {
    const auto* event = static_cast<const CEAngleUpperBody*>(GetCountEvent(cdz::kEventAngleUpperBody));
    return event != nullptr ? event->angle : 0.0f;
}

int CountObject::GetEquipment() const {
    const auto* event = static_cast<const CEEquipmentChange*>(GetCountEvent(cdz::kEventEquipmentChange));
    return event != nullptr ? event->equipment : 0;
}

bool CountObject::TallyEvents(const std::function<void(const wxString& typeKey)>& count) const {
    for (const auto& event : _events) {
        count(event->GetTypeKey());
    }
    return !_events.empty();
}

void CountObject::GetCurrentStatus(CountEventState& state, bool useThreads, long long msPerCount) const {
    for (const auto& event : _events) {
        TakeEvent(*event, state, useThreads, msPerCount);
    }
}

void CountObject::TakeEvent(const CountEvent& event, CountEventState& state, bool useThreads, long long msPerCount) {
    if (event.GetDelay() == 0.0f || !useThreads) {
        state.ApplyEvent(event);
        return;
    }
    // At 500 ms per count, a delay of 2 waits 1000 ms. A wait of 0 is still queued and takes
    // effect at the next ApplyDue, not here.
    const long waitMs = cdz::misc::GetCountEventWaitMs(msPerCount, static_cast<double>(event.GetDelay()));
    wxLogDebug("CountObject::GetCurrentStatus: delay=%f wait=%ld ms", static_cast<double>(event.GetDelay()), waitMs);
    // The queue keeps a copy: this object may be edited or gone before the time comes.
    DelayedCountEvents::Get().Add(state.GetEventHandle(event.GetType()), event, waitMs);
}

void CountObject::EmitJson(JsonValue& array) const {
    for (const auto& event : _events) {
        JsonValue object = JsonValue::object();
        event->EmitJson(object);
        array.push_back(std::move(object));
    }
}
