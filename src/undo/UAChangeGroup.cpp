/*
 * Swaps a performer group between two states held by value. The constructor records the group
 * before the edit. HandleUndo then finds it by its live name, records what it holds now, applies
 * the stored state and keeps the other for the next call, so the same call goes back and forth.
 * Members are kept as names and looked up again in the performer list.
 */
#include "undo/UAChangeGroup.h"

#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

#include <wx/log.h>

#include <algorithm>

UAChangeGroup::State UAChangeGroup::State::Of(const Group& group) {
    State state;
    state.name = group.GetName();
    state.description = group.GetDescription();
    state.isCopy = group.GetIsCopy();
    state.trackMembership = group.GetTrackMembership();
    state.fromSet = group.IsFromSet();
    state.colour = group.GetColour();
    for (int i = 0; i < group.GetCount(); ++i) {
        if (std::shared_ptr<Performer> member = group.GetPerformerAt(i)) {
            state.members.push_back(member->GetName());
            // Pushed together with the name, so named[i] speaks of members[i]; empty slots are
            // skipped in both.
            state.named.push_back(member->HasGroupName(state.name));
        }
    }
    return state;
}

void UAChangeGroup::State::ApplyTo(Group& group) const {
    const State current = State::Of(group);
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    // The comparison includes order, so A, B against B, A also rebuilds the list. Names no longer
    // in the performer list are left out.
    if (current.members != members) {
        // Members change untold; each performer's own group names are set as recorded below.
        group.SetTrackMembership(false);
        group.RemoveAll();
        for (const std::string& member : members) {
            if (std::shared_ptr<Performer> performer = list->GetPerformerByName(member)) {
                group.Add(performer);
            }
        }
        for (const std::string& member : current.members) {
            std::shared_ptr<Performer> performer = list->GetPerformerByName(member);
            if (performer && std::find(members.begin(), members.end(), member) == members.end()) {
                // Uses the name the group has now, since the recorded one may differ and is set
                // only further down.
                performer->RemoveGroupName(current.name);
            }
        }
    }
    // Runs even when the members are the same, because the recorded name or a performer's own
    // listing of it may still differ.
    for (size_t i = 0; i < members.size() && i < named.size(); ++i) {
        std::shared_ptr<Performer> performer = list->GetPerformerByName(members[i]);
        if (!performer || performer->HasGroupName(name) == named[i]) {
            continue;
        }
        if (named[i]) {
            performer->AddGroupName(name);
        } else {
            performer->RemoveGroupName(name);
        }
    }
    group.SetName(name);
    group.SetDescription(description);
    group.SetIsCopy(isCopy);
    // Comes after the member changes, which may have switched tracking off.
    group.SetTrackMembership(trackMembership);
    group.SetFromSet(fromSet);
    group.SetColour(colour);
}

UAChangeGroup::UAChangeGroup(Group* group) {
    if (group) {
        _state = State::Of(*group);
        _liveName = _state.name;
    }
}

void UAChangeGroup::HandleUndo() {
    Group* live = PerformerListSingleton::GetInstance()->GetGroups().FindGroup(_liveName);
    if (!live) {
        wxLogError("UAChangeGroup::HandleUndo group '%s' does not exist", wxString::FromUTF8(_liveName));
        return;
    }
    // Must be taken before ApplyTo overwrites the group.
    State current = State::Of(*live);
    _state.ApplyTo(*live);
    // After a rename from A to B the first step finds B and leaves A, so the next step has to look
    // for A.
    _liveName = live->GetName();
    _state = std::move(current);
}
