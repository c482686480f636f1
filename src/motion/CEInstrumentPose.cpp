/*
 * Converts the instrument pose event to and from JSON and maps its pose numbers to texts. Both
 * mapping directions have a fallback, so a conversion always ends in one of the four poses or
 * texts.
 */
#include "motion/CEInstrumentPose.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEInstrumentPose)

CEInstrumentPose::CEInstrumentPose(int pose, float delayCounts, const wxString& name, bool propagateFlag)
    : CountEventOf(cdz::kEventInstrumentPose, delayCounts, propagateFlag), poseType(pose), animationName(name) {}

void CEInstrumentPose::ConvertFields(const JsonValue& inner) {
    // An unknown text does not keep the old pose: it sets POSE_OTHER3.
    poseType = GetPoseFromText(prv_ReadJsonText(inner, "poseType"));
    animationName = prv_ReadJsonText(inner, "animationName");
}

void CEInstrumentPose::EmitFields(JsonValue& inner) const {
    inner["poseType"] = GetPoseText(poseType).utf8_string();
    inner["animationName"] = animationName.Get().utf8_string();
}

wxString CEInstrumentPose::GetPoseText(int pose) {
    switch (pose) {
        case POSE_ATTENTION:
            return "attention";
        case POSE_PLAYING:
            return "playing";
        case POSE_POP:
            return "pop";
        // Takes POSE_OTHER3 and any number outside the enum. Such a foreign number therefore
        // becomes 1713 after being written and read back.
        default:
            return "other3";
    }
}

int CEInstrumentPose::GetPoseFromText(const wxString& text) {
    if (text == "attention") {
        return POSE_ATTENTION;
    }
    if (text == "playing") {
        return POSE_PLAYING;
    }
    if (text == "pop") {
        return POSE_POP;
    }
    return POSE_OTHER3;
}
