/*
 * Translates between the equipment id held in memory and the equipment name written to JSON. Both
 * directions go through FieldView's list, so the result depends on the list it holds at that
 * moment.
 */
#include "motion/CEEquipmentChange.h"

#include "foundation/Ids.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldView.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEEquipmentChange)

CEEquipmentChange::CEEquipmentChange(int equipmentId, float delayCounts)
    : CountEventOf(cdz::kEventEquipmentChange, delayCounts, true), equipment(equipmentId) {}

void CEEquipmentChange::ConvertFields(const JsonValue& inner) {
    equipment = FieldView::Get().GetEquipmentId(prv_ReadJsonText(inner, "equipment"));
}

void CEEquipmentChange::EmitFields(JsonValue& inner) const {
    inner["equipment"] = FieldView::Get().GetEquipmentName(equipment).utf8_string();
}
