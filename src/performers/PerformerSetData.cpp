/*
 * Holds what one performer does in one set: default events, a start position, a chain of moves,
 * and a list of subset records that carry form names and labels. The records ascend by subset
 * number, and lookup, insertion and clean-up depend on that order. Records and moves are edited by
 * separate methods, and DeleteOrphanedSubsets brings the two back into agreement with the subsets
 * the drill has. The data goes out and comes back both as JSON and through a versioned archive;
 * while an old archive is read, the moves hand their labels back through a sink that points at the
 * set data being loaded.
 */
#include "performers/PerformerSetData.h"

#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountEvent.h"
#include "motion/CountEventChanges.h"
#include "motion/CountEventState.h"
#include "motion/LegacyLabelSink.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/DrillSetQueries.h"

#include <boost/serialization/vector.hpp>
#include <wx/log.h>

#include <utility>

namespace {
// Shared by the whole program, so one read at a time is current; a nested read must put the outer
// pointer back when it ends.
PerformerSetData* gPerformerSetDataBeingRead = nullptr;

// Resets the reader's current set data however the read ends. Old files keep
// each move's subset label inside the move; the scope hands it to the set data.
struct PerformerSetDataReadScope final : LegacyLabelSink {
    // The old pointer and sink are captured in the initialiser list, before the body replaces
    // them, so the destructor can restore them even when reading throws.
    explicit PerformerSetDataReadScope(PerformerSetData* setData)
        : previous(PerformerSetData::GetSetDataBeingRead()), previousSink(LegacyLabelSink::Current()) {
        PerformerSetData::SetSetDataBeingRead(setData);
        LegacyLabelSink::SetCurrent(this);
    }
    ~PerformerSetDataReadScope() override {
        LegacyLabelSink::SetCurrent(previousSink);
        PerformerSetData::SetSetDataBeingRead(previous);
    }
    // Finds or creates the record for the move's subset and remembers it for the label that
    // follows. The pointer leads into the record vector, and a later insertion may move that
    // storage, so it is fetched anew for each subset reported.
    void OnLegacySubset(int subset) override {
        PerformerSetData* setData = PerformerSetData::GetSetDataBeingRead();
        subsetData = setData != nullptr ? setData->InsertSubset(subset) : nullptr;
    }
    // A label that arrives before a subset, or while no set data is being read, is dropped.
    void OnLegacyLabel(const VECTOR2& direction, float length) override {
        if (subsetData != nullptr) {
            subsetData->SetLabel(direction, length);
        }
    }
    PerformerSetData* previous;
    LegacyLabelSink* previousSink;
    PerformerSubsetData* subsetData = nullptr;
};
}  // namespace

// A new set data starts with one default record, so label lookups have something to fall back on.
PerformerSetData::PerformerSetData()
    : _subsetList{PerformerSubsetData()},
      _motion(),
      _eventState() {}

// The list is left empty here because load fills it, or adds one record itself for versions that
// stored no list.
PerformerSetData::PerformerSetData(ForReading)
    : _motion(MotionControl::ForReading{}),
      _eventState() {}

PerformerSetData::~PerformerSetData() = default;

// Copies the default events and the subset records, but not the moves or the position. CopyFrom
// relies on this: it copies moves first and then assigns without losing them.
PerformerSetData& PerformerSetData::operator=(const PerformerSetData& other) {
    if (this != &other) {
        _eventState = other._eventState;
        _subsetList = other._subsetList;
        CountEventChanges::Note();
    }
    return *this;
}

PerformerSetData* PerformerSetData::GetSetDataBeingRead() { return gPerformerSetDataBeingRead; }

void PerformerSetData::SetSetDataBeingRead(PerformerSetData* setData) { gPerformerSetDataBeingRead = setData; }

