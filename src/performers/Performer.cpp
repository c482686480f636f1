#include "performers/Performer.h"

#include "archive/LoadPointer.h"
#include "foundation/BodyPart.h"
#include "foundation/Ids.h"

#include "foundation/DebugTextStream.h"
#include "foundation/FieldView.h"
#include "foundation/FormName.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PagePainter.h"
#include "foundation/Painter.h"
#include "motion/Bezier.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "motion/CountEventChanges.h"
#include "motion/CountEventState.h"
#include "motion/MOBezier.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"
#include "performers/Group.h"
#include "performers/DrillSetQueries.h"
#include "performers/Groups.h"
#include "performers/PerformerFormLinks.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadata.h"
#include "foundation/PerformerModels.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSubsetData.h"
#include "props/Prop.h"
#include "props/PropBase.h"
#include "props/PropMulti.h"
#include "performers/PerformanceEventCount.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/pen.h>

#include <algorithm>
#include <iterator>

namespace {
DrillSetQueries* PerformerSets() { return &DrillSetQueries::Get(); }
}  // namespace

Performer::Performer(std::string name)
    : GroupableObject(std::move(name)),
      _uniform("Cadenzia"),
      _model(PerformerModels::kMaleModelName),
      _chair("1st"),
      _markerImage("X3.png"),
      _markerColour(0, 0, 0, 255),
      _markerColourGL(0.0f, 0.0f, 0.0f, 1.0f),
      _currentState(std::make_unique<CountEventState>()),
      _nextState(std::make_unique<CountEventState>()),
      _currentKinds(&_currentState->GetKinds()),
      _nextKinds(&_nextState->GetKinds()) {
    PerformerModels& models = PerformerModels::Get();
    _modelIndex = models.NewModelInstance(_model);
    models.SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
    models.UpdateModelAnimation(0.0, 15);
    _setData.reserve(32);
}

Performer::~Performer() {
    for (std::unique_ptr<PerformerSetData>& data : _setData) {
        data.reset();
    }
    _setData.clear();
    _groupNames.clear();
    if (_prop) {
        --_propHolders;
    }
    _prop.reset();
}

// ---- Lookups ----

PerformerSetData* Performer::GetSetData(int set) const {
    if (set >= 1 && set <= static_cast<int>(_setData.size())) {
        return _setData[set - 1].get();
    }
    wxLogError("Performer::GetSetData Performer %s doesn't have set %i", wxString::FromUTF8(GetName()), set);
    return nullptr;
}

PerformerSubsetData* Performer::GetSubsetRecord(int set, int subset, bool nearest) const {
    PerformerSetData* data = GetSetData(set);
    return data ? data->GetSubsetData(subset, nearest) : nullptr;
}

bool Performer::HasSubset(int set, int subset, short* moveIndex) const {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    int index = 0;
    const bool found = _setData[set - 1]->GetMotionControl()->FindFirstMOOfSubset(subset, index);
    if (found && moveIndex) {
        *moveIndex = static_cast<short>(index);
    }
    return found;
}

bool Performer::IsValidSetSubset(int set, int subset) const {
    if (set < 1 || subset < 0 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    return subset <= _setData[set - 1]->GetMotionControl()->GetLastSubset(nullptr);
}

bool Performer::GetNextSubset(int set, int subset, int* nextSet, int* nextSubset, int* moveIndex) const {
    const int records = static_cast<int>(_setData.size());
    if (set < 1 || set > records) {
        wxLogError("Performer::GetNextSubset performer %s doesn't have set! (%i)", wxString::FromUTF8(GetName()), set);
        *nextSet = records;
        *nextSubset = 0;
        return false;
    }
    if (subset < 0) {
        wxLogError("Performer::GetNextSubset performer %s subset < 0 (%i)", wxString::FromUTF8(GetName()), subset);
        subset = 0;
    }
    while (subset > 0 && !HasSubset(set, subset)) {
        wxLogWarning("Performer::GetNextSubset performer %s doesn't have subset! (%i, %i)",
                     wxString::FromUTF8(GetName()), set, subset);
        --subset;
    }
    int index = 0;
    *nextSubset = _setData[set - 1]->GetMotionControl()->GetNextSubset(subset, &index);
    if (*nextSubset >= 0) {
        *nextSet = set;
        if (moveIndex) {
            *moveIndex = index;
        }
        return true;
    }
    *nextSubset = 0;
    if (moveIndex) {
        *moveIndex = 0;
    }
    if (set == records) {
        *nextSet = records;
        return false;
    }
    *nextSet = set + 1;
    return true;
}

void Performer::FindMotionObjectAt(int set, int subset, int* prevSet, int* prevSubset, int* moveIndex) const {
    if (!HasSubset(set, subset)) {
        *prevSet = 1;
        *prevSubset = 0;
        return;
    }
    int index = 0;
    if (_setData[set - 1]->GetMotionControl()->FindPreviousSubset(subset, &index) >= 0) {
        *prevSet = set;
        *prevSubset = subset - 1;
        if (moveIndex) {
            *moveIndex = index;
        }
    } else if (set > 1) {
        *prevSet = set - 1;
        *prevSubset = _setData[set - 2]->GetMotionControl()->GetLastSubset(moveIndex);
    } else {
        *prevSet = 1;
        *prevSubset = 0;
        if (moveIndex) {
            *moveIndex = 0;
        }
    }
}

bool Performer::AdvanceToNextSubset(SetCountPosition& pos, int* moveIndex) const {
    const bool result = GetNextSubset(pos.set, pos.subset, &pos.set, &pos.subset, moveIndex);
    pos.count = PerformerSets()->GetSubsetStartCount(pos.set, pos.subset, 0);
    return result;
}

void Performer::StepBackToPreviousSubset(SetCountPosition& pos, int* moveIndex) const {
    FindMotionObjectAt(pos.set, pos.subset, &pos.set, &pos.subset, moveIndex);
    pos.count = PerformerSets()->GetSubsetStartCount(pos.set, pos.subset, 0);
}

std::string Performer::GetFormName(int set, int subset) const {
    std::string penForm;
    if (IsInBullPen(penForm)) {
        return penForm;
    }
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return std::string();
    }
    return _setData[set - 1]->GetFormName(subset);
}

bool Performer::IsInBullPen(std::string& formName) const {
    if (_setData.empty()) {
        return false;
    }
    const PerformerSubsetData* record = _setData[0]->GetSubsetData(0, false);
    if (!record) {
        return false;
    }
    formName = record->GetFormName();
    return formName.rfind("BullPen ", 0) == 0;
}

bool Performer::IsOnForm(std::string formName) const {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!cdz::misc::ParseFormName(formName, set, subset, number)) {
        return false;
    }
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    const PerformerSubsetData* record = _setData[set - 1]->GetSubsetData(subset, false);
    return record && record->GetFormName() == formName;
}

bool Performer::IsSelected() const {
    const PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(true);
    return selection && selection->Contains(GetName());
}

// ---- Labels ----

VECTOR2 Performer::GetLabelVector(int set, int subset) const {
    if (!HasSubset(set, 0)) {
        return VECTOR2(0.0f, 1.0f);
    }
    return _setData[set - 1]->GetLabelOffset(subset);
}

VECTOR2 Performer::GetLabelDirection(int set, int subset) const {
    if (!HasSubset(set, 0)) {
        return VECTOR2(0.0f, 1.0f);
    }
    return _setData[set - 1]->GetLabelDirection(subset);
}

float Performer::GetLabelLength(int set, int subset) const {
    if (!HasSubset(set, 0)) {
        return 40.0f;
    }
    return _setData[set - 1]->GetLabelLength(subset);
}

void Performer::SetLabelDirection(VECTOR2 direction, int set, int subset) {
    if (HasSubset(set, subset)) {
        _setData[set - 1]->SetLabelDirection(direction, subset);
    }
}

void Performer::SetLabelLength(float length, int set, int subset) {
    if (HasSubset(set, subset)) {
        _setData[set - 1]->SetLabelLength(length, subset);
    }
}

void Performer::SetLabelVector(VECTOR2 direction, float length, int set, int subset) {
    if (HasSubset(set, subset)) {
        _setData[set - 1]->SetLabel(direction, length, subset);
    }
}

// ---- Properties ----

void Performer::SetInstrument(const wxString& instrument) {
    _instrument = instrument;
    SetDefaultEventValue(cdz::kEventEquipmentChange);
}

void Performer::SetUniform(const wxString& uniform) {
    _uniform = uniform;
    SetDefaultEventValue(cdz::kEventUniformChange);
}

