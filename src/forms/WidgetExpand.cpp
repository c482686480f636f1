/*
 * Drags one corner of a box and carries points along by keeping each at the same fraction of the
 * box's width and height. The fractions are measured against the old corners and turned back into
 * positions with the new ones. Drawing names the four handles with the pick values the drag
 * accepts.
 */
#include "forms/WidgetExpand.h"

namespace {
// Where a coordinate lies between the second (0) and first (1) corner; a flat
// box maps everything to its middle.
float WidgetExpandFraction(float value, float second, float first) {
    const float extent = first - second;
    return extent == 0.0f ? 0.5f : (value - second) / extent;
}
}  // namespace

void WidgetExpand::MoveCorner(const VECTOR3& point, int corner, std::vector<VECTOR3*>* points, bool /*flag*/) {
    // Must be taken before a corner moves, as the old box is lost after that. With x from -1 to 1,
    // a point at 0.5 has fraction 0.75; when the first corner goes to 3, it lands at -1 + 0.75 * 4
    // = 2.
    std::vector<VECTOR2> fractions;
    if (points) {
        for (const VECTOR3* p : *points) {
            fractions.emplace_back(WidgetExpandFraction((*p)[0], _second[0], _first[0]),
                                   WidgetExpandFraction((*p)[1], _second[1], _first[1]));
        }
    }
    switch (corner) {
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
        // An unknown corner leaves both the box and the points as they were.
        default:
            return;
    }
    if (points) {
        for (size_t i = 0; i < points->size(); ++i) {
            VECTOR3& p = *(*points)[i];
            p[0] = _second[0] + fractions[i][0] * (_first[0] - _second[0]);
            p[1] = _second[1] + fractions[i][1] * (_first[1] - _second[1]);
        }
    }
}

void WidgetExpand::Draw(unsigned int /*renderMode*/) const {
    Painter& painter = Painter::Get();
    const float half = 0.09375f / 2.0f;
    // The order must follow the pick values, since handle i is named PICK_FIRST + i.
    const VECTOR2 corners[4] = {_first, VECTOR2(_first[0], _second[1]), _second, VECTOR2(_second[0], _first[1])};
    for (int i = 0; i < 4; ++i) {
        painter.LoadName(PICK_FIRST + i);
        painter.Begin(Painter::Shape::Quads);
        painter.Vertex(corners[i][0] - half, corners[i][1] - half, 0.0f);
        painter.Vertex(corners[i][0] + half, corners[i][1] - half, 0.0f);
        painter.Vertex(corners[i][0] + half, corners[i][1] + half, 0.0f);
        painter.Vertex(corners[i][0] - half, corners[i][1] + half, 0.0f);
        painter.End();
    }
}
