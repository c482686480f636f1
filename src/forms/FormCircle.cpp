/*
 * Spaces dots around a regular polygon that stands for a circle. Two points, centre and radius
 * point, fix its size and where it starts; UpdateGeometry traces the outline from them and
 * LayoutDots walks it at the current interval. Dot count and interval are tied through the
 * perimeter: SetDotCount derives the interval, SetInterval derives the count, and prv_Rederive
 * picks one of them by the count lock. An edit therefore moves the points, retraces, rederives and
 * then moves the performers. Lengths given in feet are ten times the units in which the points are
 * kept.
 */
#include "forms/FormCircle.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "foundation/DebugTextStream.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <cmath>
#include <tuple>

FormCircle::FormCircle() : Form(TYPE_CIRCLE) {}

// An index other than 0 or 1 is ignored. Nothing is retraced here, so the outline and the dots
// stay old until Initialize or another full update runs.
void FormCircle::SetPoint(VECTOR2 point, int index) {
    if (index >= 0 && index < 2) {
        _points[index] = point;
    }
}

float FormCircle::GetRadius() const { return ::GetLength(_points[POINT_RADIUS] - _points[POINT_CENTRE]); }

// The length of the polygon, not of the true circle: 4 sides at radius 1 give about 5.66, where
// the circle would have 6.28.
float FormCircle::GetPerimeter() const { return _outlinePoints * prv_SegmentLength(); }

// The flag has to be set first, because UpdateGeometry returns at once for a circle that is not
// shown.
void FormCircle::Initialize(bool shown) {
    _shown = shown;
    SetEditMode(false);
    UpdateGeometry();
    MoveAllPerformers();
    UpdateWidgets(true);
}

void FormCircle::UpdateGeometry() {
    if (!_shown) {
        return;
    }
    const VECTOR2 centre = _points[POINT_CENTRE];
    // The angle between neighbouring corners, for example 45 degrees for 8 points. Without points
    // it is 0, which avoids the division.
    const double step = _outlinePoints <= 0 ? 0.0 : 2.0 * M_PI / _outlinePoints;
    prv_TraceOutline(centre, _points[POINT_RADIUS] - centre, step);
}

void FormCircle::SetDotCount(int count) {
    count = prv_CountKeepingPerformers(count);
    _dotCount = count;
    if (count != 0) {
        _interval = std::fabs(GetPerimeter() / static_cast<float>(count)) / kStepSize;
    }
    LayoutDots();
}

// The reverse of SetDotCount: the interval is kept and the count follows from the perimeter. An
// interval of 0 cannot divide the perimeter, so it stands for a single dot.
void FormCircle::SetInterval(float steps) {
    _interval = steps;
    const int count = steps == 0.0f ? 1 : prv_DotsFittingInterval(GetPerimeter(), steps, true);
    // Too wide for the performers on the circle: they keep their dots, the interval gives way.
    if (count < GetPerformerCount()) {
        SetDotCount(count);
        return;
    }
    _dotCount = count;
    LayoutDots();
}

// Scales the line from centre to radius point, so its direction and the place of the first dot
// stay. With a radius of 2, asking for 30 feet gives a target of 3 and a factor of 1.5. When both
// points coincide there is no direction to scale, and the radius stays 0 whatever is asked.
void FormCircle::SetRadius(double feet) {
    const double target = feet / 10.0;
    const float radius = GetRadius();
    const float factor = radius == 0.0f ? 0.0f : static_cast<float>(target / radius);
    _points[POINT_RADIUS] = _points[POINT_CENTRE] + (_points[POINT_RADIUS] - _points[POINT_CENTRE]) * factor;
    UpdateGeometry();
    prv_Rederive();
    MoveAllPerformers();
    UpdateWidgets(true);
}

void FormCircle::SetPerimeter(double feet) {
    // The circumradius of the n-gon whose perimeter is the one asked for.
    const int n = _outlinePoints;
    // For 4 points and 40 feet a side is 10, and 10 / (2 * sin 45) gives a radius of about 7.07
    // feet.
    const double radius = n <= 0 ? 0.0 : (feet / n) / (2.0 * std::sin(M_PI / n));
    SetRadius(radius);
}