void Performer::SetModel(const wxString& name) {
    if (name == _model) {
        return;
    }
    // The performer lets go of its own body, found by its model and index: one
    // being read has no name yet to be found by.
    if (!_model.empty() && _modelIndex >= 0) {
        PerformerListSingleton::GetInstance()->ReleaseModelInstance(_model, _modelIndex);
    }
    _modelIndex = PerformerModels::Get().NewModelInstance(name);
    _model = name;
    _modelKnownAt = 0;
}

void Performer::TakeNewBody() {
    PerformerModels& models = PerformerModels::Get();
    _modelIndex = models.NewModelInstance(_model);
    _modelKnownAt = 0;
    models.SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
    if (!prv_IsPosed(models)) {
        return;
    }
    // The state the performer kept: its equipment, the equipment's pose and its uniform.
    prv_PoseModel();
    prv_ShowPose(models, *_currentState->GetEquipmentPose());
    prv_WearUniform(models);
}

void Performer::prv_ShowPose(PerformerModels& models, const CEInstrumentPose& pose) {
    if (pose.poseType == CEInstrumentPose::POSE_OTHER3) {
        models.SetEquipmentPose(pose.animationName, 0.0f);
    } else {
        models.SetUpperBodyPose(pose.poseType, 0.0f);
    }
}

void Performer::SetMarkerImage(const wxString& image) { _markerImage = image; }

void Performer::SetMarkerColour(const wxColour& colour) {
    _markerColour = colour;
    _markerColourGL[0] = colour.Red() / 255.0f;
    _markerColourGL[1] = colour.Green() / 255.0f;
    _markerColourGL[2] = colour.Blue() / 255.0f;
}

void Performer::SetFromMetadata(const PerformerMetadata& metadata) {
    _displayName = metadata.name;
    _tag = std::string(metadata.tag.utf8_str());
    _instrument = metadata.instrument;
    _chair = metadata.chair;
    _markerImage = metadata.marker + ".png";
    SetInstrument(_instrument);
    SetDefaultEventValue(cdz::kEventMarchingTechnique);
    SetDefaultEventValue(cdz::kEventAngleLowerBody);
}

void Performer::SetProp(PropBase* prop) {
    if (prop == _prop.get()) {
        return;
    }
    const bool hadProp = _prop != nullptr;
    _prop.reset();
    _propHolders += (prop != nullptr ? 1 : 0) - (hadProp ? 1 : 0);
    _prop.reset(prop);
    _isProp = prop != nullptr;
}

PropBase* Performer::ReleaseProp() {
    PropBase* prop = _prop.release();
    if (prop) {
        --_propHolders;
    }
    _isProp = false;
    return prop;
}

// ---- Group names ----

bool Performer::HasGroupName(const std::string& name, std::vector<std::string>::iterator* where) {
    auto found = std::find(_groupNames.begin(), _groupNames.end(), name);
    if (where) {
        *where = found;
    }
    return found != _groupNames.end();
}

void Performer::AddGroupName(std::string name) {
    if (!HasGroupName(name)) {
        _groupNames.push_back(std::move(name));
    }
}

void Performer::RemoveGroupName(const std::string& name) {
    std::vector<std::string>::iterator where;
    if (HasGroupName(name, &where)) {
        _groupNames.erase(where);
    }
}

void Performer::IncrementSelectedEvents() { _currentState->SetEventCounter(_currentState->GetEventCounter() + 1); }

void Performer::DecrementSelectedEvents() { _currentState->SetEventCounter(_currentState->GetEventCounter() - 1); }

int Performer::GetSelectedEventCount() const { return _currentState->GetEventCounter(); }

template <class Visit>
void Performer::prv_VisitEvents(int type, Visit visit) const {
    for (const auto& data : _setData) {
        const CountControl* control = data->GetMotionControl()->GetCountControl();
        int count = -1;
        int found = -1;
        while (control->FindPreviousEventCount(type, count, found) && found >= 0) {
            if (const CountEvent* event = control->GetCountEventAt(found, type)) {
                visit(*event);
            }
            if (found == 0) {
                break;
            }
            count = found;
        }
    }
}

void Performer::CollectUniforms(std::set<wxString>& names) const {
    names.insert(_uniform);
    prv_VisitEvents(cdz::kEventUniformChange, [&](const CountEvent& event) {
        names.insert(wxString::FromUTF8(static_cast<const CEUniformChange&>(event).uniform.Get()));
    });
}

void Performer::CollectDrumSetProfiles(std::set<wxString>& names) const {
    prv_VisitEvents(cdz::kEventEquipmentTexture, [&](const CountEvent& event) {
        const auto& texture = static_cast<const CEEquipmentTexture&>(event);
        if (texture.eqType == 1) {
            names.insert(texture.name.Get());
        }
    });
}

void Performer::CollectFlagProfiles(std::set<wxString>& names) const {
    prv_VisitEvents(cdz::kEventEquipmentTexture, [&](const CountEvent& event) {
        const auto& texture = static_cast<const CEEquipmentTexture&>(event);
        if (texture.eqType == 0) {
            names.insert(texture.name.Get());
        }
    });
}

// ---- Position and timing ----

float Performer::prv_FloorHeight(const VECTOR3& point) const {
    return PerformerListSingleton::GetInstance()->GetFloorHeightAt(point);
}

void Performer::prv_StoreCurrentPosition(VECTOR3 point) {
    if (!_isProp) {
        point[2] = prv_FloorHeight(point);
    }
    _position.SetPosition(point);
}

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
    if (posed) {
        gPreviousPose = *_currentState->GetEquipmentPose();
        gPreviousUniform = *_currentState->GetUniformChange();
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
    const bool uniformChanged = current.uniform != kinds.uniform;
    bool keepPose = false;
    if (newPose != pose || _femaleModel) {
        MakeModelCurrent(models);
        if (newPose.poseType == CEInstrumentPose::POSE_OTHER3) {
            if (newPose.GetPropagate()) {
                models.SetEquipmentPose(newPose.animationName, 0.0f);
            }
        } else {
            models.SetUpperBodyPose(newPose.poseType, 0.0f);
        }
        keepPose = !newPose.GetPropagate();
    }
    if (keepPose) {
        const CEInstrumentPose kept = pose;
        current.CopyTo(*_currentState);
        pose = kept;
    } else {
        current.CopyTo(*_currentState);
    }
    next.CopyTo(*_nextState);
    if (uniformChanged) {
        prv_WearUniform(models);
    }
}

void Performer::SetCurrentSetAndCount(int set, int count, bool playing) {
    DrillSetQueries* sets = PerformerSets();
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
    if (next == current) {
        nextSet = _currentSet;
    }
    const CountControl* currentEvents = motion->GetCountControl();
    const CountControl* nextEvents = next->GetMotionControl()->GetCountControl();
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

void Performer::prv_PoseAfterStep(PerformerModels& models, bool playing) {
    const CEInstrumentPose& previousPose = gPreviousPose;
    const CEUniformChange& previousUniform = gPreviousUniform;
    CEInstrumentPose* pose = _currentState->GetEquipmentPose();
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
    if (*_currentState->GetUniformChange() != previousUniform) {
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
        case 2:
            __builtin_prefetch(data->GetMotionControl());
            __builtin_prefetch(data->GetEventState());
            _currentState->Prefetch();
            _nextState->Prefetch();
            break;
        case 3:
            data->GetMotionControl()->PrefetchStepping();
            data->GetEventState()->Prefetch();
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
        prv_StoreCurrentPosition(data->GetPosition().GetPosition());
    }
}

void Performer::MoveToSubsetStart(int set, int subset) {
    if (IsValidSetSubset(set, subset)) {
        prv_StoreCurrentPosition(_setData[set - 1]->GetMotionControl()->GetStartPointOfSubset(subset));
    }
}

VECTOR3 Performer::ComputePositionAt(int set, int count) const {
    const int records = static_cast<int>(_setData.size());
    if (records < set || set < 1) {
        const int current = PerformerSets()->GetCurrentSet();
        return current >= 1 && current <= records ? _setData[current - 1]->GetPosition().GetPosition() : VECTOR3();
    }
    const PerformerSetData* data = _setData[set - 1].get();
    const int counts = PerformerSets()->GetCountsForSet(set);
    if (count < 0 || count >= counts) {
        return data->GetPosition().GetPosition();
    }
    return data->GetMotionControl()->GetPointAt(static_cast<float>(count) / static_cast<float>(counts));
}

VECTOR3 Performer::GetPositionAt(int set, int subset) const {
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
    std::unique_ptr<FieldPosition> owned(position);
    const VECTOR3 point = owned->GetPosition();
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
            record->SetLabel(GetLabelDirection(n, 0), GetLabelLength(n, 0));
        }
        data->GetMotionControl()->SetBeginPosition(point);
        data->GetMotionControl()->SetEndPosition(point);
        _setData.push_back(std::move(data));
        MotionObject::NoteChange();  // the records of the sets moved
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
        if (set > 1) {
            _setData[set - 2]->GetMotionControl()->SetEndPosition(point);
            prv_RecalculateMoves(set - 1, prv_CountsOf(set - 1));
        }
        MotionControl* motion = _setData[set - 1]->GetMotionControl();
        motion->SetBeginPosition(point);
        if (set == n) {
            motion->SetEndPosition(point);
        }
        prv_RecalculateMoves(set, prv_CountsOf(set));
        return;
    }
    MotionControl* motion = _setData[set - 1]->GetMotionControl();
    motion->SetSubsetStartPosition(subset, point);
    motion->RecalculatePaths();
}

