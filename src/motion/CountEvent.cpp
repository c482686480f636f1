/*
 * Supplies the base behaviour that the count event kinds share: assignment, the lookup from JSON
 * type key to type id, and reading and writing the common JSON members. CountEventOf drives the
 * JSON helpers: reading finds the inner object, lets the kind take its fields, then takes
 * propagate and delay; writing puts the base members in first. Input of the wrong shape falls back
 * to defaults or leaves members as they were, without throwing.
 */
#include "motion/CountEvent.h"

#include "foundation/Ids.h"

#include <wx/log.h>

#include <typeinfo>

CountEvent::CountEvent(int type, float delayCounts, bool propagateFlag)
    : _type(type), delay(delayCounts), propagate(propagateFlag) {}

CountEvent::~CountEvent() {}

// Compares dynamic types, so two kinds never mix even through base references. Only delay and
// propagate are copied here; CountEventOf overrides this to copy a kind's own fields too.
CountEvent& CountEvent::operator=(const CountEvent& rhs) {
    if (typeid(*this) == typeid(rhs)) {
        prv_AssignBase(rhs);
    }
    return *this;
}

void CountEvent::ConvertJson(const JsonValue& /*json*/) {}

void CountEvent::EmitJson(JsonValue& /*json*/) const {}

int CountEvent::GetCountEventType(const wxString& typeKey) {
    static const struct {
        const char* key;
        int type;
    } kTypes[] = {{"angleUpperBody", cdz::kEventAngleUpperBody},   {"angleLowerBody", cdz::kEventAngleLowerBody},
                  {"equipmentChange", cdz::kEventEquipmentChange}, {"animationEvent", cdz::kEventAnimation},
                  {"equipmentPose", cdz::kEventInstrumentPose},    {"marchingTechnique", cdz::kEventMarchingTechnique},
                  {"uniformChange", cdz::kEventUniformChange},     {"equipmentTexture", cdz::kEventEquipmentTexture}};
    for (const auto& entry : kTypes) {
        if (typeKey == entry.key) {
            return entry.type;
        }
    }
    wxLogError("type Defaulted in GetCountEventType(wxString type=%s) ", typeKey);
    return 0;
}

void CountEvent::prv_ReportKindMismatch() {
    // Only a damaged record can bring two kinds this far; the copy still goes ahead.
    wxLogError("CountEvent::operator= assertion failed: _type == rhs._type");
}

const JsonValue& CountEvent::prv_GetInner(const JsonValue& json) const {
    // Static because the function returns a reference, which must outlive the call.
    static const JsonValue kEmpty = JsonValue::object();
    if (!json.is_object()) {
        return kEmpty;
    }
    const auto found = json.find(GetTypeKey().utf8_string());
    if (found == json.end() || !found->is_object()) {
        return kEmpty;
    }
    return *found;
}

void CountEvent::prv_ConvertBaseJson(const JsonValue& inner) {
    const auto p = inner.find("propagate");
    if (p != inner.end() && p->is_boolean()) {
        propagate = p->get<bool>();
    }
    // A missing delay keeps the present one, but a delay that is not a number, such as "2" in
    // quotes, sets it to 0.
    if (inner.contains("delay")) {
        delay = static_cast<float>(prv_ReadJsonNumber(inner, "delay"));
    }
}

void CountEvent::prv_EmitBaseJson(JsonValue& inner, bool withPropagate) const {
    if (withPropagate) {
        inner["propagate"] = propagate;
    }
    if (delay != 0.0f) {
        inner["delay"] = static_cast<double>(delay);
    }
}

double CountEvent::prv_ReadJsonNumber(const JsonValue& inner, const char* key) {
    const auto found = inner.find(key);
    if (found == inner.end()) {
        return 0.0;
    }
    if (found->is_number_float()) {
        return found->get<double>();
    }
    // Tested before the signed case because is_number_integer also accepts unsigned values, and
    // those above the int64 range would not survive a signed read.
    if (found->is_number_unsigned()) {
        return static_cast<double>(found->get<std::uint64_t>());
    }
    if (found->is_number_integer()) {
        return static_cast<double>(found->get<std::int64_t>());
    }
    return 0.0;
}

wxString CountEvent::prv_ReadJsonText(const JsonValue& inner, const char* key) {
    const auto found = inner.find(key);
    if (found == inner.end() || !found->is_string()) {
        return wxString();
    }
    return wxString::FromUTF8(found->get_ref<const std::string&>());
}
