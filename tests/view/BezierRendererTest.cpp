/*
 * Draws a small curve into a test window in OpenGL's selection mode and checks which names come
 * back for a point of the field. A node gives {0, node}, a handle {1, segment, handle} and a
 * segment {3, segment}. The same lists are then handed to the curve's editing calls, so the
 * renderer and the curve must agree on them. The last test draws for real and looks for the
 * curve's colour in the pixels.
 */
#include "motion/BezierRenderer.h"

#include "motion/BezierTestCurves.h"
#include "motion/Bezier.h"
#include "support/gui/GLTestWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using cdz::test::GLTestWindow;
using cdz::test::MakeCurve;

// Field units -1..5 on both axes fill the window.
constexpr double kPickLow = -1.0;
// Six units over 300 pixels make 50 pixels a unit.
constexpr double kPickHigh = 5.0;

// Holds three nodes: segment 0 runs straight from (0, 0) to (2, 2), segment 1 bends from there to
// (4, 0) with its handles at (2.5, 3.5) and (4, 2).
class BezierPicking : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<GLTestWindow>(300, 300);
        ASSERT_TRUE(_window->IsReady());
        _curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(2, 2, 0), VECTOR3(4, 0, 0)});
        _curve.SetAutoSmooth(false);
        _curve.SetSegmentTypeAfter(3, 1);
        _curve.MoveControlPoint(VECTOR2(2.5f, 3.5f), 1, 0);
        _curve.MoveControlPoint(VECTOR2(4.0f, 2.0f), 1, 1);
        _curve.RecalculateSegments();
        // Handles are drawn for picking in edit mode, so without this the handle tests would find
        // nothing.
        _curve.SetEditMode();
    }

    // The hits at a field point, drawn the way a curved move draws its curve.
    std::vector<std::vector<GLuint>> PickAt(float x, float y, GLenum mode = GL_SELECT) {
        // Field x = 2 gives (2 + 1) / 6 * 300 = 150.
        const int wx = static_cast<int>((x - kPickLow) / (kPickHigh - kPickLow) * _window->GetWidth());
        // Window rows count downwards while the field's y grows upwards, hence the subtraction: y
        // = 3.5 gives 300 - 225 = 75.
        const int wy =
            static_cast<int>(_window->GetHeight() - (y - kPickLow) / (kPickHigh - kPickLow) * _window->GetHeight());
        return _window->Pick(
            wx, wy, [] { glOrtho(kPickLow, kPickHigh, kPickLow, kPickHigh, -1.0, 1.0); },
            [&] {
                // Gives the name stack an entry to overwrite, since glLoadName fails on an empty
                // stack. Handle and segment hits start with 1 or 3, not with this 0.
                glPushName(0);
                // These two calls yield the segment hits as well; DrawSegments is not needed for
                // picking.
                _renderer.DrawNodes(&_curve, mode, true);
                _renderer.DrawControlPoints(&_curve, true, mode);
                glPopName();
            });
    }

    // The whole name list must match, but other hits may lie at the same point.
    static bool Contains(const std::vector<std::vector<GLuint>>& hits, const std::vector<GLuint>& names) {
        return std::find(hits.begin(), hits.end(), names) != hits.end();
    }

    // Declared first and so destroyed last, after the curve and the renderer.
    std::unique_ptr<GLTestWindow> _window;
    Bezier _curve;
    BezierRenderer _renderer;
};

TEST_F(BezierPicking, NodeIsPickedAsZeroAndItsIndex) {
    const auto hits = PickAt(2.0f, 2.0f);
    EXPECT_TRUE(Contains(hits, {0, 1})) << hits.size();
    const auto end = PickAt(4.0f, 0.0f);
    EXPECT_TRUE(Contains(end, {0, 2}));
}

TEST_F(BezierPicking, ControlPointIsPickedWithSegmentAndIndex) {
    EXPECT_TRUE(Contains(PickAt(2.5f, 3.5f), {1, 1, 0}));
    EXPECT_TRUE(Contains(PickAt(4.0f, 2.0f), {1, 1, 1}));
}

