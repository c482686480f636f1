#pragma once

#include "archive/LoadPointer.h"
#include "archive/PointerListRecord.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR4.h"
#include "motion/Bezier.h"

#include <boost/serialization/vector.hpp>

#include <cmath>
#include <memory>
#include <vector>

// The outline polygon of a shape drawn through generated points, and how many points it has.
// A shape without one keeps nothing.
template <bool Outlined>
class FormShapeOutline {};

template <>
class FormShapeOutline<true> {
protected:
    // Written as a collection of point pointers.
    template <class Archive>
    void prv_SaveOutline(Archive& ar) const {
        ar << cdz::files::PointerListRecord<VECTOR2>(_outline);
    }
    template <class Archive>
    void prv_LoadOutline(Archive& ar) {
        // What a failed read took goes with the read list.
        std::vector<std::unique_ptr<VECTOR2>> points;
        cdz::files::PointerListRecord<VECTOR2> record(points);
        ar >> record;
        _outline.clear();
        _outline.reserve(points.size());
        for (const std::unique_ptr<VECTOR2>& p : points) {
            if (p) {
                _outline.push_back(*p);
            }
        }
    }

    // The outline's points on the circle about the centre through centre + radial, the first
    // on the radial and each next one a step (in radians) on.
    void prv_TraceOutline(const VECTOR2& centre, const VECTOR2& radial, double step) {
        _outline.clear();
        const double start = std::atan2(radial[1], radial[0]);
        const float radius = ::GetLength(radial);
        for (int i = 0; i < _outlinePoints; ++i) {
            const double a = start + i * step;
            _outline.push_back(centre + VECTOR2(static_cast<float>(radius * std::cos(a)),
                                                static_cast<float>(radius * std::sin(a))));
        }
    }
    // One side of the outline; 0 while it has fewer than two points.
    float prv_SegmentLength() const {
        return _outline.size() < 2 ? 0.0f : ::GetLength(_outline[1] - _outline[0]);
    }

    // The point a distance along the outline from its first point, each side being side long:
    // an open outline ends at its last point, a closed one goes round to its first. The outline
    // must not be empty.
    VECTOR2 prv_PointAlongOutline(float distance, float side, bool closed) const {
        const int n = static_cast<int>(_outline.size());
        int k = 0;
        // Bounded by the outline, so a zero side cannot loop for ever.
        while (distance > side && k < n) {
            ++k;
            distance -= side;
        }
        if (closed ? k >= n : k >= n - 1) {
            return closed ? _outline[0] : _outline[n - 1];
        }
        if (side == 0.0f) {
            return _outline[k];
        }
        const VECTOR2& next = k + 1 < n ? _outline[k + 1] : _outline[0];
        return _outline[k] + (next - _outline[k]) * (distance / side);
    }

    std::vector<VECTOR2> _outline;
    int _outlinePoints = 45;
};

// What the line, arc and circle hold besides their Form part: their defining points, the dot count
// and interval with the locks that tie them, whether the shape is shown, and the look of its line.
// It is no part of the archive's class tree: each shape's record writes the head (the outline, then the
// points), its own fields, the tail (interval, dot count, the outline's point count, shown, the locks),
// then its Form part.
template <int PointCount, bool Outlined>
class FormShapeState : public FormShapeOutline<Outlined> {
protected:
    template <class Archive>
    void prv_SaveShapeHead(Archive& ar) const {
        if constexpr (Outlined) {
            this->prv_SaveOutline(ar);
        }
        ar << _points;
    }
    template <class Archive>
    void prv_LoadShapeHead(Archive& ar) {
        if constexpr (Outlined) {
            this->prv_LoadOutline(ar);
        }
        ar >> _points;
    }
    template <class Archive>
    void prv_SaveShapeTail(Archive& ar) const {
        prv_ArchiveTail(ar, *this);
    }
    template <class Archive>
    void prv_LoadShapeTail(Archive& ar) {
        prv_ArchiveTail(ar, *this);
    }

    // Everything but the Form part, from a shape of the same kind.
    void prv_CopyShapeState(const FormShapeState& other) { *this = other; }
    void prv_SetShapeLook(const VECTOR4& colour, float width) {
        _lineColour = colour;
        _lineWidth = width;
    }

    VECTOR2 _points[PointCount];
    float _interval = 3.0f;
    int _dotCount = 1;
    bool _shown = false;
    bool _countLock = false;
    bool _intervalLock = true;
    bool _lengthLock = false;
    VECTOR4 _lineColour{1.0f, 1.0f, 1.0f, 1.0f};
    float _lineWidth = 1.0f;

private:
    // One order for both directions (State is const when saving).
    template <class Archive, class State>
    static void prv_ArchiveTail(Archive& ar, State& state) {
        ar & state._interval;
        ar & state._dotCount;
        if constexpr (Outlined) {
            ar & state._outlinePoints;
        }
        ar & state._shown;
        ar & state._countLock;
        ar & state._intervalLock;
        ar & state._lengthLock;
    }
};

namespace cdz::forms {

// A form's curve is written as a shared pointer would be: its raw pointer (boost refuses shared
// pointers of untracked classes, which curves are). A record without a curve reads as an empty one.
template <class Archive>
void SaveCurve(Archive& ar, const std::shared_ptr<Bezier>& curve) {
    const Bezier* raw = curve.get();
    ar << raw;
}

template <class Archive>
void LoadCurve(Archive& ar, std::shared_ptr<Bezier>& curve) {
    Bezier* raw = cdz::files::LoadPointer<Bezier>(ar);
    curve.reset(raw ? raw : new Bezier);
}

}  // namespace cdz::forms
