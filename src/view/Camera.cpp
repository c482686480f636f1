/*
 * Keeps one CameraState and turns it into OpenGL matrices. Zooming, dragging, rotating and
 * focusing change that state, recompute the eye point where the orbit calls for it, and then
 * reload the projection through ApplyProjection. Mouse movement is measured from _lastMouse, so
 * the press has to be recorded before the first Drag or Rotate. The functions that take a
 * CameraState work on that state alone and leave OpenGL untouched.
 */
#include "view/Camera.h"

#include "foundation/Ids.h"

#include "foundation/Angles.h"
#include "foundation/CameraView.h"
#include "performers/PerformerListSingleton.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

Camera::Camera() { prv_CalculateLocation(); }

bool Camera::HasCurrentContext() {
    // Without a current context the GL dispatch answers every query with nothing.
    return glGetString(GL_VERSION) != nullptr;
}

// Following a performer lowers the pitch and distance limits.
bool Camera::prv_IsFollowingPerformer() { return PerformerListSingleton::GetInstance()->IsFollowingPerformer(); }

void Camera::SetMode(int mode) {
    if (_modeLocked) {
        return;
    }
    _state._mode = mode;
    ApplyProjection(false);
}

float Camera::GetZoom() const { return IsPerspective() ? _state._distance : _state._orthoZoom; }

float Camera::GetZoomFraction() const {
    if (IsPerspective()) {
        return (_state._distance - _state._distanceMin) / (_state._distanceMax - _state._distanceMin);
    }
    return (_state._orthoZoom - _state._orthoZoomMin) / (_state._orthoZoomMax - _state._orthoZoomMin);
}

void Camera::SetMaxZoom(float value, int mode) {
    if (mode == cdz::kView3D) {
        _state._distanceMax = value;
    } else {
        _state._orthoZoomMax = value;
    }
}

void Camera::SetMinZoom(float value, int mode) {
    if (mode == cdz::kView3D) {
        _state._distanceMin = value;
    } else {
        _state._orthoZoomMin = value;
    }
}

// The size is stored even without a context, but the projection is not reloaded here, so the new
// rectangle shows from the next ApplyProjection on.
void Camera::SetViewport(int width, int height) {
    if (HasCurrentContext()) {
        glViewport(0, 0, width, height);
    }
    _state._orthoLocation.width = width;
    _state._orthoLocation.height = height;
    _viewportWidth = width;
}

// With keep, the projection is multiplied onto whatever matrix the caller has selected and loaded,
// and the matrix mode stays as it was.
void Camera::ApplyProjection(bool keep) {
    if (!HasCurrentContext()) {
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (!keep) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
    }
    if (IsPerspective()) {
        const double aspect = viewport[3] == 0 ? 1.0 : double(viewport[2]) / double(viewport[3]);
        gluPerspective(45.0, aspect, 0.1, 1000.0);
    } else {
        const auto& r = _state._orthoLocation;
        const double z = _state._orthoZoom;
        // The rectangle is in pixels and the zoom is field units per pixel: x = -360, width = 720
        // and zoom 0.04 show -14.4 to 14.4.
        glOrtho(r.x * z, (r.x + r.width) * z, r.y * z, (r.y + r.height) * z, -10.0, 50.0);
    }
    // The view transform goes into the projection matrix, leaving the model-view matrix to the
    // objects. It must be passed true, or it would wipe the projection just loaded.
    ApplyViewTransform(true);
    if (!keep) {
        glMatrixMode(GL_MODELVIEW);
    }
}

void Camera::ApplyViewTransform(bool keep) {
    if (!HasCurrentContext()) {
        return;
    }
    if (!keep) {
        glLoadIdentity();
    }
    if (IsPerspective()) {
        const VECTOR3& e = _state._location;
        const VECTOR3& f = _state._focus;
        gluLookAt(e[0], e[1], e[2], f[0], f[1], f[2], 0.0, 0.0, 1.0);
    }
}

// Places the eye on a sphere around the focus: pitch 45, yaw -90 and distance 15 give an offset of
// about (0, -10.6, 10.6). The eye is then kept above the ground plane.
void Camera::prv_CalculateLocation() {
    const double p = DegToRad(_state._pitch);
    const double y = DegToRad(_state._yaw);
    const double d = _state._distance;
    VECTOR3 offset(float(d * std::cos(p) * std::cos(y)), float(d * std::cos(p) * std::sin(y)), float(d * std::sin(p)));
    _state._location = _state._focus + offset;
    if (_state._location[2] <= 0.0f) {
        _state._location[2] = 0.1f;
    }
}

void Camera::prv_UpdateAngles() {
    const float lowest = prv_IsFollowingPerformer() ? -45.0f : 6.5f;
    // At 90 degrees the line of sight would be parallel to the up vector (0, 0, 1) given to
    // gluLookAt, which then has no defined sideways direction.
    if (_state._pitch > 89.999f) {
        _state._pitch = 89.999f;
    }
    if (_state._pitch < lowest) {
        _state._pitch = lowest;
    }
    prv_CalculateLocation();
    ApplyProjection(false);
}