void Performer::SetFieldPosition(const VECTOR3& point, int set, int subset) {
    auto* position = new FieldPosition;
    position->SetPosition(point);
    SetPosition(position, set, subset);
}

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
    MoveToSubsetStart(set, subset);
}

void Performer::FlipPosition(int axis, const VECTOR3& centre, int set, int subset) {
    VECTOR3 p = GetPositionAt(set, subset);
    if (axis >= 0 && axis <= 2) {
        p[axis] = 2.0f * centre[axis] - p[axis];
    }
    SetFieldPosition(p, set, subset);
    MoveToSubsetStart(set, subset);
}

void Performer::CopyPosition(int fromSet, int fromSubset, int toSet, int toSubset) {
    const VECTOR3 p = GetPositionAt(fromSet, fromSubset);
    VECTOR2 direction(0.0f, 1.0f);
    float length = 40.0f;
    if (fromSet >= 1 && fromSet <= static_cast<int>(_setData.size())) {
        direction = _setData[fromSet - 1]->GetLabelDirection(0);
        length = _setData[fromSet - 1]->GetLabelLength(0);
    }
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
    if (!moves.empty()) {
        data->GetMotionControl()->GetMoveList() = moves;
    }
    data->ClearSubsetRecords();
    int previous = -1;
    for (const auto& move : data->GetMotionControl()->GetMoveList()) {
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
    return motion->GetMaxStepSizeOfSubset(motion->GetMoveList()[index]->GetSubset());
}

float Performer::GetLargestStepSize(int set, int subset) const {
    DrillSetQueries* sets = PerformerSets();
    float largest = GetStepSizeAtCount(set, sets->GetSubsetStartCount(set, subset, 0));
    if (!GlobalSettings::Instance()->IsMergeSubsetHalts()) {
        return largest;
    }
    int s = set;
    int u = subset;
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
        *animation = 1610;
        return 0.0f;
    }
    const float s = _setData[set - 1]->GetMotionControl()->GetStepSizeAtCount(sets->GetCurrentCount());
    float r = 0.0f;
    if (s <= 0.046875f) {
        *animation = 1610;
        r = s / 0.046875f;
    } else if (s <= 0.25f) {
        *animation = 1611;
        r = (s - 0.046875f) / 0.203125f;
    } else {
        *animation = 1612;
        r = (s - 0.25f) / 0.125f;
    }
    return std::min(r, 1.0f);
}

// ---- Structure edits ----

void Performer::InsertSetData(int n) {
    const int records = static_cast<int>(_setData.size());
    if (records == 0) {
        SetFieldPosition(VECTOR3(), 1, 0);
        RelinkSet(1);
        return;
    }
    if (n >= records || n < 1) {
        const VECTOR3 p = GetPositionAt(records, 0);
        SetFieldPosition(p, records + 1, 0);
        CopySetStartState(records, records + 1);
        SetFieldPosition(p, records + 1, 0);
        RelinkSet(records);
        ReapplyCountEvents(records, 0, records + 1, 0);
        return;
    }
    const VECTOR3 p = GetPositionAt(n, 0);
    auto data = std::make_unique<PerformerSetData>();
    data->SetPosition(p);
    data->GetMotionControl()->SetBeginPosition(p);
    data->GetMotionControl()->SetEndPosition(p);
    _setData.insert(_setData.begin() + (n - 1), std::move(data));
    MotionObject::NoteChange();  // the records of the sets moved
    SetFieldPosition(p, n, 0);
    CopySetStartState(n + 1, n);
    SetFieldPosition(p, n, 0);
    RelinkSet(n + 1);
    if (n == 1) {
        for (int type : prv_TallyTypes(2, 0)) {
            MoveCountEvent(type, 1, 0, 2, 0);
        }
    }
}

std::vector<std::unique_ptr<PerformerSetData>> Performer::ReplaceSetData(
    int first, int count, std::vector<std::unique_ptr<PerformerSetData>> records) {
    const int size = static_cast<int>(_setData.size());
    first = std::clamp(first, 1, size + 1);
    count = std::clamp(count, 0, size - first + 1);
    const auto begin = _setData.begin() + (first - 1);
    std::vector<std::unique_ptr<PerformerSetData>> removed(std::make_move_iterator(begin),
                                                           std::make_move_iterator(begin + count));
    _setData.erase(begin, begin + count);
    _setData.insert(_setData.begin() + (first - 1), std::make_move_iterator(records.begin()),
                    std::make_move_iterator(records.end()));
    MotionObject::NoteChange();
    CountEventChanges::Note();
    return removed;
}

void Performer::DeletePosition(int k) {
    const int records = static_cast<int>(_setData.size());
    if (k <= 1 && records < 2) {
        wxLogError("Performer::DeletePosition set %i is out of bounds", k);
        return;
    }
    PerformerSetData* data = GetSetData(k);
    if (!data) {
        wxLogError("Performer::DeletePosition set %i is not valid.", k);
        return;
    }
    const int last = data->GetMotionControl()->GetCountControl()->GetLastCount();
    for (int c = 0; c <= last; ++c) {
        for (int type : prv_TallyTypes(k, c)) {
            DeleteCountEvent(k, c, type);
        }
    }
    _setData[k - 1].reset();
    _setData.erase(_setData.begin() + (k - 1));
    MotionObject::NoteChange();  // the records of the sets moved
    // The set list still numbers the sets as before: the moves keep their own lengths.
    _ownCounts = true;
    struct OwnCountsReset {
        bool& flag;
        ~OwnCountsReset() { flag = false; }
    } reset{_ownCounts};

    if (k == records) {
        wxLogStatus("Performer::DeletePosition deleting subsets for last set.");
        PerformerSetData* newLast = k - 1 >= 1 ? _setData[k - 2].get() : nullptr;
        if (!newLast) {
            wxLogError("Performer::DeletePosition 2 set %i is not valid.", k);
            return;
        }
        newLast->RemoveSubsetRecords(false);
        // The set list keeps only the first subset of the new last set: so do its moves,
        // over that subset's counts, and they no longer travel anywhere.
        MotionControl* motion = newLast->GetMotionControl();
        for (int subset = motion->GetLastSubset(nullptr); subset > 0; subset = motion->GetLastSubset(nullptr)) {
            if (!motion->DeleteSubset(subset)) {
                break;
            }
        }
        motion->CalculatePercentOfSet(PerformerSets()->GetCountsForSubset(k - 1, 0));
        RelinkSet(k - 1);
        return;
    }
    if (k == 1) {
        SetFieldPosition(GetPositionAt(1, 0), 1, 0);
    } else if (k <= records - 1) {
        SetFieldPosition(GetPositionAt(k, 0), k, 0);
        RelinkSet(k);
    }
}

void Performer::ConvertSetToSubset(int n, int offset) {
    if (n <= 1) {
        return;
    }
    PerformerSetData* previous = n - 1 <= static_cast<int>(_setData.size()) ? _setData[n - 2].get() : nullptr;
    if (!previous) {
        wxLogError("Performer::ConvertSetToSubset set %i doesn't exist", n - 1);
        return;
    }
    PerformerSetData* data = GetSetData(n);
    if (!data) {
        return;
    }
    previous->AppendFrom(*data, offset);
    _setData[n - 1].reset();
    _setData.erase(_setData.begin() + (n - 1));
    MotionObject::NoteChange();  // the records of the sets moved
}

