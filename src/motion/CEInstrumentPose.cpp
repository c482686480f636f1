#include "motion/CEInstrumentPose.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEInstrumentPose)

CEInstrumentPose::CEInstrumentPose(int pose, float delayCounts, const wxString& name, bool propagateFlag)
    : CountEvent(cdz::kEventInstrumentPose, delayCounts, propagateFlag), poseType(pose), animationName(name) {}

CountEvent& CEInstrumentPose::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEInstrumentPose)) {
        *this = static_cast<const CEInstrumentPose&>(rhs);
    }
    return *this;
}


void CEInstrumentPose::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    poseType = GetPoseFromText(prv_ReadJsonText(inner, "poseType"));
    animationName = prv_ReadJsonText(inner, "animationName");
    prv_ConvertBaseJson(inner);
}

void CEInstrumentPose::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, true);
    inner["poseType"] = GetPoseText(poseType).utf8_string();
    inner["animationName"] = animationName.Get().utf8_string();
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEInstrumentPose::Clone() const {
    auto* copy = new CEInstrumentPose;
    *copy = *this;
    return copy;
}

wxString CEInstrumentPose::GetPoseText(int pose) {
    switch (pose) {
        case POSE_ATTENTION:
            return "attention";
        case POSE_PLAYING:
            return "playing";
        case POSE_POP:
            return "pop";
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
