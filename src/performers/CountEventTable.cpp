#include "performers/CountEventTable.h"

#include "motion/CountControl.h"
#include "motion/CountEventChanges.h"
#include "motion/CountEventState.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "motion/MoveChanges.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"

#include <utility>

void CountEventTable::State::Take(const CountEventState& state) {
    upper = *state.GetAngleUpperBody();
    lower = *state.GetAngleLowerBody();
    equipment = *state.GetEquipmentChange();
    animation = *state.GetAnimation();
    pose = *state.GetInstrumentPose();
    technique = *state.GetMarchingTechnique();
    uniform = *state.GetUniformChange();
    texture = *state.GetEquipmentTexture();
    eventCounter = state.GetEventCounter();
}

void CountEventTable::State::CopyTo(CountEventState& state) const {
    *state.GetAngleUpperBody() = upper;
    *state.GetAngleLowerBody() = lower;
    *state.GetEquipmentChange() = equipment;
    *state.GetAnimation() = animation;
    *state.GetInstrumentPose() = pose;
    *state.GetMarchingTechnique() = technique;
    *state.GetUniformChange() = uniform;
    *state.GetEquipmentTexture() = texture;
    state.SetEventCounter(eventCounter);
}

void CountEventTable::Clear() {
    _sets.clear();
    _order.clear();
}

bool CountEventTable::prv_LayOut(const std::vector<std::shared_ptr<Performer>>& performers, int set,
                                 SetStates& states) {
    states._first.clear();
    states._counts.clear();
    states._states.clear();
    states._firstSpan.clear();
    states._spans.clear();
    states._first.reserve(performers.size() + 1);
    states._firstSpan.reserve(performers.size() + 1);
    CountEventState working;
    for (const auto& performer : performers) {
        if (performer->GetSetDataCount() < set) {
            return false;
        }
        const PerformerSetData* data = performer->GetSetData(set);
        states._first.push_back(static_cast<int>(states._states.size()));
        // The same steps as a replay: the set's starting state, then each count's events in order.
        working = *data->GetEventState();
        states._counts.push_back(kBeforeAnyCount);
        states._states.emplace_back().Take(working);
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
            for (const CountEvent* event : events) working.ApplyEvent(*event);
            states._counts.push_back(it->first);
            states._states.emplace_back().Take(working);
        }
    }
    states._first.push_back(static_cast<int>(states._states.size()));
    states._firstSpan.push_back(static_cast<int>(states._spans.size()));
    return true;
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
