/*
 * Lays dots along a circular arc given by a start, an end and a third point. Dragging a handle
 * solves the circle through those three points for its centre and signed sweep, traces an outline
 * polygon from them and spaces the dots along that polygon. Dot count and interval are tied
 * through the polygon's length, and the count lock decides which of them is kept when the length
 * changes. The order is therefore centre and sweep, outline, dots, performers, as each step builds
 * on the one before.
 */
#include "forms/FormArc.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "foundation/Angles.h"
#include "foundation/DebugTextStream.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <algorithm>
#include <cmath>

FormArc::FormArc() : Form(TYPE_ARC) {}

// Only stores the point and ignores an index outside 0 to 3. Sweep and outline stay as they were
// until a later call refreshes them.
void FormArc::SetPoint(VECTOR2 point, int index) {
    if (index >= 0 && index < 4) {
        _points[index] = point;
    }
}

void FormArc::Initialize(bool shown) {
    // Has to be set first, because UpdateGeometry does nothing for an arc that is not shown.
    _shown = shown;
    // A new arc is edited in blue, not in the edit mode's black.
    SetEditMode(false);
    prv_SetLook(VECTOR4(0.0f, 0.0f, 1.0f, 1.0f), 3.0f);
    UpdateGeometry();
    MoveAllPerformers();
    UpdateWidgets(true);
}

void FormArc::UpdateGeometry() {
    if (!_shown) {
        return;
    }
    // A zero radius keeps every point on the centre, where the arc tool's click is.
    const VECTOR2 centre = _points[POINT_CENTRE];
    // There is one part fewer than there are points: 19 points over 180 degrees give 18 parts of
    // 10 degrees. The guard avoids dividing by zero for a single point. A negative sweep gives a
    // negative step, which traces the other way round.
    const double step = _outlinePoints <= 1 ? 0.0 : DegToRad(_sweep) / (_outlinePoints - 1);
    prv_TraceOutline(centre, _points[POINT_START] - centre, step);
}

// Measures the polygon, not the true arc, so that an interval derived from it fits the outline the
// dots are placed on.
float FormArc::GetArcLength() const { return (_outlinePoints - 1) * prv_SegmentLength(); }

void FormArc::SetDotCount(int count) {
    count = prv_CountKeepingPerformers(count);
    _dotCount = count;
    const float length = GetArcLength();
    // Five dots have four gaps, so an arc 40 steps long gets an interval of 10. One dot has no gap
    // and takes the whole length.
    if (count == 1) {
        _interval = length / kStepSize;
    } else {
        _interval = std::fabs(length / static_cast<float>(count - 1)) / kStepSize;
    }
    LayoutDots();
}

// Dots fit from the start to the end of the arc as they do along a line, so that the interval an
// arc derived from its dot count gives that count back.
void FormArc::SetInterval(float steps) {
    // A non-positive interval is treated as the line and circle treat 0: one dot.
    _interval = steps;
    const int count = steps > 0.0f ? std::max(1, prv_DotsFittingInterval(GetArcLength(), steps, false)) : 1;
    // Too wide for the performers on the arc: they keep their dots, the interval gives way.
    if (count < GetPerformerCount()) {
        SetDotCount(count);
        return;
    }
    _dotCount = count;
    LayoutDots();
}

void FormArc::SetSides(int points) {
    _outlinePoints = points;
    // The number of points changes the polygon's length, so the outline comes first and count or
    // interval is fitted to it afterwards.
    UpdateGeometry();
    prv_Rederive();
    MoveAllPerformers();
}

void FormArc::prv_Rederive() {
    // With the count locked, the dots now in the list stay and the interval gives way; otherwise
    // the interval stays and the count follows.
    if (_countLock) {
        SetDotCount(static_cast<int>(_dotList.size()));
    } else {
        SetInterval(_interval);
    }
}

void FormArc::SetLock(int lockId, bool on) {
    if (!prv_SetLockFlag(lockId, on, &_countLock, &_lengthLock, &_intervalLock)) {
        GetDebugTextStream() << "FormArc::SetLock Defaulted\n";
    }
}

void FormArc::LayoutDots() {
    prv_TrimDots(_dotCount, true);
    const float side = prv_SegmentLength();
    const float spacing = _interval * kStepSize;
    for (int i = 0; i < _dotCount && !_outline.empty(); ++i) {
        const VECTOR2 p = prv_PointAlongOutline(i * spacing, side, false);
        prv_PlaceDot(i, VECTOR3(p[0], p[1], 0.0f));
    }
    AddFirstDot(VECTOR3());
}

