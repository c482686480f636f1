#include "performers/CountEventTable.h"

#include "motion/CountControl.h"
#include "motion/CountEventChanges.h"
#include "motion/CountEventState.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"

#include <cstring>
#include <type_traits>
#include <utility>

void CountEventTable::State::Take(const CountEventState& state) {
    static_cast<CountEventKinds&>(*this) = state.GetKinds();
    eventCounter = state.GetEventCounter();
}

// The eight kinds' fields are numbers and interned names (a pointer each): nothing that
// owns memory, so the bytes of a block of kinds are its whole value.
static_assert(std::is_trivially_copyable_v<InternedWxString> && std::is_trivially_copyable_v<InternedString>);

void CountEventTable::State::CopyTo(CountEventState& state) const {
    // Both blocks hold the same eight kinds in the same places, so they differ in the
    // kinds' fields only: one copy of the bytes does what the eight assignments do, less
    // each kind's check of its type id, in a fraction of the instructions. Stepping
    // copies two states per performer.
    const CountEventKinds& from = *this;
    std::memcpy(static_cast<void*>(&state.GetKinds()), static_cast<const void*>(&from), sizeof(CountEventKinds));
    state.SetEventCounter(eventCounter);
}

namespace {
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBase(const CountEvent& a, const CountEvent& b) {
    return a.GetType() == b.GetType() && SameFloat(a.GetDelay(), b.GetDelay()) && a.GetPropagate() == b.GetPropagate();
}
}  // namespace

bool CountEventTable::State::IsSameAs(const State& other) const {
    return eventCounter == other.eventCounter && SameBase(upper, other.upper) &&
           upper.facingType == other.upper.facingType && SameFloat(upper.angle, other.upper.angle) &&
           SameBase(lower, other.lower) && SameFloat(lower.angle, other.lower.angle) &&
           SameBase(equipment, other.equipment) && equipment.equipment == other.equipment.equipment &&
           SameBase(animation, other.animation) && animation.animationName == other.animation.animationName &&
           SameFloat(animation.fadeInTime, other.animation.fadeInTime) && SameBase(pose, other.pose) &&
           pose.poseType == other.pose.poseType && pose.animationName == other.pose.animationName &&
           SameBase(technique, other.technique) && technique.style == other.technique.style &&
           SameBase(uniform, other.uniform) && uniform.uniform == other.uniform.uniform &&
           SameBase(texture, other.texture) && texture.eqType == other.texture.eqType &&
           texture.name == other.texture.name;
}

void CountEventTable::Clear() {
    _sets.clear();
    _order.clear();
}

bool CountEventTable::prv_LayOut(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                 SetStates& states) {
    states._first.clear();
    states._entries.clear();
    states._states.clear();
    states._firstSpan.clear();
    states._spans.clear();
    states._first.reserve(performers.size() + 1);
    states._firstSpan.reserve(performers.size() + 1);
    CountEventState working;
    State taken;
    std::size_t previousBegin = 0;
    for (const auto& performer : performers) {
        if (performer->GetSetDataCount() < set) {
            return false;
        }
        const PerformerSetData* data = performer->GetSetData(set);
        const std::size_t begin = states._entries.size();
        states._first.push_back(static_cast<int>(begin));
        // The same steps as a replay: the set's starting state, then each count's events in order.
        working = *data->GetEventState();
        taken.Take(working);
        states._entries.push_back({kBeforeAnyCount, prv_Share(states, taken, previousBegin, begin)});
        const MotionControl* motion = data->GetMotionControl();
        states._firstSpan.push_back(static_cast<int>(states._spans.size()));
        int end = 0;
        for (const auto& move : motion->GetMoveList()) {
            end += move->GetCounts();
            states._spans.push_back({end, move->GetSubset()});
        }
        const auto& objects = motion->GetCountControl()->GetCountObjects();
        for (auto it = objects.lower_bound(0); it != objects.end(); ++it) {
            const auto& events = std::as_const(*it->second).GetCountEvents();
            if (events.empty()) {
                continue;
            }
            for (const auto& event : events) working.ApplyEvent(*event);
            taken.Take(working);
            states._entries.push_back({it->first, prv_Share(states, taken, previousBegin, begin)});
        }
        previousBegin = begin;
    }
    states._first.push_back(static_cast<int>(states._entries.size()));
    states._firstSpan.push_back(static_cast<int>(states._spans.size()));
    return true;
}

int CountEventTable::prv_Share(SetStates& states, const State& state, std::size_t previousBegin,
                               std::size_t previousEnd) {
    // The performer before mostly has the same events at the same counts: its entry
    // at this one's place first (this entry is the next pushed), then all of them.
    // Any of its states alike serves, so the states kept are the same either way.
    const std::size_t aligned = previousBegin + (states._entries.size() - previousEnd);
    if (aligned < previousEnd) {
        const int index = states._entries[aligned].state;
        if (states._states[static_cast<std::size_t>(index)].IsSameAs(state)) {
            return index;
        }
    }
    for (std::size_t k = previousBegin; k < previousEnd; ++k) {
        const int index = states._entries[k].state;
        if (states._states[static_cast<std::size_t>(index)].IsSameAs(state)) {
            return index;
        }
    }
    if (!states._states.empty() && states._states.back().IsSameAs(state)) {
        return static_cast<int>(states._states.size() - 1);
    }
    states._states.push_back(state);
    return static_cast<int>(states._states.size() - 1);
}

const CountEventTable::SetStates* CountEventTable::GetSet(const std::vector<std::shared_ptr<Performer>>& performers,
                                                          int set) {
    if (set < 1 || performers.empty()) {
        return nullptr;
    }
    bool sameOrder = performers.size() == _order.size();
    for (std::size_t i = 0; sameOrder && i < performers.size(); ++i) {
        sameOrder = performers[i].get() == _order[i];
    }
    if (!sameOrder) {
        Clear();
        _order.reserve(performers.size());
        for (const auto& performer : performers) _order.push_back(performer.get());
    }
    if (static_cast<int>(_sets.size()) < set) {
        _sets.resize(static_cast<std::size_t>(set));
    }
    SetStates& states = _sets[static_cast<std::size_t>(set - 1)];
    // A change of moves may have moved the records of the sets as well.
    const unsigned long long changes = CountEventChanges::Get();
    const unsigned long long moves = MoveChanges::Get();
    if (states.builtAt != changes || states.movesAt != moves) {
        if (!prv_LayOut(performers, set, states)) {
            states.builtAt = 0;
            return nullptr;
        }
        states.builtAt = changes;
        states.movesAt = moves;
    }
    return &states;
}
