#pragma once

#include <nlohmann/json.hpp>

// The one JSON value of the program. Ordered, so that files keep the key order
// in which they were written.
using JsonValue = nlohmann::ordered_json;
