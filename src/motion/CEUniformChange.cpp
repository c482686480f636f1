#include "motion/CEUniformChange.h"

#include "foundation/Ids.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/wxStringBoostSerialization.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEUniformChange)

CEUniformChange::CEUniformChange(std::string uniformName, float delayCounts)
    : CountEvent(cdz::kEventUniformChange, delayCounts, true), uniform(std::move(uniformName)) {}

CountEvent& CEUniformChange::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEUniformChange)) {
        *this = static_cast<const CEUniformChange&>(rhs);
    }
    return *this;
}


void CEUniformChange::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    uniform = prv_ReadJsonText(inner, "uniform").utf8_string();
    prv_ConvertBaseJson(inner);
}

void CEUniformChange::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, false);
    inner["uniform"] = cdz::archive::FromArchiveText(uniform.Get()).utf8_string();
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEUniformChange::Clone() const {
    auto* copy = new CEUniformChange;
    *copy = *this;
    return copy;
}
