/*
 * Defines the event that starts an animation, with its comparison and its archive layout. Saving
 * and loading must handle the name first and the fade-in time second, and the version tells the
 * loader whether the time is there.
 */
#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEventOf.h"

// An animation played by the performer's model, faded in over fadeInTime seconds.
class CEAnimation : public CountEventOf<CEAnimation> {
public:
    explicit CEAnimation(float delayCounts = 0.0f, const wxString& name = wxString(), float fadeIn = 0.5f,
                         bool propagateFlag = true);

    using CountEvent::operator==;
    // Also compares the animation name and the fade-in time.
    bool operator==(const CEAnimation& rhs) const {
        // The qualified call compares the base part; a plain == on two CEAnimation objects would
        // come back to this operator.
        return fadeInTime == rhs.fadeInTime && CountEvent::operator==(rhs) && animationName == rhs.animationName;
    }
    bool operator!=(const CEAnimation& rhs) const { return !(*this == rhs); }
    wxString GetTypeKey() const override { return "animationEvent"; }

    InternedWxString animationName;
    float fadeInTime;

private:
    friend class CountEventOf<CEAnimation>;
    static constexpr bool kEmitsPropagate = true;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void SaveFields(Archive& ar, const unsigned int /*version*/) const {
        const wxString& name = animationName;
        ar& name;
        ar& fadeInTime;
    }
    template <class Archive>
    void LoadFields(Archive& ar, const unsigned int version) {
        wxString& name = cdz::archive::ScratchText();
        ar& name;
        animationName = name;
        // A version 0 record ends after the name, so fadeInTime keeps the object's own value, 0.5
        // after default construction.
        if (version >= 1) {
            ar& fadeInTime;
        }
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEAnimation, 1)
