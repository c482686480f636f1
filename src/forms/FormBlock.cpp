/*
 * Fills a closed outline with dots on a grid that can be turned, mirrored, staggered and walked
 * back and forth. The fill is computed upright: the outline is turned back by the rotate widget's
 * angle, scanned line by line for crossings, and outline and dots are then turned forward again.
 * The dot count is a result of outline and intervals, not a setting. Setters and drags that change
 * the grid end in a new layout, whereas turning and mirroring move the existing dots along with
 * the outline.
 */
#include "forms/FormBlock.h"

#include "foundation/Painter.h"
#include "foundation/Extents.h"
#include "foundation/DebugTextStream.h"
#include "motion/BezierNode.h"
#include "motion/BezierSegment.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The smallest interval a block accepts: a spacing of zero would never end a fill.
constexpr float kFormBlockMinimumInterval = 0.01f;
}  // namespace

// The one interval serves both axes until SetIntervals or a drag of the expand widget sets them
// apart.
FormBlock::FormBlock(float interval)
    : Form(TYPE_BLOCK),
      _curve(std::make_shared<Bezier>()),
      _intervals{std::max(interval, kFormBlockMinimumInterval), std::max(interval, kFormBlockMinimumInterval)} {
    LayoutDots();
    _displayMode = DISPLAY_EDIT;
}

FormBlock::~FormBlock() = default;

FormBlock& FormBlock::operator=(const FormBlock& other) {
    if (this == &other) {
        return *this;
    }
    if (!_curve) {
        _curve = std::make_shared<Bezier>(true);
    }
    *_curve = *other._curve;
    _dotCount = other._dotCount;
    _intervals[0] = other._intervals[0];
    _intervals[1] = other._intervals[1];
    _countLock = other._countLock;
    _intervalLock = other._intervalLock;
    _weave = other._weave;
    _window = other._window;
    _orientation = other._orientation;
    _startSides[0] = other._startSides[0];
    _startSides[1] = other._startSides[1];
    // The Form part is copied before the refresh, since the layout places this form's dots and
    // should work on the copied state.
    Form::CopyFrom(other);
    UpdateGeometry();
    return *this;
}

void FormBlock::CopyFrom(const Form& other) {
    if (const auto* block = dynamic_cast<const FormBlock*>(&other)) {
        *this = *block;
    }
}

void FormBlock::UpdateGeometry() {
    _curve->RecalculateSegments();
    LayoutDots();
    UpdateWidgets(true);
}

void FormBlock::AddPoint(const VECTOR3& point) {
    _curve->AddNode(point, -1);
    UpdateWidgets(true);
}

void FormBlock::Initialize() {
    UpdateWidgets(true);
    SetEditMode(false);
}

bool FormBlock::SplitSegment(int node) { return prv_SplitCurveSegment(*_curve, node); }

void FormBlock::SetIntervals(float horizontal, float vertical) {
    _intervals[0] = std::max(horizontal, kFormBlockMinimumInterval);
    _intervals[1] = std::max(vertical, kFormBlockMinimumInterval);
    LayoutDots();
}

void FormBlock::SetOrientation(int orientation) {
    _orientation = orientation;
    LayoutDots();
}

void FormBlock::SetWeave(bool weave) {
    _weave = weave;
    LayoutDots();
}

void FormBlock::SetWindow(bool window) {
    _window = window;
    LayoutDots();
}

void FormBlock::SetStartSide(int axis, int side) {
    // For axis 0 the value 5 starts the fill at the right, for axis 1 the value 3 starts it at the
    // top; other values mean left and bottom. An axis other than 0 or 1 stores nothing.
    if (axis == 0 || axis == 1) {
        _startSides[axis] = side;
    }
    LayoutDots();
}

void FormBlock::SetLock(int lockId, bool on) {
    if (!prv_SetLockFlag(lockId, on, &_countLock, nullptr, &_intervalLock)) {
        GetDebugTextStream() << "FormBlock::SetLock Defaulted\n";
    }
}