// Searches from the highest subset down, so the first record below the wanted number is the one in
// force. With records 0, 2 and 5, asking for 3 skips 5 and stops at 2: that record is returned if
// orPrevious is set, otherwise null. The pointer leads into the vector and must not be kept across
// an insertion or removal.
PerformerSubsetData* PerformerSetData::GetSubsetData(int subset, bool orPrevious) {
    if (_subsetList.empty()) {
        wxLogError("PerformerSetData::GetSubsetData(set=%i) set data is empty", subset);
        // An empty list gains a record here even when orPrevious is false, so a mere lookup can
        // change the object.
        return InsertSubset(0);
    }
    for (auto it = _subsetList.rbegin(); it != _subsetList.rend(); ++it) {
        if (it->GetSubset() == subset) {
            return &*it;
        }
        if (it->GetSubset() < subset) {
            return orPrevious ? &*it : nullptr;
        }
    }
    if (!orPrevious) {
        return nullptr;
    }
    wxLogError("PerformerSetData::GetSubsetData(set=%i) should never get here", subset);
    return &_subsetList.front();
}

// Returns the existing record if the subset has one, otherwise inserts a new one at its sorted
// place. With records 0 and 4, inserting 2 takes the label of 0 and lands before 4. The form name
// is not carried over.
PerformerSubsetData* PerformerSetData::InsertSubset(int subset) {
    PerformerSubsetData prepared;
    if (_subsetList.empty()) {
        _subsetList.push_back(prepared);
        return &_subsetList.back();
    }
    // The label must be read before the vector changes, since inForce points into it.
    const PerformerSubsetData* inForce = GetSubsetData(subset, true);
    prepared.SetLabel(inForce->GetLabelDirection(), inForce->GetLabelLength());
    prepared.SetSubset(subset);
    if (_subsetList.back().GetSubset() < subset) {
        _subsetList.push_back(prepared);
        return &_subsetList.back();
    }
    for (auto it = _subsetList.begin(); it != _subsetList.end(); ++it) {
        if (it->GetSubset() == subset) {
            return &*it;
        }
        if (it->GetSubset() > subset) {
            return &*_subsetList.insert(it, prepared);
        }
    }
    return nullptr;
}

// Later records keep their numbers; closing the gap is left to ShiftSubsets. Returns false when
// the subset has no record.
bool PerformerSetData::DeleteSubsetRecord(int subset) {
    for (auto it = _subsetList.begin(); it != _subsetList.end(); ++it) {
        if (it->GetSubset() == subset) {
            _subsetList.erase(it);
            return true;
        }
    }
    return false;
}

// Renumbers records without moving them, so the caller must pick a delta that keeps the numbers
// ascending. With 0, 1, 2, shifting from 1 by 1 gives 0, 2, 3 and leaves room to insert a new 1.
void PerformerSetData::ShiftSubsets(int fromSubset, int delta) {
    for (PerformerSubsetData& record : _subsetList) {
        if (record.GetSubset() >= fromSubset) {
            record.ShiftSubset(delta);
        }
    }
}

void PerformerSetData::RemoveSubsetRecords(bool all) {
    // Unless everything is to go, the first record stays, and with it the label that other subsets
    // fall back on.
    const size_t keep = all ? 0 : 1;
    while (_subsetList.size() > keep) {
        _subsetList.pop_back();
    }
}

// Hands the later records to another set data, renumbered to start at zero, and replaces the
// records it had. With 0, 1, 2, 3 and fromSubset 2, the source keeps 0 and 1 and the target
// receives 0 and 1. Moves are not touched.
void PerformerSetData::MoveSubsetsTo(int fromSubset, PerformerSetData& target) {
    target._subsetList.clear();
    for (auto it = _subsetList.begin(); it != _subsetList.end();) {
        if (it->GetSubset() >= fromSubset) {
            PerformerSubsetData moved = *it;
            moved.ShiftSubset(-fromSubset);
            target._subsetList.push_back(moved);
            // Erasing invalidates the iterator, so the loop goes on from the one returned, which
            // is the next record.
            it = _subsetList.erase(it);
        } else {
            ++it;
        }
    }
    wxLogStatus("PerformerSetData::MoveSubsetsTo subsetlist size1=%u, size2=%u",
                static_cast<unsigned>(_subsetList.size()), static_cast<unsigned>(target._subsetList.size()));
}

