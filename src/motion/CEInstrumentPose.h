#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEvent.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>

#include <string>

// The pose of the instrument or equipment, with an optional animation to play in it.
class CEInstrumentPose : public CountEvent {
public:
    enum { POSE_ATTENTION = 1710, POSE_PLAYING = 1711, POSE_POP = 1712, POSE_OTHER3 = 1713 };

    explicit CEInstrumentPose(int pose = POSE_ATTENTION, float delayCounts = 0.0f, const wxString& name = wxString(),
                              bool propagateFlag = true);
    CEInstrumentPose(const CEInstrumentPose& other) = default;

    CountEvent& operator=(const CountEvent& rhs) override;
    CEInstrumentPose& operator=(const CEInstrumentPose& rhs) {
        poseType = rhs.poseType;
        animationName = rhs.animationName;
        prv_AssignBase(rhs);
        return *this;
    }
    using CountEvent::operator==;
    // Also compares the pose and the animation name.
    bool operator==(const CEInstrumentPose& rhs) const {
        return poseType == rhs.poseType && CountEvent::operator==(rhs) && animationName == rhs.animationName;
    }
    bool operator!=(const CEInstrumentPose& rhs) const { return !(*this == rhs); }
    void ConvertJson(const JsonValue& json) override;
    void EmitJson(JsonValue& json) const override;
    CountEvent* Clone() const override;
    wxString GetTypeKey() const override { return "equipmentPose"; }

    static wxString GetPoseText(int pose);
    // Any text but the first three poses reads as POSE_OTHER3.
    static int GetPoseFromText(const wxString& text);

    int poseType;
    InternedWxString animationName;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const std::string name = cdz::archive::ToArchiveText(animationName);
        ar& poseType;
        ar& name;
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        ar& poseType;
        if (version == 0) {
            // The first records kept the delay here; a delay in the base part, read later, wins.
            ar& delay;
        } else if (version >= 2) {
            std::string name;
            ar& name;
            cdz::archive::CheckArchiveText(name);
            wxString& text = cdz::archive::ScratchText();
            cdz::archive::AssignArchiveText(text, name);
            animationName = text;
        }
        ar& boost::serialization::base_object<CountEvent>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()
};

CDZ_COUNT_EVENT_ARCHIVE(CEInstrumentPose, 2)
