/*
 * Writes a subset record into a JSON object and reads it back. The subset number is not among the
 * keys, so ConvertJson leaves it as it was.
 */
#include "performers/PerformerSubsetData.h"

namespace {
std::string PerformerSubsetDataReadText(const JsonValue& value) {
    // Other types become their JSON text, so the number 12 reads as "12".
    return value.is_string() ? value.get<std::string>() : value.dump();
}
}  // namespace

void PerformerSubsetData::EmitJson(JsonValue& target) const {
    target["formName"] = _formName;
    JsonValue groups = JsonValue::array();
    for (const std::string& name : _groups) {
        groups.push_back(name);
    }
    target["groups"] = groups;
    target["labelDirection"] = _labelDirection.EmitJson();
    // Stored at a tenth of the value in memory: 25 is written as 2.5 and multiplied back on
    // reading.
    target["labelLength"] = static_cast<double>(_labelLength) / 10.0;
}

void PerformerSubsetData::ConvertJson(const JsonValue& source) {
    // Stands in for absent keys; it outlives the references that member returns.
    const JsonValue null;
    auto member = [&](const char* key) -> const JsonValue& {
        if (source.is_object()) {
            auto found = source.find(key);
            if (found != source.end()) {
                return *found;
            }
        }
        return null;
    };
    _formName = PerformerSubsetDataReadText(member("formName"));
    _groups.clear();
    const JsonValue& groups = member("groups");
    if (groups.is_array()) {
        for (const JsonValue& name : groups) {
            _groups.push_back(PerformerSubsetDataReadText(name));
        }
    }
    const JsonValue& direction = member("labelDirection");
    // A missing or short array keeps the current direction, whereas groups are emptied first.
    if (direction.is_array() && direction.size() >= 2) {
        _labelDirection.Set(cdz::misc::GetJsonNumber(direction[0]), cdz::misc::GetJsonNumber(direction[1]));
    }
    const JsonValue& length = member("labelLength");
    if (length.is_number()) {
        _labelLength = cdz::misc::GetJsonNumber(length) * 10.0f;
    }
}
