/*
 * Resizes a box by its corners and carries a set of points along, then draws the corner handles
 * and finds the one under the mouse. The first and second corners are opposite each other and may
 * lie either way round until Normalize orders them. A drag measured from its start, and the
 * percent read-out, both need SaveStart to have been called beforehand. Drawing and hit testing
 * share one corner order, which must match the pick names 905 to 908.
 */
#include "foundation/WidgetExpand.h"

#include "foundation/DrillPage.h"
#include "foundation/Painter.h"

#include <wx/brush.h>
#include <wx/dc.h>

#include <algorithm>
#include <array>

namespace {
// The top-left corners (field points) of the four page squares, in the order 905 to 908;
// each square lies inside the box at its corner.
std::array<VECTOR2, 4> WidgetExpandPageCorners(const VECTOR2& first, const VECTOR2& second) {
    // Field y grows upwards. For a box from (1, 1) to (-1, -1) the squares start at (0.6, 1),
    // (0.6, -0.6), (-1, -0.6) and (-1, 1), so each 0.4 square stays inside. This holds while the
    // first corner has the larger x and y.
    return {VECTOR2(first[0] - 0.4f, first[1]), VECTOR2(first[0] - 0.4f, second[1] + 0.4f),
            VECTOR2(second[0], second[1] + 0.4f), VECTOR2(second[0], first[1])};
}
}  // namespace

// Each point keeps its fraction of the box. With corners (1, 1) and (-1, -1), the point (0, 0.5)
// has fractions 0.5 and 0.25; dragging the first corner to (3, 1) makes the width 4 and puts the
// point at (3 - 0.5 * 4, 1 - 0.25 * 2) = (1, 0.5). With relativeToStart the points must hold their
// positions from the start of the drag.
int WidgetExpand::Drag(const VECTOR3& point, int pickName, std::vector<VECTOR3*>* points, bool relativeToStart) {
    // The points' places as fractions of the box, measured from the first corner;
    // a flat box gives 0, so the points land on the first corner's line.
    const VECTOR2 first = relativeToStart ? _startFirst : _first;
    const VECTOR2 second = relativeToStart ? _startSecond : _second;
    // Width and height keep their sign, so the fractions are right whichever way round the corners
    // lie.
    const float width = first[0] - second[0];
    const float height = first[1] - second[1];
    std::vector<VECTOR2> fractions;
    if (points) {
        fractions.reserve(points->size());
        for (const VECTOR3* p : *points) {
            fractions.emplace_back(width == 0.0f ? 0.0f : (first[0] - (*p)[0]) / width,
                                   height == 0.0f ? 0.0f : (first[1] - (*p)[1]) / height);
        }
    }
    // The fractions must be complete before this, since the corners they were measured from change
    // here.
    switch (pickName) {
        case PICK_FIRST:
            _first.Set(point[0], point[1]);
            break;
        case PICK_FIRST_X_SECOND_Y:
            _first[0] = point[0];
            _second[1] = point[1];
            break;
        case PICK_SECOND:
            _second.Set(point[0], point[1]);
            break;
        case PICK_FIRST_Y_SECOND_X:
            _first[1] = point[1];
            _second[0] = point[0];
            break;
        default:
            break;
    }
    if (points) {
        // Dragging past the opposite corner flips the sign of the new size, which mirrors the
        // points.
        const float newWidth = _first[0] - _second[0];
        const float newHeight = _first[1] - _second[1];
        for (size_t i = 0; i < points->size(); ++i) {
            VECTOR3& p = *(*points)[i];
            p[0] = _first[0] - fractions[i][0] * newWidth;
            p[1] = _first[1] - fractions[i][1] * newHeight;
        }
    }
    return 0;
}

// Until this is called the saved corners are both (0, 0), a flat box: percentages read 0 and
// start-relative fractions are 0. The saved corners are not archived.
void WidgetExpand::SaveStart() {
    _startFirst = _first;
    _startSecond = _second;
}

// Shifts only the current corners; the saved start box stays where it was. The offset's z is
// ignored.
void WidgetExpand::MoveBy(const VECTOR3& offset) {
    const VECTOR2 step(offset[0], offset[1]);
    _first += step;
    _second += step;
}

