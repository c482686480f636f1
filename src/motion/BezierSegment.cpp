/*
 * Keeps one link of a curve as control points plus a sampled polyline, and answers questions about
 * points and distances from the samples. SetSamples stores the points and measures them at once,
 * so the running lengths match the samples index for index; GetPointAt then searches those
 * lengths. The methods that change data here report it to MoveChanges. The indexed getters clamp
 * their index and return a default value when nothing is stored.
 */
#include "motion/BezierSegment.h"

#include "motion/MoveChanges.h"

#include "foundation/DebugTextStream.h"

#include <algorithm>
#include <utility>

// A part that is not a segment leaves this one unchanged. The inner assignment takes a
// BezierSegment, so it picks the defaulted copy operator and does not call this one again.
BezierPart& BezierSegment::operator=(const BezierPart& other) {
    MoveChanges::Note();
    if (const BezierSegment* segment = other.AsSegment()) {
        *this = *segment;
    }
    return *this;
}

void BezierSegment::SetType(int type) {
    MoveChanges::Note();
    if (type == 2 || type == 3) {
        _type = type;
    }
}

void BezierSegment::SetControlPoints(const VECTOR3& first, const VECTOR3& second) {
    MoveChanges::Note();
    _controlPoints.assign({first, second});
}

VECTOR3 BezierSegment::GetControlPointAt(int i) const {
    if (_controlPoints.empty()) {
        return VECTOR3();
    }
    i = std::clamp(i, 0, static_cast<int>(_controlPoints.size()) - 1);
    return _controlPoints[i];
}

void BezierSegment::FlipControlPoints(int axis, float centre) {
    MoveChanges::Note();
    if (axis < 0 || axis > 2) {
        return;
    }
    // Mirrors one coordinate about the centre: with centre 5, a value of 3 becomes 7. The stored
    // samples are not moved.
    for (VECTOR3& p : _controlPoints) p[axis] = 2.0f * centre - p[axis];
}

VECTOR3 BezierSegment::GetSampleAt(int i) const {
    if (_samples.empty()) {
        return VECTOR3();
    }
    i = std::clamp(i, 0, static_cast<int>(_samples.size()) - 1);
    return _samples[i];
}

float BezierSegment::GetLengthToSample(int i) const {
    if (_lengths.empty()) {
        return 0.0f;
    }
    i = std::clamp(i, 0, static_cast<int>(_lengths.size()) - 1);
    return _lengths[i];
}

// _length keeps its last value, so GetPointAt has to test for missing samples as well as for a
// zero length.
void BezierSegment::ClearSamples() {
    MoveChanges::Note();
    _samples.clear();
    _lengths.clear();
}

void BezierSegment::SetSamples(const std::vector<VECTOR3>& samples) {
    MoveChanges::Note();
    _samples = samples;
    prv_MeasureSamples();
}

void BezierSegment::SetSamples(std::vector<VECTOR3>&& samples) {
    MoveChanges::Note();
    _samples = std::move(samples);
    prv_MeasureSamples();
}

void BezierSegment::prv_MeasureSamples() {
    // Sample 0 lies at length 0 and each later entry adds one step: steps of 2 and 4 give 0, 2, 6.
    _lengths.assign(_samples.size(), 0.0f);
    float sum = 0.0f;
    for (std::size_t i = 1; i < _samples.size(); ++i) {
        sum += ::GetLength(_samples[i] - _samples[i - 1]);
        _lengths[i] = sum;
    }
    _length = _samples.empty() ? 0.0f : sum;
}

VECTOR3 BezierSegment::GetPointAt(float t, float* curveParameter) const {
    if (curveParameter != nullptr) {
        *curveParameter = t;
    }
    if (_length == 0.0f || _samples.empty()) {
        GetDebugTextStream() << "_controlPoint Size: " << static_cast<int>(_controlPoints.size()) << "\n";
        if (_samples.empty()) {
            GetDebugTextStream() << "Error: BezierSegment::GetPointAt point list has no points\n";
            return VECTOR3();
        }
        return _samples[0];
    }
    // With lengths 0, 2, 6 and t = 0.5 the target is 3: i becomes 2, f is 0.25 and the curve
    // parameter is (1 + 0.25) / 2 = 0.625. Searching from the second entry keeps i - 1 valid even
    // for a target of 0.
    const float target = _length * t;
    // The first sample whose running length reaches the target ends the step that holds it.
    const auto found = std::lower_bound(_lengths.begin() + 1, _lengths.end(), target);
    if (found == _lengths.end()) {
        if (curveParameter != nullptr) {
            *curveParameter = 1.0f;
        }
        return _samples.back();
    }
    const std::size_t i = static_cast<std::size_t>(found - _lengths.begin());
    const float step = _lengths[i] - _lengths[i - 1];
    // Two equal samples make a step of length zero, which must not be divided by.
    const float f = step > 0.0f ? std::clamp((target - _lengths[i - 1]) / step, 0.0f, 1.0f) : 0.0f;
    if (curveParameter != nullptr) {
        *curveParameter = (static_cast<float>(i - 1) + f) / static_cast<float>(_samples.size() - 1);
    }
    return _samples[i - 1] + (_samples[i] - _samples[i - 1]) * f;
}

VECTOR3 BezierSegment::GetNearestSample(const VECTOR3& point, int* index) const {
    if (index != nullptr) {
        *index = 0;
    }
    if (_controlPoints.empty() || _samples.empty()) {
        return VECTOR3();
    }
    int best = 0;
    float bestDistance = 0.0f;
    for (int i = 0; i < static_cast<int>(_samples.size()); ++i) {
        const float dx = _samples[i][0] - point[0];
        const float dy = _samples[i][1] - point[1];
        // Height is ignored. Squared distances order the samples as true distances would, and the
        // strict comparison keeps the first of several equally near ones.
        const float distance = dx * dx + dy * dy;
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (index != nullptr) {
        *index = best;
    }
    return _samples[best];
}
