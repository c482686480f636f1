/*
 * Adds, removes and moves a performer's count events and keeps the default events of the sets in
 * step with them. Sets are numbered from 1 and live at index set - 1. An added event goes to its
 * set's CountControl, and a propagating one also becomes the default of the following sets until a
 * set has its own event of that type. After a removal the nearest earlier event is applied again,
 * or a built-in value is put in through set 1. RecomputeStartStates resets the defaults first,
 * then carries one working state through the counts to refresh stored start states.
 */
#include "performers/Performer.h"

#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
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
#include "motion/MotionControl.h"
#include "performers/DrillSetQueries.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/PerformanceEventCount.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSets.h"
#include "props/PropBase.h"

#include <wx/log.h>

#include <algorithm>

// Event types are recovered from the names of the groups the tally made; a name that maps to type
// 0 is skipped. The result is a separate list, so ReapplyCountEvents can add events while it walks
// it. A failed tally gives an empty list.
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

// Ownership passes only when the set is valid and the event is not null. On the early return the
// caller still owns the event; otherwise it is deleted in here and the caller's pointer is dead
// afterwards.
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
    // An event on count 0 without delay holds from the set's very start, so it becomes the set's
    // default too.
    if (count == 0 && event->GetDelay() == 0.0f) {
        data->SetDefaultEvent(*event);
    }
    // A later event of the same type in this set decides what the next sets begin with, so then
    // nothing is handed on.
    if (event->GetPropagate() && !control->HasEventAfter(type, count)) {
        for (int s = set + 1; s <= static_cast<int>(_setData.size()); ++s) {
            const CountControl* later = _setData[s - 1]->GetMotionControl()->GetCountControl();
            // A set with its own event on count 0 keeps its default, and the sets after it follow
            // that event. A set whose own event comes later still begins with the new default, but
            // ends the spreading. Example: added in set 1, with set 3 holding an event on count 5,
            // the default reaches sets 2 and 3 but not 4.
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
    // Asked before the call, because AddCountEvent deletes the event of a valid set. The release
    // below then prevents a second deletion; for an invalid set the unique_ptr frees the event
    // itself.
    const bool valid = IsValidSetSubset(set, 0);
    AddCountEvent(set, count, event.get());
    if (valid) {
        static_cast<void>(event.release());  // AddCountEvent took it
    }
}

// Once the event is gone, the sets that took it as their default need another one. Applying the
// nearest earlier event again spreads that one over them; with no earlier event the built-in value
// does the same job.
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
    // Without this exit a move onto the same place would add the event and then delete it.
    if (toSet == fromSet && toCount == fromCount) {
        return;
    }
    PerformerSetData* from = GetSetData(fromSet);
    if (!from) {
        return;
    }
    const CountEvent* event = from->GetMotionControl()->GetCountControl()->GetCountEventAt(fromCount, type);
    // The event returned for a count is not taken as proof that it sits on that count;
    // HasCountEvent has to confirm it.
    if (!event || !from->GetMotionControl()->GetCountControl()->HasCountEvent(type, fromCount)) {
        return;
    }
    std::unique_ptr<CountEvent> copy(event->Clone());
    const bool valid = IsValidSetSubset(toSet, 0);
    AddCountEvent(toSet, toCount, copy.get());
    if (valid) {
        static_cast<void>(copy.release());  // AddCountEvent took it
    }
    // Deleted after the copy is in place, so the search for an earlier event can find the copy.
    // Moving from count 8 to count 4 of one set, for example, lets the event on 4 be applied
    // again.
    DeleteCountEvent(fromSet, fromCount, type);
}

// Both results stay -1 when there is no earlier event or the set is out of range.
void Performer::FindPreviousEvent(int type, int set, int count, int& foundSet, short& foundCount) const {
    foundSet = -1;
    foundCount = -1;
    if (set < 1 || set > static_cast<int>(_setData.size())) {
        return;
    }
    int found = -1;
    // On count 0 nothing in the same set can come earlier, so the search goes straight to the sets
    // before.
    if (count > 0 &&
        _setData[set - 1]->GetMotionControl()->GetCountControl()->FindPreviousEventCount(type, count, found) &&
        found >= 0) {
        foundSet = set;
        foundCount = static_cast<short>(found);
        return;
    }
    // Earlier sets lie wholly before the asked place, so they are searched with -1 instead of the
    // caller's count, nearest set first.
    for (int n = set - 1; n >= 1; --n) {
        if (_setData[n - 1]->GetMotionControl()->GetCountControl()->FindPreviousEventCount(type, -1, found) &&
            found >= 0) {
            foundSet = n;
            foundCount = static_cast<short>(found);
            return;
        }
    }
}

// Sends an event that is already stored through AddCountEvent again on its own place, which
// repeats the spreading of defaults. Events that do not propagate and lower body angles are left
// as they are.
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

// Both ends are included. From set 2 count 5 to set 4 count 3, set 2 runs from 5 to its number of
// counts, set 3 from 0 to its number, and set 4 from 0 to 3.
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
    // Groups hold performers by shared pointer, so a performer that no shared_ptr owns cannot be
    // tallied.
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
    // The helper group must go before the caller reads the groups, so that those left from this
    // call stand for event types.
    groups->DeleteGroup("CURRENT_PERFORMER", false);
    return result;
}

void Performer::RecomputeStartStates(int fromSet, int toSet) {
    ResetDefaultEvents();
    if (_setData.empty()) {
        return;
    }
    CountEventState working = *_setData[0]->GetEventState();
    // Starts one set early so that the counts of the set before lead into fromSet: a range of 5 to
    // 7 works through 4, 5, 6 and 7.
    for (int s = std::max(1, fromSet - 1); s <= toSet && s <= static_cast<int>(_setData.size()); ++s) {
        const MotionControl* motion = _setData[s - 1]->GetMotionControl();
        const CountControl* control = motion->GetCountControl();
        control->GetCurrentStatus(0, working, false, 0);
        *_setData[s - 1]->GetEventState() = working;
        CountEventChanges::Note();
        // Count 0 was handled above and stored as the start state. The remaining counts only carry
        // the working state on to the next set.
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
            event = std::make_unique<CEInstrumentPose>(CEInstrumentPose::POSE_ATTENTION, 0.0f, wxString(), true);
            break;
        case cdz::kEventMarchingTechnique: {
            // The range is half open: kDrumIdBlock belongs to it, kDrumIdBlockEnd does not.
            const bool drums = equipment >= cdz::kDrumIdBlock && equipment < cdz::kDrumIdBlockEnd;
            event = std::make_unique<CEMarchingTechnique>(drums ? CEMarchingTechnique::STYLE_CRAB
                                                                : CEMarchingTechnique::STYLE_STRAIGHT_LEG);
            break;
        }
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
    // The event is added on set 1, count 0 for its side effect: a propagating one becomes the
    // default of the following sets. Apart from the lower body angle it is then taken out again,
    // leaving just the defaults.
    if (!control->HasCountEvent(type, 0)) {
        if (type == cdz::kEventEquipmentChange) {
            AddEquipmentChange(1, 0, equipment);
        } else {
            AddCountEvent(1, 0, event->Clone());
        }
        if (type != cdz::kEventAngleLowerBody) {
            // Deleted on the control directly. Performer::DeleteCountEvent would find no earlier
            // event, call this method again and never come to an end.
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
