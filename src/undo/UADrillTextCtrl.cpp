/*
 * Adds, removes or changes one text box of a subset, finding it by its id. A structural step
 * inserts the kept box or takes the live one out, and flips _add so that the next step does the
 * reverse. A plain change exchanges the look and place of the live box and the kept copy.
 * Listeners are then told to refresh the page.
 */
#include "undo/UADrillTextCtrl.h"

#include "foundation/DrillListener.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"

#include <wx/log.h>

#include <algorithm>
#include <vector>

namespace {

// The first box with the id wins; a result of -1 later makes HandleUndo append.
int IndexOf(Subset* subset, int id) {
    const auto& boxes = subset->GetTextCtrlList();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].GetId() == id) return static_cast<int>(i);
    }
    return -1;
}

// The boxes rebuilt by copying each whole: shifting them in place would go through
// their assignment, which leaves each box's text behind.
void Rebuild(std::vector<DrillTextCtrlObj>& boxes, int skip, int insertAt, const DrillTextCtrlObj* inserted) {
    std::vector<DrillTextCtrlObj> rebuilt;
    rebuilt.reserve(boxes.size() + 1);
    // Runs one past the last box so that an insert at the end is reached. With A, B, C, inserting
    // X at 1 gives A, X, B, C and at 3 gives A, B, C, X; skipping 1 gives A, C. A skip of -1 drops
    // nothing.
    for (int i = 0; i <= static_cast<int>(boxes.size()); ++i) {
        if (inserted && i == insertAt) rebuilt.emplace_back(*inserted);
        if (i < static_cast<int>(boxes.size()) && i != skip) rebuilt.emplace_back(boxes[i]);
    }
    boxes.swap(rebuilt);
}

}  // namespace

UADrillTextCtrl::UADrillTextCtrl(const DrillTextCtrlObj* box, int set, int subset, bool structural, bool add)
    : _set(set),
      _subset(subset),
      _structural(structural),
      _add(add) {
    if (box) {
        _copy.emplace(*box);
    } else {
        // Keeps _copy filled even for a null box, since the code reads it without checking.
        _copy.emplace();
    }
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (sets->SubsetExists(set, subset)) {
        // Stays -1 when the box is not in the subset at this time.
        _index = IndexOf(sets->GetSubset(set, subset), _copy->GetId());
    }
}

UADrillTextCtrl::UADrillTextCtrl(const DrillTextCtrlObj* box, const SetCountPosition& where, bool structural, bool add)
    : UADrillTextCtrl(box, where.set, where.subset, structural, add) {}

void UADrillTextCtrl::HandleUndo() {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    if (!sets->SubsetExists(_set, _subset)) {
        wxLogError("UADrillTextCtrl::HandleUndo: TextCtrl doesn't exist at set=%i, subset=%i, name=%i", _set,
                   _subset, _copy->GetId());
        // The direction flips even though nothing was done, so it stays in step with the number of
        // calls.
        if (_structural) _add = !_add;
        return;
    }
    Subset* subset = sets->GetSubset(_set, _subset);
    if (_structural) {
        if (_add) {
            auto& boxes = subset->GetTextCtrlList();
            // A remembered place of 5 in a list that now has 3 boxes becomes 3, which appends.
            const int index = _index < 0 ? static_cast<int>(boxes.size()) : std::min<int>(_index, boxes.size());
            Rebuild(boxes, -1, index, &*_copy);
        } else {
            // Looked up again, as boxes may have been added or removed since the last step.
            _index = IndexOf(subset, _copy->GetId());
            if (_index >= 0) {
                // The whole box with its text, for putting it back.
                _copy.emplace(subset->GetTextCtrlList()[_index]);
                Rebuild(subset->GetTextCtrlList(), _index, -1, nullptr);
            }
        }
        _add = !_add;
    } else {
        DrillTextCtrlObj* live = subset->GetTextCtrl(_copy->GetId());
        if (!live) {
            wxLogError("UADrillTextCtrl::HandleUndo: TextCtrl doesn't exist at set=%i, subset=%i, name=%i", _set,
                       _subset, _copy->GetId());
            return;
        }
        // The box's own assignment takes its look and place, not its text.
        DrillTextCtrlObj temporary(*live);
        *live = *_copy;
        // Constructed anew rather than assigned, so the copy takes the live box's text along with
        // its look.
        _copy.emplace(temporary);
    }
    DrillListener::Notify([](DrillListener& listener) { listener.OnDrillPageRefresh(); });
}
