#pragma once

#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>

// Angle of the lower body in degrees.
class CEAngleLowerBody : public CountEvent {
public:
    explicit CEAngleLowerBody(float angleDegrees = 0.0f, float delayCounts = 0.0f);
    CEAngleLowerBody(const CEAngleLowerBody& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEAngleLowerBody& operator=(const CEAngleLowerBody& rhs) {
        angle = rhs.angle;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "angleLowerBody"; }

    float angle;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& angle;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEAngleLowerBody, 0)