// Changes the real nodes, not a copy, so a turn made for a computation must be followed by the
// opposite one. ComputeBlockPoints does this with -angle and then angle.
void FormBlock::TurnOutline(double degrees) {
    const VECTOR2 centre = _widgetRotate.GetCentre();
    for (int i = 0; i < _curve->GetNodeCount(); ++i) {
        VECTOR3& p = _curve->GetNode(i)->GetPosition();
        const VECTOR2 turned = RotateDegrees(VECTOR2(p[0], p[1]) - centre, degrees) + centre;
        p[0] = turned[0];
        p[1] = turned[1];
    }
}

std::vector<VECTOR3> FormBlock::ComputeBlockPoints(float h, float v) {
    std::vector<VECTOR3> result;
    const float sx = std::max(h, kFormBlockMinimumInterval) * kStepSize;
    const float sy = std::max(v, kFormBlockMinimumInterval) * kStepSize;
    const double angle = _widgetRotate.GetAngle();
    // Upright, the grid lines run parallel to the axes, so each one is a constant x or y and the
    // extent is a plain box.
    TurnOutline(-angle);
    Extents box;
    for (int i = 0; i < _curve->GetNodeCount(); ++i) {
        box.Add(std::as_const(*_curve).GetNode(i)->GetPosition());
    }
    const float left = box.GetLeft()[0];
    const float right = box.GetRight()[0];
    const float bottom = box.GetBottom()[1];
    const float top = box.GetTop()[1];
    const float step[2] = {sx, sy};
    // A thirty-second of the spacing as slack, so that rounding does not lose a dot or a line that
    // falls right on the edge.
    const float tolerance[2] = {sx / 32.0f, sy / 32.0f};
    const float start[2] = {_startSides[0] == 5 ? right : left, _startSides[1] == 3 ? top : bottom};
    const float direction[2] = {_startSides[0] == 5 ? -1.0f : 1.0f, _startSides[1] == 3 ? -1.0f : 1.0f};
    const float extent[2] = {right - left, top - bottom};
    // Orientation 1 makes lines of constant x with dots running along y; anything else makes lines
    // of constant y with dots running along x.
    const int lineAxis = _orientation == 1 ? 0 : 1;
    const int alongAxis = 1 - lineAxis;

    bool reverse = false;
    int k = 1;
    // q is the distance from the starting side, so direction alone decides which way the fill
    // grows. An extent of 10 with a spacing of 5 gives lines at 0, 5 and 10, the last one kept by
    // the tolerance even if the sum comes out slightly high.
    for (float q = 0.0f; q <= extent[lineAxis] + tolerance[lineAxis]; q += step[lineAxis], ++k) {
        const float c = start[lineAxis] + q * direction[lineAxis];
        std::shared_ptr<std::vector<float>> crossings = _curve->GetIntersections(lineAxis, c, tolerance[lineAxis]);
        std::vector<VECTOR3> line;
        // With window on, every second line starts half a spacing in, so its dots fall between
        // those of its neighbours.
        const float u0 = (_window && k % 2 == 0) ? step[alongAxis] / 2.0f : 0.0f;
        for (float u = u0; u <= extent[alongAxis] + tolerance[alongAxis]; u += step[alongAxis]) {
            const float t = start[alongAxis] + u * direction[alongAxis];
            const std::vector<float>& x = *crossings;
            // Crossings are taken in ascending order and in pairs: the gap after an even one is
            // inside the outline, after an odd one outside. With crossings at 0, 4, 6 and 10, a
            // dot at 2 or 8 is kept and one at 5 is dropped. The first gap that holds the dot
            // decides, and a line with fewer than two crossings gets none.
            for (size_t j = 0; j + 1 < x.size(); ++j) {
                if (x[j] - tolerance[alongAxis] <= t && t <= x[j + 1] + tolerance[alongAxis]) {
                    if (j % 2 == 0) {
                        line.push_back(lineAxis == 0 ? VECTOR3(c, t, 0.0f) : VECTOR3(t, c, 0.0f));
                    }
                    break;
                }
            }
        }
        if (reverse) {
            std::reverse(line.begin(), line.end());
        }
        result.insert(result.end(), line.begin(), line.end());
        // Alternate lines are reversed so that the order of dots snakes through the block. Lines
        // before the first dot do not count, so the first line with dots always runs forward.
        if (_weave && !result.empty()) {
            reverse = !reverse;
        }
    }

    // Puts the outline back where it was; the dots found upright then get the same turn about the
    // same centre.
    TurnOutline(angle);
    const VECTOR2 centre = _widgetRotate.GetCentre();
    for (VECTOR3& p : result) {
        const VECTOR2 turned = RotateDegrees(VECTOR2(p[0], p[1]) - centre, angle) + centre;
        p[0] = turned[0];
        p[1] = turned[1];
    }
    return result;
}

