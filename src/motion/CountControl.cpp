/*
 * Keeps the count events of a timeline in a map from count to CountObject, ordered by count.
 * Editing methods work on the object at exactly one count, while the value getters ask the object
 * in force, which is the one at the count or the nearest before it. Playback queries use a flat
 * array of events built from the map. That array is rebuilt when the change number shared by all
 * CountObjects has moved, so every edit of the map has to be noted.
 */
#include "motion/CountControl.h"

#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountEventState.h"

#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

namespace {
// The first entry of an array ordered by count whose count is above the given one.
template <class Entries>
auto FirstAfter(const Entries& ordered, int count) {
    // For entries at counts 0, 4, 4, 8 and a count of 4 this finds the entry at 8; with 3 it finds
    // the first of the two at 4.
    return std::upper_bound(ordered.begin(), ordered.end(), count,
                            [](int value, const auto& entry) { return value < entry.count; });
}
}  // namespace

// A new control starts with an empty object at count 0, so lookups from 0 upwards find something
// until that entry is deleted.
CountControl::CountControl() { _countObjects[0] = std::make_unique<CountObject>(0); }

// The ordered array is not taken over, because its pointers lead to the other control's events.
CountControl::CountControl(const CountControl& other) { prv_CopyEntriesFrom(other); }

CountControl& CountControl::operator=(const CountControl& other) {
    // Without this test DeleteAll would empty the source before it is copied.
    if (this == &other) {
        return *this;
    }
    DeleteAll();
    prv_CopyEntriesFrom(other);
    // The old array still points at deleted events; resetting its stamp has the next query build
    // it anew.
    _orderedAt = 0;
    return *this;
}

CountControl::~CountControl() { DeleteAll(); }

void CountControl::prv_CopyEntriesFrom(const CountControl& other) {
    for (const auto& entry : other._countObjects) {
        _countObjects[entry.first] = std::make_unique<CountObject>(*entry.second);
    }
    CountObject::NoteChange();
}

void CountControl::DeleteAll() {
    _countObjects.clear();
    CountObject::NoteChange();
}

// Makes the range, both ends included, equal to the source. Counts the source lacks are emptied
// too: for 4 to 6 and a source with only 5, the objects at 4 and 6 go and 5 is replaced.
void CountControl::CopyRange(int from, int to, const CountControl& source) {
    if (&source == this) {
        return;
    }
    for (int c = from; c <= to; ++c) {
        const short count = prv_ToCount(c);
        DeleteCount(count);
        if (const CountObject* object = source.GetCountObject(count)) {
            _countObjects[count] = std::make_unique<CountObject>(*object);
        }
    }
    CountObject::NoteChange();
}

void CountControl::AppendFrom(const CountControl& source, int offset) {
    // Appending to itself would insert into the map that the loop is walking.
    if (&source == this) {
        return;
    }
    for (const auto& entry : source._countObjects) {
        const short count = prv_ToCount(entry.first + offset);
        auto copy = std::make_unique<CountObject>(*entry.second);
        // The object stores its own count besides the map key, and both must shift together: with
        // offset 16 a source object at 8 lands at 24. An object already there is replaced.
        copy->SetCount(count);
        DeleteCount(count);
        _countObjects[count] = std::move(copy);
    }
    CountObject::NoteChange();
}

void CountControl::AddCountEvent(int count, CountEvent* event) {
    // Returning here keeps a null event from creating an empty object at the count.
    if (event == nullptr) {
        return;
    }
    GetOrCreateCountObject(count)->AddCountEvent(event);
}

void CountControl::DeleteCountEvent(int type, int count) {
    CountObject* object = GetCountObject(count);
    if (object == nullptr) {
        return;
    }
    object->DeleteEvent(type);
    // An empty object left behind would still be found as the one in force and would hide the
    // object before it.
    EraseIfEmpty(count);
}

void CountControl::DeleteEventsOfType(int type) {
    // Erasing an entry inside the loop would invalidate the iterator it stands on, so the emptied
    // counts are collected first.
    std::vector<short> emptied;
    for (auto& entry : _countObjects) {
        if (entry.second->HasEvent(type)) {
            entry.second->DeleteEvent(type);
            if (entry.second->GetCountEvents().empty()) {
                emptied.push_back(entry.first);
            }
        }
    }
    for (short count : emptied) DeleteCount(count);
}

void CountControl::DeleteCount(int count) {
    auto found = _countObjects.find(prv_ToCount(count));
    if (found != _countObjects.end()) {
        _countObjects.erase(found);
    }
    CountObject::NoteChange();
}

void CountControl::SetEquipmentAt(int count, int equipment) { GetOrCreateCountObject(count)->SetEquipment(equipment); }

// The map owns the returned object, and the pointer holds until that count is deleted or replaced.
CountObject* CountControl::GetOrCreateCountObject(int count) {
    const short key = prv_ToCount(count);
    auto found = _countObjects.find(key);
    if (found != _countObjects.end()) {
        return found->second.get();
    }
    CountObject* object = (_countObjects[key] = std::make_unique<CountObject>(key)).get();
    CountObject::NoteChange();
    return object;
}

