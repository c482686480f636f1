/*
 * Answers questions about one performer's set records, labels and group names, and keeps its body
 * in the shared PerformerModels in step with its model name. Sets count from 1 and lie at index
 * set - 1, so the lookups check that range before they index. Subset walks ask the motion control
 * of a set's record, and the staging tests compare a later place with the spot of set 1. A body is
 * taken in the constructor unless BodiesAfterRead is in force on the thread; then
 * TakeBodyAfterRead has to follow.
 */
#include "performers/Performer.h"

#include "foundation/BodyPart.h"
#include "foundation/FormName.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PerformerModels.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEvent.h"
#include "motion/CountEventState.h"
#include "performers/Group.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadata.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "performers/PerformerSubsetData.h"
#include "props/PropBase.h"

#include <wx/log.h>

#include <algorithm>
#include <iterator>

namespace {
// Set on a thread whose performers take their bodies after the read (Performer::BodiesAfterRead).
thread_local bool tBodiesAfterRead = false;
}  // namespace

// The two kinds pointers are read from the states, and members are initialised in the order of
// their declaration, so the states must stay declared ahead of the pointers.
Performer::Performer(std::string name)
    : GroupableObject(std::move(name)),
      _uniform(wxS("Cadenzia")),
      _model(PerformerModels::kMaleModelName),
      _chair(wxS("1st")),
      _markerImage(wxS("X3.png")),
      _markerColour(0, 0, 0, 255),
      _markerColourGL(0.0f, 0.0f, 0.0f, 1.0f),
      _currentState(std::make_unique<CountEventState>()),
      _nextState(std::make_unique<CountEventState>()),
      _currentKinds(&_currentState->GetKinds()),
      _nextKinds(&_nextState->GetKinds()) {
    if (!tBodiesAfterRead) {
        prv_TakeFirstBody();
    }
    // Room for 32 sets up front; a longer drill only costs a reallocation.
    _setData.reserve(32);
}

void Performer::prv_TakeFirstBody() {
    PerformerModels& models = PerformerModels::Get();
    _modelIndex = models.NewModelInstance(_model);
    models.SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
    models.UpdateModelAnimation(0.0, cdz::kBodyBoth);
}

// The flag is a bool and not a depth, so only one such scope may live on a thread at a time: the
// end of an inner one would clear it for the outer one too.
Performer::BodiesAfterRead::BodiesAfterRead() { tBodiesAfterRead = true; }

Performer::BodiesAfterRead::~BodiesAfterRead() { tBodiesAfterRead = false; }

void Performer::TakeBodyAfterRead() {
    // A body already taken is kept, so a second call changes nothing.
    if (_modelIndex >= 0) {
        return;
    }
    // A performer of the first model keeps the body it was made with; one of another
    // model was given a body of that model in its place, with nothing more.
    if (_model == PerformerModels::kMaleModelName) {
        prv_TakeFirstBody();
    } else {
        _modelIndex = PerformerModels::Get().NewModelInstance(_model);
        // 0 marks what is known of the model as out of date, so prv_IsPosed looks it up again on
        // its next call.
        _modelKnownAt = 0;
    }
}

// The holder count is shared by the whole class, so a performer that dies with a prop must take
// itself out of it. The place is a plain pointer from PerformerPlaces::Take and has to be given
// back by hand.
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
    PerformerPlaces::Give(_place);
}

// ---- Lookups ----