void FormBlock::LayoutDots() {
    if (_curve->GetNodeCount() < 2) {
        return;
    }
    // The fill is computed on the unmirrored outline and mirrored again below. With no centre
    // given, both passes mirror about the middle of the nodes' box, which mirroring leaves in
    // place, so the outline returns to where it was and the new dots are carried over.
    for (int axis = 0; axis < 2; ++axis) {
        if (_flipped[axis]) {
            FlipAxis(axis, nullptr);
        }
    }
    const std::vector<VECTOR3> points = ComputeBlockPoints(_intervals[0], _intervals[1]);
    for (size_t i = 0; i < points.size(); ++i) {
        prv_PlaceDot(static_cast<int>(i), points[i]);
    }
    // Trimming comes after placing, so dots left over from a larger fill go and the count is then
    // read from the list.
    prv_TrimDots(static_cast<int>(points.size()));
    _dotCount = static_cast<int>(_dotList.size());
    for (int axis = 0; axis < 2; ++axis) {
        if (_flipped[axis]) {
            FlipAxis(axis, nullptr);
        }
    }
    AddFirstDot(VECTOR3());
}

void FormBlock::AddFirstDot(const VECTOR3& /*point*/) { prv_AddFirstDotAtStart(_curve.get()); }

void FormBlock::FlipAxis(int axis, const VECTOR3* centre) {
    Extents box;
    for (int i = 0; i < _curve->GetNodeCount(); ++i) {
        box.Add(std::as_const(*_curve).GetNode(i)->GetPosition());
    }
    const VECTOR3 c = centre ? *centre : box.GetCentre();
    if (axis == 0) {
        // The starting side changes with the mirror image, so that the fill still begins at the
        // same part of the shape.
        _startSides[0] = _startSides[0] == 4 ? 5 : 4;
    } else {
        _startSides[1] = _startSides[1] == 3 ? 2 : 3;
    }
    _curve->Flip(axis, c);
    _widgetRotate.Flip(axis, &c);
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        VECTOR3 p = dot->GetPosition()->GetPosition();
        // Reflects about the centre line: with the centre at 10, a dot at 7 moves to 13.
        p[axis] = 2.0f * c[axis] - p[axis];
        dot->SetPosition(p);
    }
}

void FormBlock::Flip(int axis, const VECTOR3* centre) {
    // The flag is remembered because LayoutDots has to undo the mirroring and apply it again. No
    // layout is needed here, as FlipAxis moves the dots too.
    _flipped[axis] = !_flipped[axis];
    FlipAxis(axis, centre);
    MoveAllPerformers();
    ApplyAutoLabels();
    UpdateWidgets(true);
}

int FormBlock::SeatGroup(Group& group) {
    // This result of the base class is what the caller gets; the steps after it do not change it.
    const int count = Form::SeatGroup(group);
    SetLock(LOCK_COUNT, true);
    SetLock(LOCK_INTERVAL, false);
    prv_InsertIntoRange(group, false);
    Deselect();
    UpdateGeometry();
    MoveAllPerformers();
    return count;
}

void FormBlock::DragRotate(const VECTOR3& point, int part, bool refresh) {
    DragRotateWidget(VECTOR2(point), part);
    // Without refresh only the outline and dots turn; the performers and the base class's own
    // handling are left out.
    if (refresh) {
        MoveAllPerformers();
        Form::DragRotateWidget(VECTOR2(point), part);
    }
}