void CountControl::EraseIfEmpty(int count) {
    const CountObject* object = GetCountObject(count);
    if (object != nullptr && object->GetCountEvents().empty()) {
        DeleteCount(count);
    }
}

// Returns a default event that the caller must hand on or delete, or null for an unknown key. The
// keys equal the GetTypeKey texts of the classes; a new type needs a branch here and a place in
// ConvertJson's list.
CountEvent* CountControl::CreateCountEvent(const wxString& typeKey) {
    if (typeKey == "angleUpperBody") {
        return new CEAngleUpperBody;
    }
    if (typeKey == "angleLowerBody") {
        return new CEAngleLowerBody;
    }
    if (typeKey == "equipmentChange") {
        return new CEEquipmentChange;
    }
    if (typeKey == "animationEvent") {
        return new CEAnimation;
    }
    if (typeKey == "equipmentPose") {
        return new CEInstrumentPose;
    }
    if (typeKey == "marchingTechnique") {
        return new CEMarchingTechnique;
    }
    if (typeKey == "uniformChange") {
        return new CEUniformChange;
    }
    if (typeKey == "equipmentTexture") {
        return new CEEquipmentTexture;
    }
    wxLogError("type Defaulted in CreateCountEvent(wxString type=%s) ", typeKey);
    return nullptr;
}

CountObject* CountControl::FindCountObjectAtOrBefore(int count) const {
    if (_countObjects.empty()) {
        return nullptr;
    }
    // The first entry above the count; the one before it is in force.
    auto above = _countObjects.upper_bound(prv_ToCount(count));
    // All entries lie above the count, so nothing is in force yet. With entries at 8 and 16, count
    // 5 ends here and count 10 gives the object at 8.
    if (above == _countObjects.begin()) {
        return nullptr;
    }
    return std::prev(above)->second.get();
}

CountObject* CountControl::GetCountObject(int count) const {
    auto found = _countObjects.find(prv_ToCount(count));
    return found != _countObjects.end() ? found->second.get() : nullptr;
}

// Only the object in force is asked. If it lacks the type, older objects are not searched.
CountEvent* CountControl::GetCountEventAt(int count, int type) const {
    const CountObject* object = FindCountObjectAtOrBefore(count);
    return object != nullptr ? object->GetCountEvent(type) : nullptr;
}

float CountControl::GetAngleLowerBodyAt(int count) const {
    const CountObject* object = FindCountObjectAtOrBefore(count);
    return object != nullptr ? object->GetAngleLowerBody() : 0.0f;
}

float CountControl::GetAngleUpperBodyAt(int count) const {
    const CountObject* object = FindCountObjectAtOrBefore(count);
    return object != nullptr ? object->GetAngleUpperBody() : 0.0f;
}

int CountControl::GetEquipmentAt(int count) const {
    const CountObject* object = FindCountObjectAtOrBefore(count);
    return object != nullptr ? object->GetEquipment() : 0;
}

// Looks at exactly this count, unlike the getters above that fall back to an earlier object.
bool CountControl::HasCountEvent(int type, int count) const {
    const CountObject* object = GetCountObject(count);
    return object != nullptr && object->HasEvent(type);
}

bool CountControl::HasEventAfter(int type, int count) const {
    // At or past the last entry there is nothing later to look through.
    if (_countObjects.empty() || prv_ToCount(count) >= _countObjects.rbegin()->first) {
        return false;
    }
    for (auto it = _countObjects.upper_bound(prv_ToCount(count)); it != _countObjects.end(); ++it) {
        if (it->second->HasEvent(type)) {
            return true;
        }
    }
    return false;
}

bool CountControl::FindPreviousEventCount(int type, int count, int& out) const {
    if (_countObjects.empty()) {
        return false;
    }
    // A count of -1 means a search from the end with the last entry included; otherwise the given
    // count itself is left out. With entries at 0, 8 and 16, count 16 begins at 8 and -1 begins at
    // 16. When nothing is found, out is not touched.
    const int limit = count == -1 ? _countObjects.rbegin()->first + 1 : prv_ToCount(count);
    for (auto it = _countObjects.rbegin(); it != _countObjects.rend(); ++it) {
        if (it->first < limit && it->second->HasEvent(type)) {
            out = it->first;
            return true;
        }
    }
    return false;
}

// The -1 stands for an empty map.
int CountControl::GetLastCount() const { return _countObjects.empty() ? -1 : _countObjects.rbegin()->first; }

bool CountControl::TallyEventsAt(int count, const std::function<void(const wxString& typeKey)>& tally) const {
    const CountObject* object = GetCountObject(count);
    return object != nullptr && object->TallyEvents(tally);
}

