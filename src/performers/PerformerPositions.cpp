/*
 * Steps a performer through sets and counts, and edits where it stands in each. A step stores the
 * set and subset, fills the event states of the current and the next count, and passes a changed
 * pose or uniform to the models. A set's start is also where the moves of the set before end, so
 * editing it recalculates both. The pose and uniform from before a step are kept in two variables
 * shared by all performers, so performers must be stepped one after another, not at the same time.
 */
#include "performers/Performer.h"

#include "foundation/DebugTextStream.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "motion/Bezier.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/MOBezier.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/DrillSetQueries.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "performers/PerformerSubsetData.h"
#include "props/PropBase.h"

#include <wx/log.h>

#include <algorithm>

float Performer::prv_FloorHeight(const VECTOR3& point) const {
    return PerformerListSingleton::GetInstance()->GetFloorHeightAt(point);
}

void Performer::prv_StoreCurrentPosition(VECTOR3 point) {
    // Only a prop keeps the height of the point it is given; anyone else is put on the floor,
    // whatever height the moves say.
    if (!_place->isProp) {
        // Without props every floor is at 0: the list need not be asked at every performer placed.
        point[2] = _propHolders == 0 ? 0.0f : prv_FloorHeight(point);
    }
    _place->at = point;
}

// With _ownCounts the performer's own moves say how long a set is. A set without a record is still
// looked up in the set list.
int Performer::prv_CountsOf(int set) const {
    if (_ownCounts && set >= 1 && set <= static_cast<int>(_setData.size())) {
        return _setData[set - 1]->GetMotionControl()->GetTotalCounts();
    }
    return PerformerSets()->GetCountsForSet(set);
}

void Performer::prv_RecalculateMoves(int set, int counts) {
    MotionControl* motion = _setData[set - 1]->GetMotionControl();
    motion->RecalculatePaths();
    motion->CalculatePercentOfSet(counts);
}

namespace {
// What the model wore before a step, kept in place: stepping happens at every count and must not allocate.
CEInstrumentPose gPreviousPose;
CEUniformChange gPreviousUniform;
}  // namespace

// A count beyond every move of the set (index below 0) is logged and stands in subset 0.
void Performer::prv_ReportNoMove(int index) {
    wxLogError("Performer::SetCurrentSetAndCount: MO out of range: loc=%d", index);
    _currentSubset = 0;
}

// Keeps the answers to lookups by name together with the change count they were made at, so that a
// different count later shows them to be stale.
bool Performer::prv_LearnModel(const PerformerModels& models) {
    _posed = models.HasModel(_model);
    _modelId = models.FindModelId(_model);
    _femaleModel = _model == PerformerModels::kFemaleModelName;
    _modelKnownAt = PerformerModels::GetChanges();
    return _posed;
}

// A posed model keeps its pose and uniform from before the step; true when it is posed.
bool Performer::prv_KeepStateBeforeStep(PerformerModels& models) {
    const bool posed = prv_IsPosed(models);
    // Must run before the event states are overwritten, as the old values are read from the
    // current one. For a model that is not posed, the two variables keep what an earlier performer
    // left in them.
    if (posed) {
        // Straight from the block: the state holder need not be read first.
        gPreviousPose = _currentKinds->pose;
        gPreviousUniform = _currentKinds->uniform;
    }
    return posed;
}