void PerformerSetData::AppendFrom(PerformerSetData& other, int offset) {
    _motion.AppendFrom(other._motion, offset);
    // Appending to the list while walking it would invalidate the loop, so records are not
    // appended when both sides are the same object.
    if (&other == this) {
        return;
    }
    for (PerformerSubsetData& record : other._subsetList) {
        // With offset 2, the other side's records 0 and 1 arrive here as 3 and 4. The shift is
        // made in the other object's own records before they are copied.
        record.ShiftSubset(offset + 1);
        _subsetList.push_back(record);
    }
}

namespace {
// Whether the cleaning below would leave the set data as it is: its subset records
// ascend from 0, each in the set, and its moves run through subsets of those records
// in order from the first move, with no two neighbours of one subset and kind. Every
// set data a drill was saved with is so; this check costs one pass instead of a
// search per subset.
bool HasNoOrphans(const std::vector<PerformerSubsetData>& records, const MotionControl::MoveList& moves, int set,
                  const DrillSetQueries& sets) {
    if (records.empty() || moves.empty() || records.front().GetSubset() != 0) {
        return false;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        if ((r > 0 && records[r].GetSubset() <= records[r - 1].GetSubset()) ||
            !sets.SubsetExists(set, records[r].GetSubset())) {
            return false;
        }
    }
    // This index only moves forward, since both lists ascend. For records 0, 1, 2 and moves in
    // subsets 0 and 2, it steps over 1 and matches 2.
    std::size_t record = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int subset = moves[i]->GetSubset();
        if (i == 0) {
            if (subset != 0) {
                return false;
            }
            continue;
        }
        const int before = moves[i - 1]->GetSubset();
        if (subset == before) {
            // Two neighbours in one subset are fine if one is a subhold and the other is not.
            if (moves[i]->IsSubhold() == moves[i - 1]->IsSubhold()) {
                return false;
            }
        } else {
            if (subset < before) {
                return false;
            }
            // Records passed over are subsets the performer passes through without a stop.
            while (record < records.size() && records[record].GetSubset() < subset) {
                ++record;
            }
            if (record >= records.size() || records[record].GetSubset() != subset) {
                return false;
            }
        }
    }
    return true;
}
}  // namespace

// Works in two passes: records are first checked against the drill's subsets, then moves against
// both the drill and the remaining records. The order matters, because a move whose record was
// just erased has to be caught by the second pass.
void PerformerSetData::DeleteOrphanedSubsets(int set) {
    DrillSetQueries* sets = &DrillSetQueries::Get();
    if (HasNoOrphans(_subsetList, _motion.GetMoveList(), set, *sets)) {
        return;
    }
    const int n = static_cast<int>(_subsetList.size());
    // Runs backwards so that erasing a record does not shift those still to be visited.
    for (int loc = n - 1; loc >= 0; --loc) {
        int s = _subsetList[loc].GetSubset();
        if (loc == 0 && s != 0) {
            wxLogStatus("PSD::DeleteOrphanedSubsets: Setting subset to 0 at location 0. (%i, %i) loc=%i of %i", set, s,
                        loc, n);
            _subsetList[loc].SetSubset(0);
            s = 0;
        }
        // A later subset's record without a move is one the performer passes through: every
        // performer gets a record when a subset is inserted, and only those who stop there a move.
        // The set's own start always has one.
        if (sets->SubsetExists(set, s)) {
            int index = 0;
            if (s == 0 && !_motion.FindFirstMOOfSubset(s, index)) {
                wxLogStatus("PSD::DeleteOrphanedSubsets: Adding MO at (%i, %i)", set, s);
                _motion.SplitMOAtCount(s, sets->GetSubsetStartCount(set, s, 0));
            }
        } else {
            wxLogStatus("PSD::DeleteOrphanedSubsets: (%i, %i) loc=%i of %i", set, s, loc, n);
            _subsetList.erase(_subsetList.begin() + loc);
        }
    }

    _motion.DeleteDuplicates();
    int previous = 0;
    for (;;) {
        int index = -1;
        const int subset = _motion.GetNextSubset(previous, &index);
        // A negative subset or index ends the walk through the moves.
        if (subset < 0 || index < 0) {
            break;
        }
        // The first move must belong to subset 0, so it is renumbered and the walk starts again
        // from there.
        if (index == 0) {
            wxLogStatus("PSD::DeleteOrphanedSubsets: set & subset at loc=0 has value(%i,%i)", set, subset);
            _motion.GetMoveList()[0]->SetSubset(0);
            previous = 0;
            continue;
        }
        if (!sets->SubsetExists(set, subset) || GetSubsetData(subset, false) == nullptr) {
            wxLogStatus("PSD::DeleteOrphanedSubsets: path: (%i, %i) loc=%i", set, subset, index);
            if (_motion.DeleteSubset(subset)) {
                // After a deletion the search repeats from the same previous subset, as the chain
                // has changed. If nothing could be deleted, the walk steps past the subset
                // instead, which keeps the loop from spinning.
                continue;
            }
        }
        previous = subset;
    }
}

