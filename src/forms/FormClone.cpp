/*
 * Repeats a drawn curve as a row of shifted and turned copies and sets one dot on each node of the
 * result. _curve is the curve the user edits, and _result is the chain of copies that BuildCopies
 * makes from it. An edit changes _curve, the centre or the copy settings, then BuildCopies,
 * LayoutDots and MoveAllPerformers follow in that order, because each works on what the one before
 * it produced. The widgets are placed around _result, so they too are updated after it is built.
 */
#include "forms/FormClone.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "foundation/DebugTextStream.h"
#include "motion/BezierNode.h"
#include "motion/BezierRenderer.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

// The result is still empty here, so LayoutDots returns without placing dots.
FormClone::FormClone() : Form(TYPE_CLONE), _curve(std::make_shared<Bezier>()), _result(std::make_shared<Bezier>()) {
    LayoutDots();
    _displayMode = DISPLAY_EDIT;
}

FormClone::~FormClone() = default;

FormClone& FormClone::operator=(const FormClone& other) {
    if (this == &other) {
        return *this;
    }
    // The curve is assigned into this form's own Bezier and the pointer is not shared, so editing
    // one form does not move the other.
    if (!_curve) {
        _curve = std::make_shared<Bezier>();
    }
    *_curve = *other._curve;
    _centre = other._centre;
    _copies = other._copies;
    _offsets[0] = other._offsets[0];
    _offsets[1] = other._offsets[1];
    _turn = other._turn;
    Form::CopyFrom(other);
    // The copies are not taken over from the source; this call builds them from the curve and
    // settings assigned above.
    Rebuild();
    // The copy is the record as it stands: the rebuild's recalculated segments and
    // recentred handles give way to the source's, so that an undo restores it exactly.
    *_curve = *other._curve;
    Form::CopyFrom(other);
    return *this;
}

void FormClone::CopyFrom(const Form& other) {
    if (const auto* clone = dynamic_cast<const FormClone*>(&other)) {
        *this = *clone;
    }
}

void FormClone::UpdateGeometry() { Rebuild(); }

// Rebuilds the copies while the user draws but lays no dots; Initialize does that once the points
// are in.
void FormClone::AddPoint(const VECTOR3& point) {
    _curve->AddNode(point, -1);
    BuildCopies();
    UpdateWidgets(true);
}

void FormClone::Initialize() {
    LayoutDots();
    SetEditMode(false);
    // The turning centre starts where the rotate widget stands, which AddPoint has kept up to
    // date, so add the points before calling this.
    _centre = _widgetRotate.GetCentre();
}

void FormClone::SetCopies(int copies) {
    _copies = copies;
    Rebuild();
}

void FormClone::SetOffset(int axis, int steps) {
    // Another axis changes no offset, though the rebuild still runs.
    if (axis == 0 || axis == 1) {
        _offsets[axis] = steps;
    }
    Rebuild();
}

void FormClone::SetRotation(float degrees) {
    _turn = degrees;
    Rebuild();
}

void FormClone::Rebuild() {
    _curve->RecalculateSegments();
    BuildCopies();
    LayoutDots();
    UpdateWidgets(true);
    MoveAllPerformers();
}

// Copy i is shifted by i offsets and then turned by i turns about the centre. Copy 0 therefore
// lies on the drawn curve, and a turn of 90 with 4 copies stands at 0, 90, 180 and 270 degrees.
void FormClone::BuildCopies() {
    if (!_curve) {
        return;
    }
    // The old result is replaced and not refilled, so pointers to its nodes must not be kept
    // across this call.
    _result = std::make_shared<Bezier>();
    const FieldView& view = FieldView::Get();
    // Offsets count minor grid steps, and the division by 10 brings them to field units: a grid
    // step of 5 and an offset of 4 give a shift of 2.
    const VECTOR2 step(view.GetMinorGridStep(0) / 10.0f * _offsets[0], view.GetMinorGridStep(1) / 10.0f * _offsets[1]);
    for (int i = 0; i < _copies; ++i) {
        for (int j = 0; j < _curve->GetNodeCount(); ++j) {
            const VECTOR3* node = _curve->GetNodePosition(j);
            if (!node) {
                continue;
            }
            VECTOR2 p = VECTOR2((*node)[0], (*node)[1]) + step * static_cast<float>(i);
            // The shift comes before the turn, so the offset is turned as well. With the centre at
            // the origin, a node at (1, 0), a shift of (1, 0) and a turn of 90, copy 1 lands at
            // distance 2 from the centre, not 1.
            p = RotateDegrees(p - _centre, static_cast<double>(_turn) * i) + _centre;
            _result->AddNode(VECTOR3(p[0], p[1], 0.0f), -1);
        }
    }
    // The new result does not know how the form is being shown, so the current display mode is
    // applied again.
    switch (_displayMode) {
        case DISPLAY_HIGHLIGHT:
            SetHighlightMode();
            break;
        case DISPLAY_EDIT:
            SetEditMode(false);
            break;
        case DISPLAY_NORMAL:
            SetNormalMode();
            break;
        default:
            GetDebugTextStream() << "Switch defaulted in FormClone::Clone\n";
            break;
    }
}

void FormClone::LayoutDots() {
    const int n = _result ? _result->GetNodeCount() : 0;
    // With fewer than two nodes the existing dots are left as they are.
    if (n < 2) {
        return;
    }
    prv_TrimDots(n);
    for (int i = 0; i < n; ++i) {
        const VECTOR3 p = *_result->GetNodePosition(i);
        prv_PlaceDot(i, p);
    }
    AddFirstDot(VECTOR3());
}