void Performer::SetCurrentSetAndCount(int set, int subset, const CountEventTable::State& current,
                                      const CountEventTable::State& next, PerformerModels& models) {
    _currentSet = set;
    prv_SetCurrentSubset(subset < 0 ? -1 : 0, subset);
    if (!prv_IsPosed(models)) {
        current.CopyTo(*_currentState);
        next.CopyTo(*_nextState);
        return;
    }
    // As prv_PoseAfterStep after a replay, with the states before the step compared in
    // place instead of kept aside first.
    CountEventKinds& kinds = *_currentKinds;
    CEInstrumentPose& pose = kinds.pose;
    const CEInstrumentPose& newPose = current.pose;
    // Compared before the copy below, which overwrites the uniform worn until now.
    const bool uniformChanged = current.uniform != kinds.uniform;
    bool keepPose = false;
    // A female model is given its pose at every step, even an unchanged one.
    if (newPose != pose || _femaleModel) {
        MakeModelCurrent(models);
        // This pose is set by the name of its animation, the others by their type. If it does not
        // propagate it is left out here, whereas prv_PoseAfterStep still shows it during playback.
        if (newPose.poseType == CEInstrumentPose::POSE_OTHER3) {
            if (newPose.GetPropagate()) {
                models.SetEquipmentPose(newPose.animationName, 0.0f);
            }
        } else {
            models.SetUpperBodyPose(newPose.poseType, 0.0f);
        }
        // A pose that does not propagate lasts for this step only: the model has been given it,
        // but the state goes back to the pose before, and the next step starts from that one.
        keepPose = !newPose.GetPropagate();
    }
    if (keepPose) {
        // A copy is needed because pose refers to the very state that CopyTo overwrites.
        const CEInstrumentPose kept = pose;
        current.CopyTo(*_currentState);
        pose = kept;
    } else {
        current.CopyTo(*_currentState);
    }
    next.CopyTo(*_nextState);
    // Comes after the copy, since prv_WearUniform reads the name from the current state.
    if (uniformChanged) {
        prv_WearUniform(models);
    }
}

void Performer::SetCurrentSetAndCount(int set, int count, bool playing) {
    DrillSetQueries* sets = PerformerSets();
    // A set of 0 or less keeps the current set, and a count of -1 takes the current count of the
    // set list.
    if (set > 0) {
        _currentSet = set;
    }
    if (count == -1) {
        count = sets->GetCurrentCount();
    }
    PerformerSetData* current = _currentSet <= static_cast<int>(_setData.size()) ? _setData[_currentSet - 1].get() : nullptr;
    if (!current) {
        return;
    }
    const MotionControl* motion = current->GetMotionControl();
    // One walk of the moves: the count lies in the set when a move ends after it.
    int endCount = 0;
    int subset = 0;
    int index = count >= 0 ? motion->GetMOIndexAtCount(count, endCount, &subset) : -1;
    // When the last move ends at 16, count 15 still lies in it; count 16 does not, and -1 stands
    // for no move.
    if (count >= endCount) {
        index = -1;
    }
    prv_SetCurrentSubset(index, subset);
    PerformerModels& models = PerformerModels::Get();
    const bool posed = prv_KeepStateBeforeStep(models);

    int nextSet = sets->GetNextSet();
    const int nextCount = sets->GetNextCount();
    PerformerSetData* next =
        nextSet >= 1 && nextSet <= static_cast<int>(_setData.size()) ? _setData[nextSet - 1].get() : current;
    // A next set without a record has fallen back to the current record. nextSet must follow, or
    // the playing branch below would start the next state afresh as if the set had changed.
    if (next == current) {
        nextSet = _currentSet;
    }
    const CountControl* currentEvents = motion->GetCountControl();
    const CountControl* nextEvents = next->GetMotionControl()->GetCountControl();
    // Playing carries the current state on from the step before and starts it afresh only at count
    // 0, so counts must follow one another. Otherwise the state is built again from the start of
    // the set, and any count can be jumped to.
    if (playing) {
        if (count == 0) {
            *_currentState = *current->GetEventState();
            *_nextState = *current->GetEventState();
        }
        if (nextSet != _currentSet) {
            *_nextState = *next->GetEventState();
        }
        const long long msPerCount = PerformerListSingleton::GetInstance()->GetTimePerCount();
        currentEvents->GetCurrentStatus(count, *_currentState, true, msPerCount);
        nextEvents->GetCurrentStatus(nextCount, *_nextState, true, msPerCount);
    } else {
        *_currentState = *current->GetEventState();
        currentEvents->GetStatusUpTo(count, *_currentState);
        if (next == current && count >= 0 && nextCount > count) {
            // The next count of the same set only adds the events after this one.
            *_nextState = *_currentState;
            currentEvents->GetStatusBetween(count, nextCount, *_nextState);
        } else {
            *_nextState = *next->GetEventState();
            nextEvents->GetStatusUpTo(nextCount, *_nextState);
        }
    }

    if (posed) {
        prv_PoseAfterStep(models, playing);
    }
}