// Sizes the circle first and then divides it. For 8 dots at 2 steps the perimeter is 2 * 0.1875 *
// 10 * 8 = 30 feet. SetRadius may rederive another count on the way, so SetDotCount must come
// last, and the performers are moved again after it.
void FormCircle::SetDotCountAndInterval(int count, float steps) {
    SetPerimeter(static_cast<double>(steps) * 0.1875 * 10.0 * count);
    SetDotCount(count);
    MoveAllPerformers();
    UpdateWidgets(true);
}

// The radius stays but the polygon's perimeter changes with its corners, so the count or the
// interval has to be derived anew.
void FormCircle::SetSides(int points) {
    _outlinePoints = points;
    UpdateGeometry();
    prv_Rederive();
    MoveAllPerformers();
}

// Dot i stands i intervals along the outline from the radius point. Where the interval does not
// divide the perimeter, the rest falls between the last dot and the first: with perimeter 10 and
// spacing 3, dots at 0, 3 and 6 leave a gap of 4. Without an outline no dot is placed.
void FormCircle::LayoutDots() {
    prv_TrimDots(_dotCount, true);
    const float side = prv_SegmentLength();
    const float spacing = _interval * kStepSize;
    for (int i = 0; i < _dotCount && !_outline.empty(); ++i) {
        const VECTOR2 p = prv_PointAlongOutline(i * spacing, side, true);
        prv_PlaceDot(i, VECTOR3(p[0], p[1], 0.0f));
    }
    // The argument is a dummy: the override below ignores it and passes the centre to Form.
    AddFirstDot(VECTOR3());
}

// Wraps at the end of the ring: with 5 dots, 4 is followed by 0. An empty list also gives 0, which
// is then no valid index.
int FormCircle::GetNextDot(int index) const {
    const int size = static_cast<int>(_dotList.size());
    return index + 1 >= size ? 0 : index + 1;
}

// Wraps at the start: with 5 dots, 0 is preceded by 4. An empty list gives -1 for index 0, so
// check for dots before indexing with it.
int FormCircle::GetPreviousDot(int index) const {
    const int size = static_cast<int>(_dotList.size());
    return index - 1 < 0 ? size - 1 : index - 1;
}

VECTOR3 FormCircle::SnapToDots(const VECTOR3& point, int n) {
    if (GetDotCount() == 0 || _dotList.empty()) {
        // Without dots the answer is a point at height 100, while dots are laid at height 0, and
        // the selection is left as it was.
        return VECTOR3(0.0f, 0.0f, 100.0f);
    }
    VECTOR3 nearest;
    int k = 0;
    GetNearestDot(nearest, point, k);
    if (n <= 1) {
        _selectionFirst = _selectionLast = k;
        return nearest;
    }
    // The range may run across the join of the ring, so the first index can be greater than the
    // last. Test membership with IsInSelectionRange, not by comparing the two ends.
    std::tie(_selectionFirst, _selectionLast) = prv_SnapRangeAround(k, n, true, point);
    return nearest;
}

