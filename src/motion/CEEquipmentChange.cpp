#include "motion/CEEquipmentChange.h"

#include "foundation/Ids.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldView.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEEquipmentChange)

CEEquipmentChange::CEEquipmentChange(int equipmentId, float delayCounts)
    : CountEvent(cdz::kEventEquipmentChange, delayCounts, true), equipment(equipmentId) {}

CountEvent& CEEquipmentChange::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEEquipmentChange)) {
        *this = static_cast<const CEEquipmentChange&>(rhs);
    }
    return *this;
}


void CEEquipmentChange::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    equipment = FieldView::Get().GetEquipmentId(prv_ReadJsonText(inner, "equipment"));
    prv_ConvertBaseJson(inner);
}

void CEEquipmentChange::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, false);
    inner["equipment"] = FieldView::Get().GetEquipmentName(equipment).utf8_string();
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEEquipmentChange::Clone() const {
    auto* copy = new CEEquipmentChange;
    *copy = *this;
    return copy;
}
