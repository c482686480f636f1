/*
 * Moves the upper body event between memory and JSON, with its facing mode as a text and its angle
 * as a number. One table serves both directions of the facing text, so a mode added there is known
 * to the reader and the writer alike.
 */
#include "motion/CEAngleUpperBody.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEAngleUpperBody)

namespace {
const struct {
    int value;
    const char* text;
} kUpperBodyFacings[] = {{CEAngleUpperBody::FACING_NONE, "none"},
                         {CEAngleUpperBody::FACING_SIDE1, "side1"},
                         {CEAngleUpperBody::FACING_SIDE2, "side2"},
                         {CEAngleUpperBody::FACING_DOT, "faceDot"},
                         {CEAngleUpperBody::FACING_DOT_REVERSE, "faceDotReverse"}};
}  // namespace

CEAngleUpperBody::CEAngleUpperBody(float angleDegrees, int facing, float delayCounts)
    : CountEventOf(cdz::kEventAngleUpperBody, delayCounts, true), facingType(facing), angle(angleDegrees) {}

void CEAngleUpperBody::ConvertFields(const JsonValue& inner) {
    const int facing = GetFacingFromText(prv_ReadJsonText(inner, "facingType"));
    // The lookup gives -1 for an unknown text; the event then keeps the facing it already had,
    // while the angle is still read.
    if (facing >= 0) {
        facingType = facing;
    }
    angle = static_cast<float>(prv_ReadJsonNumber(inner, "angle"));
}

void CEAngleUpperBody::EmitFields(JsonValue& inner) const {
    inner["facingType"] = GetFacingText(facingType).utf8_string();
    inner["angle"] = static_cast<double>(angle);
}

wxString CEAngleUpperBody::GetFacingText(int facing) {
    for (const auto& entry : kUpperBodyFacings) {
        if (entry.value == facing) {
            return entry.text;
        }
    }
    // Only a damaged record holds another value; it reads back as no facing.
    return "none";
}

// Comparison is exact, so "faceDot" gives 1703 and "facedot" gives -1, which is no facing value in
// the table.
int CEAngleUpperBody::GetFacingFromText(const wxString& text) {
    for (const auto& entry : kUpperBodyFacings) {
        if (text == entry.text) {
            return entry.value;
        }
    }
    return -1;
}