void FormArc::AddFirstDot(const VECTOR3& /*point*/) {
    // The passed point is ignored in favour of the centre, which is why LayoutDots can hand over
    // an empty vector.
    Form::AddFirstDot(VECTOR3(_points[POINT_CENTRE][0], _points[POINT_CENTRE][1], 0.0f));
}

void FormArc::RemoveEmptyDots() { prv_RemoveEmptyDotsOf(*this); }

int FormArc::SeatGroup(Group& group) { return prv_InsertIntoLineOf(*this, group, true); }

// The centre is where the perpendicular bisectors of the chords start-end (u) and start-third
// point (w) cross; m1 and m2 are the chords' midpoints, s1 and s2 the bisectors' slopes. A
// horizontal chord has a vertical bisector without a slope, hence the separate branches. Start
// (1,0), end (0,1) and third point (-1,0) give s1 = 1 and the centre (0,0).
void FormArc::prv_UpdateCentreAndSweep() {
    const VECTOR2 start = _points[POINT_START];
    const VECTOR2 u = _points[POINT_END] - start;
    const VECTOR2 w = _points[POINT_ON_ARC] - start;
    const VECTOR2 m1 = start + u * 0.5f;
    const VECTOR2 m2 = start + w * 0.5f;
    VECTOR2 centre;
    if (u[1] == 0.0f && w[1] == 0.0f) {
        centre = start;
    } else if (u[1] == 0.0f) {
        const float s2 = -w[0] / w[1];
        centre.Set(m1[0], m2[1] + s2 * (m1[0] - m2[0]));
    } else if (w[1] == 0.0f) {
        const float s1 = -u[0] / u[1];
        centre.Set(m2[0], m1[1] + s1 * (m2[0] - m1[0]));
    } else {
        const float s1 = -u[0] / u[1];
        const float s2 = -w[0] / w[1];
        // Equal slopes mean that the three points lie on one line and the bisectors never meet; x
        // = 0 then stands in and avoids a division by zero.
        const float x = s1 == s2 ? 0.0f : (m2[1] - m1[1] + s1 * m1[0] - s2 * m2[0]) / (s1 - s2);
        centre.Set(x, m1[1] + s1 * (x - m1[0]));
    }
    _points[POINT_CENTRE] = centre;

    // Turning the end back by the start's angle gives the way from start to end, brought into 0 to
    // 360.
    const double a = GetAngleDegrees(start - centre);
    double b = GetAngleDegrees(RotateDegrees(_points[POINT_END] - centre, -a));
    if (b < 0.0) {
        b += 360.0;
    }
    const double c = GetAngleDegrees(u);
    // With the chord turned level, the sign of y tells on which side of it the third point lies,
    // and so which of the two arcs is meant. In the example above b is 90 and y is positive, so
    // the sweep is -270, passing through (-1,0).
    const float y = RotateDegrees(w, -c)[1];
    _sweep = static_cast<float>(y <= 0.0f ? b : -(360.0 - b));
}

void FormArc::MovePickedPoint(double x, double y, int /*nameCount*/, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int handle = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    if (handle == POINT_ON_ARC) {
        _points[POINT_ON_ARC] = VECTOR2(snapped);
    } else if (handle == POINT_START || handle == POINT_END) {
        _points[handle] = VECTOR2(snapped);
        // While the arc is being created, its two ends alone shape it as a half circle: the third
        // point is the half chord turned by 90 degrees. Ends (0,0) and (4,0) put it at (2,2).
        if (_creating) {
            const VECTOR2 mid = (_points[POINT_START] + _points[POINT_END]) * 0.5f;
            const VECTOR2 half = (_points[POINT_END] - _points[POINT_START]) * 0.5f;
            _points[POINT_CENTRE] = mid;
            _points[POINT_ON_ARC] = mid + VECTOR2(-half[1], half[0]);
        }
    } else if (handle == PICK_ROTATE_WIDGET) {
        // Only the pivot snaps to the grid; the turning handle follows the pointer freely.
        DragRotateWidget(VECTOR2(part == WidgetRotate::PICK_CENTRE ? snapped : raw), part);
    }
    prv_UpdateCentreAndSweep();
    // The pivot is left alone while rotating, or it would jump back to the middle during the drag.
    UpdateWidgets(handle != PICK_ROTATE_WIDGET);
    UpdateGeometry();
    prv_Rederive();
    MoveAllPerformers();
    prv_UpdateActiveToolDisplay(cdz::kToolFormArc);
}

