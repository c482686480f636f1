/*
 * Converts the marching technique event to and from JSON through a table of style numbers and
 * texts that is searched in both directions.
 */
#include "motion/CEMarchingTechnique.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

BOOST_CLASS_EXPORT_IMPLEMENT(CEMarchingTechnique)

namespace {
const struct {
    int value;
    const char* text;
} kMarchingStyles[] = {{CEMarchingTechnique::STYLE_STRAIGHT_LEG, "straightLeg"},
                       {CEMarchingTechnique::STYLE_CRAB, "crab"},
                       {CEMarchingTechnique::STYLE_BICYCLE, "bicycle"}};
}  // namespace

// The delay is fixed at zero here, so a caller cannot pass one as with the other events.
CEMarchingTechnique::CEMarchingTechnique(int styleValue)
    : CountEventOf(cdz::kEventMarchingTechnique, 0.0f, true), style(styleValue) {}

void CEMarchingTechnique::ConvertFields(const JsonValue& inner) {
    const int value = GetStyleFromText(prv_ReadJsonText(inner, "style"));
    // A text outside the table leaves the style alone; a new event would keep STYLE_STRAIGHT_LEG.
    if (value >= 0) {
        style = value;
    }
}

void CEMarchingTechnique::EmitFields(JsonValue& inner) const {
    inner["style"] = GetStyleText(style).utf8_string();
}

wxString CEMarchingTechnique::GetStyleText(int styleValue) {
    for (const auto& entry : kMarchingStyles) {
        if (entry.value == styleValue) {
            return entry.text;
        }
    }
    // EmitFields writes this empty text for a style outside the table, and GetStyleFromText
    // answers it with -1.
    return wxString();
}

int CEMarchingTechnique::GetStyleFromText(const wxString& text) {
    for (const auto& entry : kMarchingStyles) {
        if (text == entry.text) {
            return entry.value;
        }
    }
    return -1;
}
