/*
 * Converts one axis's label settings to and from JSON. Numbers carry a start, a step and a
 * direction besides the type and centring; for letters these three are neither read nor written.
 * Small helpers turn a value of the wrong kind into false or 0, so such a member does not stop the
 * reading.
 */
#include "foundation/CanvasGridNumberingSide.h"

namespace {

bool prv_ReadBool(const JsonValue& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    return value.is_number() && value.get<double>() != 0.0;
}

// A fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
int prv_ReadInt(const JsonValue& value) {
    if (value.is_number_float()) {
        return static_cast<int>(value.get<double>());
    }
    return value.is_number() ? static_cast<int>(value.get<long long>()) : 0;
}

}  // namespace

CanvasGridNumberingSide::CanvasGridNumberingSide(int type, bool center, int startingValue, int increment,
                                                 bool ascending)
    : _type(type), _center(center), _startingValue(startingValue), _increment(increment), _ascending(ascending) {}

wxString CanvasGridNumberingSide::GetTypeName() const { return _type != kLetters ? "numbers" : "letters"; }

void CanvasGridNumberingSide::ConvertJson(const JsonValue& numbering) {
    // Declared outside the lambda because the lambda returns references to it, which must outlive
    // the call.
    const JsonValue empty;
    auto member = [&](const char* key) -> const JsonValue& {
        if (numbering.is_object()) {
            auto it = numbering.find(key);
            if (it != numbering.end()) {
                return *it;
            }
        }
        return empty;
    };
    const JsonValue& type = member("type");
    // Only the exact text "letters" gives letters; a missing or other type gives numbers.
    _type = type.is_string() && type.get<std::string>() == "letters" ? kLetters : kNumbers;
    _center = prv_ReadBool(member("center"));
    // For letters the three number settings keep their earlier values.
    if (_type == kNumbers) {
        _startingValue = prv_ReadInt(member("startingValue"));
        _increment = prv_ReadInt(member("increment"));
        _ascending = prv_ReadBool(member("ascending"));
    }
}

void CanvasGridNumberingSide::EmitJson(JsonValue& parent) const {
    JsonValue numbering = JsonValue::object();
    numbering["type"] = GetTypeName().utf8_string();
    numbering["center"] = _center;
    if (_type != kLetters) {
        numbering["startingValue"] = _startingValue;
        numbering["increment"] = _increment;
        numbering["ascending"] = _ascending;
    }
    parent["numbering"] = numbering;
}

// Two letter sides with different leftover starting values count as unequal, even where their JSON
// is the same.
bool CanvasGridNumberingSide::operator==(const CanvasGridNumberingSide& other) const {
    return _type == other._type && _center == other._center && _startingValue == other._startingValue &&
           _increment == other._increment && _ascending == other._ascending;
}
