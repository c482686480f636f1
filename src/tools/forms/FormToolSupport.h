#pragma once

#include "forms/Form.h"

#include <memory>
#include <string>

// What every form-drawing tool does to the drill the same way.
namespace cdz::misc {

// Adds a form the tool just made to the current subset of the current set (named
// and selected there) and records its creation as one undo step.
void AddNewFormToCurrentSet(const std::shared_ptr<Form>& form);

// The selected performers, if any, take dots of a form the tool has just finished, in one undo step
// with their move.
void PutSelectionOnNewForm(const std::shared_ptr<Form>& form);

// Picks the given point of the newest form of the current subset as a press on the
// field would, so that the drag that follows moves it (and puts the form in edit mode).
void GrabPointOfNewestForm(int point);

// Records the form as it is now, so that one undo gives it back.
void RecordFormChange(const std::shared_ptr<Form>& form);

// The dot-count, interval and length (or radius) locks of a line or circle.
struct FormLocks {
    bool count = false;
    bool interval = true;
    bool length = false;
};

// The locks after a click on the box of one of them (539, 541 or 540): the count and the
// interval trade their lock while the length is free; the length lock holds all three.
// False when the click changes nothing (a count or interval click while the length is locked).
bool ToggleFormLock(FormLocks& locks, int lockId);

// A new dot count for a line or circle: with count and interval both locked the panel's
// interval is kept with it.
template <class Kind>
void SetFormDotCount(Kind& form, int count, float panelInterval) {
    if (form.GetLock() && form.GetIntervalLock()) {
        form.SetDotCountAndInterval(count, panelInterval);
    } else {
        form.SetDotCount(count);
    }
}

// A new interval for a line or circle: with count and interval both locked the panel's
// dot count is kept with it.
template <class Kind>
void SetFormInterval(Kind& form, int panelCount, float interval) {
    if (form.GetLock() && form.GetIntervalLock()) {
        form.SetDotCountAndInterval(panelCount, interval);
    } else {
        form.SetInterval(interval);
    }
}

// A click on one lock box of a line or circle: record(), then the new locks, when the click
// changes them.
template <class Kind, class Record>
void ClickFormLock(Kind& form, int lockId, Record record) {
    FormLocks locks{form.GetLock(), form.GetIntervalLock(), form.GetLengthLock()};
    if (ToggleFormLock(locks, lockId)) {
        record();
        form.SetLock(Form::LOCK_COUNT, locks.count);
        form.SetLock(Form::LOCK_INTERVAL, locks.interval);
        form.SetLock(Form::LOCK_LENGTH, locks.length);
    }
}

// True when the form was put into a subset and is no longer there: the step that put it
// in was undone (a drawing taken back whole). A form never put in (no form name) is not gone.
bool IsFormGoneFromItsSet(const Form& form);

// A press the tool took was taken back whole: a tool no longer placing, or holding a form the
// step took out of its set again, lets go of that form and waits for a press, as before it.
template <class FormTool, class Kind>
void LetGoOfTakenBackForm(FormTool& tool, std::shared_ptr<Kind>& form) {
    if (!tool.IsPlacing() || (form && IsFormGoneFromItsSet(*form))) {
        form.reset();
        tool.BeginNewForm();
    }
}

// Takes an unfinished form out of the current set without an undo step.
void RemoveFormFromCurrentSet(const std::string& name);

// Takes a form out of the current set as one undo step, whose undo puts it back where it was.
void RemoveFormFromCurrentSetRecorded(const std::shared_ptr<Form>& form);

// Redraws the field and the frame's read-outs after a panel edit.
void RefreshFormViews();

}  // namespace cdz::misc