void Performer::ConvertSubsetToSet(int set, int subset, int startCount) {
    if (!GetSetData(set)) {
        return;
    }
    AddSubset(set, subset, startCount);
    const int total = _setData[set - 1]->GetMotionControl()->GetTotalCounts();
    InsertSetData(set + 1);
    PerformerSetData* oldData = _setData[set - 1].get();
    PerformerSetData* newData = _setData[set].get();
    MotionControl* oldMotion = oldData->GetMotionControl();
    MotionControl* newMotion = newData->GetMotionControl();
    newMotion->GetMoveList().clear();

    int first = 0;
    if (!oldMotion->FindFirstMOOfSubset(subset, first)) {
        first = static_cast<int>(oldMotion->GetMoveList().size());
    }
    auto& oldMoves = oldMotion->GetMoveList();
    for (size_t i = static_cast<size_t>(first); i < oldMoves.size(); ++i) {
        std::shared_ptr<MotionObject> copy = oldMoves[i]->Clone();
        copy->SetSubset(copy->GetSubset() - subset);
        copy->Recalculate();
        newMotion->GetMoveList().push_back(copy);
    }
    oldData->MoveSubsetsTo(subset, *newData);
    CopySetStartState(set, set + 1);
    for (int j = 0; j < total - startCount; ++j) {
        for (int type : prv_TallyTypes(set, startCount + j)) {
            MoveCountEvent(type, set + 1, j, set, startCount + j);
        }
    }
    ReapplyCountEvents(set, 0, set + 1, 0);
    if (first < static_cast<int>(oldMoves.size())) {
        oldMoves.erase(oldMoves.begin() + first, oldMoves.end());
    }
    RepairMoves(set, startCount);
    RepairMoves(set + 1, total - startCount);
}

void Performer::CopySetStartState(int fromSet, int toSet) {
    PerformerSetData* from = GetSetData(fromSet);
    PerformerSetData* to = GetSetData(toSet);
    if (!from || !to) {
        return;
    }
    *to->GetEventState() = *from->GetEventState();
    CountEventChanges::Note();
    to->SetLabel(from->GetLabelDirection(0), from->GetLabelLength(0), 0);
    const MotionControl* motion = to->GetMotionControl();
    if (motion->GetMoveList().empty()) {
        return;
    }
    const MotionObject& firstMove = *motion->GetMoveList().front();
    to->SetPosition(firstMove.GetPointAt(0.0f));
    to->GetEventState()->GetAngleLowerBody()->angle = firstMove.GetAngleAt(0.0f);
    CountEventChanges::Note();
}

void Performer::DeleteOrphanedSetsAndSubsets() {
    const int sets = PerformerSets()->GetNumberOfSets();
    for (int k = static_cast<int>(_setData.size()); k >= 1; --k) {
        if (k > sets) {
            wxLogStatus("Performer::DeleteOrphanedSetsAndSubsets() Found Orphaned Set %i", k);
            _setData[k - 1].reset();
            _setData.erase(_setData.begin() + (k - 1));
            MotionObject::NoteChange();  // the records of the sets moved
        } else {
            DeleteOrphanedSubsets(k);
        }
    }
}

void Performer::DeleteOrphanedSubsets(int set) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    data->DeleteOrphanedSubsets(set);
    const int counts = PerformerSets()->GetCountsForSet(set);
    MotionControl* motion = data->GetMotionControl();
    if (motion->GetTotalCounts() != counts) {
        motion->CalculatePercentOfSet(counts);
    }
}

bool Performer::DeleteSubset(int set, int subset) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        wxLogError("Performer::DeleteSubset set %i is not valid.", set);
        return false;
    }
    PerformerSetData* data = _setData[set - 1].get();
    MotionControl* motion = data->GetMotionControl();
    const bool deleted = motion->DeleteSubset(subset);
    motion->RecalculatePaths();
    motion->CalculatePercentOfSet(motion->GetTotalCounts());
    data->DeleteSubsetRecord(subset);
    return deleted;
}

bool Performer::SetFormW(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!cdz::misc::ParseFormName(formName, set, subset, number)) {
        wxLogError("Performer::SetForm - Form name is not of proper format: '%s'", wxString::FromUTF8(formName));
        return false;
    }
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::SetForm subset (%i, %i) doesn't exist for performer '%s'", set, subset,
                   wxString::FromUTF8(GetName()));
        return false;
    }
    record->SetFormName(formName);
    return true;
}

void Performer::RemoveForm(int set, int subset) {
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::RemoveForm: PSD doesn't exist.");
        return;
    }
    record->SetFormName(std::string());
}

void Performer::RemoveFormWithName(std::string formName) {
    int set = 1;
    int subset = 0;
    int number = 0;
    cdz::misc::ParseFormName(formName, set, subset, number);
    PerformerSubsetData* record = set >= 1 && set <= static_cast<int>(_setData.size())
                                      ? _setData[set - 1]->GetSubsetData(subset, false)
                                      : nullptr;
    if (!record) {
        wxLogError("Performer::RemoveFormWithName: PSD doesn't exist. Form name=%s", wxString::FromUTF8(formName));
        return;
    }
    if (record->GetFormName() == formName) {
        record->SetFormName(std::string());
    }
}

bool Performer::Revert(int set, int subset, int tSet, int tSubset, bool throughPath, bool forward) {
    if (set == tSet && subset == tSubset) {
        wxLogDebug("Performer::Revert: Start and end are the same.");
        return true;
    }
    const std::string name = GetName();
    if (!throughPath) {
        const std::string form = GetFormName(set, subset);
        if (!form.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(set, form, name);
        }
        CopyPosition(tSet, tSubset, set, subset);
        return true;
    }
    if (forward) {
        for (int k = set; k < tSet; ++k) {
            DeleteOrphanedSubsets(k);
        }
    } else {
        for (int k = set; k >= tSet; --k) {
            DeleteOrphanedSubsets(k);
        }
    }
    // The walk must reach the target; it stops when it passes it or stops moving.
    auto before = [](int aSet, int aSubset, int bSet, int bSubset) {
        return aSet < bSet || (aSet == bSet && aSubset < bSubset);
    };
    const VECTOR3 p = GetPositionAt(set, subset);
    int cSet = set;
    int cSubset = subset;
    int bSet = set;
    int bSubset = subset;
    while (cSet != tSet || cSubset != tSubset) {
        int nSet = cSet;
        int nSubset = cSubset;
        if (forward) {
            GetNextSubset(cSet, cSubset, &nSet, &nSubset);
        } else {
            FindMotionObjectAt(cSet, cSubset, &nSet, &nSubset);
        }
        const bool stuck = nSet == cSet && nSubset == cSubset;
        const bool passed = forward ? before(tSet, tSubset, nSet, nSubset) : before(nSet, nSubset, tSet, tSubset);
        if (stuck || passed) {
            wxLogError("Performer::Revert: target (%i, %i) can't be reached from (%i, %i) for performer %s", tSet,
                       tSubset, set, subset, wxString::FromUTF8(name));
            return false;
        }
        cSet = nSet;
        cSubset = nSubset;
        if (forward) {
            SetPathForSubset(bSet, std::make_shared<Bezier>(true), bSubset);
        } else {
            SetPathForSubset(cSet, std::make_shared<Bezier>(true), cSubset);
        }
        SetFieldPosition(p, bSet, bSubset);
        const std::string form = GetFormName(cSet, cSubset);
        wxLogStatus("Performer::Revert formName='%s' tSet=%i tSubset=%i.", wxString::FromUTF8(form), cSet, cSubset);
        if (!form.empty()) {
            PerformerFormLinks::Get().RemovePerformerFromSetForm(cSet, form, name);
        }
        CopyPosition(bSet, bSubset, cSet, cSubset);
        bSet = cSet;
        bSubset = cSubset;
    }
    return true;
}

// ---- Count events ----

std::vector<int> Performer::prv_TallyTypes(int set, int count) {
    std::vector<int> types;
    PerformanceEventCount tally;
    if (!GetPerformanceEventTally(set, count, &tally)) {
        return types;
    }
    for (Group* group : tally.GetGroups()->GetGroupList()) {
        const int type = CountEvent::GetCountEventType(wxString::FromUTF8(group->GetName()));
        if (type != 0) {
            types.push_back(type);
        }
    }
    return types;
}

void Performer::AddCountEvent(int set, int count, CountEvent* event) {
    if (!IsValidSetSubset(set, 0) || !event) {
        return;
    }
    // Taken over from here on: the control keeps a copy.
    std::unique_ptr<CountEvent> owned(event);
    PerformerSetData* data = _setData[set - 1].get();
    CountControl* control = data->GetMotionControl()->GetCountControl();
    const int type = event->GetType();
    control->AddCountEvent(count, event->Clone());
    if (count == 0 && event->GetDelay() == 0.0f) {
        data->SetDefaultEvent(*event);
    }
    if (event->GetPropagate() && !control->HasEventAfter(type, count)) {
        for (int s = set + 1; s <= static_cast<int>(_setData.size()); ++s) {
            const CountControl* later = _setData[s - 1]->GetMotionControl()->GetCountControl();
            if (later->HasCountEvent(type, 0)) {
                break;
            }
            _setData[s - 1]->SetDefaultEvent(*event);
            if (later->HasEventAfter(type, 0)) {
                break;
            }
        }
    }
    owned.reset();
    SetCurrentSetAndCount(cdz::kCurrentSet, -1, false);
}

