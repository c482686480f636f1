#pragma once

#include "foundation/InternedName.h"
#include "foundation/wxStringBoostSerialization.h"
#include "motion/CountEventOf.h"

#include <boost/serialization/string.hpp>

#include <string>

// The pose of the instrument or equipment, with an optional animation to play in it.
class CEInstrumentPose : public CountEventOf<CEInstrumentPose> {
public:
    enum { POSE_ATTENTION = 1710, POSE_PLAYING = 1711, POSE_POP = 1712, POSE_OTHER3 = 1713 };

    explicit CEInstrumentPose(int pose = POSE_ATTENTION, float delayCounts = 0.0f, const wxString& name = wxString(),
                              bool propagateFlag = true);

    using CountEvent::operator==;
    // Also compares the pose and the animation name.
    bool operator==(const CEInstrumentPose& rhs) const {
        return poseType == rhs.poseType && CountEvent::operator==(rhs) && animationName == rhs.animationName;
    }
    bool operator!=(const CEInstrumentPose& rhs) const { return !(*this == rhs); }
    wxString GetTypeKey() const override { return "equipmentPose"; }

    static wxString GetPoseText(int pose);
    // Any text but the first three poses reads as POSE_OTHER3.
    static int GetPoseFromText(const wxString& text);

    int poseType;
    InternedWxString animationName;

private:
    friend class CountEventOf<CEInstrumentPose>;
    static constexpr bool kEmitsPropagate = true;
    void ConvertFields(const JsonValue& inner);
    void EmitFields(JsonValue& inner) const;
    template <class Archive>
    void SaveFields(Archive& ar, const unsigned int /*version*/) const {
        const std::string name = cdz::archive::ToArchiveText(animationName);
        ar& poseType;
        ar& name;
    }
    template <class Archive>
    void LoadFields(Archive& ar, const unsigned int version) {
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
    }
};

CDZ_COUNT_EVENT_ARCHIVE(CEInstrumentPose, 2)
