#include "motion/CEAngleLowerBody.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEAngleLowerBody)

CEAngleLowerBody::CEAngleLowerBody(float angleDegrees, float delayCounts)
    : CountEvent(cdz::kEventAngleLowerBody, delayCounts, true), angle(angleDegrees) {}

CountEvent& CEAngleLowerBody::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEAngleLowerBody)) {
        *this = static_cast<const CEAngleLowerBody&>(rhs);
    }
    return *this;
}


void CEAngleLowerBody::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    angle = static_cast<float>(prv_ReadJsonNumber(inner, "angle"));
    prv_ConvertBaseJson(inner);
}

void CEAngleLowerBody::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, false);
    inner["angle"] = static_cast<double>(angle);
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEAngleLowerBody::Clone() const {
    auto* copy = new CEAngleLowerBody;
    *copy = *this;
    return copy;
}