// Seats the group around the ring from the first selected dot, using free dots and inserting new
// ones where a dot is held. The locks are set first so that the count holds and the interval gives
// way on later edits.
int FormCircle::SeatGroup(Group& group) {
    const int count = Form::SeatGroup(group);
    SetLock(LOCK_COUNT, true);
    SetLock(LOCK_INTERVAL, false);
    // An empty list gives the bounds 0 and 0, which keeps the clamp valid and the first insertion
    // at the start.
    int index = std::clamp(_selectionFirst, 0, std::max(static_cast<int>(_dotList.size()) - 1, 0));
    if (!_dotList.empty() && prv_IsHeld(index)) {
        index = GetNextDot(index);
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        // Inserting pushes the held dot one place on. With dot 1 free and dot 2 held, two
        // performers starting at 1 take dot 1 and a new dot 2, and the old dot 2 becomes dot 3.
        if (_dotList.empty() || prv_IsHeld(index)) {
            _dotList.insert(_dotList.begin() + index,
                            std::make_unique<Dot>(weak_from_this(), VECTOR3(0.0f, 0.0f, 0.0f)));
        }
        // An entry without a performer still uses up its dot, which stays empty.
        if (std::shared_ptr<Performer> performer = group.GetPerformerAt(i)) {
            _dotList[index]->SetPerformer(performer->GetName());
            _groupDotIndices.push_back(index);
        }
        index = GetNextDot(index);
    }
    // New dots were made at the origin. This call derives the interval for the larger ring and
    // lays them out, so it has to run before the performers move.
    SetDotCount(static_cast<int>(_dotList.size()));
    Deselect();
    MoveAllPerformers();
    ApplyAutoLabels();
    return count;
}

void FormCircle::MovePickedPoint(double x, double y, int /*nameCount*/, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int handle = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    // Taken before the points change, since a length lock puts this radius back after the drag.
    const float radiusBefore = GetRadius();
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    if (handle == POINT_CENTRE || handle == POINT_RADIUS) {
        _points[handle] = VECTOR2(snapped);
    } else if (handle == PICK_ROTATE_WIDGET) {
        // Dropping the widget's centre snaps to the grid, while its other parts follow the raw
        // point so that a turn is not held to grid steps.
        DragRotateWidget(VECTOR2(part == WidgetRotate::PICK_CENTRE ? snapped : raw), part);
    }
    // During a rotate drag the widget is not recentred, or it would leave a centre the user has
    // just placed.
    UpdateWidgets(handle != PICK_ROTATE_WIDGET);
    UpdateGeometry();
    // With the length locked, dragging the radius point only turns the circle, and dragging the
    // centre shifts the radius point to keep the old distance. The factor 10 turns units into the
    // feet that SetRadius takes.
    if (_lengthLock) {
        SetRadius(radiusBefore * 10.0);
    } else {
        prv_Rederive();
    }
    MoveAllPerformers();
    prv_UpdateActiveToolDisplay(cdz::kToolFormCircle);
}

void FormCircle::DragExpandWidget(const VECTOR2& point, int pickName) {
    prv_ExpandPlanePoints(_points, 2, point, pickName);
    if (_lengthLock) {
        // Keep the radius the drag made (never half of it).
        SetRadius(GetRadius() * 10.0);
    } else {
        prv_Rederive();
    }
}

// The box spans the centre and the radius point, not the whole rim, so the expand handles sit at
// the corners of that smaller box.
void FormCircle::UpdateWidgets(bool recentre) {
    Extents box;
    box.Add(VECTOR3(_points[0][0], _points[0][1], 0.0f));
    box.Add(VECTOR3(_points[1][0], _points[1][1], 0.0f));
    if (recentre) {
        _widgetRotate.Drag(VECTOR3(_points[POINT_CENTRE][0], _points[POINT_CENTRE][1], 0.0f),
                                 WidgetRotate::PICK_CENTRE);
    }
    _widgetExpand.Drag(VECTOR3(box.GetRight()[0], box.GetTop()[1], 0.0f), WidgetExpand::PICK_FIRST);
    _widgetExpand.Drag(VECTOR3(box.GetLeft()[0], box.GetBottom()[1], 0.0f), WidgetExpand::PICK_SECOND);
}

void FormCircle::Flip(int axis, const VECTOR3* centre) {
    const VECTOR3 c = centre ? *centre : VECTOR3(_points[POINT_CENTRE][0], _points[POINT_CENTRE][1], 0.0f);
    for (VECTOR2& p : _points) {
        // Mirrors one coordinate about the centre: with centre 5, a point at 8 goes to 2. With no
        // centre given the circle's own is used, which stays put while the radius point changes
        // sides.
        p[axis] = 2.0f * c[axis] - p[axis];
    }
    UpdateGeometry();
    // The outline is traced with the same positive step before and after mirroring, so the order
    // of the performers has to be reversed to mirror them too.
    ReversePerformers();
    LayoutDots();
    MoveAllPerformers();
    ApplyAutoLabels();
    UpdateWidgets(true);
}