void Performer::AddEquipmentChange(int set, int count, int equipment) {
    auto event = std::make_unique<CEEquipmentChange>(equipment);
    const bool valid = IsValidSetSubset(set, 0);
    AddCountEvent(set, count, event.get());
    if (valid) {
        static_cast<void>(event.release());  // AddCountEvent took it
    }
}

void Performer::DeleteCountEvent(int set, int count, int type) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    data->GetMotionControl()->GetCountControl()->DeleteCountEvent(type, count);
    int foundSet = -1;
    short foundCount = -1;
    FindPreviousEvent(type, set, count, foundSet, foundCount);
    if (foundSet < 0) {
        SetDefaultEventValue(type);
    } else {
        ReapplyCountEvent(foundSet, foundCount, type);
    }
}

void Performer::MoveCountEvent(int type, int toSet, int toCount, int fromSet, int fromCount) {
    if (toSet == fromSet && toCount == fromCount) {
        return;
    }
    PerformerSetData* from = GetSetData(fromSet);
    if (!from) {
        return;
    }
    const CountEvent* event = from->GetMotionControl()->GetCountControl()->GetCountEventAt(fromCount, type);
    if (!event || !from->GetMotionControl()->GetCountControl()->HasCountEvent(type, fromCount)) {
        return;
    }
    std::unique_ptr<CountEvent> copy(event->Clone());
    const bool valid = IsValidSetSubset(toSet, 0);
    AddCountEvent(toSet, toCount, copy.get());
    if (valid) {
        static_cast<void>(copy.release());  // AddCountEvent took it
    }
    DeleteCountEvent(fromSet, fromCount, type);
}

void Performer::FindPreviousEvent(int type, int set, int count, int& foundSet, short& foundCount) const {
    foundSet = -1;
    foundCount = -1;
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    int found = -1;
    if (count > 0 &&
        _setData[set - 1]->GetMotionControl()->GetCountControl()->FindPreviousEventCount(type, count, found) &&
        found >= 0) {
        foundSet = set;
        foundCount = static_cast<short>(found);
        return;
    }
    for (int n = set - 1; n >= 1; --n) {
        if (_setData[n - 1]->GetMotionControl()->GetCountControl()->FindPreviousEventCount(type, -1, found) &&
            found >= 0) {
            foundSet = n;
            foundCount = static_cast<short>(found);
            return;
        }
    }
}

void Performer::ReapplyCountEvent(int set, int count, int type) {
    PerformerSetData* data = GetSetData(set);
    if (!data) {
        return;
    }
    const CountControl* control = data->GetMotionControl()->GetCountControl();
    if (!control->HasCountEvent(type, count)) {
        return;
    }
    const CountEvent* event = control->GetCountEventAt(count, type);
    if (!event || !event->GetPropagate() || type == cdz::kEventAngleLowerBody) {
        return;
    }
    if (type == cdz::kEventEquipmentChange) {
        AddEquipmentChange(set, count, control->GetEquipmentAt(count));
    } else {
        AddCountEvent(set, count, event->Clone());
    }
}

void Performer::ReapplyCountEvents(int fromSet, int fromCount, int toSet, int toCount) {
    DrillSetQueries* sets = PerformerSets();
    for (int s = fromSet; s <= toSet; ++s) {
        const int first = s == fromSet ? fromCount : 0;
        const int last = s == toSet ? toCount : sets->GetCountsForSet(s);
        for (int c = first; c <= last; ++c) {
            for (int type : prv_TallyTypes(s, c)) {
                ReapplyCountEvent(s, c, type);
            }
        }
    }
}

bool Performer::GetPerformanceEventTally(int set, int count, PerformanceEventCount* tally) {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        wxLogError("Performer::GetPerformanceEventTally: Invalid set=%d", set);
        return false;
    }
    std::shared_ptr<Performer> self = weak_from_this().lock();
    if (!self) {
        return false;
    }
    Groups* groups = tally->GetGroups();
    groups->AddToPerformerGroup(self, "CURRENT_PERFORMER");
    Group* current = groups != nullptr ? groups->FindGroup("CURRENT_PERFORMER") : nullptr;
    const std::shared_ptr<Performer> performer = current != nullptr ? current->GetPerformerAt(0) : nullptr;
    const bool result = current != nullptr &&
        _setData[set - 1]->GetMotionControl()->GetCountControl()->TallyEventsAt(count, [&](const wxString& typeKey) {
            groups->AddToPerformerGroup(performer, typeKey.ToStdString());
        });
    groups->DeleteGroup("CURRENT_PERFORMER", false);
    return result;
}

void Performer::RecomputeStartStates(int fromSet, int toSet) {
    ResetDefaultEvents();
    if (_setData.empty()) {
        return;
    }
    CountEventState working = *_setData[0]->GetEventState();
    for (int s = std::max(1, fromSet - 1); s <= toSet && s <= static_cast<int>(_setData.size()); ++s) {
        const MotionControl* motion = _setData[s - 1]->GetMotionControl();
        const CountControl* control = motion->GetCountControl();
        control->GetCurrentStatus(0, working, false, 0);
        *_setData[s - 1]->GetEventState() = working;
        CountEventChanges::Note();
        for (int c = 1; c < motion->GetTotalCounts(); ++c) {
            control->GetCurrentStatus(c, working, false, 0);
        }
    }
}

void Performer::SetDefaultEventValue(int type) {
    std::unique_ptr<CountEvent> event;
    wxString profile;
    const int equipment = FieldView::Get().GetEquipmentId(_instrument);
    switch (type) {
        case cdz::kEventAngleUpperBody:
            event = std::make_unique<CEAngleUpperBody>(0.0f, 0);
            break;
        case cdz::kEventAngleLowerBody:
            event = std::make_unique<CEAngleLowerBody>(0.0f);
            break;
        case cdz::kEventEquipmentChange:
            event = std::make_unique<CEEquipmentChange>(equipment);
            break;
        case cdz::kEventAnimation:
            event = std::make_unique<CEAnimation>(0.0f, wxString(), 0.5f, true);
            break;
        case cdz::kEventInstrumentPose:
            event = std::make_unique<CEInstrumentPose>(1710, 0.0f, wxString(), true);
            break;
        case cdz::kEventMarchingTechnique:
            event = std::make_unique<CEMarchingTechnique>(equipment >= 1800 && equipment < 1900 ? 1721 : 1720);
            break;
        case cdz::kEventUniformChange:
            event = std::make_unique<CEUniformChange>(std::string(_uniform.utf8_str()));
            break;
        case cdz::kEventEquipmentTexture: {
            // The default drum set carries a body of the first model, the default flag any other.
            const bool drums = _model == PerformerModels::kMaleModelName;
            profile = PerformerModels::Get().GetDefaultEquipmentProfile(_model);
            if (profile.empty()) {
                wxLogWarning(drums ? "Performer::SetDefaultEventValue: DefaultDrumSetProfile doesn't exist"
                                   : "Performer::SetDefaultEventValue: DefaultFlagProfile doesn't exist");
                return;
            }
            event = std::make_unique<CEEquipmentTexture>(
                profile, drums ? CEEquipmentTexture::TYPE_DRUMSET : CEEquipmentTexture::TYPE_FLAG);
            break;
        }
        default:
            wxLogDebug("Performer::SetDefaultEventValue: Switch Defaulted");
            return;
    }
    if (_setData.empty()) {
        return;
    }
    CountControl* control = _setData[0]->GetMotionControl()->GetCountControl();
    if (!control->HasCountEvent(type, 0)) {
        if (type == cdz::kEventEquipmentChange) {
            AddEquipmentChange(1, 0, equipment);
        } else {
            AddCountEvent(1, 0, event->Clone());
        }
        if (type != cdz::kEventAngleLowerBody) {
            control->DeleteCountEvent(type, 0);
        }
    }
    _setData[0]->SetDefaultEvent(*event);
    PerformerModels& models = PerformerModels::Get();
    if (type == cdz::kEventUniformChange && models.HasModel(_model)) {
        models.SetUniformByName(_model, _modelIndex, _uniform);
    }
    if (type == cdz::kEventEquipmentTexture && models.HasModel(_model)) {
        models.SetEquipmentProfile(_model, _modelIndex, profile);
    }
}

