#pragma once

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldPosition.h"
#include "motion/CountEventState.h"
#include "motion/MotionControl.h"
#include "foundation/JsonValue.h"
#include "foundation/VECTOR2.h"
#include "performers/PerformerSubsetData.h"

#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <memory>
#include <string>
#include <vector>

class CountEvent;

// Everything one performer has in one set: its start position, its moves to the
// next set with their count events, the events in force when the set begins, and
// its subset records (form, groups, label), sorted by subset number.
class PerformerSetData {
public:
    PerformerSetData();
    // A set data whose archive record is read next: no default move or subset
    // record to build only for the record to replace it.
    struct ForReading {};
    explicit PerformerSetData(ForReading);
    PerformerSetData(const PerformerSetData&) = delete;
    ~PerformerSetData();
    // Copies the event state and the subset records only.
    PerformerSetData& operator=(const PerformerSetData& other);

    // The set data whose archive record is being read; old move records fill in its subsets.
    static PerformerSetData* GetSetDataBeingRead();
    static void SetSetDataBeingRead(PerformerSetData* setData);

    FieldPosition& GetPosition() { return _position; }
    const FieldPosition& GetPosition() const { return _position; }
    void SetPosition(const VECTOR3& position) { _position.SetPosition(position); }

    // Subset records.
    PerformerSubsetData* GetSubsetData(int subset, bool orPrevious);
    PerformerSubsetData* InsertSubset(int subset);
    bool DeleteSubsetRecord(int subset);
    void ShiftSubsets(int fromSubset, int delta);
    void ClearSubsetRecords() { _subsetList.clear(); }
    void RemoveSubsetRecords(bool all);
    int GetSubsetRecordCount() const { return static_cast<int>(_subsetList.size()); }
    const std::vector<PerformerSubsetData>& GetSubsetRecords() const { return _subsetList; }
    void MoveSubsetsTo(int fromSubset, PerformerSetData& target);
    void AppendFrom(PerformerSetData& other, int offset);
    void DeleteOrphanedSubsets(int set);
    void LogSubsets() const;

    // Per-subset values: getters read the record in force, setters the exact record.
    std::string GetFormName(int subset);
    VECTOR2 GetLabelDirection(int subset);
    float GetLabelLength(int subset);
    VECTOR2 GetLabelOffset(int subset);
    void SetFormName(std::string name, int subset);
    void SetLabelDirection(const VECTOR2& direction, int subset);
    void SetLabelLength(float length, int subset);
    void SetLabel(const VECTOR2& direction, float length, int subset);

    // Moves and events.
    MotionControl* GetMotionControl() const { return &_motion; }
    CountEventState* GetEventState() const { return &_eventState; }
    void SetDefaultEvent(const CountEvent& event);
    bool HasSubhold(int subset) const;
    int GetBeginSubholdCounts(int subset) const;
    int GetEndSubholdCounts(int subset) const;
    void SetBeginSubhold(int subset, int counts);
    void SetEndSubhold(int subset, int counts);
    int RemoveSubholds(int subset);
    void CopyFrom(int set, int beginSubset, int beginCount, const PerformerSetData& other, int endSubset, int endCount,
                  bool replace);

    void EmitJson(JsonValue& sets, int setId) const;
    void ConvertJson(const JsonValue& set);

    void save(cdz::files::TextOArchive& ar, const unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    FieldPosition _position;
    std::vector<PerformerSubsetData> _subsetList;
    // Held in place, not each in a block of its own: a drill reads thousands of set data.
    // Reached as before through pointers that the const getters hand out.
    mutable MotionControl _motion;
    mutable CountEventState _eventState;
};

BOOST_CLASS_VERSION(PerformerSetData, 3)
BOOST_CLASS_TRACKING(PerformerSetData, boost::serialization::track_never)