void PerformerSetData::LogSubsets() const {
    wxString text = wxString::Format("Size=%u", static_cast<unsigned>(_subsetList.size()));
    for (const PerformerSubsetData& record : _subsetList) {
        text += wxString::Format(", subset%d", record.GetSubset());
        text += ", formName=" + wxString::FromUTF8(record.GetFormName());
        text += wxString::Format(", labelDirection=(%f, %f), labelLength=%f", record.GetLabelDirection()[0],
                                 record.GetLabelDirection()[1], record.GetLabelLength());
    }
    wxLogDebug("PerformerSetData::LogSubsets: %s", text);
}

// Unlike a label, a form name is not inherited from an earlier subset: without its own record a
// subset yields an empty string.
std::string PerformerSetData::GetFormName(int subset) {
    const PerformerSubsetData* record = GetSubsetData(subset, false);
    return record ? record->GetFormName() : std::string();
}

// The label getters use the record in force, so a subset without its own record shows the earlier
// label. The result needs no null check because a lookup with orPrevious set returns a record on
// every path.
VECTOR2 PerformerSetData::GetLabelDirection(int subset) { return GetSubsetData(subset, true)->GetLabelDirection(); }

float PerformerSetData::GetLabelLength(int subset) { return GetSubsetData(subset, true)->GetLabelLength(); }

VECTOR2 PerformerSetData::GetLabelOffset(int subset) { return GetSubsetData(subset, true)->GetLabelOffset(); }

// The setters demand an exact match, so that writing to a subset without a record does not alter
// the earlier subset it inherits from.
void PerformerSetData::SetFormName(std::string name, int subset) {
    if (PerformerSubsetData* record = GetSubsetData(subset, false)) {
        record->SetFormName(std::move(name));
    }
}

void PerformerSetData::SetLabelDirection(const VECTOR2& direction, int subset) {
    if (PerformerSubsetData* record = GetSubsetData(subset, false)) {
        record->SetLabelDirection(direction);
    }
}

void PerformerSetData::SetLabelLength(float length, int subset) {
    if (PerformerSubsetData* record = GetSubsetData(subset, false)) {
        record->SetLabelLength(length);
    }
}

void PerformerSetData::SetLabel(const VECTOR2& direction, float length, int subset) {
    if (PerformerSubsetData* record = GetSubsetData(subset, false)) {
        record->SetLabel(direction, length);
    }
}

void PerformerSetData::SetDefaultEvent(const CountEvent& event) {
    _eventState.SetEvent(event);
    CountEventChanges::Note();
}

