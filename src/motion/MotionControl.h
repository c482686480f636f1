#pragma once

#include "foundation/JsonValue.h"
#include "foundation/VECTOR3.h"
#include "foundation/VECTOR4.h"
#include "motion/CountControl.h"
#include "motion/MotionObject.h"

#include "foundation/Painter.h"
#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/version.hpp>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// One performer's travel through one set: its moves in subset order, and its count
// events for the set. Moves' counts add up to the set's counts; each move's
// percentOfSet is the fraction of the set reached at its end.
class MotionControl {
public:
    using MoveList = std::vector<std::shared_ptr<MotionObject>>;

    MotionControl();
    // An empty control for a record about to be read: the record brings its moves.
    struct ForReading {};
    explicit MotionControl(ForReading);
    // Clones of the moves and a copy of the count events.
    MotionControl(const MotionControl& other);
    MotionControl& operator=(const MotionControl& other);
    ~MotionControl();

    // The caller may change the list: it counts as a change of the moves.
    MoveList& GetMoveList() {
        MotionObject::NoteChange();
        return _moves;
    }
    const MoveList& GetMoveList() const { return _moves; }
    CountControl* GetCountControl() const { return &_countControl; }

    // Lookups; the first move of a subset is its first in list order.
    bool FindFirstMOOfSubset(int subset, int& index) const;
    int FindLastMOOfSubset(int subset) const;
    std::shared_ptr<MotionObject> GetMOForSubset(int subset, int* index = nullptr) const;
    int GetNextSubset(int subset, int* index = nullptr) const;
    int FindPreviousSubset(int subset, int* index = nullptr) const;
    int GetLastSubset(int* index = nullptr) const;
    int GetSubsetCount() const;
    int GetSubsetOfMO(int index) const;
    bool IsValidMOIndex(int index) const { return index >= 0 && index < static_cast<int>(_moves.size()); }
    int GetTotalCounts() const;
    int GetCountsOfSubset(int subset) const;
    int GetLeadingSubholdCounts(int subset) const;
    int GetTrailingSubholdCounts(int subset) const;
    bool HasLeadingSubhold(int subset) const;
    bool HasTrailingSubhold(int subset) const;
    bool HasSubhold(int subset) const;
    // The first move whose end count is above the count, that end count, and the move's subset.
    int GetMOIndexAtCount(int count, int& endCount, int* subset = nullptr) const;
    // Asks the memory for the end counts and the count events, ahead of a step to a count.
    void PrefetchStepping() const;
    int GetMOIndexAndFractionAtCount(int count, float& fraction) const;
    int GetMOIndexAtPercent(float percent) const;
    bool FindMOStartingAtCount(int count, short& index) const;
    float GetStepTimingOfSubset(int subset) const;
    void LogSubsets() const;

    // Geometry at a percent (0..1) of the set or at a count of it.
    VECTOR3 GetPointAt(float percent) const;
    float GetAngleAt(float percent) const;
    float GetAngleAtCount(int count) const;
    VECTOR3 GetStartPointOfSubset(int subset) const;
    float GetTotalLength() const;
    float GetLengthOfSubset(int subset) const;
    float GetStepSizeAtCount(int count) const;
    float GetMaxStepSizeOfSubset(int subset) const;
    float GetLengthBetweenCounts(int from, int to) const;
    float GetLengthBetweenPercents(float from, float to) const;

    // Brings every move's percentOfSet, and the last move's counts, in line with the set's counts.
    void CalculatePercentOfSet(int totalCounts);

    // Editing.
    void SplitMOAtCount(int newSubset, int count);
    bool DeleteSubset(int subset);
    void DeleteDuplicates();
    void ShiftSubsets(int fromSubset, int offset);
    void SetSubsetStartCount(int subset, int count);
    void AddLeadingSubhold(int subset, int counts);
    void AddTrailingSubhold(int subset, int counts);
    void SetLeadingSubholdCounts(int subset, int counts);
    void SetTrailingSubholdCounts(int subset, int counts);
    void RemoveLeadingSubhold(int subset);
    void RemoveTrailingSubhold(int subset);
    int RemoveSubholds(int subset);
    int RemoveAllSubholds();
    void SetMOForSubset(std::shared_ptr<MotionObject> move, int subset);
    void StraightenMO(int index);
    void StraightenSubset(int subset);
    void SetBeginPosition(const VECTOR3& position);
    void SetEndPosition(const VECTOR3& position);
    void SetSubsetStartPosition(int subset, const VECTOR3& position);
    void SetStepTimingOfSubset(int subset, float timing);
    void SetPathColour(const VECTOR4& colour);
    void RecalculatePaths();

    // Copying between controls.
    void CopyFrom(int unused, int fromSubset, int fromCount, const MotionControl& source, int toSubset, int toCount,
                  bool copyPaths);
    void AppendFrom(const MotionControl& source, int subsetOffset);
    // Both controls then hold the same move objects.
    void ShareMovesFrom(const MotionControl& source);

    // Drawing and picking.
    void DrawPaths(unsigned int renderMode, bool showHandles);
    void DrawPathsForSubset(int subset, unsigned int renderMode, bool showHandles);
    void MovePickedPoint(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point, bool recalculate);
    void HandlePickClick(int nameCount, const std::vector<unsigned int>& names, const VECTOR3& point);

    // setJson is the performer's JSON object for the set ("setId", "moves", "countEvents").
    void ConvertJson(const JsonValue& setJson, const std::function<int(int set)>& countsOfSet);
    // Writes "countEvents" of setJson.
    void EmitCountEventsJson(JsonValue& setJson) const;

private:
    void prv_DeletePathList(int fromSubset, int toSubset);
    void prv_InsertMove(int index, std::shared_ptr<MotionObject> move);
    void prv_InsertSubhold(int index, bool leading, int subset, int counts);
    void prv_RemoveMove(int index);

    friend class boost::serialization::access;
    void save(cdz::files::TextOArchive& ar, const unsigned int version) const;
    void load(cdz::files::CheckedTextIArchive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    // Each move's end count and subset in one array: stepping to a count reads it
    // instead of every move; built again after any change of moves.
    struct MoveSpan {
        int endCount;
        int subset;
    };
    const std::vector<MoveSpan>& prv_Spans() const;

    MoveList _moves;
    // Held in place: a drill reads one control per performer and set. Reached as before
    // through the pointer the const getter hands out.
    mutable CountControl _countControl;
    mutable std::vector<MoveSpan> _spans;
    // The change count the array was built at; 0: never built.
    mutable unsigned long long _spansAt = 0;
    // The largest step of each subset asked for (subset, step), kept until any move
    // changes: the largest-step read-out asks every performer at every step.
    mutable std::vector<std::pair<int, float>> _maxSteps;
    mutable unsigned long long _maxStepsAt = 0;
};

BOOST_CLASS_VERSION(MotionControl, 0)
BOOST_CLASS_TRACKING(MotionControl, boost::serialization::track_never)
