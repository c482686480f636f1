#pragma once

#include "archive/PointerListRecord.h"
#include "motion/MotionObject.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/split_member.hpp>

#include <memory>
#include <utility>
#include <vector>

// A move made of sub-moves, each ending at its own percentOfSet.
class MOMulti : public MotionObject {
public:
    MOMulti();

    void Recalculate() override;
    // The sub-moves travel in the path object, each as a move record of its own,
    // so that a JSON round trip gives back the same walk.
    void ConvertJson(const JsonValue& path) override;
    void EmitJson(JsonValue& record) const override;
    void Draw(unsigned int renderMode, bool showHandles) override;
    float GetAngleAt(float fraction) const override;
    std::shared_ptr<MotionObject> Clone() const override;
    float GetLength() const override;
    std::shared_ptr<MotionObject> SplitAt(float fraction) override;
    using MotionObject::GetPointAt;
    void GetPointAt(VECTOR3& point, float fraction) const override;
    void SaveArchive(cdz::files::TextOArchive& ar, const unsigned int version) const override;
    void SetColour(const VECTOR4& /*colour*/) override {}
    void SetBeginPosition(const VECTOR3& /*position*/) override {}
    void SetEndPosition(const VECTOR3& /*position*/) override {}
    void LoadArchive(cdz::files::CheckedTextIArchive& ar) override;
    void LoadOldArchive(cdz::files::CheckedTextIArchive& ar) override;
    // Copies the base fields and a clone of every sub-move.
    MotionObject& operator=(const MotionObject& rhs) override;
    // A copy of the same kind goes through the virtual assignment, never member by member.
    MOMulti& operator=(const MOMulti& rhs) {
        operator=(static_cast<const MotionObject&>(rhs));
        return *this;
    }

    void AddMove(std::shared_ptr<MotionObject> move) {
        _moves.push_back(std::move(move));
        NoteChange();
    }
    const std::vector<std::shared_ptr<MotionObject>>& GetMoves() const { return _moves; }

private:
    // The leg in force at a fraction of the whole move, and how far along that leg it is.
    const MotionObject* prv_FindMoveAt(float fraction, float& legFraction) const;

    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int /*version*/) const {
        ar << cdz::files::PointerListRecord<MotionObject>(_moves);
        ar << boost::serialization::base_object<MotionObject>(*this);
    }
    template <class Archive>
    void load(Archive& ar, const unsigned int /*version*/) {
        // What a failed read took goes with the read list.
        std::vector<std::unique_ptr<MotionObject>> moves;
        cdz::files::PointerListRecord<MotionObject> record(moves);
        ar >> record;
        _moves.clear();
        _moves.reserve(moves.size());
        for (std::unique_ptr<MotionObject>& move : moves) {
            if (move != nullptr) {
                _moves.emplace_back(std::move(move));
            }
        }
        ar >> boost::serialization::base_object<MotionObject>(*this);
    }
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::vector<std::shared_ptr<MotionObject>> _moves;
};

BOOST_CLASS_VERSION(MOMulti, 0)
BOOST_CLASS_TRACKING(MOMulti, boost::serialization::track_never)
BOOST_CLASS_EXPORT_KEY2(MOMulti, "MOMulti")