void Performer::ResetDefaultEvents() {
    for (int type : {cdz::kEventAngleUpperBody, cdz::kEventAngleLowerBody, cdz::kEventAnimation,
                     cdz::kEventEquipmentChange, cdz::kEventInstrumentPose, cdz::kEventMarchingTechnique,
                     cdz::kEventUniformChange, cdz::kEventEquipmentTexture}) {
        SetDefaultEventValue(type);
    }
}

// ---- Drawing on the field ----

namespace {
// Moves shorter than this are standing still.
constexpr float kPerformerStandingLength = 0.01f;
// The female upper skeleton's root stands this far above her lower one's (field units).
constexpr float kFemaleTopRise = 0.0594f;

float PerformerMoveLengthAt(const MotionControl* motion, int count) {
    int endCount = 0;
    const int index = motion->GetMOIndexAtCount(count, endCount);
    return motion->IsValidMOIndex(index) ? motion->GetMoveList()[index]->GetLength() : 0.0f;
}

float PerformerDrawnLength(float length) { return length > 0.0f && length < kPerformerStandingLength ? 0.0f : length; }
}  // namespace

bool Performer::prv_DrawsBody() {
    return GlobalSettings::Instance()->GetCurrentDisplaySettings().GetPerformerStyle() == cdz::kPerformerStyleFull;
}

void Performer::prv_PoseModel() {
    PerformerModels& models = PerformerModels::Get();
    MakeModelCurrent(models);
    models.SetEquipment(_model, _modelIndex, _currentState->GetEquipmentChange()->equipment);
    models.SetEquipmentProfile(_model, _modelIndex, _currentState->GetEquipmentTexture()->name);
    models.SetAnimationLower(_currentState->GetAnimation()->animationName, 0.0f);
    models.UpdateModelAnimation(0.0, 15);
}

void Performer::Draw(unsigned int mode, int set, int subset) {
    if (subset < 0) {
        subset = _currentSubset;
    }
    DrillSetQueries* sets = PerformerSets();
    const int count = sets->GetCurrentCount();
    if (!_isProp) {
        PerformerSetData* record = GetSetData(_currentSet);
        if (!record) {
            wxLogError("Performer::Draw: SetData doesn't exist for set=%d", _currentSet);
            return;
        }
        const MotionControl* motion = record->GetMotionControl();
        const bool standing = PerformerMoveLengthAt(motion, count) <= kPerformerStandingLength;
        const int counts = sets->GetCountsForSet(_currentSet);
        AnimateLowerBody(_currentSet, count, counts > 0 ? float(count) / float(counts) : 0.0f, standing);
        if (prv_DrawsBody()) {
            prv_PoseModel();
        }
    }
    DrawModel(mode, set, subset, count, 0.0f);
}

void Performer::AnimateAt(float setPercent, float blend) {
    const int count = PerformerSets()->GetCurrentCount();
    PerformerSetData* record = GetSetData(_currentSet);
    if (!record) {
        return;
    }
    const bool standing = PerformerMoveLengthAt(record->GetMotionControl(), count) <= kPerformerStandingLength;
    AnimateLowerBody(_currentSet, count, setPercent, standing);
    if (prv_DrawsBody()) {
        PerformerModels& models = PerformerModels::Get();
        models.SetEquipment(_model, _modelIndex, _currentState->GetEquipmentChange()->equipment);
        models.SetEquipmentProfile(_model, _modelIndex, _currentState->GetEquipmentTexture()->name);
    }
    DrawModel(Painter::kRender, _currentSet, _currentSubset, count, blend);
}

void Performer::AnimateLowerBody(int set, int count, float setPercent, bool standing) {
    if (!IsValidSetSubset(set, 0)) {
        return;
    }
    _currentSet = set;
    const MotionControl* motion = _setData[set - 1]->GetMotionControl();
    int nextSet = set;
    int nextCount = count + 1;
    if (count >= motion->GetTotalCounts() - 1) {
        nextSet = set + 1;
        nextCount = 0;
    }
    // After the last set there is nowhere to go: the performer stands.
    const MotionControl* nextMotion =
        nextSet <= static_cast<int>(_setData.size()) ? _setData[nextSet - 1]->GetMotionControl() : nullptr;
    const bool standingNext =
        nextMotion == nullptr || PerformerMoveLengthAt(nextMotion, nextCount) <= kPerformerStandingLength;
    if (!standing) {
        _currentState->GetAngleLowerBody()->angle = motion->GetAngleAt(setPercent);
    }
    if (!standingNext) {
        _nextState->GetAngleLowerBody()->angle = nextMotion->GetAngleAtCount(nextCount);
    }
    if (_currentState->IsStanding() != standing) {
        _currentState->SetStanding(standing);
        if (standing) {
            _currentState->GetAngleLowerBody()->angle = motion->GetCountControl()->GetAngleLowerBodyAt(count);
        }
    }
    if (_nextState->IsStanding() != standingNext) {
        _nextState->SetStanding(standingNext);
        if (standingNext && nextMotion) {
            _nextState->GetAngleLowerBody()->angle = nextMotion->GetCountControl()->GetAngleLowerBodyAt(nextCount);
        }
    }
}

namespace {
// The upper body's facing while moving, from the facing type of its event.
float PerformerFacingWhileMoving(int facingType, float lower, float upper) {
    switch (facingType) {
        case CEAngleUpperBody::FACING_DOT:
            return lower;
        case CEAngleUpperBody::FACING_DOT_REVERSE:
            return lower - 180.0f;
        case CEAngleUpperBody::FACING_SIDE1:
            return lower - 90.0f;
        case CEAngleUpperBody::FACING_SIDE2:
            return lower + 90.0f;
        default:
            return upper;
    }
}
}  // namespace

Performer::BodyPose Performer::ComputeBodyPose(int set, int count, float blend) {
    if (set != _drawnSet || count != _drawnCount) {
        _drawnSet = set;
        _drawnCount = count;
        _lowerAngle = _currentState->GetAngleLowerBody()->angle;
        _lowerAngleNext = _nextState->GetAngleLowerBody()->angle;
        _upperAngle = _currentState->GetAngleUpperBody()->angle;
        _upperAngleNext = _nextState->GetAngleUpperBody()->angle;
    }
    BodyPose pose;
    pose.lower = _lowerAngle;
    float lowerNext = _lowerAngleNext;
    pose.upper = _upperAngle;
    float upperNext = _upperAngleNext;
    DrillSetQueries* sets = PerformerSets();
    const float length = PerformerDrawnLength(GetLengthOfPathForMO(set, 0, count));
    const float lengthNext = PerformerDrawnLength(GetLengthOfPathForMO(sets->GetNextSet(), 0, sets->GetNextCount()));
    pose.moving = length != 0.0f;
    const bool movingNext = lengthNext != 0.0f;
    pose.animation = 1610;
    pose.ratio = GetBlendRatio(&pose.animation);
    if (pose.moving) {
        pose.upper = PerformerFacingWhileMoving(_currentState->GetAngleUpperBody()->facingType, pose.lower, pose.upper);
    }
    if (movingNext) {
        upperNext = PerformerFacingWhileMoving(_nextState->GetAngleUpperBody()->facingType, lowerNext, upperNext);
    }
    float d = upperNext - pose.upper;
    if (d > 180.0f) {
        d -= 360.0f;
    }
    if (d < -180.0f) {
        d += 360.0f;
    }
    if (set >= 0) {
        pose.upper += (blend < 0.0f ? 0.0f : blend) * d;
    }
    float f = pose.lower - pose.upper;
    if (f >= 360.0f) {
        f -= 360.0f;
    }
    if (f < 0.0f) {
        f += 360.0f;
    }
    pose.facing = f;
    pose.crab = _currentState->GetMarchingTechnique()->style == CEMarchingTechnique::STYLE_CRAB;
    const bool backwards = f > 90.0f && f < 270.0f;
    if (pose.moving) {
        if (pose.crab && f != 0.0f && f != 180.0f && f != 360.0f) {
            if (backwards) {
                pose.animation += f < 180.0f ? 16 : 13;
            } else {
                pose.animation += f < 180.0f ? 6 : 3;
            }
        } else if (backwards) {
            pose.lower -= 180.0f;
            pose.animation += 10;
        }
    } else if (backwards) {
        pose.lower -= 180.0f;
    }
    return pose;
}