void CountControl::GetCurrentStatus(int count, CountEventState& state, bool useThreads, long long msPerCount) const {
    // The ordered array holds no negative counts, and no key can exceed SHRT_MAX, so these counts
    // go through the map lookup and its conversion.
    if (count < 0 || count > SHRT_MAX) {
        if (const CountObject* object = GetCountObject(count)) {
            object->GetCurrentStatus(state, useThreads, msPerCount);
        }
        return;
    }
    // Playback asks at every count of every performer: the array, not the tree of objects.
    const std::vector<OrderedEvent>& ordered = prv_OrderedEvents();
    // FirstAfter is strict, so count - 1 makes the walk start at the first event of the count
    // itself.
    for (auto it = FirstAfter(ordered, count - 1); it != ordered.end() && it->count == count; ++it) {
        CountObject::TakeEvent(*it->event, state, useThreads, msPerCount);
    }
}

// The returned array stays valid until a query after the next change. The change number is shared,
// so an edit in another control also causes a rebuild here.
const std::vector<CountControl::OrderedEvent>& CountControl::prv_OrderedEvents() const {
    const unsigned long long changes = CountObject::GetChangeCount();
    if (_orderedAt != changes) {
        _ordered.clear();
        // Starts at count 0, which leaves negative counts out of the queries that use this array.
        for (auto it = _countObjects.lower_bound(0); it != _countObjects.end(); ++it) {
            for (const auto& event : std::as_const(*it->second).GetCountEvents()) {
                _ordered.push_back({it->first, event.get()});
            }
        }
        _orderedAt = changes;
    }
    return _ordered;
}

// Only hints to the processor: it works on the array as it stands, without rebuilding it, and
// touches at most the first four events. Results do not depend on it.
void CountControl::PrefetchStepping() const {
    const std::size_t size = _ordered.size();
    __builtin_prefetch(_ordered.data());
    for (std::size_t i = 0; i < size && i < 4; ++i) {
        __builtin_prefetch(_ordered[i].event);
    }
}

// Events are applied in rising count order, so the state sees a later event after an earlier one.
// The order also allows the loop to stop at the first entry beyond the count.
void CountControl::GetStatusUpTo(int count, CountEventState& state) const {
    for (const OrderedEvent& entry : prv_OrderedEvents()) {
        if (entry.count > count) {
            break;
        }
        state.ApplyEvent(*entry.event);
    }
}

// Leaves out the first bound and includes the second. For after <= upTo, GetStatusUpTo(after)
// followed by this call applies the same events as GetStatusUpTo(upTo).
void CountControl::GetStatusBetween(int after, int upTo, CountEventState& state) const {
    const std::vector<OrderedEvent>& ordered = prv_OrderedEvents();
    for (auto it = FirstAfter(ordered, after); it != ordered.end() && it->count <= upTo; ++it) {
        state.ApplyEvent(*it->event);
    }
}

// Adds to what the control already holds; nothing is cleared first. Elements of the wrong shape
// are skipped and the rest is still read.
void CountControl::ConvertJson(const JsonValue& array) {
    if (!array.is_array()) {
        return;
    }
    // The order in which an element's names are tried.
    static const char* const kReadOrder[] = {"marchingTechnique", "equipmentChange", "equipmentTexture",
                                             "animationEvent",    "equipmentPose",   "uniformChange",
                                             "angleUpperBody",    "angleLowerBody"};
    for (const JsonValue& element : array) {
        if (!element.is_object()) {
            continue;
        }
        // An element without a numeric count goes to count 0, and a fraction is cut off, so 12.7
        // becomes 12.
        long long number = 0;
        const auto countMember = element.find("count");
        if (countMember != element.end() && countMember->is_number()) {
            number = countMember->is_number_float() ? static_cast<long long>(countMember->get<double>())
                                                    : countMember->get<long long>();
        }
        // Narrowing brings back negative counts, which EmitJson writes as unsigned: 65535 becomes
        // -1.
        const short count = static_cast<short>(number);
        const auto events = element.find("events");
        if (events == element.end() || !events->is_array()) {
            continue;
        }
        for (const JsonValue& item : *events) {
            if (!item.is_object()) {
                continue;
            }
            // One item may carry several of the names, and each one found gives an event of its
            // own.
            for (const char* key : kReadOrder) {
                if (!item.contains(key)) {
                    continue;
                }
                // Every name in the list has a branch in CreateCountEvent, so the result is not
                // null here.
                CountEvent* event = CreateCountEvent(key);
                event->ConvertJson(item);
                AddCountEvent(count, event);
            }
        }
    }
}

// Appends to an array that is passed in and replaces any other value with a new one.
void CountControl::EmitJson(JsonValue& array) const {
    if (!array.is_array()) {
        array = JsonValue::array();
    }
    for (const auto& entry : _countObjects) {
        // Objects without events are not written, so they are gone after a round trip through
        // JSON.
        if (std::as_const(*entry.second).GetCountEvents().empty()) {
            continue;
        }
        JsonValue object = JsonValue::object();
        // A negative count is written as its unsigned 16-bit form, -1 as 65535, which ConvertJson
        // turns back.
        object["count"] = static_cast<std::uint16_t>(entry.first);
        JsonValue events = JsonValue::array();
        entry.second->EmitJson(events);
        object["events"] = std::move(events);
        array.push_back(std::move(object));
    }
}
