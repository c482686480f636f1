/*
 * Selects the displayed performers inside the rectangle between the list's stored press point and
 * the mouse. Each move deselects the previous members and tests all the candidates afresh, which
 * works because members of _inside also stay in _candidates.
 */
#include "view/SelectionRect.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

#include <utility>

void SelectionRect::MoveTo(VECTOR2 point) {
    Selection::MoveTo(point);
    if (!_active) {
        return;
    }
    VECTOR2 a(_performers->GetSelectRectStart());
    VECTOR2 b = point;
    // Sorts each axis by itself so that any drag direction works: a press at (5, 1) with the mouse
    // at (2, 4) gives a = (2, 1) and b = (5, 4).
    for (int axis = 0; axis < 2; ++axis) {
        if (a[axis] > b[axis]) {
            std::swap(a[axis], b[axis]);
        }
    }
    // From here _point holds the upper corner, which need not be the mouse position.
    _point = b;
    if (!_inside.IsEmpty()) {
        _performers->DeselectGroup(&_inside);
        _inside.RemoveAll();
    }
    for (int i = 0; i < _candidates.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = _candidates.GetPerformerAt(i);
        if (!performer || !performer->IsDisplayed()) {
            continue;
        }
        const VECTOR3 p = performer->GetPosition();
        if (a[0] < p[0] && p[0] < b[0] && a[1] < p[1] && p[1] < b[1]) {
            _inside.Add(performer);
        }
    }
    _performers->SelectGroup(&_inside, false);
    prv_SelectionChanged();
}

void SelectionRect::Finish(VECTOR2, wxMouseEvent*) { prv_Finished(); }

// The band is the performer list's drag square between the press point and the mouse.
void SelectionRect::Draw(unsigned int) {
    if (_active) {
        _performers->DrawSelectionSquare(0);
    }
}
