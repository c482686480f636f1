/*
 * Carries out the steps that form tools share: putting a form into the current set or taking it
 * out, seating the selected performers on it, picking one of its points and working out its locks.
 * The functions keep no state of their own; they reach the drill, the performers and the undo list
 * through singletons and do nothing when the set, form or selection they need is absent. Adding
 * and recorded removal both go through RecordFormInOrOut, which builds the undo step while the
 * form is in the set.
 */
#include "tools/forms/FormToolSupport.h"

#include "foundation/Ids.h"
#include "view/FrameAccess.h"
#include "forms/Form.h"
#include "forms/FormPod.h"
#include "performers/ObjectGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "undo/UAChangeForm.h"
#include "undo/UAPasteForms.h"
#include "undo/UndoSingleton.h"

#include <algorithm>

namespace cdz::misc {

namespace {

// Records the form's arrival in (added) or departure from the current subset as one undo step.
void RecordFormInOrOut(const std::shared_ptr<Form>& form, bool added) {
    FormPod pod;
    pod.GetGroup()->SetTrackMembership(false);
    pod.AddForm(form);
    int subset = 0;
    const int setNumber = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    UndoSingleton::Instance()->AddAction(new UAPasteForms(setNumber, subset, &pod, added));
}

}  // namespace

void AddNewFormToCurrentSet(const std::shared_ptr<Form>& form) {
    DrillSet* set = DrillSetListSingleton::GetInstance()->GetDrillSetAt(cdz::kCurrentSet);
    if (set == nullptr || !form) {
        return;
    }
    // Added first and recorded second, because the form gets its name on joining the set.
    set->AddForm(form);
    RecordFormInOrOut(form, true);
}

void PutSelectionOnNewForm(const std::shared_ptr<Form>& form) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    PerformerGroup* selection = performers->GetSelection(false);
    if (!form || selection == nullptr) {
        return;
    }
    // The move may be null; the form is then still given the performers, and there is nothing to
    // commit.
    std::unique_ptr<EditRecorder::OpenMove> move = performers->BeginSelectionMove();
    form->InsertGroupRecorded(*selection, move.get());
    if (move) {
        move->Commit();
    }
}

void GrabPointOfNewestForm(int point) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    DrillSet* set = sets->GetDrillSetAt(cdz::kCurrentSet);
    if (set == nullptr) {
        return;
    }
    // The newest form is taken to be the last in the list: with three forms, index 2 is picked.
    const int count = static_cast<int>(set->GetSubset(cdz::kCurrentSubset)->GetForms().size());
    sets->ProcessFormHit(3, std::vector<int>{Form::PICK_FORM, count - 1, point});
}

void RecordFormChange(const std::shared_ptr<Form>& form) {
    if (form) {
        UndoSingleton::Instance()->AddAction(new UAChangeForm(form));
    }
}

bool ToggleFormLock(FormLocks& locks, int lockId) {
    if (lockId == Form::LOCK_LENGTH) {
        // Unlocking the length frees the count too but leaves the interval as it was, so three
        // locked boxes become interval only.
        if (locks.length) {
            locks.count = false;
            locks.length = false;
        } else {
            locks = FormLocks{true, true, true};
        }
        return true;
    }
    if (locks.length || (lockId != Form::LOCK_COUNT && lockId != Form::LOCK_INTERVAL)) {
        return false;
    }
    // While the length is free, an accepted click leaves exactly one of the two locked. With only
    // the interval locked, a click on the count locks the count and frees the interval; a second
    // click on the count reverses that. If both were locked, the clicked one is freed and its
    // partner stays.
    bool& clicked = lockId == Form::LOCK_COUNT ? locks.count : locks.interval;
    bool& partner = lockId == Form::LOCK_COUNT ? locks.interval : locks.count;
    const bool was = clicked;
    clicked = !was;
    if (was && !partner) {
        partner = true;
    } else if (!was && partner) {
        partner = false;
    }
    return true;
}

bool IsFormGoneFromItsSet(const Form& form) {
    int set = 1;
    int subset = 0;
    int number = 0;
    if (!Form::ParseFormName(form.GetName(), set, subset, number)) {
        return false;
    }
    const DrillSet* drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(set);
    const Subset* holder = drillSet != nullptr ? drillSet->GetSubset(subset) : nullptr;
    // A set or subset that no longer exists counts as the form being gone.
    if (holder == nullptr) {
        return true;
    }
    const auto& forms = holder->GetForms();
    // Compared by address, not by name, so another form that has since taken the same name is not
    // mistaken for this one.
    return std::none_of(forms.begin(), forms.end(),
                        [&form](const std::shared_ptr<Form>& held) { return held.get() == &form; });
}

void RemoveFormFromCurrentSet(const std::string& name) {
    if (DrillSet* set = DrillSetListSingleton::GetInstance()->GetDrillSetAt(cdz::kCurrentSet)) {
        set->RemoveFormByName(name);
    }
}

void RemoveFormFromCurrentSetRecorded(const std::shared_ptr<Form>& form) {
    DrillSet* set = DrillSetListSingleton::GetInstance()->GetDrillSetAt(cdz::kCurrentSet);
    if (set == nullptr || !form) {
        return;
    }
    // Recorded before the removal, while the form is still in its place.
    RecordFormInOrOut(form, false);
    set->RemoveFormByName(form->GetName());
}

void RefreshFormViews() {
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

}  // namespace cdz::misc
