#include "motion/CEEquipmentTexture.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEEquipmentTexture)

CEEquipmentTexture::CEEquipmentTexture(const wxString& textureName, int type, float delayCounts)
    : CountEvent(cdz::kEventEquipmentTexture, delayCounts, true), eqType(type), name(textureName) {}

CountEvent& CEEquipmentTexture::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEEquipmentTexture)) {
        *this = static_cast<const CEEquipmentTexture&>(rhs);
    }
    return *this;
}


void CEEquipmentTexture::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    const wxString type = prv_ReadJsonText(inner, "eqType");
    // A foreign type text leaves the type as it was.
    if (type == "flag") {
        eqType = TYPE_FLAG;
    } else if (type == "drumset") {
        eqType = TYPE_DRUMSET;
    }
    name = prv_ReadJsonText(inner, "name");
    prv_ConvertBaseJson(inner);
}

void CEEquipmentTexture::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, false);
    inner["eqType"] = eqType == TYPE_DRUMSET ? "drumset" : "flag";
    inner["name"] = name.Get().utf8_string();
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEEquipmentTexture::Clone() const {
    auto* copy = new CEEquipmentTexture;
    *copy = *this;
    return copy;
}
