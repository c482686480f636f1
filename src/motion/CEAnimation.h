#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>

// An animation played by the performer's model, faded in over fadeInTime seconds.
class CEAnimation : public CountEvent {
public:
    explicit CEAnimation(float delayCounts = 0.0f, const wxString& name = wxString(), float fadeIn = 0.5f,
                         bool propagateFlag = true);
    CEAnimation(const CEAnimation& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEAnimation& operator=(const CEAnimation& rhs) {
        animationName = rhs.animationName;
        fadeInTime = rhs.fadeInTime;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    // Also compares the animation name and the fade-in time.
    bool operator==(const CEAnimation& rhs) const {
        return fadeInTime == rhs.fadeInTime && CountEvent::operator==(rhs) && animationName == rhs.animationName;
    }
    bool operator!=(const CEAnimation& rhs) const { return !(*this == rhs); }
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "animationEvent"; }

    InternedWxString animationName;
    float fadeInTime;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const wxString& name = animationName;
        ar& name;
        ar& fadeInTime;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        wxString& name = cdz::archive::ScratchText();
        ar& name;
        animationName = name;
        if (version >= 1) {
            ar& fadeInTime;
        }
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

CDZ_COUNT_EVENT_ARCHIVE(CEAnimation, 1)
