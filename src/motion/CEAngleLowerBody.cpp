/*
 * Registers the lower body angle event for archiving and carries its one value to and from JSON,
 * where a float in memory becomes a double in the text.
 */
#include "motion/CEAngleLowerBody.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEAngleLowerBody)

CEAngleLowerBody::CEAngleLowerBody(float angleDegrees, float delayCounts)
    : CountEventOf(cdz::kEventAngleLowerBody, delayCounts, true), angle(angleDegrees) {}

void CEAngleLowerBody::ConvertFields(const JsonValue& inner) {
    angle = static_cast<float>(prv_ReadJsonNumber(inner, "angle"));
}

void CEAngleLowerBody::EmitFields(JsonValue& inner) const {
    inner["angle"] = static_cast<double>(angle);
}
