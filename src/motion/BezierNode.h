#pragma once

#include "foundation/VECTOR3.h"
#include "motion/BezierPart.h"
#include "motion/MoveChanges.h"

#include <boost/serialization/base_object.hpp>

// A node of a curve: its place, its fraction of the curve's length, and whether
// its two handles mirror each other.
class BezierNode : public BezierPart {
public:
    BezierNode() : BezierPart(1) {}
    explicit BezierNode(const VECTOR3& position) : BezierPart(1), _position(position) {}
    BezierNode(const BezierNode&) = default;
    BezierNode& operator=(const BezierNode&) = default;
    BezierPart& operator=(const BezierPart& other) override;

    BezierNode* AsNode() override { return this; }
    const BezierNode* AsNode() const override { return this; }

    // The caller may change the place through it: it counts as a change.
    VECTOR3& GetPosition() {
        MoveChanges::Note();
        return _position;
    }
    const VECTOR3& GetPosition() const { return _position; }
    void SetPosition(const VECTOR3& position) {
        _position = position;
        MoveChanges::Note();
    }
    float GetPercent() const { return _percent; }
    void SetPercent(float percent) {
        _percent = percent;
        MoveChanges::Note();
    }
    bool IsSmooth() const { return _smooth; }
    void SetSmooth(bool smooth) {
        _smooth = smooth;
        MoveChanges::Note();
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& boost::serialization::base_object<BezierPart>(*this);
        ar& _position;
        ar& _percent;
        ar& _smooth;
    }

private:
    VECTOR3 _position;
    float _percent = 0.0f;
    bool _smooth = true;
};

BOOST_CLASS_VERSION(BezierNode, 0)
BOOST_CLASS_TRACKING(BezierNode, boost::serialization::track_never)