void FormClone::AddFirstDot(const VECTOR3& /*point*/) { prv_AddFirstDotAtStart(_result.get()); }

// Does nothing, since the dots match the nodes of the result one to one.
void FormClone::RemoveEmptyDots() {}

int FormClone::SeatGroup(Group& group) {
    const int count = Form::SeatGroup(group);
    prv_InsertIntoRange(group, false);
    Deselect();
    MoveAllPerformers();
    ApplyAutoLabels();
    return count;
}

void FormClone::MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int what = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    if (what == PICK_ROTATE_WIDGET) {
        // A new centre for the widget snaps to the grid, while the turning parts follow the raw
        // point.
        DragRotateWidget(VECTOR2(part == WidgetRotate::PICK_CENTRE ? snapped : raw), part);
        BuildCopies();
        // The widget keeps its centre during its own drag. DragRotateWidget has already moved the
        // performers, so this branch returns early.
        UpdateWidgets(false);
        return;
    }
    if (what == PICK_EXPAND_WIDGET) {
        // No BuildCopies is needed here, because the drag scales the drawn curve and the copies
        // together.
        DragExpandWidget(VECTOR2(snapped), part);
    } else if (what == 2) {
        _centre = VECTOR2(raw);
        BuildCopies();
        LayoutDots();
        UpdateWidgets(true);
    } else if (what == 0) {
        // The curve reads its own names from the front of the record, so the two entries before
        // them are cut off.
        const std::vector<unsigned int> curveNames(pickRecord.begin() + 2, pickRecord.end());
        _curve->MovePickedPoint(nameCount, curveNames, snapped, true);
        BuildCopies();
        LayoutDots();
        UpdateWidgets(true);
    } else {
        return;
    }
    MoveAllPerformers();
    prv_UpdateActiveToolDisplay(cdz::kToolFormClone);
}

void FormClone::DragExpandWidget(const VECTOR2& point, int pickName) {
    // These pointers reach into both curves, so the widget edits the nodes in place.
    std::vector<VECTOR3*> points = prv_CurveShapePoints(*_curve);
    for (VECTOR3* p : prv_CurveShapePoints(*_result)) {
        points.push_back(p);
    }
    _widgetExpand.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &points);
    LayoutDots();
    MoveAllPerformers();
}

void FormClone::Rotate(double degrees) {
    _widgetRotate.RotatePoints(degrees, prv_CurveShapePoints(*_curve));
    _result->RecalculateSegments();
    LayoutDots();
    MoveAllPerformers();
}

void FormClone::DragRotateWidget(const VECTOR2& point, int pickName) {
    std::vector<VECTOR3*> points;
    for (int i = 0; i < _curve->GetNodeCount(); ++i) {
        points.push_back(&_curve->GetNode(i)->GetPosition());
    }
    // The drag works through pointers to 3D points, so the flat centre goes in as a local copy,
    // turns with the nodes and is read back afterwards.
    VECTOR3 centre(_centre[0], _centre[1], 0.0f);
    points.push_back(&centre);
    _widgetRotate.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &points);
    _centre = VECTOR2(centre);
    LayoutDots();
    MoveAllPerformers();
    Form::DragRotateWidget(point, pickName);
}

// The box is taken from the result, so the widgets enclose the copies as well as the drawn curve.
void FormClone::UpdateWidgets(bool recentre) {
    Extents box;
    prv_AddCurveSamples(*_result, box);
    prv_PlaceWidgetsAround(box, recentre, true);
}

void FormClone::Flip(int /*axis*/, const VECTOR3* /*centre*/) {}

void FormClone::AddToExtents(Extents& box) const { prv_AddCurveSamples(*_result, box); }

std::shared_ptr<Form> FormClone::Clone() const { return prv_CloneAs<FormClone>(); }

void FormClone::UpdateLabels(bool all) {
    const float length = _result->GetLength();
    for (int i = 0; i < static_cast<int>(_dotList.size()); ++i) {
        // The value is a fraction of the length, not hundredths: with length 4.5, dot 4 gives 2.25
        // / 4.5 = 0.5. A length of 0 uses the angle at the start instead of dividing.
        const float percent = length == 0.0f ? 0.0f : i * 0.5625f / length;
        prv_SetSidedLabel(i, _result->GetAngleAt(percent), 50.0f, all);
    }
}

void FormClone::Draw(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    BezierRenderer renderer;
    painter.PushName(0);
    if (showHandles && IsEditMode()) {
        renderer.DrawNodes(_curve.get(), renderMode, true);
        // MovePickedPoint takes 2 as a drag of the turning centre, and 0, pushed above, as a drag
        // on the drawn curve; the numbers must agree in both places.
        painter.LoadName(2);
        painter.PushMatrix();
        painter.Translate(_centre[0], _centre[1], -0.01f);
        painter.DrawRedMarble(VECTOR3(_centre[0], _centre[1], 0.0f));
        painter.PopMatrix();
    }
    DrawDots(renderMode);
    painter.LoadName(3);
    renderer.DrawControlPoints(_result.get(), showHandles, renderMode);
    painter.PopName();
}

void FormClone::DrawWidgets(unsigned int renderMode) { prv_DrawExpandWidget(renderMode); }

void FormClone::HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) {
    // Picks go to the drawn curve, because the copies are rebuilt from it and hold no edits of
    // their own.
    prv_HandCurvePick(*_curve, nameCount, pickRecord);
}

void FormClone::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_CLONE, *this); }

void FormClone::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormClone, take); }
