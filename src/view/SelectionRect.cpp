#include "view/SelectionRect.h"

#include "foundation/Painter.h"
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
    for (int axis = 0; axis < 2; ++axis) {
        if (a[axis] > b[axis]) {
            std::swap(a[axis], b[axis]);
        }
    }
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

void SelectionRect::Finish(VECTOR2, wxMouseEvent*) {
    _active = false;
    _inside.RemoveAll();
}

void SelectionRect::Draw(unsigned int) {
    if (!_active) {
        return;
    }
    const VECTOR3& a = _performers->GetSelectRectStart();
    const VECTOR3& c = _performers->GetSelectRectEnd();
    Painter& painter = Painter::Get();
    painter.LineWidth(3.0f);
    painter.Colour(1.0f, 0.7f, 0.7f);
    painter.LineStipple(true, 5, 0x5555);
    painter.Begin(Painter::Shape::LineLoop);
    painter.Vertex(a[0], a[1], a[2]);
    painter.Vertex(a[0], c[1], 0.0f);
    painter.Vertex(c[0], c[1], c[2]);
    painter.Vertex(c[0], a[1], 0.0f);
    painter.End();
    painter.LineStipple(false);
}
