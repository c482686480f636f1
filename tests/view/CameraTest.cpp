/*
 * Checks the camera's orbiting perspective view and its flat orthographic view, and the way a
 * borrowed camera is returned. The orthographic view is a rectangle in pixels plus a zoom in field
 * units per pixel, so most checks turn it back into field points. Modes are switched by number:
 * 702 is the orthographic start mode, 701 the orbiting one and 704 the editors' close-up. Drags
 * are measured from the last stored mouse position, which the tests set first where the distance
 * matters.
 */
#include "view/Camera.h"
#include "foundation/CameraView.h"

#include "GLTestWindow.h"

#include <gtest/gtest.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>

#include <cmath>
#include <memory>

// A shown canvas with a current context, so that the camera's projection
// really reaches OpenGL.
class CameraGL : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<cdz::test::GLTestWindow>(400, 300);
        ASSERT_TRUE(_window->IsReady());
        // The camera gets the canvas's real size, which the system may make different from the one
        // asked for.
        const wxSize size = _window->GetCanvas()->GetClientSize();
        _camera.SetViewport(size.x, size.y);
    }
    void TearDown() override { _window.reset(); }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    Camera _camera;
};

namespace {
// The field point under the window centre of the orthographic view.
VECTOR2 OrthoCentre(const Camera& camera) {
    // A rectangle with x = -200 and width 400 has its centre at 0, whatever the zoom.
    const auto& r = camera.GetOrthoLocation();
    const float z = camera.GetOrthoZoom();
    return VECTOR2((r.x + r.width / 2) * z, (r.y + r.height / 2) * z);
}
}  // namespace

TEST(Camera, StartsAboveTheFrontLookingAtTheOrigin) {
    Camera camera;
    EXPECT_EQ(camera.GetMode(), 702);
    EXPECT_NEAR(camera.GetLocation()[0], 0.0f, 1e-4);
    // Equal parts of 10.6066 back and up make an eye 15 units from the origin, looking down at 45
    // degrees.
    EXPECT_NEAR(camera.GetLocation()[1], -10.6066f, 1e-3);
    EXPECT_NEAR(camera.GetLocation()[2], 10.6066f, 1e-3);
    EXPECT_EQ(camera.GetFocus(), VECTOR3(0, 0, 0));
    EXPECT_EQ(camera.GetDirection(), VECTOR3(0, -1, -1));
}

TEST_F(CameraGL, PitchDragStopsBelowVerticalAndAboveTheGround) {
    _camera.SetMode(701);
    // Without pan mode a drag in this mode turns the camera.
    _camera.SetPanMode(false);
    _camera.SetLastMouse(100, 100);
    _camera.Drag(100, 400);  // +150 degrees
    EXPECT_FLOAT_EQ(_camera.GetPitch(), 89.999f);
    // Counted from y = 400, where the first drag ended, this is -200 degrees. From the old 100 it
    // would be -50 and would not reach the lower limit.
    _camera.Drag(100, 0);  // far below the ground
    EXPECT_FLOAT_EQ(_camera.GetPitch(), 6.5f);
    EXPECT_GT(_camera.GetLocation()[2], 0.0f);
    // The eye stays on its sphere around the focus.
    EXPECT_NEAR(GetLength(_camera.GetLocation() - _camera.GetFocus()), _camera.GetDistance(), 1e-3);
}

TEST_F(CameraGL, RotatingAnOrthographicViewChangesNothing) {
    _camera.SetLastMouse(10, 10);
    const float pitch = _camera.GetPitch();
    _camera.Rotate(50, 90);
    EXPECT_EQ(_camera.GetPitch(), pitch);
    // Even the mouse position is left as it was.
    EXPECT_EQ(_camera.GetLastMouse(), VECTOR3(10, 10, 0));
}

TEST_F(CameraGL, OrthographicZoomKeepsTheCentrePoint) {
    _camera.LookAt(VECTOR3(0, 0, 0), VECTOR3(3.0f, -2.0f, 0));
    // A positive step zooms in: 4 multiplies the zoom by 0.84, -8 by 1.32.
    for (float step : {4.0f, 4.0f, -8.0f, 1.0f, -2.5f}) {
        const VECTOR2 before = OrthoCentre(_camera);
        const float oldZoom = _camera.GetOrthoZoom();
        _camera.Zoom(step);
        EXPECT_NEAR(_camera.GetOrthoZoom(), oldZoom * (1.0 - step * 0.04), 1e-6);
        const VECTOR2 after = OrthoCentre(_camera);
        // Whole-pixel truncation: off by less than one pixel of the new zoom.
        EXPECT_NEAR(after[0], before[0], _camera.GetOrthoZoom() * 1.01f);
        EXPECT_NEAR(after[1], before[1], _camera.GetOrthoZoom() * 1.01f);
    }
    // The loaded projection shows the same rectangle.
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    const auto& r = _camera.GetOrthoLocation();
    const double z = _camera.GetOrthoZoom();
    // The first element of an orthographic matrix is 2 divided by the width shown, here in field
    // units.
    EXPECT_NEAR(projection[0], 2.0 / (r.width * z), 1e-6);
}

TEST_F(CameraGL, ZoomStopsAtItsLimits) {
    for (int i = 0; i < 200; ++i) {
        _camera.Zoom(-4.0f);
    }
    EXPECT_FLOAT_EQ(_camera.GetOrthoZoom(), 0.4f);
    // Each step multiplies by 0.84, so about 35 steps lead from 0.4 to 0.001 and the rest press
    // against the limit.
    for (int i = 0; i < 400; ++i) {
        _camera.Zoom(4.0f);
    }
    EXPECT_FLOAT_EQ(_camera.GetOrthoZoom(), 0.001f);
    // The editors' close-up uses the distance limits.
    _camera.SetMode(701);
    // The limit is set for 701 and still holds after the change to 704.
    _camera.SetMaxZoom(3.0f, 701);
    _camera.SetMode(704);
    for (int i = 0; i < 200; ++i) {
        _camera.Zoom(-4.0f);
    }
    EXPECT_FLOAT_EQ(_camera.GetDistance(), 3.0f);
}