void Performer::DrawModel(unsigned int mode, int set, int subset, int count, float blend) {
    if (!_shown || !_shownByList) {
        return;
    }
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    if (_isProp) {
        DrawProp(mode, set, subset);
        return;
    }
    if (!list->GetDrawPerformers()) {
        return;
    }
    PerformerModels& models = PerformerModels::Get();
    Painter& painter = Painter::Get();
    const VECTOR3 at = _position.GetPosition();
    painter.PushMatrix();
    painter.Translate(at[0], at[1], at[2]);
    const BodyPose pose = ComputeBodyPose(set, count, blend);
    const int style = GlobalSettings::Instance()->GetCurrentDisplaySettings().GetPerformerStyle();
    if (style != cdz::kPerformerStyleFull) {
        // No body is drawn: it is neither posed nor dressed, and stands in its walk as it
        // did when it is next drawn, without a fade (the steps of playback it takes then).
        _bodyBehind = _bodyBehind || list->IsPlaying();
    } else {
        MakeModelCurrent(models);
        if (list->IsPlaying() && (_bodyBehind || pose.animation != _lastAnimation || pose.ratio != _lastBlend ||
                                  (pose.facing != _lastFacing && pose.moving))) {
            _lastBlend = pose.ratio;
            models.SetLowerBodyBlend(pose.animation, pose.ratio, _bodyBehind ? 0.0f : 0.25f, pose.facing);
            _lastAnimation = pose.animation;
            _lastFacing = pose.facing;
        }
        _bodyBehind = false;
        const CEInstrumentPose* equipmentPose = _currentState->GetInstrumentPose();
        if (equipmentPose->GetPropagate()) {
            prv_ShowPose(models, *equipmentPose);
        }
        if (list->IsPlaying() && !pose.moving) {
            const CEAnimation* animation = _currentState->GetAnimation();
            models.SetAnimationLower(animation->animationName, animation->fadeInTime);
        }
        // Every body drawn names its uniform in every frame, and nearly all wear the same one:
        // the last name's text is kept (a kept name is one text, so its address tells it).
        static const std::string* shownUniform = nullptr;
        static wxString shownUniformText;
        const std::string& uniform = _currentState->GetUniformChange()->uniform.Get();
        if (&uniform != shownUniform) {
            shownUniformText = wxString::FromUTF8(uniform);
            shownUniform = &uniform;
        }
        models.SetUniformByName(_model, _modelIndex, shownUniformText);
    }
    painter.PushMatrix();
    if (style == cdz::kPerformerStyleMarker) {
        painter.Colour(_markerColourGL[0], _markerColourGL[1], _markerColourGL[2], _markerColourGL[3]);
        painter.DrawPerformerMarker(_markerImage);
    } else if (style == cdz::kPerformerStyleFull) {
        painter.PushMatrix();
        painter.Rotate(pose.crab && pose.moving ? pose.upper : pose.lower, 0.0f, 0.0f, 1.0f);
        painter.RenderModel(cdz::kBodyBottom);
        painter.PopMatrix();
    }
    painter.PushMatrix();
    painter.Rotate(pose.upper, 0.0f, 0.0f, 1.0f);
    if (style == cdz::kPerformerStyleMarker) {
        if (list->GetShowEquipment()) {
            painter.PushMatrix();
            painter.Translate(0.0f, -0.1f, 0.0f);
            painter.DrawEquipment(_currentState->GetEquipmentChange()->equipment);
            painter.PopMatrix();
        }
    } else if (style == cdz::kPerformerStyleSimple) {
        const unsigned char rgb[3] = {_markerColour.Red(), _markerColour.Green(), _markerColour.Blue()};
        painter.RenderSimplePerformer(rgb);
    } else if (style == cdz::kPerformerStyleFull) {
        // The top half rides on the bottom half's root bone, turned with the bottom half
        // (the female's upper skeleton stands its own height higher).
        VECTOR3 bottom;
        VECTOR3 top;
        if (models.GetRootBones(bottom, top)) {
            const VECTOR2 v =
                RotateDegrees(VECTOR2(bottom[0] - top[0], bottom[1] - top[1]), double(pose.lower - pose.upper));
            const float h = bottom[2] - top[2] + (_femaleModel ? kFemaleTopRise : 0.0f);
            painter.Translate(v[0], v[1], h);
        }
        painter.RenderModel(cdz::kBodyTop);
    }
    painter.PopMatrix();
    painter.PopMatrix();
    painter.PopMatrix();
}