// Compares the new state with what prv_KeepStateBeforeStep put aside, so it is right only after
// that call for the same performer, with no other performer stepped in between.
void Performer::prv_PoseAfterStep(PerformerModels& models, bool playing) {
    const CEInstrumentPose& previousPose = gPreviousPose;
    const CEUniformChange& previousUniform = gPreviousUniform;
    CEInstrumentPose* pose = &_currentKinds->pose;
    if (*pose != previousPose || _femaleModel) {
        MakeModelCurrent(models);
        if (pose->poseType == CEInstrumentPose::POSE_OTHER3) {
            if (playing || pose->GetPropagate()) {
                models.SetEquipmentPose(pose->animationName, 0.0f);
            }
        } else {
            models.SetUpperBodyPose(pose->poseType, 0.0f);
        }
        if (!pose->GetPropagate()) {
            *pose = previousPose;
        }
    }
    if (_currentKinds->uniform != previousUniform) {
        prv_WearUniform(models);
    }
}

void Performer::prv_WearUniform(PerformerModels& models) {
    const std::string& name = _currentState->GetUniformChange()->uniform.Get();
    // Converted into a kept string: stepping must not allocate. Names are interned and
    // kept for good, so the name converted last is known by its address.
    static wxString uniformName;
    static const std::string* converted = nullptr;
    if (&name != converted) {
        // Converted on the stack first. A name that does not fit into 256 characters, or is not
        // valid UTF-8, gives wxCONV_FAILED and takes the slower way through FromUTF8.
        wchar_t text[256];
        const size_t length = wxConvUTF8.ToWChar(text, std::size(text), name.data(), name.size());
        if (length != wxCONV_FAILED) {
            uniformName.assign(text, length);
        } else {
            uniformName = wxString::FromUTF8(name);
        }
        converted = &name;
    }
    models.SetUniformByName(_model, _modelIndex, uniformName);
}

// Fetches what a step reads, following the pointers one level further at each stage: the record's
// slot, the record and the states, the moves and event blocks, then what the moves and their count
// control ask for themselves. A later stage reads what an earlier one fetched, so it gains only if
// there is time between them, for instance while other performers are fetched.
void Performer::PrefetchStepping(int set, int stage) const {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    if (stage == 0) {
        __builtin_prefetch(&_setData[set - 1]);
        return;
    }
    const PerformerSetData* data = _setData[set - 1].get();
    switch (stage) {
        case 1:
            __builtin_prefetch(data);
            __builtin_prefetch(_currentState.get());
            __builtin_prefetch(_nextState.get());
            break;
        case 2: {
            __builtin_prefetch(data->GetMotionControl());
            // The two blocks line by line, known without reading the states: the eight
            // events lie in a few lines, and asking for each event asks for most lines twice.
            // The set's starting state is left alone: only count 0 copies it.
            const char* current = reinterpret_cast<const char*>(_currentKinds);
            const char* next = reinterpret_cast<const char*>(_nextKinds);
            for (std::size_t line = 0; line < sizeof(CountEventKinds); line += 64) {
                __builtin_prefetch(current + line, 1);
                __builtin_prefetch(next + line, 1);
            }
            // The block need not start on a line, so its last byte is asked for separately. A
            // block of 100 bytes starting 40 bytes into a line is asked for at 40 and 104 but ends
            // at 139, one line further.
            __builtin_prefetch(current + sizeof(CountEventKinds) - 1, 1);
            __builtin_prefetch(next + sizeof(CountEventKinds) - 1, 1);
            break;
        }
        case 3:
            data->GetMotionControl()->PrefetchStepping();
            break;
        default:
            data->GetMotionControl()->GetCountControl()->PrefetchStepping();
            break;
    }
}

void Performer::UpdateCurrentPosition(int set, int count) { prv_StoreCurrentPosition(ComputePositionAt(set, count)); }

