/*
 * Keeps a straight row of dots in step with its two end points. SetInterval works out the dot
 * count from the interval, SetDotCount the interval from the count, and both finish in LayoutDots,
 * which places the dots. End points are in units of ten feet, while intervals are in steps,
 * converted through kStepSize. Where a method does both, the layout comes before
 * MoveAllPerformers.
 */
#include "forms/FormLine.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <wx/debug.h>
#include <wx/log.h>

#include <cmath>

FormLine::FormLine() : Form(TYPE_LINE) {}

float FormLine::GetLength() const { return ::GetLength(_points[1] - _points[0]); }

// The widgets are placed around the current end points, so the ends should be set beforehand.
void FormLine::Initialize(bool shown) {
    _shown = shown;
    SetEditMode(false);
    UpdateWidgets(true);
}

// An index other than 0 or 1 is ignored, as there are just two ends.
void FormLine::SetEndPoint(VECTOR2 point, int index) {
    if (index < 0 || index > 1) {
        return;
    }
    _points[index] = point;
    MoveAllPerformers();
}

void FormLine::SetDotCount(int count) {
    const float length = GetLength();
    count = prv_CountKeepingPerformers(count);
    if (count > 1) {
        _dotCount = count;
        _interval = std::fabs(length / static_cast<float>(count - 1)) / kStepSize;
    } else {
        // One dot has no gap to divide by, so the whole length is kept as the interval. Zero and
        // negative counts end here too.
        _dotCount = 1;
        _interval = length / kStepSize;
    }
    LayoutDots();
}

void FormLine::SetInterval(float steps) {
    _interval = steps;
    const int count = steps == 0.0f ? 1 : prv_DotsFittingInterval(GetLength(), steps, false);
    // Too wide for the performers on the line: they keep their dots, the interval gives way.
    if (count < GetPerformerCount()) {
        // SetDotCount replaces the interval stored above and does the layout itself.
        SetDotCount(count);
        return;
    }
    _dotCount = count;
    LayoutDots();
}

void FormLine::SetLength(double feet) {
    const double target = feet / 10.0;
    const float length = GetLength();
    // A line of zero length has no direction to grow in; the factor 0 avoids the division and
    // leaves both ends together.
    const float factor = length == 0.0f ? 0.0f : static_cast<float>(target / length);
    _points[1] = _points[0] + (_points[1] - _points[0]) * factor;
    // An unlocked count gives way first, and the interval only when the count is locked. With both
    // locked, neither is worked out again.
    if (!_countLock) {
        SetInterval(_interval);
    } else if (!_intervalLock) {
        SetDotCount(static_cast<int>(_dotList.size()));
    }
    MoveAllPerformers();
    UpdateWidgets(true);
}

// 5 dots at 4 steps need 4 * 0.1875 * 10 * 4 = 30 feet. SetLength may pick another count from the
// old interval, so SetDotCount has to follow it.
void FormLine::SetDotCountAndInterval(int count, float steps) {
    SetLength(static_cast<double>(steps) * 0.1875 * 10.0 * (count - 1));
    SetDotCount(count);
    MoveAllPerformers();
    UpdateWidgets(true);
}

void FormLine::SetLock(int lockId, bool on) {
    if (!prv_SetLockFlag(lockId, on, &_countLock, &_lengthLock, &_intervalLock)) {
        wxLogError("FormLine::SetLock Defaulted");
        wxFAIL_MSG("false");
    }
}

void FormLine::prv_Rederive(double lengthFeetWhenLocked) {
    if (_lengthLock) {
        SetLength(lengthFeetWhenLocked);
    } else if (_countLock) {
        SetDotCount(static_cast<int>(_dotList.size()));
    } else {
        SetInterval(_interval);
    }
}

void FormLine::LayoutDots() {
    prv_TrimDots(_dotCount, true);
    const VECTOR2 direction = _points[1] - _points[0];
    const float length = GetLength();
    float spacing = 0.0f;
    // Without performers the stored interval rules and the last dot may stop short of the second
    // end. With performers the dots are spread evenly from end to end.
    if (GetPerformerCount() < 1) {
        spacing = _interval * kStepSize;
    } else {
        spacing = _dotCount == 1 ? length : std::fabs(length / static_cast<float>(_dotCount - 1));
    }
    // Dividing by a zero length is avoided; the dots then all fall on the first end.
    const VECTOR2 step = length == 0.0f ? VECTOR2() : direction * (spacing / length);
    for (int i = 0; i < _dotCount; ++i) {
        const VECTOR2 p = _points[0] + step * static_cast<float>(i);
        prv_PlaceDot(i, VECTOR3(p[0], p[1], 0.0f));
    }
    // The argument is ignored: the override puts in the first end point.
    AddFirstDot(VECTOR3());
}

void FormLine::AddFirstDot(const VECTOR3& /*point*/) {
    Form::AddFirstDot(VECTOR3(_points[0][0], _points[0][1], 0.0f));
}

void FormLine::RemoveEmptyDots() { prv_RemoveEmptyDotsOf(*this); }

