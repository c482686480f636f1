#pragma once

#include "archive/PointerListRecord.h"
#include "foundation/JsonValue.h"
#include "motion/CountEvent.h"
#include "motion/CountEventChanges.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <functional>
#include <memory>
#include <vector>

class CountEventState;

// The count events of one performer at one count of a set: at most one per type id,
// in the order in which they were added. The object owns its events.
class CountObject {
public:
    explicit CountObject(short count = 0);
    CountObject(const CountObject& other);
    CountObject& operator=(const CountObject& other);
    ~CountObject();

    // Takes ownership; an event of the same type id already held is replaced in its place.
    void AddCountEvent(CountEvent* event);
    void DeleteEvent(int type);
    void DeleteAllEvents();
    // Sets the equipment of the equipment-change event, adding one when missing.
    void SetEquipment(int equipment);

    CountEvent* GetCountEvent(int type) const;
    bool HasEvent(int type) const { return FindEventIndex(type) >= 0; }
    int FindEventIndex(int type) const;
    float GetAngleLowerBody() const;
    float GetAngleUpperBody() const;
    int GetEquipment() const;
    short GetCount() const { return _count; }
    void SetCount(short count) {
        _count = count;
        NoteChange();
    }
    // The caller may change the list: it counts as a change.
    std::vector<std::unique_ptr<CountEvent>>& GetCountEvents() {
        NoteChange();
        return _events;
    }
    const std::vector<std::unique_ptr<CountEvent>>& GetCountEvents() const { return _events; }

    // Adds the tallied performer to the group of each event's type key.
    bool TallyEvents(const std::function<void(const wxString& typeKey)>& count) const;
    // Applies the events to the state: at once, or (delayed events while useThreads) after their delay.
    void GetCurrentStatus(CountEventState& state, bool useThreads, long long msPerCount) const;
    // The same for one event.
    static void TakeEvent(const CountEvent& event, CountEventState& state, bool useThreads, long long msPerCount);
    void EmitJson(JsonValue& array) const;

    // Goes up with every change of any object's events (and of the controls that hold
    // the objects): what was built from them is stale once it differs.
    static unsigned long long GetChangeCount() { return CountEventChanges::Get(); }
    static void NoteChange() { CountEventChanges::Note(); }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar& _count;
        ar << cdz::files::PointerListRecord<CountEvent>(_events);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        DeleteAllEvents();
        ar& _count;
        // What a failed read took goes with the read list.
        std::vector<std::unique_ptr<CountEvent>> events;
        cdz::files::PointerListRecord<CountEvent> record(events);
        ar >> record;
        // The read list becomes the object's own when it holds each kind once, as written.
        if (prv_HoldsEachKindOnce(events)) {
            _events.swap(events);
            return;
        }
        for (std::unique_ptr<CountEvent>& event : events) {
            if (event != nullptr) {
                AddCountEvent(event.release());
            }
        }
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // No empty entry and no type id twice.
    static bool prv_HoldsEachKindOnce(const std::vector<std::unique_ptr<CountEvent>>& events);

    short _count;
    std::vector<std::unique_ptr<CountEvent>> _events;
};

BOOST_CLASS_VERSION(CountObject, 0)
BOOST_CLASS_TRACKING(CountObject, boost::serialization::track_never)