bool PerformerSetData::HasSubhold(int subset) const { return _motion.HasSubhold(subset); }

int PerformerSetData::GetBeginSubholdCounts(int subset) const { return _motion.GetLeadingSubholdCounts(subset); }

int PerformerSetData::GetEndSubholdCounts(int subset) const { return _motion.GetTrailingSubholdCounts(subset); }

// Counts of zero or less mean no subhold: an existing one is removed and a missing one stays
// missing. A positive count resizes the existing subhold or adds one.
void PerformerSetData::SetBeginSubhold(int subset, int counts) {
    if (_motion.HasLeadingSubhold(subset)) {
        if (counts <= 0) {
            _motion.RemoveLeadingSubhold(subset);
        } else {
            _motion.SetLeadingSubholdCounts(subset, counts);
        }
    } else if (counts > 0) {
        _motion.AddLeadingSubhold(subset, counts);
    }
}

void PerformerSetData::SetEndSubhold(int subset, int counts) {
    if (_motion.HasTrailingSubhold(subset)) {
        if (counts <= 0) {
            _motion.RemoveTrailingSubhold(subset);
        } else {
            _motion.SetTrailingSubholdCounts(subset, counts);
        }
    } else if (counts > 0) {
        _motion.AddTrailingSubhold(subset, counts);
    }
}

int PerformerSetData::RemoveSubholds(int subset) { return _motion.RemoveSubholds(subset); }

void PerformerSetData::CopyFrom(int set, int beginSubset, int beginCount, const PerformerSetData& other, int endSubset,
                                int endCount, bool replace) {
    wxLogStatus("PerformerSetData::CopyFrom Set=%d, subset=%d, endSubset=%d", set, beginSubset, endSubset);
    _motion.CopyFrom(set, beginSubset, beginCount, other._motion, endSubset, endCount, replace);
    // Default events and records are taken over only when the copy begins at the set's start; a
    // later start changes moves alone.
    if (beginSubset == 0) {
        *this = other;
    }
}

void PerformerSetData::EmitJson(JsonValue& sets, int setId) const {
    JsonValue set = JsonValue::object();
    set["setId"] = setId;
    _eventState.EmitJson(set);
    _motion.EmitCountEventsJson(set);
    JsonValue moves;
    int count = 0;
    // Starts below zero so that subset 0 counts as new. Only the first move of each new subset
    // carries the record's data, which is what ConvertJson looks for.
    int greatestSubset = -1;
    for (const auto& move : std::as_const(_motion).GetMoveList()) {
        JsonValue record = JsonValue::object();
        record["subset"] = move->GetSubset();
        // The running total before this move: moves of 8 and 16 counts are written with counts 0
        // and 8.
        record["count"] = count;
        const VECTOR3 begin = move->GetPointAt(0.0f) * 10.0f;
        const VECTOR3 end = move->GetPointAt(1.0f) * 10.0f;
        record["position"] = begin.EmitJson(begin[2] != 0.0f);
        record["positionBegin"] = record["position"];
        record["positionEnd"] = end.EmitJson(end[2] != 0.0f);
        record["isSubhold"] = move->IsSubhold();
        move->EmitJson(record);
        if (move->GetSubset() > greatestSubset) {
            greatestSubset = move->GetSubset();
            // The subset's own record; the first one stands in for a subset without one.
            const PerformerSubsetData* subsetRecord = nullptr;
            for (const PerformerSubsetData& candidate : _subsetList) {
                if (candidate.GetSubset() == move->GetSubset()) {
                    subsetRecord = &candidate;
                    break;
                }
            }
            if (!subsetRecord && !_subsetList.empty()) {
                subsetRecord = &_subsetList.front();
            }
            if (subsetRecord) {
                subsetRecord->EmitJson(record);
            }
        }
        count += move->GetCounts();
        moves.push_back(record);
    }
    set["moves"] = moves;
    set["dots"] = moves;
    sets.push_back(set);
}