void Performer::SetPositionAtPercent(int set, double percent) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    const PerformerSetData* data = _setData[set - 1].get();
    if (percent >= 0.0 && percent <= 1.0) {
        prv_StoreCurrentPosition(data->GetMotionControl()->GetPointAt(static_cast<float>(percent)));
    } else {
        // A percent outside 0 to 1, or NaN, gives the set's recorded position instead of a point
        // on its moves.
        prv_StoreCurrentPosition(data->GetPosition().GetPosition());
    }
}

void Performer::MoveToSubsetStart(int set, int subset) {
    if (!IsValidSetSubset(set, subset)) {
        return;
    }
    // The drawn place is the one of the set shown: an edit of another set's record (the staging
    // rows place their performers in set 1 and in every set they wait in) leaves it there.
    const DrillSetQueries* sets = PerformerSets();
    if (sets->HasSetList() && sets->GetNumberOfSets() > 0) {
        int shownSubset = 0;
        const int shown = sets->GetCurrentSet(&shownSubset);
        if (shown != set || shownSubset != subset) {
            // Editing a set also changes the moves of the set before it, which may be the one
            // shown, so the place is worked out again and not just left.
            UpdateCurrentPosition(shown, sets->GetCurrentCount());
            return;
        }
    }
    prv_StoreCurrentPosition(_setData[set - 1]->GetMotionControl()->GetStartPointOfSubset(subset));
}

VECTOR3 Performer::ComputePositionAt(int set, int count) const {
    const int records = static_cast<int>(_setData.size());
    // Without a record of the set, the performer stands at the recorded position of the current
    // set, or at the origin when that has no record either.
    if (records < set || set < 1) {
        const int current = PerformerSets()->GetCurrentSet();
        return current >= 1 && current <= records ? _setData[current - 1]->GetPosition().GetPosition() : VECTOR3();
    }
    const PerformerSetData* data = _setData[set - 1].get();
    const int counts = PerformerSets()->GetCountsForSet(set);
    // Of 8 counts, 0 to 7 lie on the moves (7 at 0.875) and 8 gives the recorded position. A set
    // of 0 counts also ends here, before the division.
    if (count < 0 || count >= counts) {
        return data->GetPosition().GetPosition();
    }
    return data->GetMotionControl()->GetPointAt(static_cast<float>(count) / static_cast<float>(counts));
}

VECTOR3 Performer::GetPositionAt(int set, int subset) const {
    // An unknown subset falls back to the start of the set; an unknown set still gives the origin
    // below.
    if (!IsValidSetSubset(set, subset)) {
        subset = 0;
    }
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return VECTOR3();
    }
    if (subset == 0) {
        return _setData[set - 1]->GetPosition().GetPosition();
    }
    return _setData[set - 1]->GetMotionControl()->GetStartPointOfSubset(subset);
}

VECTOR3 Performer::GetPositionAtCount(int set, int subset) const {
    int prevSet = 1;
    int prevSubset = 0;
    FindMotionObjectAt(set, subset, &prevSet, &prevSubset);
    if (prevSet < 1 || prevSet > static_cast<int>(_setData.size())) {
        return VECTOR3();
    }
    return _setData[prevSet - 1]->GetMotionControl()->GetStartPointOfSubset(prevSubset);
}

