/*
 * Turns points about a movable centre and keeps a handle that shows the angle. SetAngle is the one
 * place that derives the handle from centre and angle, so changes to either end there. The
 * handle's distance comes from the field view and can change, so Draw places it anew, while the
 * page methods use the stored position.
 */
#include "foundation/WidgetRotate.h"

#include "foundation/DrillPage.h"
#include "foundation/FieldView.h"
#include "foundation/Painter.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/defs.h>

#include <cmath>

namespace {
// An exact match: Ctrl together with another modifier does not count.
bool WidgetRotateCtrlOnly() { return FieldView::Get().GetModifiers() == wxMOD_CONTROL; }

// Moves the centre to the origin, turns, and moves back; z is untouched.
void WidgetRotateTurn(VECTOR3& p, const VECTOR2& centre, double degrees) {
    const VECTOR2 turned = RotateDegrees(VECTOR2(p[0], p[1]) - centre, degrees) + centre;
    p[0] = turned[0];
    p[1] = turned[1];
}
}  // namespace

// Sets the angle only; the handle stays at (0, 0) until SetAngle or SetCentre places it.
WidgetRotate::WidgetRotate(double angle) : _angle(angle) {}

// The handle lies 90 degrees behind the angle: angle 0 puts it straight below the centre, angle 90
// on the positive x side. Neither the angle nor the returned change is wrapped to one turn.
double WidgetRotate::SetAngle(double degrees) {
    const float r = FieldView::Get().GetRotateHandleDistance();
    const double change = degrees - _angle;
    _angle = degrees;
    _handle = _centre + RotateDegrees(VECTOR2(r, 0.0f), degrees - 90.0);
    return change;
}

void WidgetRotate::SetCentre(const VECTOR2& centre) {
    _centre = centre;
    // Setting the same angle again brings the handle along to the new centre.
    SetAngle(_angle);
}

void WidgetRotate::MoveBy(const VECTOR3& offset) { SetCentre(_centre + VECTOR2(offset[0], offset[1])); }

wxString WidgetRotate::GetAngleText() const { return wxString::Format("Rotate: %4.2f", _angle); }

double WidgetRotate::Drag(const VECTOR3& point, int pickName, std::vector<VECTOR3*>* points) {
    const VECTOR2 target(point[0], point[1]);
    if (pickName == PICK_CENTRE) {
        // Ctrl alone moves the pivot and leaves the points where they are.
        if (points && !WidgetRotateCtrlOnly()) {
            const VECTOR2 offset = target - _centre;
            for (VECTOR3* p : *points) {
                (*p)[0] += offset[0];
                (*p)[1] += offset[1];
            }
        }
        SetCentre(target);
        return 0.0;
    }
    const VECTOR2 d = target - _centre;
    double a = std::atan(double(d[1]) / double(d[0])) * 180.0 / M_PI;
    // atan cannot tell opposite directions apart, so the left half-plane is corrected: d = (-1, 1)
    // gives -45, then 135.
    if (d[0] < 0.0f) {
        a += d[1] >= 0.0f ? 180.0 : -180.0;
    }
    if (WidgetRotateCtrlOnly()) {
        // Ctrl snaps the arm to multiples of 45 degrees, so 100 becomes 90. A direction exactly
        // halfway, such as 22.5, stays as it is.
        for (int s = -180; s <= 180; s += 45) {
            if (std::fabs(a - s) < 22.5) {
                a = s;
                break;
            }
        }
    }
    // The 90 undoes the offset in SetAngle, so the handle points at the mouse. The points turn by
    // the change only, so they must already carry the earlier turns of the drag.
    const double change = SetAngle(a + 90.0);
    if (points) {
        for (VECTOR3* p : *points) {
            WidgetRotateTurn(*p, _centre, change);
        }
    }
    return change;
}

void WidgetRotate::RotatePoints(double change, std::vector<VECTOR3*>* points) {
    if (points) {
        for (VECTOR3* p : *points) {
            WidgetRotateTurn(*p, _centre, change);
        }
    }
    SetAngle(_angle + change);
}

// Mirrors in x (axis 0) or y (axis 1), about the given point or else the centre itself. In x, 30
// becomes 330; in y, 30 becomes 150 and 200 becomes 340, where the base of 540 keeps the result
// from going negative.
void WidgetRotate::Flip(int axis, const VECTOR3* mirror) {
    const float m = mirror ? (*mirror)[axis] : _centre[axis];
    _centre[axis] = 2.0f * m - _centre[axis];
    _handle[axis] = 2.0f * m - _handle[axis];
    const double base = axis == 0 ? 360.0 : (_angle <= 180.0 ? 180.0 : 540.0);
    SetAngle(base - _angle);
}

void WidgetRotate::Draw(unsigned int renderMode, bool showHandle, bool pivotOnly) {
    Painter& painter = Painter::Get();
    const VECTOR3 centre(_centre[0], _centre[1], 0.0f);
    painter.PushMatrix();
    painter.Translate(centre[0], centre[1], 0.0f);
    painter.PushName(PICK_CENTRE);
    // The marble's colour tells the two centre drags apart: orange moves the pivot alone, blue
    // takes the points along.
    if (pivotOnly) {
        painter.DrawOrangeMarble(centre);
    } else {
        painter.DrawBlueMarble(centre);
    }
    if (showHandle) {
        // Refreshes the handle for the present view distance, which is why Draw is not const.
        SetAngle(_angle);
        // The matrix is already at the centre, so the handle and its line are placed relative to
        // it.
        const VECTOR2 arm = _handle - _centre;
        painter.LoadName(PICK_HANDLE);
        painter.PushMatrix();
        painter.Translate(arm[0], arm[1], 0.0f);
        painter.DrawGreenMarble(VECTOR3(_handle[0], _handle[1], 0.0f));
        painter.PopMatrix();
        if (renderMode == Painter::kRender) {
            painter.LineWidth(1.0f);
            painter.Begin(Painter::Shape::Lines);
            painter.Vertex(0.0f, 0.0f, 0.0f);
            painter.Vertex(arm[0], arm[1], 0.0f);
            painter.End();
        }
    }
    painter.PopName();
    painter.PopMatrix();
}

void WidgetRotate::DrawOnPage(wxDC& dc, const DrillPage& page, bool showHandle) const {
    dc.SetBrush(*wxBLACK_BRUSH);
    const wxSize size(40, 40);
    // Stepping back by 0.2 each way centres a 0.4 square on the point; the hit test uses the same
    // offsets.
    dc.DrawRectangle(page.FieldToPagePoint(_centre[0] - 0.2f, _centre[1] + 0.2f), size);
    if (showHandle) {
        dc.DrawRectangle(page.FieldToPagePoint(_handle[0] - 0.2f, _handle[1] + 0.2f), size);
    }
}

bool WidgetRotate::HitTestOnPage(const DrillPage& page, const wxPoint& mouse, int& pickName, bool showHandle) const {
    const wxSize size = page.PageToPixels(0.4f, 0.4f);
    // The centre is tested first, so it wins where the two squares overlap.
    if (wxRect(page.FieldToScreenPoint(_centre[0] - 0.2f, _centre[1] + 0.2f), size).Contains(mouse)) {
        pickName = PICK_CENTRE;
        return true;
    }
    if (showHandle && wxRect(page.FieldToScreenPoint(_handle[0] - 0.2f, _handle[1] + 0.2f), size).Contains(mouse)) {
        pickName = PICK_HANDLE;
        return true;
    }
    pickName = 0;
    return false;
}
