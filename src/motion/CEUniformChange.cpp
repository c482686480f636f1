/*
 * Registers the uniform change event for archiving and converts the uniform's name between JSON
 * text and the std::string form kept in memory.
 */
#include "motion/CEUniformChange.h"

#include "foundation/Ids.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/wxStringBoostSerialization.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEUniformChange)

CEUniformChange::CEUniformChange(std::string uniformName, float delayCounts)
    : CountEventOf(cdz::kEventUniformChange, delayCounts, true), uniform(std::move(uniformName)) {}

void CEUniformChange::ConvertFields(const JsonValue& inner) {
    uniform = prv_ReadJsonText(inner, "uniform").utf8_string();
}

void CEUniformChange::EmitFields(JsonValue& inner) const {
    inner["uniform"] = cdz::archive::FromArchiveText(uniform.Get()).utf8_string();
}
