/*
 * Spaces dots along a free curve by turning an interval into fractions of the curve's length.
 * Edits go to the curve first, its segments are recalculated, and then the dots are laid out and
 * the performers moved onto them. After a handle of the curve or the expand widget is dragged, the
 * interval lock decides whether the interval or the number of dots survives the new length.
 */
#include "forms/FormBezier.h"

#include "foundation/Extents.h"
#include "foundation/DebugTextStream.h"
#include "motion/BezierNode.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <algorithm>

FormBezier::FormBezier(float interval) : Form(TYPE_BEZIER), _curve(std::make_shared<Bezier>()), _interval(interval) {
    // Has no effect on a curve with fewer than two nodes, so dots appear only once points have
    // been added and the layout runs again.
    LayoutDots();
    _displayMode = DISPLAY_EDIT;
}

FormBezier::~FormBezier() = default;

// The curve is assigned into this form's own Bezier instead of sharing the other's pointer, so a
// pointer obtained from GetBezier before stays with this form. The geometry is refreshed last,
// when interval, count and Form part are in place.
FormBezier& FormBezier::operator=(const FormBezier& other) {
    if (this == &other) {
        return *this;
    }
    if (!_curve) {
        _curve = std::make_shared<Bezier>(true);
    }
    *_curve = *other._curve;
    _dotCount = other._dotCount;
    _interval = other._interval;
    _countLock = other._countLock;
    _intervalLock = other._intervalLock;
    Form::CopyFrom(other);
    UpdateGeometry();
    return *this;
}

void FormBezier::CopyFrom(const Form& other) {
    if (const auto* curve = dynamic_cast<const FormBezier*>(&other)) {
        *this = *curve;
    }
}

void FormBezier::UpdateGeometry() {
    // The segments come first because the layout divides by the curve's length. Count and interval
    // are both left as they are, even if the length has changed.
    _curve->RecalculateSegments();
    LayoutDots();
    UpdateWidgets(true);
}

void FormBezier::AddPoint(const VECTOR3& point) {
    _curve->AddNode(point, -1);
    // Only the widgets follow; the dots wait for UpdateGeometry.
    UpdateWidgets(true);
}

void FormBezier::Initialize() { SetEditMode(false); }

void FormBezier::SetDotCount(int count) {
    _dotCount = std::max(count, 1);
    const float length = _curve->GetLength();
    // A curve 40 steps long with 5 dots gets 40 / 4 = 10. A single dot takes the whole length,
    // which avoids dividing by zero gaps.
    _interval = _dotCount == 1 ? length / kStepSize : length / (_dotCount - 1) / kStepSize;
    LayoutDots();
}

void FormBezier::SetInterval(float steps) {
    _interval = steps;
    // The added 1 is the dot at the start and the cast drops the unfinished gap: 40 steps at an
    // interval of 12 give 4.33, so 4 dots at 0, 12, 24 and 36. Zero is caught before the division,
    // and a negative interval ends up as one dot.
    _dotCount = steps == 0.0f ? 1 : static_cast<int>(_curve->GetLength() / (steps * kStepSize) + 1.0f);
    _dotCount = std::max(_dotCount, 1);
    LayoutDots();
}

void FormBezier::SetLock(int lockId, bool on) {
    if (!prv_SetLockFlag(lockId, on, &_countLock, nullptr, &_intervalLock)) {
        GetDebugTextStream() << "FormBezier::SetLock Defaulted\n";
    }
}

bool FormBezier::SplitSegment(int node) { return prv_SplitCurveSegment(*_curve, node); }

void FormBezier::LayoutDots() {
    if (_curve->GetNodeCount() < 2) {
        return;
    }
    const float length = _curve->GetLength();
    prv_TrimDots(_dotCount);
    // Distance becomes a fraction of the length: an interval of 10 on 40 steps is 0.25 per dot. On
    // a curve without length the dots stay at its start.
    const float step = length == 0.0f ? 0.0f : _interval * kStepSize / length;
    for (int i = 0; i < _dotCount; ++i) {
        // Dots that would run past the end, through rounding or because the curve became shorter,
        // are held on the end point.
        const float percent = std::min(i * step, 1.0f);
        const VECTOR3 p = _curve->GetPointAt(percent);
        prv_PlaceDot(i, p);
    }
    AddFirstDot(VECTOR3());
}

void FormBezier::AddFirstDot(const VECTOR3& /*point*/) { prv_AddFirstDotAtStart(_curve.get()); }