void Camera::Zoom(float step) {
    // A positive step zooms in: 1 multiplies by 0.96, -1 by 1.04. Only the limit in the direction
    // of travel is checked, so a distance of 0.3 reached while following grows to 0.312 instead of
    // jumping to _distanceMin.
    const double factor = 1.0 - double(step) * 0.04;
    if (IsPerspective()) {
        double distance = _state._distance * factor;
        if (step < 0) {
            distance = std::min(distance, double(_state._distanceMax));
        } else {
            const double lowest = prv_IsFollowingPerformer() ? 0.01 : double(_state._distanceMin);
            distance = std::max(distance, lowest);
        }
        _state._distance = float(distance);
        prv_CalculateLocation();
    } else {
        auto& r = _state._orthoLocation;
        const double z0 = _state._orthoZoom;
        // The field point under the window centre, which the zoom keeps in place.
        const double cx = (r.x + r.width / 2) * z0;
        const double cy = (r.y + r.height / 2) * z0;
        double z1 = z0 * factor;
        if (step < 0) {
            z1 = std::min(z1, double(_state._orthoZoomMax));
        } else {
            z1 = std::max(z1, double(_state._orthoZoomMin));
        }
        _state._orthoZoom = float(z1);
        // Read back as the stored float, so that the pan below is worked out with the zoom that
        // will be drawn.
        z1 = _state._orthoZoom;
        // Comes to cx / z1 - width / 2. With x = -260, width 720 and zoom going from 0.04 to
        // 0.0384, cx is 4 and x becomes -255 after truncation.
        r.x = int(std::trunc(r.x + (cx - (r.x + r.width / 2) * z1) / z1));
        r.y = int(std::trunc(r.y + (cy - (r.y + r.height / 2) * z1) / z1));
    }
    ApplyProjection(false);
}

void Camera::Drag(int x, int y) {
    if (!_state._panMode) {
        Rotate(x, y);
        return;
    }
    if (_state._mode == cdz::kView3D) {
        VECTOR2 d(_lastMouse[0] - float(x), _lastMouse[1] - float(y));
        // Turns the mouse movement into field axes; at yaw -90 the angle is zero. Scaling by
        // distance makes far views pan faster: 100 pixels at distance 15 move the focus by 3
        // units.
        d = RotateDegrees(d, -(_state._yaw + 90.0f));
        d *= 0.002f;
        d *= _state._distance;
        _state._focus[0] += d[0];
        _state._focus[1] -= d[1];
        prv_CalculateLocation();
    } else {
        auto& r = _state._orthoLocation;
        r.x = int(std::trunc(r.x - (x - _lastMouse[0])));
        // The sign differs from x because window y grows downwards while the rectangle's y grows
        // upwards.
        r.y = int(std::trunc(r.y + (y - _lastMouse[1])));
    }
    _lastMouse.Set(float(x), float(y), 0.0f);
    ApplyProjection(false);
}

void Camera::Rotate(int x, int y) {
    if (!IsPerspective()) {
        return;
    }
    _state._pitch += (float(y) - _lastMouse[1]) * 0.5f;
    _state._yaw += (_lastMouse[0] - float(x)) * 0.5f;
    _lastMouse.Set(float(x), float(y), 0.0f);
    prv_UpdateAngles();
}

void Camera::AddPitch(float degrees) {
    _state._pitch += degrees;
    prv_UpdateAngles();
}

void Camera::SetPitch(float degrees) {
    _state._pitch = degrees;
    prv_UpdateAngles();
}

void Camera::AddYaw(float degrees) {
    _state._yaw += degrees;
    prv_UpdateAngles();
}

void Camera::SetYaw(float degrees) {
    _state._yaw = degrees;
    prv_UpdateAngles();
}

// In 3D the eye and focus shift together horizontally, so heights, angles and distance survive.
// Otherwise the zoom is reset first because the division uses it: point x = 10 with width 720
// gives 250 - 360 = -110.
void Camera::FocusState(CameraState& state, VECTOR3 point) {
    if (state._mode == cdz::kView3D) {
        VECTOR3 offset = point - state._focus;
        offset[2] = 0.0f;
        state._location += offset;
        state._focus[0] = point[0];
        state._focus[1] = point[1];
    } else {
        // Centred on the point at the default zoom: the rectangle is in pixels of that zoom.
        state._orthoZoom = 0.04f;
        auto& r = state._orthoLocation;
        r.x = int(std::trunc(point[0] / state._orthoZoom - float(r.width / 2)));
        r.y = int(std::trunc(point[1] / state._orthoZoom - float(r.height / 2)));
    }
}

void Camera::SetFocus(VECTOR3 point) {
    FocusState(_state, point);
    ApplyProjection(false);
}