void FormArc::DragExpandWidget(const VECTOR2& point, int pickName) {
    prv_ExpandPlanePoints(_points, 4, point, pickName);
    prv_Rederive();
}

void FormArc::DragRotateWidget(const VECTOR2& point, int pickName) {
    prv_DragRotatePlanePoints(_points, 4, point, pickName);
}

void FormArc::Rotate(double degrees) { prv_RotatePlanePoints(_points, 4, degrees); }

void FormArc::UpdateWidgets(bool recentre) {
    Extents box;
    // The box holds just the chord's midpoint, so the pivot and both expand corners land on that
    // one point.
    AddToExtents(box);
    if (recentre) {
        _widgetRotate.Drag(box.GetCentre(), WidgetRotate::PICK_CENTRE);
    }
    _widgetExpand.Drag(box.GetCentre(), WidgetExpand::PICK_FIRST);
    _widgetExpand.Drag(box.GetCentre(), WidgetExpand::PICK_SECOND);
}

void FormArc::Flip(int axis, const VECTOR3* centre) {
    Extents box;
    AddToExtents(box);
    const VECTOR3 c = centre ? *centre : box.GetCentre();
    for (VECTOR2& p : _points) {
        p[axis] = 2.0f * c[axis] - p[axis];
    }
    // Mirroring reverses the direction of travel, so changing the sign is enough and the circle
    // need not be solved again.
    _sweep = -_sweep;
    UpdateGeometry();
    LayoutDots();
    MoveAllPerformers();
    ApplyAutoLabels();
    UpdateWidgets(true);
}

void FormArc::AddToExtents(Extents& box) const {
    const VECTOR2 mid = (_points[POINT_START] + _points[POINT_END]) * 0.5f;
    box.Add(VECTOR3(mid[0], mid[1], 0.0f));
}

std::shared_ptr<Form> FormArc::Clone() const { return prv_CloneAs<FormArc>(); }

void FormArc::UpdateLabels(bool all) {
    const double base = GetAngleDegrees(_points[POINT_START] - _points[POINT_CENTRE]);
    const int size = static_cast<int>(_dotList.size());
    for (int i = 0; i < size; ++i) {
        prv_SetSidedLabel(i, base + _sweep / size * i, 50.0f, all);
    }
}

bool FormArc::IsInSelectionRange(int index) const { return prv_IsInWrappedRange(index); }

int FormArc::GetNextDot(int index) const {
    // An arc has two ends, so stepping stops at the last dot instead of wrapping. An empty list
    // gives -1.
    const int last = static_cast<int>(_dotList.size()) - 1;
    return index >= last ? last : index + 1;
}

int FormArc::GetPreviousDot(int index) const { return index <= 0 ? 0 : index - 1; }

void FormArc::Draw(unsigned int renderMode, bool /*showHandles*/) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    prv_DrawPointHandles(renderMode, _points, _shown ? 1 : 2, 3, -0.01f);
    painter.LoadName(525);
    prv_DrawRangeDots(renderMode, true);
    painter.LoadName(527);
    if (_shown) {
        prv_DrawOutline(_outline, Painter::Shape::LineStrip, _lineColour, _lineWidth);
        // The centre marker appears only in the render pass and in edit mode, so it takes no part
        // in picking.
        if (renderMode == Painter::kRender && IsEditMode()) {
            const VECTOR2& c = _points[POINT_CENTRE];
            painter.PushMatrix();
            painter.Translate(c[0], c[1], -0.01f);
            painter.DrawRedMarble(VECTOR3(c[0], c[1], 0.0f));
            painter.PopMatrix();
        }
    }
    painter.PopName();
}

void FormArc::DrawWidgets(unsigned int /*renderMode*/) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    painter.PopName();
}

void FormArc::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_ARC, *this); }

void FormArc::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormArc, take); }

void FormArc::CopyFrom(const Form& other) {
    const auto* arc = dynamic_cast<const FormArc*>(&other);
    // Another kind of form, or the arc itself, leaves everything untouched, the Form part
    // included.
    if (!arc || arc == this) {
        return;
    }
    // The outline goes with the points, so that a restored copy lays its dots out where they were.
    prv_CopyShapeState(*arc);
    _sweep = arc->_sweep;
    Form::CopyFrom(other);
}