void Performer::SetPosition(FieldPosition* position, int set, int subset) {
    // Takes the position over at once, so that it is freed on every way out, also when the set is
    // skipped.
    std::unique_ptr<FieldPosition> owned(position);
    const VECTOR3 point = owned->GetPosition();
    // Three cases follow: the first set of a performer without records, a set added right behind
    // the last, and a change to a set and subset that exist. Anything else is logged and dropped.
    const int n = static_cast<int>(_setData.size());
    if (n == 0 && set == 1) {
        PerformerSetData* data = _setData.emplace_back(std::make_unique<PerformerSetData>()).get();
        data->SetPosition(point);
        MotionObject::NoteChange();  // the records of the sets moved
        // A lone set's moves stand still at its picture, over the set's own counts when the set list has it.
        data->GetMotionControl()->SetBeginPosition(point);
        data->GetMotionControl()->SetEndPosition(point);
        prv_RecalculateMoves(1, PerformerSets()->GetNumberOfSets() >= 1 ? prv_CountsOf(1) : 8);
        return;
    }
    if (set == n + 1 && n > 0) {
        auto data = std::make_unique<PerformerSetData>();
        data->SetPosition(point);
        if (PerformerSubsetData* record = data->GetSubsetData(subset, false)) {
            // Set n is still the last one here: the new record takes over the direction and length
            // of its label.
            record->SetLabel(GetLabelDirection(n, 0), GetLabelLength(n, 0));
        }
        data->GetMotionControl()->SetBeginPosition(point);
        data->GetMotionControl()->SetEndPosition(point);
        _setData.push_back(std::move(data));
        MotionObject::NoteChange();  // the records of the sets moved
        // With the new record added, set n is no longer the last, so this renews its beginning and
        // the end of the set before it. Its own end is moved just below.
        RelinkSet(n);
        // The moves of the set before end where the new set begins.
        _setData[n - 1]->GetMotionControl()->SetEndPosition(point);
        prv_RecalculateMoves(n, prv_CountsOf(n));
        prv_RecalculateMoves(n + 1, prv_CountsOf(n + 1));
        return;
    }
    if (!IsValidSetSubset(set, subset)) {
        GetDebugTextStream() << "in Performer::SetPosition .. set/subset doesn't exist!! Skipping.. set(" << set << ", "
                             << subset << ")\n";
        return;
    }
    if (subset == 0) {
        _setData[set - 1]->SetPosition(point);
        // The start of set 3 is also where the moves of set 2 end, so both sets are changed and
        // recalculated.
        if (set > 1) {
            _setData[set - 2]->GetMotionControl()->SetEndPosition(point);
            prv_RecalculateMoves(set - 1, prv_CountsOf(set - 1));
        }
        MotionControl* motion = _setData[set - 1]->GetMotionControl();
        motion->SetBeginPosition(point);
        // No set follows the last one, so its moves end where they begin.
        if (set == n) {
            motion->SetEndPosition(point);
        }
        prv_RecalculateMoves(set, prv_CountsOf(set));
        return;
    }
    MotionControl* motion = _setData[set - 1]->GetMotionControl();
    // This point lies inside the set, so the neighbouring sets stay as they are. No counts change
    // either, and only the paths are worked out again.
    motion->SetSubsetStartPosition(subset, point);
    motion->RecalculatePaths();
}

void Performer::SetFieldPosition(const VECTOR3& point, int set, int subset) {
    auto* position = new FieldPosition;
    position->SetPosition(point);
    SetPosition(position, set, subset);
}

// Joins a set to its neighbours from the recorded positions. Of 3 sets, RelinkSet(3) ends both set
// 3 and set 2 at the position of set 3, while RelinkSet(1) only renews the beginning of set 1. The
// end of a set in the middle is left to the call for the set after it.
void Performer::RelinkSet(int set) {
    const int n = static_cast<int>(_setData.size());
    if (set == n && n >= 1) {
        _setData[set - 1]->GetMotionControl()->SetEndPosition(GetPositionAt(set, 0));
    } else if (set >= 1 && set < n) {
        _setData[set - 1]->GetMotionControl()->SetBeginPosition(GetPositionAt(set, 0));
        prv_RecalculateMoves(set, prv_CountsOf(set));
    }
    if (set >= 2 && set <= n) {
        _setData[set - 2]->GetMotionControl()->SetEndPosition(GetPositionAt(set, 0));
        prv_RecalculateMoves(set - 1, prv_CountsOf(set - 1));
    }
}

void Performer::OffsetPosition(const VECTOR3& offset, int set, int subset) {
    SetFieldPosition(GetPositionAt(set, subset) + offset, set, subset);
    // The record is changed first and the drawn place taken from it afterwards; the other way
    // round would show the old position.
    MoveToSubsetStart(set, subset);
}

