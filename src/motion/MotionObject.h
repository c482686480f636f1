#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "motion/MoveChanges.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Painter.h"
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <vector>

// One move of one performer inside one subset of a set: the path walked over a
// number of counts, asked for its point and heading at a fraction (0..1) of itself.
class MotionObject {
public:
    enum { MO_BEZIER = 0, MO_ROTATE = 1, MO_MULTI = 2 };

    explicit MotionObject(int type);
    MotionObject(const MotionObject&) = delete;
    virtual ~MotionObject();

    virtual void Recalculate() = 0;
    // path is the move's "path" object.
    virtual void ConvertJson(const JsonValue& path);
    virtual void Draw(unsigned int renderMode, bool showHandles) = 0;
    virtual float GetAngleAt(float fraction) const = 0;
    // Writes the move's "path" object into record.
    virtual void EmitJson(JsonValue& record) const;
    virtual std::shared_ptr<MotionObject> Clone() const = 0;
    virtual float GetLength() const = 0;
    virtual float GetLengthBetween(float from, float to) const { return GetLength() * (to - from); }
    // Cuts the move at a fraction: the first part is returned, this move keeps the rest.
    virtual std::shared_ptr<MotionObject> SplitAt(float fraction) = 0;
    virtual void GetPointAt(VECTOR3& point, float fraction) const = 0;
    virtual void MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point,
                                 bool recalculate);
    virtual void HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point);
    // The type code, then the object with its class information.
    virtual void SaveArchive(cdz::files::TextOArchive& ar, const unsigned int version) const = 0;
    virtual void SetColour(const VECTOR4& colour) = 0;
    virtual void SetBeginPosition(const VECTOR3& position) = 0;
    virtual void SetEndPosition(const VECTOR3& position) = 0;
    virtual void LoadArchive(cdz::files::CheckedTextIArchive& ar) = 0;
    // Drill files older than 0.9 keep moves without class information.
    virtual void LoadOldArchive(cdz::files::CheckedTextIArchive& ar) = 0;
    // The base fields only.
    virtual MotionObject& operator=(const MotionObject& rhs);

    // A new curved (0) or rotating (1) move; empty for any other code.
    static std::shared_ptr<MotionObject> CreateMO(int type);
    // The move of one JSON move record: its kind from the path's "type" (rotate,
    // multi, or a curve), its begin and end, subset, hold and path.
    static std::shared_ptr<MotionObject> CreateFromJson(const JsonValue& record);
    static std::shared_ptr<MotionObject> LoadThisMO(cdz::files::CheckedTextIArchive& ar, const unsigned int version);

    int GetType() const { return _type; }
    int GetSubset() const { return _subset; }
    void SetSubset(int subset) {
        _subset = subset;
        NoteChange();
    }
    int GetCounts() const { return _counts; }
    void SetCounts(int counts) {
        _counts = counts;
        NoteChange();
    }
    float GetPercentOfSet() const { return _percentOfSet; }
    void SetPercentOfSet(float percent) {
        _percentOfSet = percent;
        NoteChange();
    }
    float GetStepTiming() const { return _stepTiming; }
    void SetStepTiming(float timing) {
        _stepTiming = timing;
        NoteChange();
    }
    bool IsSubhold() const { return _isSubhold; }
    void SetSubhold(bool subhold) { _isSubhold = subhold; }
    VECTOR3 GetPointAt(float fraction) const {
        VECTOR3 point;
        GetPointAt(point, fraction);
        return point;
    }

    // The count of MoveChanges: any change of a move, a list of moves or a curve.
    static unsigned long long GetChangeCount() { return MoveChanges::Get(); }
    static void NoteChange() { MoveChanges::Note(); }

protected:
    void prv_CopyBaseFields(const MotionObject& rhs);
    // Records of older versions kept labels with the move; they go to the set data being read.
    void prv_LoadLegacySubset(cdz::files::CheckedTextIArchive& ar, const unsigned int version);

    int _type;
    int _subset = 0;
    int _counts = 8;
    float _percentOfSet = 0.0f;
    float _stepTiming = 1.0f;
    bool _isSubhold = false;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(MotionObject)
BOOST_CLASS_VERSION(MotionObject, 4)
BOOST_CLASS_TRACKING(MotionObject, boost::serialization::track_never)

template <class Archive>
void MotionObject::serialize(Archive& ar, const unsigned int version) {
    ar& _type;
    ar& _subset;
    ar& _counts;
    ar& _percentOfSet;
    if constexpr (Archive::is_loading::value) {
        if (version < 2) {
            prv_LoadLegacySubset(ar, version);
        }
        _stepTiming = 1.0f;
        _isSubhold = false;
    }
    if (version >= 3) {
        ar& _stepTiming;
    }
    if (version >= 4) {
        ar& _isSubhold;
    }
    NoteChange();
}
