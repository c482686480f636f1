/*
 * Selects displayed performers as the dot passes over them, testing at the press and again at each
 * move. A performer picked up leaves _candidates, so it is handled once in a gesture and later
 * moves have fewer to test.
 */
#include "view/SelectionDot.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "view/GUI.h"

#include <GL/gl.h>

namespace {
// Within 0.1875 field units: the squared distance.
constexpr float kSelectionDotReach = 0.03515625f;
}  // namespace

void SelectionDot::StartAt(VECTOR2 point) {
    Selection::StartAt(point);
    prv_PickUp();
}

void SelectionDot::MoveTo(VECTOR2 point) {
    Selection::MoveTo(point);
    prv_PickUp();
}

void SelectionDot::Finish(VECTOR2, wxMouseEvent*) { prv_Finished(); }

void SelectionDot::prv_PickUp() {
    if (!_active) {
        return;
    }
    // The index advances only when nothing was removed, since RemoveAt brings the next candidate
    // to position i.
    for (int i = 0; i < _candidates.GetCount();) {
        std::shared_ptr<Performer> performer = _candidates.GetPerformerAt(i);
        if (performer && performer->IsDisplayed()) {
            const VECTOR3 p = performer->GetPosition();
            const float dx = p[0] - _point[0];
            const float dy = p[1] - _point[1];
            // Comparing squares avoids a root: offsets 0.15 and 0.1 give 0.0325 and are picked up,
            // while 0.15 and 0.12 give 0.0369 and are not.
            if (dx * dx + dy * dy <= kSelectionDotReach) {
                _performers->SelectPerformer(performer->GetName(), false);
                _candidates.RemoveAt(i);
                prv_SelectionChanged();
                continue;
            }
        }
        ++i;
    }
}

void SelectionDot::Draw(unsigned int) {
    glPushMatrix();
    glTranslatef(_point[0], _point[1], 0.0f);
    // The dot is drawn outside a gesture too, white then and black during one.
    if (_active) {
        glColor3f(0.0f, 0.0f, 0.0f);
    } else {
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    _gui->DrawCircleHighlight();
    glPopMatrix();
}
