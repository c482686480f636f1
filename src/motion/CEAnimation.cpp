/*
 * Registers the animation event for archiving and converts its name and fade-in time to and from
 * JSON.
 */
#include "motion/CEAnimation.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

// The archive headers stand above this line because Boost instantiates the export code for the
// archive types it has seen.
BOOST_CLASS_EXPORT_IMPLEMENT(CEAnimation)

CEAnimation::CEAnimation(float delayCounts, const wxString& name, float fadeIn, bool propagateFlag)
    : CountEventOf(cdz::kEventAnimation, delayCounts, propagateFlag), animationName(name), fadeInTime(fadeIn) {}

void CEAnimation::ConvertFields(const JsonValue& inner) {
    animationName = prv_ReadJsonText(inner, "animationName");
    fadeInTime = static_cast<float>(prv_ReadJsonNumber(inner, "fadeInTime"));
}

void CEAnimation::EmitFields(JsonValue& inner) const {
    inner["animationName"] = animationName.Get().utf8_string();
    inner["fadeInTime"] = static_cast<double>(fadeInTime);
}
