#pragma once

#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>

class BezierNode;
class BezierSegment;
class BezierPartBlock;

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

// Frees a curve's part: one made alone (std::make_unique) is deleted; one made in the
// block of a curve read from a file is destroyed, and the block goes with its last part.
struct BezierPartDeleter {
    BezierPartDeleter() = default;
    explicit BezierPartDeleter(BezierPartBlock* owner) : block(owner) {}
    // A part made alone passes into a curve's list as it is.
    template <class Part>
    BezierPartDeleter(std::default_delete<Part> /*alone*/) {}  // NOLINT(google-explicit-constructor)
    void operator()(BezierPart* part) const;

    BezierPartBlock* block = nullptr;
};

BOOST_CLASS_VERSION(BezierPart, 0)
BOOST_CLASS_TRACKING(BezierPart, boost::serialization::track_never)
