#pragma once

#include "foundation/JsonValue.h"

#include <array>
#include <memory>

class CountEvent;
class CEAngleUpperBody;
class CEAngleLowerBody;
class CEEquipmentChange;
class CEAnimation;
class CEInstrumentPose;
class CEMarchingTechnique;
class CEUniformChange;
class CEEquipmentTexture;
struct CountEventKinds;

// The event of every kind in force for one holder (a performer now, or the start of a set).
// The eight events are made once and only ever assigned in place.
class CountEventState {
public:
    static constexpr int kEventCount = 8;

    CountEventState();
    CountEventState(const CountEventState& other);
    CountEventState& operator=(const CountEventState& other);
    ~CountEventState();

    // The state's event of a type id (1700-1702, 1704-1708); null for any other id.
    CountEvent* GetEvent(int type) const;
    // The same event, for a delayed copy that must notice when the state has gone.
    std::weak_ptr<CountEvent> GetEventHandle(int type) const;
    // Index of a type id in the list, -1 for an id that no kind has.
    static int GetEventIndex(int type);
    // The eight events side by side, for copying a whole state at once.
    CountEventKinds& GetKinds() const { return *_kinds; }

    CEAngleUpperBody* GetAngleUpperBody() const;
    CEAngleLowerBody* GetAngleLowerBody() const;
    CEEquipmentChange* GetEquipmentChange() const;
    CEAnimation* GetAnimation() const;
    CEAnimation* GetAnimationEvent() const { return GetAnimation(); }
    CEInstrumentPose* GetInstrumentPose() const;
    CEInstrumentPose* GetEquipmentPose() const { return GetInstrumentPose(); }
    CEMarchingTechnique* GetMarchingTechnique() const;
    CEUniformChange* GetUniformChange() const;
    CEEquipmentTexture* GetEquipmentTexture() const;

    // The event of the same kind takes the event's fields, delay and propagate flag.
    void ApplyEvent(const CountEvent& event);
    void SetEvent(const CountEvent& event) { ApplyEvent(event); }

    // json is the "eventState" object.
    void ConvertJson(const JsonValue& json);
    // Writes the member "eventState" of json.
    void EmitJson(JsonValue& json) const;

    int GetEventCounter() const { return _eventCounter; }
    void SetEventCounter(int value) { _eventCounter = value; }
    bool IsStanding() const { return _standing; }
    void SetStanding(bool standing) { _standing = standing; }

private:
    int _eventCounter = 0;
    // The block the eight events live in, with one count for all eight: a handle to one
    // event shares it, so the event lives as long as the state or the handle.
    std::shared_ptr<CountEventKinds> _block;
    std::array<CountEvent*, kEventCount> _events{};
    CountEventKinds* _kinds = nullptr;
    bool _standing = false;
};