void FormBlock::MovePickedPoint(double x, double y, int nameCount, const std::vector<int>& pickRecord) {
    if (pickRecord.size() < 3) {
        return;
    }
    const int what = pickRecord[2];
    const int part = pickRecord.size() > 3 ? pickRecord[3] : 0;
    const VECTOR3 raw(static_cast<float>(x), static_cast<float>(y), 0.0f);
    const VECTOR3 snapped = FieldView::Get().SnapToGrid(raw);
    const std::vector<unsigned int> curveNames(pickRecord.begin() + 2, pickRecord.end());
    if (what == PICK_ROTATE_WIDGET) {
        DragRotate(part == WidgetRotate::PICK_CENTRE ? snapped : raw, part, true);
        MoveAllPerformers();
        UpdateWidgets(false);
        // Returns before the layout because the dots were turned together with the outline.
        return;
    }
    if (what == PICK_EXPAND_WIDGET) {
        DragExpandWidget(VECTOR2(snapped), part);
    } else if (what == 1) {
        _curve->MovePickedPoint(nameCount, curveNames, raw, true);
        UpdateWidgets(true);
    } else if (what == 0 && curveNames.size() >= 2) {
        // The size check above guards this read of the second name, which is the node's index.
        const int node = static_cast<int>(curveNames[1]);
        const int lastNode = _curve->GetNodeCount() - 1;
        _curve->MovePickedPoint(nameCount, curveNames, snapped, true);
        // The outline stays closed: its first and last nodes move together.
        if (node == lastNode && lastNode > 0) {
            _curve->MovePickedPoint(nameCount, {0u, 0u}, snapped, true);
        } else if (node == 0 && lastNode > 0) {
            _curve->MovePickedPoint(nameCount, {0u, static_cast<unsigned int>(lastNode)}, snapped, true);
        }
        UpdateWidgets(true);
    } else {
        return;
    }
    LayoutDots();
    MoveAllPerformers();
    prv_UpdateActiveToolDisplay(cdz::kToolFormBlock);
}

void FormBlock::DragExpandWidget(const VECTOR2& point, int pickName) {
    const int nodes = _curve->GetNodeCount();
    std::vector<VECTOR3> copies;
    for (int i = 0; i < nodes; ++i) {
        copies.push_back(std::as_const(*_curve).GetNode(i)->GetPosition());
    }
    // The intervals travel through the drag as one extra point, placed off the second corner by
    // the intervals turned to the block's angle. Whatever stretches the nodes stretches this
    // offset too: without rotation, intervals of (2, 3) become (4, 3) when the width doubles.
    const double angle = _widgetRotate.GetAngle();
    const VECTOR2 turned = RotateDegrees(VECTOR2(_intervals[0], _intervals[1]), angle);
    const VECTOR3 second = _widgetExpand.GetSecondCorner();
    copies.emplace_back(turned[0] + second[0], turned[1] + second[1], 0.0f);
    // Pointers are collected only once the copies are complete, since a growing vector may move
    // its elements and leave earlier pointers dangling.
    std::vector<VECTOR3*> list;
    for (VECTOR3& p : copies) {
        list.push_back(&p);
    }
    _widgetExpand.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &list);
    for (int j = 0; j < nodes; ++j) {
        VECTOR3& node = _curve->GetNode(j)->GetPosition();
        // The copies hold the new positions and the curve still the old ones, so the difference is
        // the node's own shift. Control points beside the node in segments of type 3 take that
        // same shift and keep their offset from it.
        const VECTOR3 move = copies[j] - node;
        if (j + 1 < nodes && _curve->GetSegmentType(j) == 3) {
            if (BezierSegment* after = _curve->GetSegment(j); after && after->GetControlPointCount() >= 1) {
                after->GetControlPoints()[0] = after->GetControlPoints()[0] + move;
            }
        }
        if (j > 0 && _curve->GetSegmentType(j - 1) == 3) {
            if (BezierSegment* before = _curve->GetSegment(j - 1); before && before->GetControlPointCount() >= 2) {
                before->GetControlPoints()[1] = before->GetControlPoints()[1] + move;
            }
        }
        node = copies[j];
    }
    const VECTOR3 newSecond = _widgetExpand.GetSecondCorner();
    const VECTOR2 back =
        RotateDegrees(VECTOR2(copies[nodes][0] - newSecond[0], copies[nodes][1] - newSecond[1]), -angle);
    // Dragging across the opposite corner turns the offset negative, so only its size is used. An
    // interval of exactly zero is replaced by the minimum.
    _intervals[0] = std::fabs(back[0]) <= 0.0f ? kFormBlockMinimumInterval : std::fabs(back[0]);
    _intervals[1] = std::fabs(back[1]) <= 0.0f ? kFormBlockMinimumInterval : std::fabs(back[1]);
    // No dots are laid out here; MovePickedPoint does that next, with the new intervals.
    _curve->RecalculateSegments();
}