PerformerSetData* Performer::GetSetData(int set) const {
    // A set outside 1 to the number of records is logged and gives null. The methods that treat a
    // missing set as an ordinary answer test the range themselves and so stay out of the log.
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

// Answers false without logging for a missing set or subset, and then leaves moveIndex as it was.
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

// Compares with the last subset only, so it is looser than HasSubset: with moves for subsets 0 and
// 2, subset 1 passes here although the performer has no move for it.
bool Performer::IsValidSetSubset(int set, int subset) const {
    if (set < 1 || subset < 0 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    return subset <= _setData[set - 1]->GetMotionControl()->GetLastSubset(nullptr);
}

bool Performer::GetNextSubset(int set, int subset, int* nextSet, int* nextSubset, int* moveIndex) const {
    // Returns true while there is a later place: the next subset of this set, or else subset 0 of
    // the next set. Past the end it gives subset 0 of the last record and false, as it does for a
    // set out of range.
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
    // A subset the performer lacks falls back to the nearest lower one it has. With only 0 and 3
    // present, a call for 2 drops to 1 and then 0, and the search goes on from 0. The loop ends at
    // 0 without asking whether that exists.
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

// When the set holds nothing earlier, the answer is the last subset of the set before: from the
// start of set 3 that is read from set 2's record, at index 1. The start of set 1 has nothing
// before it and answers itself. For an unknown place the answer is also set 1, subset 0, but
// moveIndex is not written, so the caller must give it a value first.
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
    // The old set and subset go in by value, so the answer can be written over them. The position
    // changes even when the result is false: from the last subset of the last set, say (5, 2) of
    // five sets, it goes to (5, 0), with the count to match.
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
    // While the performer waits, its staging form from set 1 stands in for the form of the later
    // record, which may have none.
    if (IsInBullPen(penForm) && IsInBullPenAt(set, subset)) {
        return penForm;
    }
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return std::string();
    }
    return _setData[set - 1]->GetFormName(subset);
}

// The form name of set 1 is handed out even when the answer is false; formName stays untouched
// only when that record is missing. The rfind from position 0 is a test for the prefix.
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

bool Performer::IsInBullPenAt(int set) const {
    std::string row;
    if (!IsInBullPen(row)) {
        return false;
    }
    // Set 1 is where the staging spot is defined, so nothing needs comparing there.
    return set <= 1 || StandsOnFirstSpotIn(set);
}

bool Performer::IsInBullPenAt(int set, int subset) const {
    if (!IsInBullPenAt(set)) {
        return false;
    }
    // A subset it does not stop at leaves it where the set's start put it.
    if (subset <= 0 || !HasSubset(set, subset)) {
        return true;
    }
    return prv_StandsOnFirstSpot(set, subset);
}

bool Performer::StandsOnFirstSpotIn(int set) const { return prv_StandsOnFirstSpot(set, 0); }

std::vector<std::pair<int, int>> Performer::GetLaterPlacesOnFirstSpot() const {
    std::vector<std::pair<int, int>> places;
    // The set list and the records can differ in length, so only sets present in both are visited.
    const int count = std::min(PerformerSets()->GetNumberOfSets(), static_cast<int>(_setData.size()));
    for (int set = 1; set <= count; ++set) {
        const int last = _setData[set - 1]->GetMotionControl()->GetLastSubset(nullptr);
        // Set 1 starts at subset 1, because its subset 0 is the spot the others are compared with.
        for (int subset = set == 1 ? 1 : 0; subset <= last; ++subset) {
            if ((subset == 0 || HasSubset(set, subset)) && prv_StandsOnFirstSpot(set, subset)) {
                places.emplace_back(set, subset);
            }
        }
    }
    return places;
}

bool Performer::prv_StandsOnFirstSpot(int set, int subset) const {
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return false;
    }
    const PerformerSubsetData* record = _setData[set - 1]->GetSubsetData(subset, false);
    if (!record) {
        return false;
    }
    const std::string& form = record->GetFormName();
    // A staging form still counts as waiting; a form of another kind means the performer has been
    // placed.
    if (!form.empty() && form.rfind("BullPen ", 0) != 0) {
        return false;
    }
    const VECTOR3 spot = _setData[0]->GetPosition().GetPosition();
    const VECTOR3 at = GetPositionAt(set, subset);
    // An exact comparison, so even the smallest shift counts as having left the spot.
    return at[0] == spot[0] && at[1] == spot[1] && at[2] == spot[2];
}