TEST_F(CameraGL, BorrowedCameraIsGivenBackWhole) {
    _camera.Drag(50, 50);
    const auto rect = _camera.GetOrthoLocation();
    // From here to PopState everything changed belongs to the borrower: mode, distance limit, pan
    // mode and view.
    _camera.PushState();
    _camera.SetMode(701);
    _camera.SetMaxZoom(3.0f, 701);
    _camera.SetMode(704);
    _camera.SetModeLocked(true);
    _camera.SetPanMode(false);
    _camera.LookAt(VECTOR3(0, -2, 1), VECTOR3(0, 0, 0.5f));
    _camera.SetMode(702);  // ignored while locked
    EXPECT_EQ(_camera.GetMode(), 704);
    EXPECT_EQ(_camera.GetLocation(), VECTOR3(0, -2, 1));
    // The eye is 2 back and 0.5 above the focus: 4 + 0.25 = 4.25 under the root.
    EXPECT_NEAR(_camera.GetDistance(), std::sqrt(4.25f), 1e-5);
    // A saved view puts the eye exactly where it was stored.
    _camera.LookAt(CameraView(VECTOR3(3, -4, 2), VECTOR3(0, 0, 0)));
    EXPECT_EQ(_camera.GetLocation(), VECTOR3(3, -4, 2));
    // The yaw follows from the eye's offset to the focus on the ground, (3, -4).
    EXPECT_NEAR(_camera.GetYaw(), GetAngleDegrees(VECTOR2(3, -4)), 1e-4);

    _camera.SetModeLocked(false);
    _camera.PopState();
    EXPECT_EQ(_camera.GetMode(), 702);
    EXPECT_TRUE(_camera.IsPanMode());
    EXPECT_EQ(_camera.GetOrthoLocation().x, rect.x);
    EXPECT_EQ(_camera.GetOrthoLocation().y, rect.y);
    EXPECT_EQ(_camera.GetSavedStateCount(), 0u);
    // The distance limit of the editor went with its state.
    _camera.SetMode(701);
    // With the borrower's limit still in force the distance would stop at 3.
    for (int i = 0; i < 50; ++i) {
        _camera.Zoom(-4.0f);
    }
    EXPECT_GT(_camera.GetDistance(), 3.0f);
    _camera.PopState();  // empty stack: nothing
    // A pop without a saved state leaves the mode set above.
    EXPECT_EQ(_camera.GetMode(), 701);
}

TEST_F(CameraGL, DragInTheCloseUpLeavesThePerspectiveAlone) {
    _camera.SetMode(704);
    const VECTOR3 eye = _camera.GetLocation();
    const int x0 = _camera.GetOrthoLocation().x;
    _camera.SetLastMouse(0, 0);
    _camera.Drag(30, 10);
    EXPECT_EQ(_camera.GetLocation(), eye);
    // The rectangle moves against the mouse, so the picture follows it: 30 pixels right takes 30
    // from x.
    EXPECT_EQ(_camera.GetOrthoLocation().x, x0 - 30);
}

TEST_F(CameraGL, LookAtAndSetFocusCentreTheOrthographicViewOnTheirPoint) {
    for (const VECTOR3& point : {VECTOR3(0, 0, 0), VECTOR3(-6.5f, 12.0f, 0), VECTOR3(20.0f, -3.0f, 0)}) {
        // Moves the zoom away from the 0.04 that SetFocus sets, so that LookAt keeping it and
        // SetFocus resetting it can be told apart.
        _camera.Zoom(3.0f);
        const float zoom = _camera.GetOrthoZoom();
        _camera.LookAt(VECTOR3(0, 0, 0), point);
        VECTOR2 c = OrthoCentre(_camera);
        // The rectangle sits on whole pixels, so the centre may be off by up to one pixel, which
        // is one zoom in field units.
        EXPECT_NEAR(c[0], point[0], zoom);
        EXPECT_NEAR(c[1], point[1], zoom);
        EXPECT_EQ(_camera.GetOrthoZoom(), zoom) << "LookAt keeps the zoom";
        _camera.SetFocus(point);
        c = OrthoCentre(_camera);
        EXPECT_FLOAT_EQ(_camera.GetOrthoZoom(), 0.04f);
        EXPECT_NEAR(c[0], point[0], 0.04f);
        EXPECT_NEAR(c[1], point[1], 0.04f);
    }
    // A rectangle shown whole: centred, its longer side within the window.
    _camera.ShowOrthoRect(VECTOR2(-18.0f, -8.0f), VECTOR2(10.0f, 30.0f));
    const VECTOR2 c = OrthoCentre(_camera);
    const auto& r = _camera.GetOrthoLocation();
    // The rectangle is 28 wide and 38 high around (-4, 11). In a window of 400 by 300 the height
    // decides the zoom, and less than a fifth is added as margin.
    EXPECT_NEAR(c[0], -4.0f, _camera.GetOrthoZoom());
    EXPECT_NEAR(c[1], 11.0f, _camera.GetOrthoZoom());
    EXPECT_GE(r.width * _camera.GetOrthoZoom(), 28.0f);
    EXPECT_GE(r.height * _camera.GetOrthoZoom(), 38.0f);
    EXPECT_LT(r.height * _camera.GetOrthoZoom(), 38.0f * 1.2f);
}
