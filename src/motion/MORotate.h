#pragma once

#include "foundation/VECTOR2.h"
#include "motion/MotionObject.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>

#include <vector>

// A turn about a centre that may slide from a first to a second centre over the move.
class MORotate : public MotionObject {
public:
    static constexpr int kSteps = 50;

    MORotate();

    void Recalculate() override;
    void ConvertJson(const JsonValue& path) override;
    void Draw(unsigned int renderMode, bool showHandles) override;
    float GetAngleAt(float fraction) const override;
    void EmitJson(JsonValue& record) const override;
    std::shared_ptr<MotionObject> Clone() const override;
    float GetLength() const override {
        prv_Fresh();
        return _length;
    }
    std::shared_ptr<MotionObject> SplitAt(float fraction) override;
    using MotionObject::GetPointAt;
    void GetPointAt(VECTOR3& point, float fraction) const override;
    void SaveArchive(cdz::files::TextOArchive& ar, const unsigned int version) const override;
    void SetColour(const VECTOR4& colour) override { _colour = colour; }
    void SetBeginPosition(const VECTOR3& position) override;
    void SetEndPosition(const VECTOR3& position) override;
    void LoadArchive(cdz::files::CheckedTextIArchive& ar) override;
    void LoadOldArchive(cdz::files::CheckedTextIArchive& ar) override;
    MotionObject& operator=(const MotionObject& rhs) override;
    // A copy of the same kind goes through the virtual assignment, never member by member.
    MORotate& operator=(const MORotate& rhs) {
        operator=(static_cast<const MotionObject&>(rhs));
        return *this;
    }

    void SetCentres(const VECTOR3& centre1, const VECTOR3& centre2);
    void SetAngle(float degrees) {
        _angle = degrees;
        NoteChange();
    }
    void SetCentreFollowsStart(bool follows) {
        _centreFollowsStart = follows;
        NoteChange();
    }
    float GetAngle() const { return _angle; }
    VECTOR2 GetCentre1() const { return _centre1; }
    VECTOR2 GetCentre2() const { return _centre2; }
    VECTOR2 GetStart() const { return _start; }
    VECTOR2 GetEnd() const {
        prv_Fresh();
        return _end;
    }
    bool GetCentreFollowsStart() const { return _centreFollowsStart; }
    VECTOR4 GetColour() const { return _colour; }
    const std::vector<VECTOR2>& GetPoints() const {
        prv_Fresh();
        return _points;
    }
    // The polyline length through the points.
    void UpdateLength() { prv_UpdateLength(); }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        prv_Fresh();
        ar& _centre1;
        ar& _start;
        ar& _end;
        ar& _centre2;
        // The end, start and first centre are written a second time; readers skip them.
        ar& _end;
        ar& _start;
        ar& _centre1;
        ar& _centreFollowsStart;
        ar& _length;
        ar& _angle;
        ar& boost::serialization::base_object<MotionObject>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        VECTOR2 skipped;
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
        ar& boost::serialization::base_object<MotionObject>(*this);
        prv_MarkStale();
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // A move read from a file works out its points when first asked (the points, the end
    // and the length all follow from the centres, start and angle): a drill's load reads
    // thousands of turns, and most are not drawn or stepped through soon.
    void prv_MarkStale() {
        NoteChange();
        _stale = true;
    }
    void prv_Fresh() const {
        if (_stale) {
            _stale = false;
            prv_Compute();
        }
    }
    void prv_Compute() const;
    void prv_UpdateLength() const;

    mutable std::vector<VECTOR2> _points;
    VECTOR2 _centre1;
    VECTOR2 _centre2;
    VECTOR2 _start;
    mutable VECTOR2 _end;
    bool _centreFollowsStart = false;
    mutable float _length = 0.0f;
    mutable bool _stale = false;
    float _angle = 0.0f;
    VECTOR4 _colour{1.0f, 1.0f, 1.0f, 1.0f};
};

BOOST_CLASS_VERSION(MORotate, 0)
BOOST_CLASS_TRACKING(MORotate, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(MORotate, "MORotate")