void PerformerSetData::ConvertJson(const JsonValue& set) {
    static const JsonValue kNull;
    // Returns a shared null value for an absent key or a non-object, so the readers below need no
    // separate check.
    auto member = [&](const char* key) -> const JsonValue& {
        if (set.is_object()) {
            auto found = set.find(key);
            if (found != set.end()) {
                return *found;
            }
        }
        return kNull;
    };
    _eventState.ConvertJson(member("eventState"));
    CountEventChanges::Note();
    _motion.ConvertJson(set, [](int s) { return DrillSetQueries::Get().GetCountsForSet(s); });
    // The set's start is where its first move begins; without it every
    // performer would start the set at the field's origin.
    if (!_motion.GetMoveList().empty()) {
        _position.SetPosition(_motion.GetMoveList().front()->GetPointAt(0.0f));
    }
    _subsetList.clear();
    const JsonValue& moves = member("moves");
    if (!moves.is_array()) {
        return;
    }
    int greatest = -1;
    int k = 0;
    for (const JsonValue& move : moves) {
        const JsonValue& subset = move.is_object() && move.contains("subset") ? move["subset"] : kNull;
        // A move without a numeric subset gets -1, which cannot exceed the greatest so far, so it
        // creates no record.
        const int number = subset.is_number() ? subset.get<int>() : -1;
        if (number > greatest) {
            greatest = number;
            // Records are numbered by order of appearance, not by the number in the file: moves in
            // subsets 0, 0, 1 create records 0 and 1, from the first and third move.
            InsertSubset(k)->ConvertJson(move);
            ++k;
        }
    }
}

// The order of fields is the file format and must match load for the current version.
void PerformerSetData::save(cdz::files::TextOArchive& ar, const unsigned int /*version*/) const {
    int facing = _eventState.GetAngleUpperBody()->facingType;
    float upperAngle = _eventState.GetAngleUpperBody()->angle;
    float lowerAngle = _eventState.GetAngleLowerBody()->angle;
    int equipment = _eventState.GetEquipmentChange()->equipment;
    ar& facing;
    ar& upperAngle;
    ar& lowerAngle;
    ar& equipment;
    ar& * _eventState.GetEquipmentPose();
    ar& * _eventState.GetMarchingTechnique();
    ar& * _eventState.GetUniformChange();
    ar& _position;
    ar& _subsetList;
    ar& * _eventState.GetEquipmentTexture();
    ar& _motion;
}

void PerformerSetData::load(cdz::files::CheckedTextIArchive& ar, const unsigned int version) {
    // Checked before anything is read, so a file that is too new leaves the object unchanged.
    if (version > 3) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                "PerformerSetData");
    }
    CountEventChanges::Note();
    ar & _eventState.GetAngleUpperBody()->facingType;
    ar & _eventState.GetAngleUpperBody()->angle;
    ar & _eventState.GetAngleLowerBody()->angle;
    ar & _eventState.GetEquipmentChange()->equipment;
    ar& * _eventState.GetEquipmentPose();
    ar& * _eventState.GetMarchingTechnique();
    ar& * _eventState.GetUniformChange();
    ar& _position;
    VECTOR2 labelDirection;
    float labelLength = 0.0f;
    // Version 0 kept one label for the whole set. It is held back until the moves are read,
    // because reading them may still add subset records.
    if (version == 0) {
        ar& labelDirection;
        ar& labelLength;
    }
    if (version >= 2) {
        ar& _subsetList;
    } else if (_subsetList.empty()) {
        _subsetList.emplace_back();
    }
    if (version >= 3) {
        ar& * _eventState.GetEquipmentTexture();
    }
    {
        // The inner block ends the scope right after the moves, so the sink and current set data
        // are restored before the remaining work.
        PerformerSetDataReadScope scope(this);
        ar& _motion;
    }
    if (version == 0) {
        for (PerformerSubsetData& record : _subsetList) {
            record.SetLabel(labelDirection, labelLength);
        }
    }
}