void Camera::SetFocusHeight(float z) {
    _state._focus[2] = z;
    SetFocus(_state._focus);
}

// Pitch, yaw and distance are not updated, so the next orbit change, such as a rotation or 3D
// zoom, computes the eye afresh from them and replaces this point.
void Camera::SetLocation(VECTOR3 point) {
    _state._location = point;
    ApplyProjection(false);
}

void Camera::LookAtState(CameraState& state, VECTOR3 eye, VECTOR3 focus) {
    if (state._mode == cdz::kView3D || state._mode == cdz::kViewCloseUp) {
        state._location = eye;
        state._focus = focus;
        const VECTOR3 v = eye - focus;
        state._distance = GetLength(v);
        state._yaw = GetAngleDegrees(VECTOR2(v[0], v[1]));
        // Turning the horizontal part by -yaw lays it along x, so flat[0] is its length and the
        // pitch follows from length and height. An eye offset of (0, -3, 4) gives distance 5,
        // flat[0] = 3 and pitch about 53.1. The pitch limits are not applied here.
        const VECTOR2 flat = RotateDegrees(VECTOR2(v[0], v[1]), -state._yaw);
        state._pitch = GetAngleDegrees(VECTOR2(flat[0], v[2]));
    } else {
        // Centred on the focus at the zoom in force.
        auto& r = state._orthoLocation;
        r.x = int(std::trunc(focus[0] / state._orthoZoom - float(r.width / 2)));
        r.y = int(std::trunc(focus[1] / state._orthoZoom - float(r.height / 2)));
    }
}

void Camera::LookAt(VECTOR3 eye, VECTOR3 focus) {
    LookAtState(_state, eye, focus);
    ApplyProjection(false);
}

void Camera::ShowOrthoRect(VECTOR2 low, VECTOR2 high) {
    if (IsPerspective()) {
        return;
    }
    ShowOrthoRectState(_state, low, high);
    ApplyProjection(false);
}

// Expects an overhead state, since LookAtState would otherwise overwrite eye and focus. The larger
// ratio wins so that both sides fit: 40 by 10 units in 720 by 320 pixels gives 1.1 * 40 / 720,
// about 0.061. The zoom is set before LookAtState, which centres with it. A rectangle needing more
// than _orthoZoomMax is centred but cut off.
void Camera::ShowOrthoRectState(CameraState& state, VECTOR2 low, VECTOR2 high) {
    const auto& r = state._orthoLocation;
    const float width = std::max(r.width, 1);
    const float height = std::max(r.height, 1);
    // A margin of a twentieth on every side.
    const float zoom = 1.1f * std::max((high[0] - low[0]) / width, (high[1] - low[1]) / height);
    state._orthoZoom = std::clamp(zoom, state._orthoZoomMin, state._orthoZoomMax);
    LookAtState(state, VECTOR3(0.0f, 0.0f, 0.0f), VECTOR3(0.5f * (low[0] + high[0]), 0.5f * (low[1] + high[1]), 0.0f));
}

void Camera::LookAt(const CameraView& view) { LookAt(view.GetLocation(), view.GetFocus()); }

void Camera::ResetView() {
    if (_state._mode == cdz::kView3D) {
        _state._focus.Set(0.0f, 0.0f, 0.0f);
        _state._direction.Set(0.0f, -1.0f, -1.0f);
        _state._pitch = 45.0f;
        _state._yaw = -90.0f;
        _state._distance = 15.0f;
        prv_CalculateLocation();
    } else {
        _state._orthoZoom = 0.04f;
        _state._orthoLocation.x = -360;
        _state._orthoLocation.y = -160;
    }
    ApplyProjection(false);
}

void Camera::PushState() { _savedStates.push_back(_state); }

void Camera::PopState() {
    if (_savedStates.empty()) {
        return;
    }
    _state = _savedStates.back();
    _savedStates.pop_back();
    // The mode is already restored with the state; this call serves to reload the projection,
    // which it does unless the mode is locked.
    SetMode(_state._mode);
}

VECTOR2 Camera::ScalePoint(int x, int y) const { return VECTOR2(float(x * _scaleFactor), float(y * _scaleFactor)); }

// Uses the matrices in force, so the wanted view must be applied beforehand. Depth runs from 0 at
// the near plane to 1 at the far one; without a context the result is (0, 0, 0).
void Camera::UnProjectPoint(int x, int y, double depth, double& outX, double& outY, double& outZ) const {
    outX = outY = outZ = 0.0;
    if (!HasCurrentContext()) {
        return;
    }
    GLint viewport[4];
    GLdouble modelView[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Brings the viewport down to the units of x and y before y is flipped: height 600 at scale 2
    // becomes 300, so y = 100 is passed as 200.
    viewport[2] = GLint(viewport[2] / _scaleFactor);
    viewport[3] = GLint(viewport[3] / _scaleFactor);
    gluUnProject(x, viewport[3] - y, depth, modelView, projection, viewport, &outX, &outY, &outZ);
}