VECTOR3 WidgetExpand::GetCentre() const {
    return VECTOR3((_first[0] + _second[0]) * 0.5f, (_first[1] + _second[1]) * 0.5f, 0.0f);
}

void WidgetExpand::Normalize() {
    // Both extremes are taken before either corner is overwritten.
    const VECTOR2 high(std::max(_first[0], _second[0]), std::max(_first[1], _second[1]));
    const VECTOR2 low(std::min(_first[0], _second[0]), std::min(_first[1], _second[1]));
    _first = high;
    _second = low;
}

bool WidgetExpand::Intersects(const WidgetExpand& other) const {
    // Works on ordered copies, because the edge tests need the larger values first and neither box
    // may change.
    WidgetExpand a(*this);
    WidgetExpand b(other);
    a.Normalize();
    b.Normalize();
    return !(b._second[0] > a._first[0] || b._first[0] < a._second[0] || b._first[1] < a._second[1] ||
             b._second[1] > a._first[1]);
}

namespace {
// Pads to a steady width: 7.5, 42 and 150 all give seven characters. A start size of 0 reads as 0
// instead of dividing, and a box turned inside out since the start gives a negative percentage.
wxString WidgetExpandPercent(float size, float start) {
    const float percent = start == 0.0f ? 0.0f : size / start * 100.0f;
    const wxString pad = percent < 10.0f ? "  " : (percent < 100.0f ? " " : "");
    return pad + wxString::Format("%4.2f%%", percent);
}
}  // namespace

wxString WidgetExpand::GetPercentText() const {
    return "x: " + WidgetExpandPercent(_first[0] - _second[0], _startFirst[0] - _startSecond[0]) +
           "  y: " + WidgetExpandPercent(_first[1] - _second[1], _startFirst[1] - _startSecond[1]);
}

// The corner array follows the pick names, so corner i is drawn under PICK_FIRST + i. One name is
// pushed and then replaced for the later corners, which is why a single PopName balances it.
void WidgetExpand::Draw(unsigned int renderMode) const {
    Painter& painter = Painter::Get();
    const VECTOR3 corners[4] = {VECTOR3(_first[0], _first[1], 0.0f), VECTOR3(_first[0], _second[1], 0.0f),
                                VECTOR3(_second[0], _second[1], 0.0f), VECTOR3(_second[0], _first[1], 0.0f)};
    painter.PushName(PICK_FIRST);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            painter.LoadName(PICK_FIRST + i);
        }
        painter.PushMatrix();
        painter.Translate(corners[i][0], corners[i][1], 0.0f);
        painter.DrawOrangeMarble(corners[i]);
        painter.PopMatrix();
    }
    painter.PopName();
    // The outline is left out of other render modes, so only the handles can be picked.
    if (renderMode == Painter::kRender) {
        painter.LineWidth(2.0f);
        painter.LineStipple(true, 5, 0x5555);
        painter.Begin(Painter::Shape::LineLoop);
        // Neighbouring vertices share an edge here, so the loop runs round the box without
        // crossing it.
        painter.Vertex(corners[2]);
        painter.Vertex(corners[1]);
        painter.Vertex(corners[0]);
        painter.Vertex(corners[3]);
        painter.End();
        painter.LineStipple(false);
    }
}

void WidgetExpand::DrawOnPage(wxDC& dc, const DrillPage& page) const {
    dc.SetBrush(*wxBLACK_BRUSH);
    const wxSize size(40, 40);
    for (const VECTOR2& corner : WidgetExpandPageCorners(_first, _second)) {
        dc.DrawRectangle(page.FieldToPagePoint(corner[0], corner[1]), size);
    }
}

bool WidgetExpand::HitTestOnPage(const DrillPage& page, const wxPoint& mouse, int& pickName) const {
    const wxSize size = page.PageToPixels(0.4f, 0.4f);
    int name = PICK_FIRST;
    // The name advances with the corner list. On a small box where squares overlap, the lowest
    // name wins.
    for (const VECTOR2& corner : WidgetExpandPageCorners(_first, _second)) {
        if (wxRect(page.FieldToScreenPoint(corner[0], corner[1]), size).Contains(mouse)) {
            pickName = name;
            return true;
        }
        ++name;
    }
    pickName = 0;
    return false;
}
