/*
 * Describes a count event with a single angle. The shared work sits in the CountEventOf base,
 * which is a friend so that it can reach the private JSON and archive hooks below.
 */
#pragma once

#include "motion/CountEventOf.h"

// Angle of the lower body in degrees.
class CEAngleLowerBody : public CountEventOf<CEAngleLowerBody> {
public:
    explicit CEAngleLowerBody(float angleDegrees = 0.0f, float delayCounts = 0.0f);

    using CountEvent::operator==;
    wxString GetTypeKey() const override { return "angleLowerBody"; }

    float angle;

private:
    friend class CountEventOf<CEAngleLowerBody>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void ArchiveFields(Archive& ar, const unsigned int /*version*/) {
        ar& angle;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEAngleLowerBody, 0)