void FormBlock::UpdateWidgets(bool recentre) {
    Extents box;
    for (int i = 0; i < _curve->GetNodeCount(); ++i) {
        box.Add(std::as_const(*_curve).GetNode(i)->GetPosition());
    }
    prv_PlaceWidgetsAround(box, recentre, false);
}

void FormBlock::Rotate(double degrees) {
    std::vector<VECTOR3*> points = prv_CurveShapePoints(*_curve);
    // The dots join the curve's points and turn with them, so the fill keeps its order and needs
    // no new layout.
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        points.push_back(&dot->GetPosition()->GetPosition());
    }
    _widgetRotate.RotatePoints(degrees, points);
}

void FormBlock::DragRotateWidget(const VECTOR2& point, int pickName) {
    std::vector<VECTOR3*> points = prv_CurveShapePoints(*_curve);
    for (const std::unique_ptr<Dot>& dot : _dotList) {
        points.push_back(&dot->GetPosition()->GetPosition());
    }
    _widgetRotate.Drag(VECTOR3(point[0], point[1], 0.0f), pickName, &points);
    _curve->RecalculateSegments();
}

void FormBlock::AddToExtents(Extents& box) const { _curve->AddToExtents(box); }

std::shared_ptr<Form> FormBlock::Clone() const { return prv_CloneAs<FormBlock>(3.0f); }

void FormBlock::UpdateLabels(bool all) {
    for (int i = 0; i < static_cast<int>(_dotList.size()); ++i) {
        // Each dot gets the same angle and distance, whereas arc and curve labels follow the
        // direction of their line.
        prv_SetLabel(i, 35.0, 25.0f, all);
    }
}

void FormBlock::Draw(unsigned int renderMode, bool showHandles) {
    Painter& painter = Painter::Get();
    // Links the dots in list order, which makes the path of the fill visible, weave included. It
    // needs at least two dots and is left out of passes other than rendering, so the links cannot
    // be picked.
    if (renderMode == Painter::kRender && _dotList.size() > 1) {
        painter.Colour(1.0f, 0.0f, 1.0f);
        painter.Begin(Painter::Shape::Lines);
        for (size_t i = 0; i + 1 < _dotList.size(); ++i) {
            const VECTOR3& a = _dotList[i]->GetPosition()->GetPosition();
            const VECTOR3& b = _dotList[i + 1]->GetPosition()->GetPosition();
            painter.Vertex(a[0], a[1], a[2]);
            painter.Vertex(b[0], b[1], b[2]);
        }
        painter.End();
    }
    prv_DrawCurveWithDots(renderMode, showHandles, *_curve);
}

void FormBlock::DrawWidgets(unsigned int renderMode) { prv_DrawExpandWidget(renderMode); }

void FormBlock::HandlePick(unsigned int nameCount, const std::vector<int>& pickRecord) {
    prv_HandCurvePick(*_curve, nameCount, pickRecord);
}

void FormBlock::Save(cdz::files::TextOArchive& ar) const { prv_SaveAs(ar, TYPE_BLOCK, *this); }

void FormBlock::prv_HandOverToTool(bool take) { prv_HandOver(cdz::kToolFormBlock, take); }
