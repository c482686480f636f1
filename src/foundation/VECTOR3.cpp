/*
 * Turns space vectors into JSON arrays, lengths, unit vectors and log lines.
 */
#include "foundation/VECTOR3.h"

#include <wx/log.h>

#include <cmath>

JsonValue VECTOR3::EmitJson(bool withZ) const {
    JsonValue array = JsonValue::array();
    array.push_back(static_cast<double>(_v[0]));
    array.push_back(static_cast<double>(_v[1]));
    // A negative zero also compares equal to 0, so it is left out too.
    if (withZ || _v[2] != 0.0f) {
        array.push_back(static_cast<double>(_v[2]));
    }
    return array;
}

float GetLength(const VECTOR3& v) {
    if (v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) {
        return 0.0f;
    }
    const float sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

// A zero length gives the x axis, which avoids the division by zero.
void Normalize(VECTOR3& v) {
    const float length = GetLength(v);
    if (length == 0.0f) {
        v.Set(1.0f, 0.0f, 0.0f);
        return;
    }
    v /= length;
}

void LogVector(const VECTOR3& v, wxString label) {
    wxString text = label + "(";
    for (int i = 0; i < 3; ++i) {
        text += wxString::Format("%f", static_cast<double>(v[i])) + ", ";
    }
    text += ")";
    // The text goes in as an argument, so a percent sign in the label is not read as a format.
    wxLogDebug("%s", text);
}
