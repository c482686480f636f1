#pragma once

#include "archive/LoadPointer.h"
#include "motion/Bezier.h"
#include "motion/MotionObject.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>

#include <memory>

// A move along a curve; a straight move is a curve of two nodes and one straight segment.
class MOBezier : public MotionObject {
public:
    MOBezier();
    explicit MOBezier(std::shared_ptr<Bezier> bezier);
    // A move whose archive record is read next: the record brings the curve, so
    // none is built here (its load always sets one).
    struct ForReading {};
    explicit MOBezier(ForReading) : MotionObject(MO_BEZIER) {}

    void Recalculate() override;
    void ConvertJson(const JsonValue& path) override;
    void Draw(unsigned int renderMode, bool showHandles) override;
    float GetAngleAt(float fraction) const override;
    void EmitJson(JsonValue& record) const override;
    std::shared_ptr<MotionObject> Clone() const override;
    float GetLength() const override;
    std::shared_ptr<MotionObject> SplitAt(float fraction) override;
    using MotionObject::GetPointAt;
    void GetPointAt(VECTOR3& point, float fraction) const override;
    void MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point,
                         bool recalculate) override;
    void HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point) override;
    void SaveArchive(cdz::files::TextOArchive& ar, const unsigned int version) const override;
    void SetColour(const VECTOR4& colour) override;
    void SetBeginPosition(const VECTOR3& position) override;
    void SetEndPosition(const VECTOR3& position) override;
    void LoadArchive(cdz::files::CheckedTextIArchive& ar) override;
    void LoadOldArchive(cdz::files::CheckedTextIArchive& ar) override;
    MotionObject& operator=(const MotionObject& rhs) override;
    // A copy of the same kind goes through the virtual assignment, never member by member.
    MOBezier& operator=(const MOBezier& rhs) {
        operator=(static_cast<const MotionObject&>(rhs));
        return *this;
    }
    void CopyFrom(const MOBezier& rhs);

    std::shared_ptr<Bezier> GetBezier() const { return _bezier; }
    void SetBezier(std::shared_ptr<Bezier> bezier);

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        const Bezier* curve = _bezier.get();
        ar& curve;
        ar& boost::serialization::base_object<MotionObject>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int version) {
        if (version == 0) {
            auto curve = std::make_shared<Bezier>();
            ar&* curve;
            _bezier = curve;
        } else {
            Bezier* curve = cdz::files::LoadPointer<Bezier>(ar);
            _bezier = Bezier::Share(curve);
            if (!_bezier) {
                _bezier = std::make_shared<Bezier>(true);
            }
        }
        ar& boost::serialization::base_object<MotionObject>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::shared_ptr<Bezier> _bezier;
};

BOOST_CLASS_VERSION(MOBezier, 1)
BOOST_CLASS_TRACKING(MOBezier, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(MOBezier, "MOBezier")

namespace boost::serialization {

// Moves read through a pointer (the parts of a multi-move) start without a curve.
template <class Archive>
void load_construct_data(Archive& /*ar*/, MOBezier* move, const unsigned int /*version*/) {
    ::new (move) MOBezier(MOBezier::ForReading{});
}

}  // namespace boost::serialization
