#pragma once

#include "archive/PointerListRecord.h"
#include "archive/PointerMapRecord.h"
#include "foundation/JsonValue.h"
#include "motion/CountObject.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class CountEvent;
class CountEventState;

// The count events of one performer in one set, one CountObject per count that has any.
// Counts are 16-bit signed values; int arguments are truncated to them.
class CountControl {
public:
    CountControl();
    // An empty control for a record about to be read (its load starts empty anyway).
    struct ForReading {};
    explicit CountControl(ForReading) {}
    CountControl(const CountControl& other);
    CountControl& operator=(const CountControl& other);
    ~CountControl();

    void DeleteAll();
    // Replaces counts from..to (inclusive) by copies of source's entries there.
    void CopyRange(int from, int to, const CountControl& source);
    // Copies every entry of source, shifted by offset, over this control's entries.
    void AppendFrom(const CountControl& source, int offset);

    // Takes ownership of event.
    void AddCountEvent(int count, CountEvent* event);
    void DeleteCountEvent(int type, int count);
    void DeleteEventsOfType(int type);
    void DeleteCount(int count);
    void SetEquipmentAt(int count, int equipment);
    CountObject* GetOrCreateCountObject(int count);
    void EraseIfEmpty(int count);
    // A new empty event of the kind named by a JSON type key; null (and an error line) for another key.
    static CountEvent* CreateCountEvent(const wxString& typeKey);

    // The object in force at a count: the one with the greatest count not above it.
    CountObject* FindCountObjectAtOrBefore(int count) const;
    CountObject* GetCountObject(int count) const;
    CountEvent* GetCountEventAt(int count, int type) const;
    float GetAngleLowerBodyAt(int count) const;
    float GetAngleUpperBodyAt(int count) const;
    int GetEquipmentAt(int count) const;
    bool HasCountEvent(int type, int count) const;
    bool HasEventAfter(int type, int count) const;
    // count -1 stands for one past the last count.
    bool FindPreviousEventCount(int type, int count, int& out) const;
    int GetLastCount() const;
    using CountObjects = std::map<short, std::unique_ptr<CountObject>>;
    const CountObjects& GetCountObjects() const { return _countObjects; }

    bool TallyEventsAt(int count, const std::function<void(const wxString& typeKey)>& tally) const;
    // Applies the events stored at exactly that count; earlier counts are not applied.
    void GetCurrentStatus(int count, CountEventState& state, bool useThreads, long long msPerCount) const;
    // The state at a count outside playback: the events of every count from 0 up to it,
    // in order, visiting only the counts that have events.
    void GetStatusUpTo(int count, CountEventState& state) const;
    // The events of the counts after `after` up to `upTo`, in order.
    void GetStatusBetween(int after, int upTo, CountEventState& state) const;
    // Asks the memory for the ordered events and the first of them, ahead of a step to a count.
    void PrefetchStepping() const;

    // Adds what the array holds to the present entries.
    void ConvertJson(const JsonValue& array);
    void EmitJson(JsonValue& array) const;

private:
    static short prv_ToCount(int count) { return static_cast<short>(count); }
    void prv_CopyEntriesFrom(const CountControl& other);
    // The events of count 0 and on in the order they are applied, kept in one array:
    // stepping to a count reads it instead of the tree of count objects.
    struct OrderedEvent {
        short count;
        const CountEvent* event;
    };
    const std::vector<OrderedEvent>& prv_OrderedEvents() const;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << cdz::files::PointerMapRecord<short, CountObject>(_countObjects);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        DeleteAll();
        if (version == 0) {
            // What a failed read took goes with the read list.
            std::vector<std::unique_ptr<CountObject>> objects;
            cdz::files::PointerListRecord<CountObject> record(objects);
            ar >> record;
            for (std::unique_ptr<CountObject>& object : objects) {
                if (object != nullptr) {
                    // A later object of the same count takes the place of an earlier one.
                    const short count = object->GetCount();
                    _countObjects[count] = std::move(object);
                }
            }
            return;
        }
        // What a failed read took goes with the read map.
        CountObjects objects;
        cdz::files::PointerMapRecord<short, CountObject> record(objects);
        ar >> record;
        for (auto entry = objects.begin(); entry != objects.end();) {
            if (entry->second == nullptr) {
                entry = objects.erase(entry);
                continue;
            }
            entry->second->SetCount(entry->first);
            ++entry;
        }
        // DeleteAll left the table empty: the read one takes its place whole.
        _countObjects.swap(objects);
        CountObject::NoteChange();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    CountObjects _countObjects;
    mutable std::vector<OrderedEvent> _ordered;
    // The change count the array was built at; 0: never built.
    mutable unsigned long long _orderedAt = 0;
};

BOOST_CLASS_VERSION(CountControl, 1)
BOOST_CLASS_TRACKING(CountControl, boost::serialization::track_never)
