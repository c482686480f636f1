#include "motion/CEAnimation.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEAnimation)

CEAnimation::CEAnimation(float delayCounts, const wxString& name, float fadeIn, bool propagateFlag)
    : CountEvent(cdz::kEventAnimation, delayCounts, propagateFlag), animationName(name), fadeInTime(fadeIn) {}

CountEvent& CEAnimation::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEAnimation)) {
        *this = static_cast<const CEAnimation&>(rhs);
    }
    return *this;
}


void CEAnimation::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    animationName = prv_ReadJsonText(inner, "animationName");
    fadeInTime = static_cast<float>(prv_ReadJsonNumber(inner, "fadeInTime"));
    prv_ConvertBaseJson(inner);
}

void CEAnimation::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, true);
    inner["animationName"] = animationName.Get().utf8_string();
    inner["fadeInTime"] = static_cast<double>(fadeInTime);
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEAnimation::Clone() const {
    auto* copy = new CEAnimation;
    *copy = *this;
    return copy;
}
