/*
 * Models a move that turns about a centre while that centre slides in a straight line from
 * _centre1 to _centre2. prv_Compute samples the path into _points and derives _end and _length
 * from _start, the centres and the angle; points, headings and drawing are then read from the
 * samples. Methods that read derived values call prv_Fresh first. A change to an input has to be
 * followed by Recalculate or prv_MarkStale, or the samples no longer match it.
 */
#include "motion/MORotate.h"

#include "foundation/Painter.h"
#include "foundation/Angles.h"

#include <cmath>
#include <typeinfo>

BOOST_CLASS_EXPORT_IMPLEMENT(MORotate)

MORotate::MORotate() : MotionObject(MO_ROTATE) {}

void MORotate::Recalculate() {
    MoveChanges::Note();
    _stale = false;
    prv_Compute();
}

void MORotate::prv_Compute() const {
    _points.clear();
    _points.reserve(kSteps + 1);
    const VECTOR2 slide = _centre2 - _centre1;
    if (_centre1 == _start) {
        // No radius: the path is the straight line between the centres.
        for (int j = 0; j <= kSteps; ++j) {
            _points.push_back(_centre1 + slide * (static_cast<float>(j) / kSteps));
        }
        prv_UpdateLength();
        _end = _centre2;
        return;
    }
    const double radius = ::GetLength(_centre1 - _start);
    const double a0 = DegToRad(GetAngleDegrees(_start - _centre1));
    const double step = DegToRad(_angle) / kSteps;
    // Centre and angle advance together: halfway through a 90 degree turn, the centre is halfway
    // along its slide and the arm has turned 45 degrees. The loop includes kSteps itself, so the
    // last point is the full turn and slide.
    for (int j = 0; j <= kSteps; ++j) {
        const VECTOR2 centre = _centre1 + slide * (static_cast<float>(j) / kSteps);
        const double a = a0 + j * step;
        _points.push_back(centre +
                          VECTOR2(static_cast<float>(radius * std::cos(a)), static_cast<float>(radius * std::sin(a))));
    }
    _end = _points.back();
    prv_UpdateLength();
}

void MORotate::prv_UpdateLength() const {
    _length = 0.0f;
    for (size_t i = 1; i < _points.size(); ++i) {
        _length += ::GetLength(_points[i] - _points[i - 1]);
    }
}

void MORotate::GetPointAt(VECTOR3& point, float fraction) const {
    prv_Fresh();
    point = VECTOR3();
    const int m = static_cast<int>(_points.size());
    if (m == 0) {
        return;
    }
    // The points are m - 1 equal steps of the move, so fraction 1 is the last point.
    const int steps = m - 1;
    const double position = static_cast<double>(fraction) * steps;
    // With 5 points and fraction 0.375, position is 1.5: k is 1, u is 0.5, and the result lies
    // midway between points 1 and 2. Fractions below 0 or above 1 give the nearest end.
    const int k = static_cast<int>(std::floor(position));
    if (k >= steps) {
        point = VECTOR3(_points.back());
        return;
    }
    if (k < 0) {
        point = VECTOR3(_points.front());
        return;
    }
    const float u = static_cast<float>(position - k);
    point = VECTOR3(_points[k] + (_points[k + 1] - _points[k]) * u);
}

float MORotate::GetAngleAt(float fraction) const {
    prv_Fresh();
    const int m = static_cast<int>(_points.size());
    // A direction needs two points, and std::clamp below is undefined if its upper bound m - 2 is
    // under 0.
    if (m < 2) {
        return 0.0f;
    }
    int i = static_cast<int>(std::floor(static_cast<double>(fraction) * (m - 1)));
    // Fraction 1 would name a segment starting at the last point; with 5 points the clamp turns 4
    // into 3, the final segment.
    i = std::clamp(i, 0, m - 2);
    if (_points[i] == _points[i + 1]) {
        return 0.0f;
    }
    return GetAngleDegrees(_points[i + 1] - _points[i]) + 90.0f;
}

// Returns the part up to t and keeps the rest in this object. The angle is shared out in
// proportion: 90 degrees split at one third gives 30 and 60. The centre and point at t are taken
// first, because both depend on values that change below.
std::shared_ptr<MotionObject> MORotate::SplitAt(float t) {
    prv_Fresh();
    MoveChanges::Note();
    const VECTOR2 middle = _centre1 + (_centre2 - _centre1) * t;
    const VECTOR3 splitPoint = GetPointAt(t);

    auto first = std::make_shared<MORotate>();
    first->_angle = _angle * t;
    first->SetCentres(VECTOR3(_centre1), VECTOR3(middle));
    first->SetBeginPosition(VECTOR3(_start));
    first->_centreFollowsStart = true;
    const VECTOR3 rest = first->GetPointAt(1.0f);
    first->SetEndPosition(splitPoint);
    first->SetBeginPosition(VECTOR3(_start));

    _angle *= (1.0f - t);
    SetCentres(VECTOR3(middle), VECTOR3(_centre2));
    // Set directly so that, when the centre follows the start, SetBeginPosition sees no movement
    // and leaves the new centres alone. It then returns without recomputing, which is why
    // Recalculate comes after it.
    _start = VECTOR2(rest);
    SetBeginPosition(rest);
    Recalculate();
    return first;
}

