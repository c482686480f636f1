#pragma once

#include <memory>
#include <string>

class Form;

// What every form-drawing tool does to the drill the same way.
namespace cdz::misc {

// Adds a form the tool just made to the current subset of the current set (named
// and selected there) and records its creation as one undo step.
void AddNewFormToCurrentSet(const std::shared_ptr<Form>& form);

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

// Takes an unfinished form out of the current set without an undo step.
void RemoveFormFromCurrentSet(const std::string& name);

// Redraws the field and the frame's read-outs after a panel edit.
void RefreshFormViews();

}  // namespace cdz::misc