void FormCircle::AddToExtents(Extents& box) const {
    box.Add(VECTOR3(_points[POINT_CENTRE][0], _points[POINT_CENTRE][1], 0.0f));
}

// Dot 0 lies in the direction of the radius point, and each label turns on by an equal share: of 8
// dots, dot 2 is 90 degrees past the first.
void FormCircle::UpdateLabels(bool all) {
    const double base = GetAngleDegrees(_points[POINT_RADIUS] - _points[POINT_CENTRE]);
    const int size = static_cast<int>(_dotList.size());
    for (int i = 0; i < size; ++i) {
        prv_SetSidedLabel(i, base + 360.0 / size * i, 50.0f, all);
    }
}

void FormCircle::Draw(unsigned int renderMode, bool /*showHandles*/) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    prv_DrawPointHandles(renderMode, _points, 0, _shown ? 1 : 0, -0.01f);
    painter.LoadName(525);
    prv_DrawRangeDots(renderMode, false);
    painter.LoadName(527);
    if (_shown) {
        prv_DrawOutline(_outline, Painter::Shape::LineLoop, _lineColour, _lineWidth);
    }
    painter.PopName();
    // The radius line belongs to the plain render mode alone, so a pass in another mode does not
    // meet it.
    if (renderMode == Painter::kRender) {
        painter.LineWidth(1.0f);
        painter.Begin(Painter::Shape::Lines);
        painter.Vertex(_points[0][0], _points[0][1], 0.0f);
        painter.Vertex(_points[1][0], _points[1][1], 0.0f);
        painter.End();
    }
}

void FormCircle::CopyFrom(const Form& other) {
    // A form of another type, or this circle itself, leaves the circle unchanged.
    const auto* circle = dynamic_cast<const FormCircle*>(&other);
    if (!circle || circle == this) {
        return;
    }
    // The outline goes with the points, so that a restored copy lays its dots out where they were.
    prv_CopyShapeState(*circle);
    Form::CopyFrom(other);
}

void FormCircle::SetLock(int lockId, bool on) {
    if (!prv_SetLockFlag(lockId, on, &_countLock, &_lengthLock, &_intervalLock)) {
        GetDebugTextStream() << "FormCircle::SetLock Defaulted\n";
    }
}

void FormCircle::AddFirstDot(const VECTOR3& /*point*/) {
    Form::AddFirstDot(VECTOR3(_points[POINT_CENTRE][0], _points[POINT_CENTRE][1], 0.0f));
}

void FormCircle::RemoveEmptyDots() { prv_RemoveEmptyDotsOf(*this); }

void FormCircle::DragRotateWidget(const VECTOR2& point, int pickName) {
    prv_DragRotatePlanePoints(_points, 2, point, pickName);
}

void FormCircle::Rotate(double degrees) { prv_RotatePlanePoints(_points, 2, degrees); }

std::shared_ptr<Form> FormCircle::Clone() const { return prv_CloneAs<FormCircle>(); }

bool FormCircle::IsInSelectionRange(int index) const { return prv_IsInWrappedRange(index); }

void FormCircle::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_CIRCLE, *this); }

void FormCircle::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormCircle, take); }

void FormCircle::DrawWidgets(unsigned int /*renderMode*/) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    painter.PopName();
}

// With the count locked the present dots stay and the interval is recalculated; otherwise the
// interval stays and the count is recalculated. Both ways end in LayoutDots, so the outline must
// be up to date before this call.
void FormCircle::prv_Rederive() {
    if (_countLock) {
        SetDotCount(static_cast<int>(_dotList.size()));
    } else {
        SetInterval(_interval);
    }
}
