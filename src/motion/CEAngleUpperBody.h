#pragma once

#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>

// Facing of the upper body: a facing mode and an angle in degrees.
class CEAngleUpperBody : public CountEvent {
public:
    enum { FACING_NONE = 0, FACING_SIDE1 = 20, FACING_SIDE2 = 21, FACING_DOT = 1703, FACING_DOT_REVERSE = 1704 };

    explicit CEAngleUpperBody(float angleDegrees = 0.0f, int facing = FACING_NONE, float delayCounts = 0.0f);
    CEAngleUpperBody(const CEAngleUpperBody& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    // In the header: stepping copies whole states for every performer.
    CEAngleUpperBody& operator=(const CEAngleUpperBody& rhs) {
        facingType = rhs.facingType;
        angle = rhs.angle;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "angleUpperBody"; }

    // JSON text of a facing value, and the value of a text (-1 when it names none).
    static wxString GetFacingText(int facing);
    static int GetFacingFromText(const wxString& text);

    int facingType;
    float angle;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& facingType;
        ar& angle;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEAngleUpperBody, 0)