TEST_F(BezierPicking, SegmentIsPickedWithItsIndex) {
    const auto straight = PickAt(1.0f, 1.0f);
    // Halfway along the straight segment no node or handle is near, so this must be the sole hit.
    EXPECT_EQ(straight, (std::vector<std::vector<GLuint>>{{3, 0}}));
    const VECTOR3 onCurve = _curve.GetPointAt(0.75f);
    EXPECT_TRUE(Contains(PickAt(onCurve[0], onCurve[1]), {3, 1}));
}

TEST_F(BezierPicking, NothingAwayFromTheCurve) { EXPECT_TRUE(PickAt(0.0f, 4.0f).empty()); }

TEST_F(BezierPicking, HandlesOnlyInEditMode) {
    _curve.SetNormalMode();
    EXPECT_FALSE(Contains(PickAt(2.5f, 3.5f), {1, 1, 0}));
}

TEST_F(BezierPicking, PickedNamesDriveTheEdits) {
    const auto hits = PickAt(2.5f, 3.5f);
    ASSERT_TRUE(Contains(hits, {1, 1, 0}));
    // Switched on so that moving a handle by hand can be seen to switch it off.
    _curve.SetAutoSmooth(true);
    _curve.MovePickedPoint(3, {1, 1, 0}, VECTOR3(3.0f, 4.0f, 0.0f), true);
    EXPECT_FALSE(_curve.GetAutoSmooth());
    cdz::test::ExpectNear(_curve.GetSegment(1)->GetControlPointAt(0), VECTOR3(3, 4, 0));

    // The first argument is the number of names in the list: 2 for a node, 3 for a handle.
    _curve.MovePickedPoint(2, {0, 1}, VECTOR3(2.0f, 1.0f, 0.0f), true);
    cdz::test::ExpectNear(*_curve.GetNodePosition(1), VECTOR3(2, 1, 0));

    _curve.HandlePickClick({3, 0}, VECTOR3(1, 0.5f, 0), 0);
    EXPECT_EQ(_curve.GetSelectedSegment(), 0);
    EXPECT_EQ(_curve.GetNodeCount(), 3);
    _curve.HandlePickClick({3, 0}, VECTOR3(1, 0.5f, 0), wxMOD_ALT);
    // The new node takes index 1 and pushes the later ones up: the last node is now 3 and the
    // curved segment 2, which is why the handle below is {1, 2, 1}.
    EXPECT_EQ(_curve.GetNodeCount(), 4);
    cdz::test::ExpectNear(*_curve.GetNodePosition(1), VECTOR3(1, 0.5f, 0), 1e-3f);

    // Ctrl alone makes the node beside the handle a corner; Ctrl with Shift does not.
    _curve.HandlePickClick({1, 2, 1}, VECTOR3(), wxMOD_CONTROL);
    EXPECT_FALSE(_curve.GetNode(3)->IsSmooth());
    _curve.HandlePickClick({1, 2, 1}, VECTOR3(), wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(_curve.GetNode(3)->IsSmooth());
}

TEST_F(BezierPicking, RenderModeDrawsTheCurve) {
    glViewport(0, 0, _window->GetWidth(), _window->GetHeight());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(kPickLow, kPickHigh, kPickLow, kPickHigh, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    _curve.SetColour(VECTOR4(1, 0, 0, 1));
    _renderer.DrawSegments(&_curve, GL_RENDER);
    glFinish();
    // The straight segment passes through the field point (1, 1), the window's (100, 100) from the bottom.
    unsigned char pixel[3] = {0, 0, 0};
    // Searches the 3 by 3 pixels around the point, as rasterising may put the line one pixel off.
    bool found = false;
    for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
            glReadPixels(100 + dx, 100 + dy, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
            found = pixel[0] == 255 && pixel[1] == 0;
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