void Performer::FlipPosition(int axis, const VECTOR3& centre, int set, int subset) {
    VECTOR3 p = GetPositionAt(set, subset);
    if (axis >= 0 && axis <= 2) {
        // With the centre at 10, a value of 7 becomes 13, as far away on the other side. An axis
        // outside 0 to 2 mirrors nothing.
        p[axis] = 2.0f * centre[axis] - p[axis];
    }
    SetFieldPosition(p, set, subset);
    MoveToSubsetStart(set, subset);
}

void Performer::CopyPosition(int fromSet, int fromSubset, int toSet, int toSubset) {
    // Position and label are read before the target is changed, since both ends of the copy may
    // lie in the same set.
    const VECTOR3 p = GetPositionAt(fromSet, fromSubset);
    VECTOR2 direction(0.0f, 1.0f);
    float length = 40.0f;
    if (fromSet >= 1 && fromSet <= static_cast<int>(_setData.size())) {
        direction = _setData[fromSet - 1]->GetLabelDirection(0);
        length = _setData[fromSet - 1]->GetLabelLength(0);
    }
    // The subset must exist before the position is set, or SetPosition would skip it as unknown.
    if (toSubset > 0) {
        AddSubset(toSet, toSubset, PerformerSets()->GetSubsetStartCount(toSet, toSubset, 0));
    }
    SetFieldPosition(p, toSet, toSubset);
    MoveToSubsetStart(toSet, toSubset);
    SetLabelVector(direction, length, toSet, toSubset);
}

void Performer::AddSubset(int set, int subset, int startCount) {
    if (set < 1 || set > static_cast<int>(_setData.size()) || HasSubset(set, subset)) {
        return;
    }
    PerformerSetData* data = _setData[set - 1].get();
    data->InsertSubset(subset);
    MotionControl* motion = data->GetMotionControl();
    int boundary = 0;
    for (const auto& move : motion->GetMoveList()) {
        // boundary is the count at which each move starts. With moves of 4 and 4 counts, a start
        // at 0 or 4 needs no cut and only the record is added, while 6 cuts the second move.
        if (boundary == startCount) {
            return;
        }
        boundary += move->GetCounts();
    }
    motion->SplitMOAtCount(subset, startCount);
    motion->RecalculatePaths();
    motion->CalculatePercentOfSet(motion->GetTotalCounts());
}

void Performer::InsertSubset(int set, int subset, bool) {
    if (PerformerSetData* data = GetSetData(set)) {
        // A split in front of later subsets renumbers them first: otherwise the record lookup
        // returns the old subset's record and every later record sits one subset too early.
        ShiftSubsets(set, subset, 1);
        data->InsertSubset(subset);
    }
}

void Performer::SetSubsetStartCount(int set, int subset, int count) {
    if (HasSubset(set, subset)) {
        _setData[set - 1]->GetMotionControl()->SetSubsetStartCount(subset, count);
    }
}

void Performer::ShiftSubsets(int set, int fromSubset, int delta) {
    if (PerformerSetData* data = GetSetData(set)) {
        // Moves and records both carry subset numbers and must shift together, or a record would
        // no longer match its moves.
        data->GetMotionControl()->ShiftSubsets(fromSubset, delta);
        data->ShiftSubsets(fromSubset, delta);
    }
}

void Performer::RemoveSubholds(int set, int subset) {
    if (PerformerSetData* data = GetSetData(set)) {
        data->RemoveSubholds(subset);
    }
}

void Performer::RepairMoves(int set, int counts) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    MotionControl* motion = data->GetMotionControl();
    int subset = 0;
    // Goes from subset 0 on until GetNextSubset gives a negative number. The shares are worked out
    // once, after the last subset has been dealt with.
    while (subset >= 0) {
        motion->RemoveSubholds(subset);
        subset = motion->GetNextSubset(subset, nullptr);
    }
    motion->CalculatePercentOfSet(counts);
}

