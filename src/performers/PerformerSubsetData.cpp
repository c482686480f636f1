#include "performers/PerformerSubsetData.h"

namespace {
// A number member read as a double when it is one, else as an integer; anything
// else (missing, text) reads as 0 rather than an undefined value.
float PerformerSubsetDataReadNumber(const JsonValue& value) {
    if (value.is_number_float()) {
        return static_cast<float>(value.get<double>());
    }
    if (value.is_number()) {
        return static_cast<float>(value.get<long long>());
    }
    return 0.0f;
}

std::string PerformerSubsetDataReadText(const JsonValue& value) {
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
    target["labelLength"] = static_cast<double>(_labelLength) / 10.0;
}

void PerformerSubsetData::ConvertJson(const JsonValue& source) {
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
    if (direction.is_array() && direction.size() >= 2) {
        _labelDirection.Set(PerformerSubsetDataReadNumber(direction[0]), PerformerSubsetDataReadNumber(direction[1]));
    }
    const JsonValue& length = member("labelLength");
    if (length.is_number()) {
        _labelLength = PerformerSubsetDataReadNumber(length) * 10.0f;
    }
}
