#pragma once

#include "archive/PointerListRecord.h"
#include "foundation/VECTOR3.h"
#include "motion/BezierPart.h"
#include "motion/MoveChanges.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/vector.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// The link between two nodes: straight (no control points) or a cubic with two
// control points, kept as 150 samples and their running lengths.
class BezierSegment : public BezierPart {
public:
    static constexpr int kSamples = 150;

    explicit BezierSegment(int type = 2) : BezierPart(type == 3 ? 3 : 2) {}
    BezierSegment(const BezierSegment&) = default;
    BezierSegment& operator=(const BezierSegment&) = default;
    BezierPart& operator=(const BezierPart& other) override;

    BezierSegment* AsSegment() override { return this; }
    const BezierSegment* AsSegment() const override { return this; }

    // Only 2 and 3 are segment types; anything else is ignored.
    void SetType(int type);
    bool IsCurved() const { return _type == 3; }

    const std::vector<VECTOR3>& GetControlPoints() const { return _controlPoints; }
    // The caller may change the points through it: it counts as a change.
    std::vector<VECTOR3>& GetControlPoints() {
        MoveChanges::Note();
        return _controlPoints;
    }
    int GetControlPointCount() const { return static_cast<int>(_controlPoints.size()); }
    void SetControlPoints(const VECTOR3& first, const VECTOR3& second);
    void ClearControlPoints() {
        _controlPoints.clear();
        MoveChanges::Note();
    }
    VECTOR3 GetControlPointAt(int i) const;
    void FlipControlPoints(int axis, float centre);

    const std::vector<VECTOR3>& GetSamples() const { return _samples; }
    int GetSampleCount() const { return static_cast<int>(_samples.size()); }
    VECTOR3 GetSampleAt(int i) const;
    // Length of the polyline from the first sample to sample i.
    float GetLengthToSample(int i) const;
    // Every sample's GetLengthToSample, in order.
    const std::vector<float>& GetSampleLengths() const { return _lengths; }
    void ClearSamples();
    void SetSamples(const std::vector<VECTOR3>& samples);
    void SetSamples(std::vector<VECTOR3>&& samples);

    float GetLength() const { return _length; }
    void SetLength(float length) {
        _length = length;
        MoveChanges::Note();
    }

    // The point at a fraction t of this segment's length, found on the samples;
    // the curve parameter of that point goes to curveParameter when given.
    VECTOR3 GetPointAt(float t, float* curveParameter = nullptr) const;
    VECTOR3 GetNearestSample(const VECTOR3& point, int* index = nullptr) const;

    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << boost::serialization::base_object<BezierPart>(*this);
        // The standard form of a vector of pointers to points, as older files hold it.
        ar << cdz::files::PointerListRecord<VECTOR3>(_controlPoints);
    }

    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        ar >> boost::serialization::base_object<BezierPart>(*this);
        // What a failed read took goes with the read list.
        std::vector<std::unique_ptr<VECTOR3>> points;
        cdz::files::PointerListRecord<VECTOR3> record(points);
        ar >> record;
        if (points.size() != 0 && points.size() != 2) {
            throw std::runtime_error("BezierSegment::load: a segment has 0 or 2 control points, this record has " +
                                     std::to_string(points.size()));
        }
        _controlPoints.clear();
        _controlPoints.reserve(points.size());
        for (const std::unique_ptr<VECTOR3>& p : points) {
            if (p == nullptr) {
                throw std::runtime_error("BezierSegment::load: missing control point");
            }
            _controlPoints.push_back(*p);
        }
        _samples.clear();
        _lengths.clear();
        _length = 0.0f;
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    // The running lengths and the length of the samples now held.
    void prv_MeasureSamples();

    std::vector<VECTOR3> _controlPoints;
    std::vector<VECTOR3> _samples;
    // _lengths[i]: polyline length from sample 0 to sample i, so that a percent
    // is found by a binary search instead of summing distances on every query.
    std::vector<float> _lengths;
    float _length = 0.0f;
};

BOOST_CLASS_VERSION(BezierSegment, 0)
BOOST_CLASS_TRACKING(BezierSegment, boost::serialization::track_never)
