#include "motion/CountEventState.h"

#include "foundation/Ids.h"
#include "motion/CountEventKinds.h"

namespace {
// Every state starts as this one: copying its events costs half of making each anew
// (the default names alone go through the name table), and a drill read makes one
// state for every performer in every set.
const CountEventKinds& DefaultKinds() {
    static const CountEventKinds kinds;
    return kinds;
}
}  // namespace

CountEventState::CountEventState() : _block(std::make_shared<CountEventKinds>(DefaultKinds())) {
    // The eight events of a state in one allocation: stepping copies whole states for every
    // performer, and one block reads and writes far fewer cache lines than eight apart.
    CountEventKinds* const block = _block.get();
    _kinds = block;
    _events = {&block->upper, &block->lower,     &block->equipment, &block->animation,
               &block->pose,  &block->technique, &block->uniform,   &block->texture};
}

CountEventState::CountEventState(const CountEventState& other) : CountEventState() { *this = other; }

CountEventState& CountEventState::operator=(const CountEventState& other) {
    if (this == &other) {
        return *this;
    }
    // Each slot holds one kind for good: the kinds' own assignments, without a dispatch per slot.
    *_kinds = *other._kinds;
    _eventCounter = other._eventCounter;
    return *this;
}

CountEventState::~CountEventState() {}

int CountEventState::GetEventIndex(int type) {
    if (type >= cdz::kEventAngleUpperBody && type <= cdz::kEventEquipmentChange) {
        return type - cdz::kEventAngleUpperBody;
    }
    // The later kinds close up behind the unassigned 1703.
    if (type >= cdz::kEventAnimation && type <= cdz::kEventEquipmentTexture) {
        return type - cdz::kEventAngleUpperBody - 1;
    }
    return -1;
}

CountEvent* CountEventState::GetEvent(int type) const {
    const int index = GetEventIndex(type);
    return index >= 0 ? _events[index] : nullptr;
}

std::weak_ptr<CountEvent> CountEventState::GetEventHandle(int type) const {
    const int index = GetEventIndex(type);
    return index >= 0 ? std::weak_ptr<CountEvent>(std::shared_ptr<CountEvent>(_block, _events[index]))
                      : std::weak_ptr<CountEvent>();
}

CEAngleUpperBody* CountEventState::GetAngleUpperBody() const {
    return static_cast<CEAngleUpperBody*>(_events[0]);
}
CEAngleLowerBody* CountEventState::GetAngleLowerBody() const {
    return static_cast<CEAngleLowerBody*>(_events[1]);
}
CEEquipmentChange* CountEventState::GetEquipmentChange() const {
    return static_cast<CEEquipmentChange*>(_events[2]);
}
CEAnimation* CountEventState::GetAnimation() const { return static_cast<CEAnimation*>(_events[3]); }
CEInstrumentPose* CountEventState::GetInstrumentPose() const {
    return static_cast<CEInstrumentPose*>(_events[4]);
}
CEMarchingTechnique* CountEventState::GetMarchingTechnique() const {
    return static_cast<CEMarchingTechnique*>(_events[5]);
}
CEUniformChange* CountEventState::GetUniformChange() const { return static_cast<CEUniformChange*>(_events[6]); }
CEEquipmentTexture* CountEventState::GetEquipmentTexture() const {
    return static_cast<CEEquipmentTexture*>(_events[7]);
}

void CountEventState::ApplyEvent(const CountEvent& event) {
    if (CountEvent* target = GetEvent(event.GetType())) {
        *target = event;
    }
}

void CountEventState::ConvertJson(const JsonValue& json) {
    for (CountEvent* event : _events) {
        event->ConvertJson(json);
    }
}

void CountEventState::EmitJson(JsonValue& json) const {
    JsonValue& state = json["eventState"];
    if (!state.is_object()) {
        state = JsonValue::object();
    }
    for (CountEvent* event : _events) {
        event->EmitJson(state);
    }
}