void Performer::RestoreMoves(int set, const std::vector<std::shared_ptr<MotionObject>>& moves) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    // An empty list leaves the present moves in place, and the subset records are still built
    // again from them.
    if (!moves.empty()) {
        data->GetMotionControl()->GetMoveList() = moves;
    }
    data->ClearSubsetRecords();
    int previous = -1;
    for (const auto& move : data->GetMotionControl()->GetMoveList()) {
        // Moves of one subset are taken to lie next to each other, so a record is added at each
        // change of number: subsets 0, 0, 1 give records for 0 and 1. Starting from -1 makes the
        // first move count as a change.
        if (move->GetSubset() != previous) {
            data->InsertSubset(move->GetSubset());
            previous = move->GetSubset();
        }
    }
}

void Performer::SetPathForSubset(int set, std::shared_ptr<Bezier> path, int subset) {
    auto move = std::make_shared<MOBezier>(std::move(path));
    move->SetSubset(subset);
    SetMoveForSubset(set, move, subset);
}

void Performer::SetMoveForSubset(int set, std::shared_ptr<MotionObject> move, int subset) {
    if (PerformerSetData* data = GetSetData(set)) {
        data->GetMotionControl()->SetMOForSubset(std::move(move), subset);
    }
}

void Performer::SetStepTiming(int set, int subset, float timing) {
    if (HasSubset(set, subset)) {
        for (const auto& move : _setData[set - 1]->GetMotionControl()->GetMoveList()) {
            if (move->GetSubset() == subset) {
                move->SetStepTiming(timing);
            }
        }
    }
}

bool Performer::IsSubsetStationary(int set, int subset) const {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    return _setData[set - 1]->GetMotionControl()->GetLengthOfSubset(subset) == 0.0f;
}

int Performer::GetStartHoldCounts(int set, int subset) const {
    // The last set gives -1 as well as a missing one, although the setters below accept it.
    if (set < 1 || set >= static_cast<int>(_setData.size())) {
        return -1;
    }
    return _setData[set - 1]->GetBeginSubholdCounts(subset);
}

int Performer::GetEndHoldCounts(int set, int subset) const {
    if (set < 1 || set >= static_cast<int>(_setData.size())) {
        return -1;
    }
    return _setData[set - 1]->GetEndSubholdCounts(subset);
}

void Performer::SetStartHoldCounts(int set, int subset, int counts) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    // A missing subset is added first, starting at the count the set list gives for it, so that
    // the hold has a subset to belong to.
    if (!HasSubset(set, subset)) {
        AddSubset(set, subset, PerformerSets()->GetSubsetStartCount(set, subset, 0));
    }
    _setData[set - 1]->SetBeginSubhold(subset, counts);
}

void Performer::SetEndHoldCounts(int set, int subset, int counts) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    if (!HasSubset(set, subset)) {
        AddSubset(set, subset, PerformerSets()->GetSubsetStartCount(set, subset, 0));
    }
    _setData[set - 1]->SetEndSubhold(subset, counts);
}

bool Performer::HasSubholdInSubset(int set, int subset) const {
    if (set < 1 || set >= static_cast<int>(_setData.size())) {
        return false;
    }
    return _setData[set - 1]->HasSubhold(subset);
}

float Performer::GetLengthOfPathForSet(int set, int subset) const {
    if (set == cdz::kCurrentSet) {
        set = _currentSet;
    }
    if (subset == cdz::kCurrentSubset) {
        subset = _currentSubset;
    }
    if (!HasSubset(set, subset)) {
        wxLogError("Performer::GetLengthOfPathforSet: Subset (%d, %d) does not exist.", set, subset);
        return 0.0f;
    }
    return _setData[set - 1]->GetMotionControl()->GetLengthOfSubset(subset);
}

float Performer::GetLengthOfPathForMO(int set, int subset, int count) const {
    // Either marker makes the count given irrelevant and measures the move at count 0. The test
    // must come before the markers are replaced by real numbers below.
    if (set == cdz::kCurrentSet || subset == cdz::kCurrentSubset) {
        count = 0;
    }
    if (set == cdz::kCurrentSet) {
        set = _currentSet;
    }
    if (subset == cdz::kCurrentSubset) {
        subset = _currentSubset;
    }
    if (!HasSubset(set, subset)) {
        wxLogError("Performer::GetLengthOfPathforMO: Subset (%d, %d) does not exist.", set, subset);
        return 0.0f;
    }
    const MotionControl* motion = _setData[set - 1]->GetMotionControl();
    int endCount = 0;
    const int index = motion->GetMOIndexAtCount(count, endCount);
    return motion->IsValidMOIndex(index) ? motion->GetMoveList()[index]->GetLength() : 0.0f;
}