void MORotate::SetCentres(const VECTOR3& centre1, const VECTOR3& centre2) {
    MoveChanges::Note();
    _centre1 = VECTOR2(centre1);
    _centre2 = VECTOR2(centre2);
    Recalculate();
}

void MORotate::SetBeginPosition(const VECTOR3& position) {
    // The comparison with _end below needs that derived value to be current.
    prv_Fresh();
    MoveChanges::Note();
    const VECTOR2 p(position);
    if (_centreFollowsStart) {
        if (p == _start) {
            return;
        }
        if (p == _end) {
            _start = p;
            _end = p;
            _centre1 = p;
        } else {
            // Moves the first centre by the same amount as the start, which keeps the radius: a
            // start going from (1, 0) to (3, 0) takes a centre at (0, 0) to (2, 0).
            _centre1 += p - _start;
            _start = p;
        }
        Recalculate();
        return;
    }
    _start = p;
    Recalculate();
    _centre2 = _centre1;
}

void MORotate::SetEndPosition(const VECTOR3& position) {
    prv_Fresh();
    MoveChanges::Note();
    const VECTOR2 p(position);
    if (p == _end) {
        return;
    }
    // The last point is _centre2 plus an arm that does not depend on it, so shifting the centre by
    // the missing distance puts the end on p. The start stays put.
    _centre2 += p - _end;
    Recalculate();
}

void MORotate::Draw(unsigned int /*renderMode*/, bool /*showHandles*/) {
    prv_Fresh();
    Painter& painter = Painter::Get();
    painter.PushName(527);
    painter.Colour(_colour[0], _colour[1], _colour[2], _colour[3]);
    painter.LineWidth(1.0f);
    painter.Begin(Painter::Shape::LineStrip);
    for (const VECTOR2& point : _points) painter.Vertex(point[0], point[1], 0.0f);
    painter.End();
    painter.PopName();
}

void MORotate::ConvertJson(const JsonValue& path) {
    // Coordinates come in at ten times their stored value, so 25 gives 2.5. A missing or too short
    // array keeps the present point.
    auto readPoint = [&](const char* key, VECTOR2& point) {
        const auto found = path.find(key);
        if (found == path.end() || !found->is_array() || found->size() < 2) {
            return;
        }
        point = VECTOR2(cdz::misc::GetJsonNumber((*found)[0]) / 10.0f, cdz::misc::GetJsonNumber((*found)[1]) / 10.0f);
    };
    if (!path.is_object()) {
        return;
    }
    readPoint("start", _start);
    // Derived, so Recalculate replaces whatever is read here.
    readPoint("end", _end);
    readPoint("center1", _centre1);
    readPoint("center2", _centre2);
    const auto angle = path.find("angle");
    if (angle != path.end()) {
        _angle = cdz::misc::GetJsonNumber(*angle);
    }
    Recalculate();
}

void MORotate::EmitJson(JsonValue& record) const {
    prv_Fresh();
    auto scaled = [](const VECTOR2& v) { return JsonValue::array({v[0] * 10.0, v[1] * 10.0}); };
    JsonValue path = JsonValue::object();
    path["type"] = "rotate";
    path["start"] = scaled(_start);
    path["end"] = scaled(_end);
    path["center1"] = scaled(_centre1);
    path["center2"] = scaled(_centre2);
    path["angle"] = static_cast<double>(_angle);
    record["path"] = std::move(path);
}

std::shared_ptr<MotionObject> MORotate::Clone() const {
    auto copy = std::make_shared<MORotate>();
    *copy = *this;
    return copy;
}

void MORotate::SaveArchive(cdz::files::TextOArchive& ar, const unsigned int /*version*/) const {
    const int type = _type;
    ar& type;
    ar&* this;
}

void MORotate::LoadArchive(cdz::files::CheckedTextIArchive& ar) { ar&* this; }

void MORotate::LoadOldArchive(cdz::files::CheckedTextIArchive& ar) {
    float skipped = 0.0f;
    ar& _centre1;
    ar& _start;
    ar& _end;
    ar& _centre2;
    ar& skipped;
    ar& skipped;
    ar& skipped;
    ar& _centreFollowsStart;
    ar& _length;
    ar& _angle;
    ar& _subset;
    ar& _counts;
    NoteChange();
    ar& _percentOfSet;
    // _end and _length were read to follow the record's layout, but they are derived and have to
    // be worked out anew from the other fields.
    prv_MarkStale();
}

MotionObject& MORotate::operator=(const MotionObject& rhs) {
    MoveChanges::Note();
    const auto* other = dynamic_cast<const MORotate*>(&rhs);
    if (other == nullptr || other == this) {
        return *this;
    }
    // Brings the source's _end and _length up to date before they are copied. _points is not
    // copied; Recalculate rebuilds it at the end.
    other->prv_Fresh();
    _centre1 = other->_centre1;
    _centre2 = other->_centre2;
    _start = other->_start;
    _end = other->_end;
    _centreFollowsStart = other->_centreFollowsStart;
    _length = other->_length;
    _angle = other->_angle;
    _colour = other->_colour;
    prv_CopyBaseFields(*other);
    Recalculate();
    return *this;
}
