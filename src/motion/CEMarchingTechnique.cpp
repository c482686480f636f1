#include "motion/CEMarchingTechnique.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Ids.h"

#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(CEMarchingTechnique)

namespace {
const struct {
    int value;
    const char* text;
} kMarchingStyles[] = {{CEMarchingTechnique::STYLE_STRAIGHT_LEG, "straightLeg"},
                       {CEMarchingTechnique::STYLE_CRAB, "crab"},
                       {CEMarchingTechnique::STYLE_BICYCLE, "bicycle"}};
}  // namespace

CEMarchingTechnique::CEMarchingTechnique(int styleValue)
    : CountEvent(cdz::kEventMarchingTechnique, 0.0f, true), style(styleValue) {}

CountEvent& CEMarchingTechnique::operator=(const CountEvent& rhs) {
    if (typeid(rhs) == typeid(CEMarchingTechnique)) {
        *this = static_cast<const CEMarchingTechnique&>(rhs);
    }
    return *this;
}


void CEMarchingTechnique::ConvertJson(const JsonValue& json) {
    const JsonValue& inner = prv_GetInner(json);
    const int value = GetStyleFromText(prv_ReadJsonText(inner, "style"));
    if (value >= 0) {
        style = value;
    }
    prv_ConvertBaseJson(inner);
}

void CEMarchingTechnique::EmitJson(JsonValue& json) const {
    JsonValue inner = JsonValue::object();
    prv_EmitBaseJson(inner, false);
    inner["style"] = GetStyleText(style).utf8_string();
    json[GetTypeKey().utf8_string()] = std::move(inner);
}

CountEvent* CEMarchingTechnique::Clone() const {
    auto* copy = new CEMarchingTechnique;
    *copy = *this;
    return copy;
}

wxString CEMarchingTechnique::GetStyleText(int styleValue) {
    for (const auto& entry : kMarchingStyles) {
        if (entry.value == styleValue) {
            return entry.text;
        }
    }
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
