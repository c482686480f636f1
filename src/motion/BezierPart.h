#pragma once

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

class BezierNode;
class BezierSegment;

// One link of a curve's chain: a node (type 1), a straight (2) or curved (3) segment.
class BezierPart {
public:
    explicit BezierPart(int type = 0) : _type(type) {}
    BezierPart(const BezierPart&) = default;
    virtual ~BezierPart() = default;
    virtual BezierPart& operator=(const BezierPart& other);

    int GetType() const { return _type; }

    // Typed access without a run-time type search: the curve asks this for every
    // part it walks while sampling a percent.
    virtual BezierNode* AsNode() { return nullptr; }
    virtual const BezierNode* AsNode() const { return nullptr; }
    virtual BezierSegment* AsSegment() { return nullptr; }
    virtual const BezierSegment* AsSegment() const { return nullptr; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        ar& _type;
    }

protected:
    int _type = 0;
};

BOOST_CLASS_VERSION(BezierPart, 0)
BOOST_CLASS_TRACKING(BezierPart, boost::serialization::track_never)