int FormLine::SeatGroup(Group& group) { return prv_InsertIntoLineOf(*this, group, true); }

void FormLine::MovePickedPoint(double x, double y, int /*nameCount*/, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int handle = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    const float lengthBefore = GetLength();
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    if (handle == 0 || handle == 1) {
        _points[handle] = VECTOR2(snapped);
    } else if (handle == PICK_ROTATE_WIDGET) {
        // Turning follows the raw pointer for a smooth angle; the widget's centre snaps to the
        // grid.
        DragRotateWidget(VECTOR2(part == WidgetRotate::PICK_CENTRE ? snapped : raw), part);
    } else if (handle == PICK_EXPAND_WIDGET) {
        DragExpandWidget(VECTOR2(snapped), part);
    }
    UpdateWidgets(handle != PICK_ROTATE_WIDGET);
    // The length from before the drag is passed, so a locked length is restored along the line's
    // new direction.
    prv_Rederive(lengthBefore * 10.0);
    MoveAllPerformers();
    ApplyAutoLabels();
    prv_UpdateActiveToolDisplay(cdz::kToolFormLine);
}

void FormLine::DragExpandWidget(const VECTOR2& point, int pickName) {
    prv_ExpandPlanePoints(_points, 2, point, pickName);
    // Here the length after the stretch is passed, so a locked length takes on the stretched value
    // when this is called directly.
    prv_Rederive(GetLength() * 10.0);
}

void FormLine::DragRotateWidget(const VECTOR2& point, int pickName) {
    prv_DragRotatePlanePoints(_points, 2, point, pickName);
}

void FormLine::Rotate(double degrees) { prv_RotatePlanePoints(_points, 2, degrees); }

void FormLine::UpdateWidgets(bool recentre) {
    Extents box;
    AddToExtents(box);
    if (recentre) {
        _widgetRotate.Drag(box.GetCentre(), WidgetRotate::PICK_CENTRE);
    }
    // The two expand handles sit at opposite corners of the box: right and top, then left and
    // bottom.
    _widgetExpand.Drag(VECTOR3(box.GetRight()[0], box.GetTop()[1], 0.0f), WidgetExpand::PICK_FIRST);
    _widgetExpand.Drag(VECTOR3(box.GetLeft()[0], box.GetBottom()[1], 0.0f), WidgetExpand::PICK_SECOND);
}

void FormLine::Flip(int axis, const VECTOR3* centre) {
    Extents box;
    AddToExtents(box);
    const VECTOR3 c = centre ? *centre : box.GetCentre();
    for (VECTOR2& end : _points) {
        // Mirrors about the centre: with the centre at 1, an end at 3 goes to -1.
        end[axis] = 2.0f * c[axis] - end[axis];
    }
    LayoutDots();
    MoveAllPerformers();
    ApplyAutoLabels();
    UpdateWidgets(true);
}

void FormLine::AddToExtents(Extents& box) const {
    box.Add(VECTOR3(_points[0][0], _points[0][1], 0.0f));
    box.Add(VECTOR3(_points[1][0], _points[1][1], 0.0f));
}

std::shared_ptr<Form> FormLine::Clone() const { return prv_CloneAs<FormLine>(); }

void FormLine::UpdateLabels(bool all) {
    // Labels are set from the line's normal: a line at 0 degrees gives a base of 90.
    const double base = GetAngleDegrees(_points[1] - _points[0]) + 90.0;
    for (int i = 0; i < static_cast<int>(_dotList.size()); ++i) {
        prv_SetSidedLabel(i, base, 30.0f, all);
    }
}

void FormLine::Draw(unsigned int renderMode, bool /*showHandles*/) {
    Painter& painter = Painter::Get();
    painter.PushName(0);
    painter.Colour(1.0f, 0.75f, 0.4f);
    painter.LoadName(0);
    prv_DrawPointHandles(renderMode, _points, 0, _shown ? 1 : 0, 0.0f);
    DrawDots(renderMode);
    painter.LoadName(527);
    if (_shown && !(_points[0] == _points[1])) {
        painter.Colour(_lineColour[0], _lineColour[1], _lineColour[2], _lineColour[3]);
        painter.LineWidth(_lineWidth);
        painter.Begin(Painter::Shape::Lines);
        painter.Vertex(_points[0][0], _points[0][1], 0.0f);
        painter.Vertex(_points[1][0], _points[1][1], 0.0f);
        painter.End();
    }
    painter.PopName();
}

void FormLine::DrawWidgets(unsigned int renderMode) { prv_DrawExpandWidget(renderMode); }

void FormLine::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_LINE, *this); }

void FormLine::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormLine, take); }

void FormLine::CopyFrom(const Form& other) {
    // Another kind of form, or this line itself, leaves everything unchanged.
    const auto* line = dynamic_cast<const FormLine*>(&other);
    if (!line || line == this) {
        return;
    }
    prv_CopyShapeState(*line);
    Form::CopyFrom(other);
}
