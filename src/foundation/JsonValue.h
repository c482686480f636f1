#pragma once

#include <nlohmann/json.hpp>

// The one JSON value of the program. Ordered, so that files keep the key order
// in which they were written.
using JsonValue = nlohmann::ordered_json;

namespace cdz::misc {

// A number read as a real when it is one, else as an integer; anything else
// (missing, text) reads as 0 rather than an undefined value.
inline float GetJsonNumber(const JsonValue& value) {
    if (value.is_number_float()) {
        return static_cast<float>(value.get<double>());
    }
    if (value.is_number()) {
        return static_cast<float>(value.get<long long>());
    }
    return 0.0f;
}

}  // namespace cdz::misc