float Performer::GetStepSizeAtCount(int set, int count) const {
    const PerformerSetData* data = GetSetData(set);
    return data ? data->GetMotionControl()->GetStepSizeAtCount(count) : 0.0f;
}

float Performer::GetLargestStepAtCount(int set, int count) const {
    const PerformerSetData* data = GetSetData(set);
    if (!data) {
        return 0.0f;
    }
    const MotionControl* motion = data->GetMotionControl();
    int endCount = 0;
    const int index = motion->GetMOIndexAtCount(count, endCount);
    if (!motion->IsValidMOIndex(index)) {
        return 0.0f;
    }
    // Gives the largest step of the whole subset that holds the count, not just of the move at
    // that count.
    return motion->GetMaxStepSizeOfSubset(motion->GetMoveList()[index]->GetSubset());
}

float Performer::GetLargestStepSize(int set, int subset) const {
    DrillSetQueries* sets = PerformerSets();
    float largest = GetStepSizeAtCount(set, sets->GetSubsetStartCount(set, subset, 0));
    // With halts merged, the halts that follow count as part of the subset. The walk below ends at
    // the first subset that is not a halt, at a set without a record, or on reaching the last set.
    if (!GlobalSettings::Instance()->IsMergeSubsetHalts()) {
        return largest;
    }
    int s = set;
    int u = subset;
    // The guard limits the walk to the total number of subsets, so it ends even if GetNextSubset
    // should lead in a circle.
    for (int guard = sets->GetTotalSubsetCount(); guard > 0; --guard) {
        int nextSet = s;
        int nextSubset = u;
        sets->GetNextSubset(s, u, &nextSet, &nextSubset);
        if (nextSet == s && nextSubset == u) {
            break;
        }
        if (!sets->IsHalt(nextSet, nextSubset) || nextSet > static_cast<int>(_setData.size())) {
            break;
        }
        largest = std::max(largest, GetStepSizeAtCount(nextSet, sets->GetSubsetStartCount(nextSet, nextSubset, 0)));
        if (nextSet == sets->GetNumberOfSets()) {
            break;
        }
        s = nextSet;
        u = nextSubset;
    }
    return largest;
}

float Performer::GetStepRate(int set, int subset) const {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return 1.0f;
    }
    const MotionControl* motion = _setData[set - 1]->GetMotionControl();
    return motion->GetMOForSubset(subset) ? motion->GetStepTimingOfSubset(subset) : 1.0f;
}

float Performer::GetBlendRatio(int* animation) const {
    DrillSetQueries* sets = PerformerSets();
    const int set = sets->GetCurrentSet();
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        wxLogError("Performer::GetBlendRatio PerformerSetData does not exist for set %i", set);
        *animation = cdz::kMotionForward;
        return 0.0f;
    }
    const float s = _setData[set - 1]->GetMotionControl()->GetStepSizeAtCount(sets->GetCurrentCount());
    float r = 0.0f;
    // The step size picks one of three animations, and r is how far it lies within that one's
    // range: 0.03125 is two thirds of the first, 0.1484375 half of the second and 0.3125 half of
    // the third. The third has no upper limit, so from 0.375 on the result is held at 1.
    if (s <= 0.046875f) {
        *animation = cdz::kMotionForward;
        r = s / 0.046875f;
    } else if (s <= 0.25f) {
        *animation = cdz::kMotionForwardMiddle;
        r = (s - 0.046875f) / 0.203125f;
    } else {
        *animation = cdz::kMotionForwardLarge;
        r = (s - 0.25f) / 0.125f;
    }
    return std::min(r, 1.0f);
}