void FormBezier::RemoveEmptyDots() { prv_RemoveEmptyDotsOf(*this); }

int FormBezier::SeatGroup(Group& group) { return prv_InsertIntoLineOf(*this, group, false); }

void FormBezier::MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int what = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    // The curve gets the record without its first two entries, so its own names begin with the
    // value in what.
    const std::vector<unsigned int> curveNames(pickRecord.begin() + 2, pickRecord.end());
    if (what == PICK_ROTATE_WIDGET) {
        DragRotateWidget(VECTOR2(part == WidgetRotate::PICK_CENTRE ? snapped : raw), part);
        UpdateWidgets(false);
        // Turning keeps the length, and DragRotateWidget has already laid out the dots and moved
        // the performers, so count and interval need no fitting.
        return;
    }
    if (what == PICK_EXPAND_WIDGET) {
        DragExpandWidget(VECTOR2(snapped), part);
    } else if (what == 1) {
        _curve->MovePickedPoint(nameCount, curveNames, raw, true);
        UpdateWidgets(true);
    } else if (what == 0) {
        _curve->MovePickedPoint(nameCount, curveNames, snapped, true);
        UpdateWidgets(true);
    } else {
        return;
    }
    // With the interval locked, a longer curve gains dots; otherwise the present dots are kept and
    // spread over the new length.
    if (_intervalLock) {
        SetInterval(_interval);
    } else {
        SetDotCount(static_cast<int>(_dotList.size()));
    }
    MoveAllPerformers();
    ToolHandOver::Get().UpdateToolDisplay();
}

std::vector<VECTOR3*> FormBezier::prv_ShapePoints() { return prv_CurveShapePoints(*_curve); }

void FormBezier::DragExpandWidget(const VECTOR2& point, int pickName) {
    // These pointers lead into the curve itself, so the widget moves the nodes and control points
    // directly and the segments must be recalculated afterwards.
    std::vector<VECTOR3*> points = prv_ShapePoints();
    _widgetExpand.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &points);
    _curve->RecalculateSegments();
    LayoutDots();
    MoveAllPerformers();
}

void FormBezier::Rotate(double degrees) {
    _widgetRotate.RotatePoints(degrees, prv_ShapePoints());
    _curve->RecalculateSegments();
    LayoutDots();
    MoveAllPerformers();
}

void FormBezier::DragRotateWidget(const VECTOR2& point, int pickName) {
    std::vector<VECTOR3*> points = prv_ShapePoints();
    _widgetRotate.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &points);
    _curve->RecalculateSegments();
    LayoutDots();
    MoveAllPerformers();
    Form::DragRotateWidget(point, pickName);
}

void FormBezier::UpdateWidgets(bool recentre) {
    Extents box;
    prv_AddCurveSamples(*_curve, box);
    prv_PlaceWidgetsAround(box, recentre, true);
}

void FormBezier::Flip(int axis, const VECTOR3* centre) {
    _curve->Flip(axis, centre ? std::optional<VECTOR3>(*centre) : std::nullopt);
    LayoutDots();
    MoveAllPerformers();
    ApplyAutoLabels();
    UpdateWidgets(true);
}

void FormBezier::AddToExtents(Extents& box) const { prv_AddCurveSamples(*_curve, box); }

std::shared_ptr<Form> FormBezier::Clone() const { return prv_CloneAs<FormBezier>(3.0f); }

void FormBezier::UpdateLabels(bool all) {
    const float length = _curve->GetLength();
    for (int i = 0; i < static_cast<int>(_dotList.size()); ++i) {
        float percent = length == 0.0f ? 0.0f : i * _interval * kStepSize / length;
        // The angle is taken just inside the curve instead of at its very ends. Five evenly spaced
        // dots use 0.01, 0.25, 0.5, 0.75 and 0.99.
        if (percent >= 1.0f) {
            percent = 0.99f;
        } else if (percent <= 0.0f) {
            percent = 0.01f;
        }
        prv_SetSidedLabel(i, _curve->GetAngleAt(percent), 50.0f, all);
    }
}

void FormBezier::Draw(unsigned int renderMode, bool showHandles) {
    prv_DrawCurveWithDots(renderMode, showHandles, *_curve);
}

void FormBezier::DrawWidgets(unsigned int renderMode) { prv_DrawExpandWidget(renderMode); }

void FormBezier::HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) {
    prv_HandCurvePick(*_curve, nameCount, pickRecord);
}

void FormBezier::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_BEZIER, *this); }

void FormBezier::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormBezier, take); }
