/*
 * Converts the equipment texture event to and from JSON, with the equipment type as one of two
 * texts.
 */
#include "motion/CEEquipmentTexture.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEEquipmentTexture)

CEEquipmentTexture::CEEquipmentTexture(const wxString& textureName, int type, float delayCounts)
    : CountEventOf(cdz::kEventEquipmentTexture, delayCounts, true), eqType(type), name(textureName) {}

void CEEquipmentTexture::ConvertFields(const JsonValue& inner) {
    const wxString type = prv_ReadJsonText(inner, "eqType");
    // A foreign type text leaves the type as it was.
    if (type == "flag") {
        eqType = TYPE_FLAG;
    } else if (type == "drumset") {
        eqType = TYPE_DRUMSET;
    }
    // The name is replaced even when the type text was foreign and the old type stayed.
    name = prv_ReadJsonText(inner, "name");
}

void CEEquipmentTexture::EmitFields(JsonValue& inner) const {
    // Any value other than TYPE_DRUMSET is written as "flag", so the output holds a text that
    // ConvertFields knows.
    inner["eqType"] = eqType == TYPE_DRUMSET ? "drumset" : "flag";
    inner["name"] = name.Get().utf8_string();
}