bool Performer::IsOnForm(std::string formName) const {
    int set = 1;
    int subset = 0;
    int number = 0;
    // The name itself carries the set and subset it belongs to, so one record is enough to decide.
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

// A short tag of plain ASCII (the usual one) is widened character by character; only
// another is read as UTF-8, which every page label would otherwise go through.
wxString Performer::GetLabel() const {
    wxString label;
    GetLabel(label);
    return label;
}

void Performer::GetLabel(wxString& label) const {
    wchar_t wide[16];
    // A tag of exactly 16 bytes still fits, because the length is passed to assign and no
    // terminator is stored.
    if (_tag.size() > std::size(wide)) {
        label = wxString::FromUTF8(_tag);
        return;
    }
    for (size_t i = 0; i < _tag.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and let them slip
        // past the test below.
        const auto c = static_cast<unsigned char>(_tag[i]);
        if (c >= 0x80) {
            label = wxString::FromUTF8(_tag);
            return;
        }
        wide[i] = wchar_t(c);
    }
    label.assign(wide, _tag.size());
}

VECTOR2 Performer::GetLabelVector(int set, int subset) const {
    // Asks only whether the set has its start; the subset goes on to the set's record. Without the
    // set, the label getters fall back to the direction (0, 1) and a length of 40.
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
    // Stricter than the getters: the subset itself must exist, or the edit is dropped without a
    // message.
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
    // Stored first, because SetDefaultEventValue is told only the kind of event and not the new
    // value.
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
    // During such a read only the name is kept, and TakeBodyAfterRead makes the body from it.
    if (tBodiesAfterRead) {
        _model = name;
        _modelKnownAt = 0;
        return;
    }
    // The performer lets go of its own body, found by its model and index: one
    // being read has no name yet to be found by.
    if (!_model.empty() && _modelIndex >= 0) {
        PerformerListSingleton::GetInstance()->ReleaseModelInstance(_model, _modelIndex);
    }
    // Comes after the release, which needs the old name and index together.
    _modelIndex = PerformerModels::Get().NewModelInstance(name);
    _model = name;
    _modelKnownAt = 0;
}

void Performer::TakeNewBody() {
    PerformerModels& models = PerformerModels::Get();
    _modelIndex = models.NewModelInstance(_model);
    // Must precede prv_IsPosed, which would otherwise answer from what it last learned.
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
    // Brings 0 to 255 down to 0 to 1, so 51 becomes 0.2. Alpha keeps the 1 it got in the
    // constructor.
    _markerColourGL[0] = colour.Red() / 255.0f;
    _markerColourGL[1] = colour.Green() / 255.0f;
    _markerColourGL[2] = colour.Blue() / 255.0f;
}

void Performer::SetFromMetadata(const PerformerMetadata& metadata) {
    _displayName = metadata.name;
    _tag = std::string(metadata.tag.utf8_str());
    _instrument = metadata.instrument;
    _chair = metadata.chair;
    // The metadata names the marker without its extension: "X3" becomes "X3.png", the form the
    // constructor's default has.
    _markerImage = metadata.marker + ".png";
    SetInstrument(_instrument);
    SetDefaultEventValue(cdz::kEventMarchingTechnique);
    SetDefaultEventValue(cdz::kEventAngleLowerBody);
}

void Performer::SetProp(PropBase* prop) {
    // Takes ownership of prop. Setting the same one again must stop here, or the reset below would
    // delete the object about to be stored.
    if (prop == _prop.get()) {
        return;
    }
    const bool hadProp = _prop != nullptr;
    _prop.reset();
    // A first prop adds 1, clearing one takes 1 away, and replacing one adds 1 - 1 = 0.
    _propHolders += (prop != nullptr ? 1 : 0) - (hadProp ? 1 : 0);
    _prop.reset(prop);
    _place->isProp = prop != nullptr;
}

PropBase* Performer::ReleaseProp() {
    // Ownership passes to the caller. With no prop held this gives null and leaves the count
    // alone.
    PropBase* prop = _prop.release();
    if (prop) {
        --_propHolders;
    }
    _place->isProp = false;
    return prop;
}

// ---- Group names ----

bool Performer::HasGroupName(const std::string& name, std::vector<std::string>::iterator* where) {
    // When the name is missing, where receives the end iterator, which must not be erased;
    // RemoveGroupName therefore checks the result first.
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

// Walks the events of one type backwards through each set, feeding the count just found into the
// next search. The body is in this source file, so only code here can use the template.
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
            // No count lies before 0, so the walk of this set is over.
            if (found == 0) {
                break;
            }
            count = found;
        }
    }
}

void Performer::CollectUniforms(std::set<wxString>& names) const {
    // Names are added to what the caller passes in, so one set can gather several performers. The
    // uniform worn by default counts even when no event changes to it.
    names.insert(_uniform);
    prv_VisitEvents(cdz::kEventUniformChange, [&](const CountEvent& event) {
        // The cast relies on the visit being limited to uniform changes by the type passed above.
        names.insert(wxString::FromUTF8(static_cast<const CEUniformChange&>(event).uniform.Get()));
    });
}

void Performer::CollectDrumSetProfiles(std::set<wxString>& names) const {
    prv_VisitEvents(cdz::kEventEquipmentTexture, [&](const CountEvent& event) {
        const auto& texture = static_cast<const CEEquipmentTexture&>(event);
        // One kind of event carries both sorts of texture, and eqType tells them apart: 1 is taken
        // here, 0 in CollectFlagProfiles.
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