void Performer::DrawProp(unsigned int mode, int /*set*/, int /*subset*/) {
    if (!_prop || !PerformerListSingleton::GetInstance()->GetShowProps()) {
        return;
    }
    Painter& painter = Painter::Get();
    const VECTOR3 at = _position.GetPosition();
    painter.PushMatrix();
    painter.Translate(at[0], at[1], at[2]);
    painter.Rotate(_currentState->GetAngleUpperBody()->angle, 0.0f, 0.0f, 1.0f);
    _prop->Draw3D(mode, IsSelected(), VECTOR4(1.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    painter.PopMatrix();
}

// ---- Pages ----

void Performer::Draw(wxDC& dc, int set, int subset, bool printing, bool pdf) {
    if (_isProp) {
        DrawProp(dc, set, subset, printing);
        return;
    }
    PagePainter& page = PagePainter::Get();
    const wxPoint offset = page.GetCanvasImageOffset();
    const VECTOR3 at = _position.GetPosition();
    const double px = double(at[0]) * 100.0 + offset.x;
    const double py = -double(at[1]) * 100.0 + offset.y;
    if (IsSelected() && !printing) {
        page.DrawSelectionMark(dc, wxPoint(int(px), int(py)));
    }
    const bool colourAll = GlobalSettings::Instance()->IsColourAllPerformers();
    const wxBitmap performerBitmap = page.GetPerformerMarkerBitmap(_markerImage, _markerColour);
    const int w = performerBitmap.IsOk() ? performerBitmap.GetWidth() : 0;
    const int h = performerBitmap.IsOk() ? performerBitmap.GetHeight() : 0;
    const int dy = h > 64 ? 16 : 0;
    const wxBitmap* marker = colourAll ? page.GetMarkerBitmap(_markerImage) : nullptr;
    if (colourAll && marker == nullptr) {
        wxLogError(pdf ? "Performer::Draw(dc) failed. Marker does not exist!"
                       : "Performer::Draw(dc) failed.  Marker does not exist!");
        return;
    }
    const wxBitmap& bitmap = colourAll ? *marker : performerBitmap;
    if (pdf) {
        // The document keeps one image per marker, and per colour unless all share the marker's own.
        wxString key = _markerImage;
        if (!colourAll) {
            key += _markerColour.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX);
        }
        if (bitmap.IsOk()) {
            page.PlacePdfImage(dc, key, bitmap, px - w / 4 - 1, py - h / 4 - 1 + dy);
        }
    } else if (bitmap.IsOk()) {
        double sx = 1.0, sy = 1.0;
        dc.GetUserScale(&sx, &sy);
        const wxPoint origin = dc.GetDeviceOrigin();
        dc.SetDeviceOrigin(origin.x + int((px - w / 4) * sx), origin.y + int((py - h / 4 + dy) * sy));
        dc.SetUserScale(sx * 0.5, sy * 0.5);
        dc.DrawBitmap(bitmap, 0, 0, true);
        dc.SetUserScale(sx, sy);
        dc.SetDeviceOrigin(origin.x, origin.y);
    }
    // Built once: a named colour is looked up, and a pen allocated, for every performer otherwise.
    static const wxPen leaderPen(wxColour("DARK GREY"), 1);
    dc.SetPen(leaderPen);
    DrawLabel(dc, set, subset, px, py, pdf);
}

void Performer::DrawProp(wxDC& dc, int set, int subset, bool printing) {
    if (!_prop) {
        return;
    }
    PagePainter& page = PagePainter::Get();
    const wxPoint offset = page.GetCanvasImageOffset();
    const VECTOR3 at = _position.GetPosition();
    const float px = at[0] * 100.0f + float(offset.x);
    const float py = -at[1] * 100.0f + float(offset.y);
    _prop->Draw2D(dc, printing, IsSelected(), _currentState->GetAngleUpperBody()->angle, VECTOR2(px, py));
    DrawLabel(dc, set, subset, px, py, page.IsPdf(dc));
}

void Performer::DrawLabel(wxDC& dc, int set, int subset, double px, double py, bool pdf) {
    const wxString text = wxString::FromUTF8(_tag);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(text, &tw, &th);
    VECTOR2 d = GetLabelVector(set, subset);
    dc.SetTextBackground(wxColour(0, 0, 0, 0));
    cdz::misc::DrawTextAt(&dc, text, wxPoint(int(px - int(tw / 2 + d[0])), int(int(d[1] - th / 2) + py)), pdf);
    d = d * 0.85f;
    dc.DrawLine(int(px), int(py), int(px - d[0]), int(d[1] + py));
}

// ---- Paths ----

void Performer::DrawPathInto(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour) {
    const VECTOR4 shade = colour ? *colour : VECTOR4(0.7f, 0.7f, 0.8f, 1.0f);
    if (subset > 0) {
        if (PerformerSetData* record = GetSetData(set)) {
            record->GetMotionControl()->SetPathColour(shade);
            record->GetMotionControl()->DrawPathsForSubset(subset - 1, mode, pathMode);
        }
    } else if (set > 1) {
        if (PerformerSetData* record = GetSetData(set - 1)) {
            MotionControl* motion = record->GetMotionControl();
            motion->SetPathColour(shade);
            motion->DrawPathsForSubset(motion->GetLastSubset(), mode, pathMode);
        }
    }
}

void Performer::DrawPathOutOf(int set, int subset, unsigned int mode, bool pathMode, const VECTOR4* colour) {
    if (set >= static_cast<int>(_setData.size())) {
        return;
    }
    PerformerSetData* record = GetSetData(set);
    if (!record) {
        return;
    }
    MotionControl* motion = record->GetMotionControl();
    motion->SetPathColour(colour ? *colour : VECTOR4(0.2f, 0.2f, 0.2f, 1.0f));
    if (subset <= 0) {
        motion->DrawPaths(mode, pathMode);
    } else {
        motion->DrawPathsForSubset(subset, mode, pathMode);
    }
}

void Performer::MouseInput(int set, int nameCount, const std::vector<unsigned int>& names, const VECTOR3* point) {
    PerformerSetData* record = GetSetData(set);
    if (!record) {
        wxLogError("Performer::MouseInput setData does not exist for set=%i", set);
        return;
    }
    MotionControl* motion = record->GetMotionControl();
    if (names.empty() || !point || !motion->IsValidMOIndex(int(names[0]))) {
        return;
    }
    const std::shared_ptr<MotionObject> move = motion->GetMoveList()[names[0]];
    motion->MovePickedPoint(nameCount, names, *point, false);
    const int subset = move->GetSubset();
    SetFieldPosition(move->GetPointAt(0.0f), set, subset);
    int nextSet = set;
    int nextSubset = 0;
    GetNextSubset(set, subset, &nextSet, &nextSubset);
    if (nextSet != set || nextSubset != 0) {
        SetFieldPosition(move->GetPointAt(1.0f), nextSet, nextSubset);
    } else {
        wxLogError("Performer::MouseInput nextSet doesn't exist");
    }
}

// ---- Files ----

BOOST_CLASS_EXPORT_IMPLEMENT(Performer)

void Performer::save(cdz::files::TextOArchive& ar, unsigned int /*version*/) const {
    ar << _instrument << _model << _groupNames << _tag;
    ar << boost::serialization::base_object<GroupableObject>(*this);
    ar << _uniform << _displayName << _chair << _ability << _markerImage;
    const int sets = static_cast<int>(_setData.size());
    ar << sets;
    for (const auto& data : _setData) {
        ar << *data;
    }
    // A prop flag without a prop object has nothing to store: it is written as a plain performer.
    const bool isProp = _prop != nullptr;
    ar << isProp;
    if (isProp) {
        const PropBase* prop = _prop.get();
        ar << prop;
    }
    ar << _shown;
    const wxString colour = _markerColour.GetAsString(wxC2S_CSS_SYNTAX);
    ar << colour << _markerColourGL;
}

void Performer::load(cdz::files::CheckedTextIArchive& ar, unsigned int version) {
    if (version >= 1) {
        ar >> _instrument;
    }
    if (version >= 2) {
        wxString model;
        ar >> model;
        SetModel(model);
    }
    ar >> _groupNames >> _tag;
    ar >> boost::serialization::base_object<GroupableObject>(*this);
    if (version >= 3) {
        ar >> _uniform >> _displayName >> _chair >> _ability >> _markerImage;
    }
    if (version >= 4) {
        int sets = 0;
        ar >> sets;
        if (sets < 0) {
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "negative set count");
        }
        // A damaged count must not reserve the memory before the records prove it.
        _setData.reserve(_setData.size() + static_cast<size_t>(std::min(sets, 1024)));
        for (int k = 0; k < sets; ++k) {
            auto data = std::make_unique<PerformerSetData>(PerformerSetData::ForReading{});
            ar >> *data;
            _setData.push_back(std::move(data));
        }
        bool isProp = false;
        ar >> isProp;
        if (isProp) {
            if (version >= 6) {
                PropBase* prop = cdz::files::LoadPointer<PropBase>(ar);
                SetProp(prop);
            } else {
                auto prop = std::make_unique<Prop>();
                ar >> *prop;
                SetProp(prop.release());
            }
        } else {
            SetIsProp(false);
        }
    }
    if (version >= 5) {
        wxString colour;
        ar >> _shown >> colour >> _markerColourGL;
        // Only the forms the writer produces: a colour name would need the toolkit's colour database.
        if (!(colour.StartsWith("rgb") || colour.StartsWith("#")) || !_markerColour.Set(colour)) {
            wxLogError("Performer::load unreadable marker colour '%s'", colour);
        }
    }
    prv_CleanGroupNames();
}

void Performer::prv_CleanGroupNames() {
    for (int i = static_cast<int>(_groupNames.size()) - 1; i >= 0; --i) {
        std::string name = _groupNames[i];
        int set = 0;
        int subset = 0;
        int number = 0;
        if (name == "SELECTION") {
            _groupNames.erase(_groupNames.begin() + i);
        } else if (cdz::misc::ParseFormName(name, set, subset, number)) {
            _groupNames.erase(_groupNames.begin() + i);
            if (name.rfind("BullPen ", 0) == 0) {
                name += " Set 1 Subset 0";
            }
            SetFormW(name);
        }
    }
}

namespace {

// A JSON member as text, as the JSON library's text conversion gives it.
wxString JsonText(const JsonValue& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || object[key].is_null()) {
        return {};
    }
    const JsonValue& value = object[key];
    return wxString::FromUTF8(value.is_string() ? value.get<std::string>() : value.dump());
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

}  // namespace

void Performer::EmitMetadataJson(JsonValue& array) const {
    JsonValue entry = JsonValue::object();
    std::string type;
    if (IsProp()) {
        type = "prop";
    } else if (_model == PerformerModels::kMaleModelName) {
        type = "musician";
    } else if (_model == PerformerModels::kFemaleModelName) {
        type = "guard";
    }
    entry["type"] = type;
    entry["id"] = GetName();
    entry["name"] = Utf8(_displayName);
    entry["tag"] = _tag;
    entry["instrument"] = Utf8(_instrument);
    entry["chair"] = Utf8(_chair);
    entry["marker"] = Utf8(wxFileName(_markerImage).GetName());
    if (IsProp()) {
        entry["props"] = JsonValue::array();
        if (_prop != nullptr) {
            _prop->ToJson(entry);
        }
    }
    array.push_back(entry);
}

void Performer::EmitJson(JsonValue& array) const {
    JsonValue entry = JsonValue::object();
    entry["performerId"] = GetName();
    JsonValue sets = JsonValue::array();
    for (size_t k = 0; k < _setData.size(); ++k) {
        _setData[k]->EmitJson(sets, static_cast<int>(k));
    }
    entry["sets"] = sets;
    array.push_back(entry);
}

void Performer::ConvertJson(const JsonValue& performer, const JsonValue& positions) {
    if (positions.is_object() && positions.contains("sets") && positions["sets"].is_array()) {
        for (const JsonValue& set : positions["sets"]) {
            auto data = std::make_unique<PerformerSetData>();
            data->ConvertJson(set);
            _setData.push_back(std::move(data));
        }
    }
    const wxString type = JsonText(performer, "type");
    if (type == "prop") {
        SetIsProp(true);
    } else if (type == "musician") {
        SetModel(PerformerModels::kMaleModelName);
    } else if (type == "guard") {
        SetModel(PerformerModels::kFemaleModelName);
    }
    SetName(Utf8(JsonText(performer, "id")));
    SetTag(Utf8(JsonText(performer, "tag")));
    SetInstrument(JsonText(performer, "instrument"));
    SetChair(JsonText(performer, "chair"));
    SetMarkerImage(JsonText(performer, "marker") + ".png");
    if (IsProp() && performer.contains("props") && performer["props"].is_array() && !performer["props"].empty()) {
        const JsonValue& props = performer["props"];
        PropBase* prop = nullptr;
        if (props.size() >= 2) {
            prop = new PropMulti;
            prop->FromJson(props);
        } else {
            prop = new Prop;
            prop->FromJson(props[0]);
        }
        SetProp(prop);
    }
}
