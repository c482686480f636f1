#pragma once

#include "motion/CountEventOf.h"

// Facing of the upper body: a facing mode and an angle in degrees.
class CEAngleUpperBody : public CountEventOf<CEAngleUpperBody> {
public:
    enum { FACING_NONE = 0, FACING_SIDE1 = 20, FACING_SIDE2 = 21, FACING_DOT = 1703, FACING_DOT_REVERSE = 1704 };

    explicit CEAngleUpperBody(float angleDegrees = 0.0f, int facing = FACING_NONE, float delayCounts = 0.0f);

    using CountEvent::operator==;
    wxString GetTypeKey() const override { return "angleUpperBody"; }

    // JSON text of a facing value, and the value of a text (-1 when it names none).
    static wxString GetFacingText(int facing);
    static int GetFacingFromText(const wxString& text);

    int facingType;
    float angle;

private:
    friend class CountEventOf<CEAngleUpperBody>;
    static constexpr bool kEmitsPropagate = false;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void ArchiveFields(Archive& ar, const unsigned int /*version*/) {
        ar& facingType;
        ar& angle;
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEAngleUpperBody, 0)
