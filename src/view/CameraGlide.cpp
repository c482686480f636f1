/*
 * Moves a camera between two stored views by blending them at an eased share of the elapsed clock
 * time. A glide holds its ends in _from and _to and is advanced by Step. Taking up a follow has
 * its own starting view and time and is advanced by Follow, whose target moves with the performer.
 * Both reach the camera through ApplyView, and a change of view mode drops either one.
 */
#include "view/CameraGlide.h"

#include "foundation/Clock.h"
#include "foundation/Ids.h"

#include <algorithm>
#include <cmath>

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

VECTOR3 Lerp(const VECTOR3& a, const VECTOR3& b, float t) {
    return VECTOR3(Lerp(a[0], b[0], t), Lerp(a[1], b[1], t), Lerp(a[2], b[2], t));
}

int LerpInt(int a, int b, float t) { return int(std::lround(Lerp(float(a), float(b), t))); }

// Puts the view of state on the camera; its mode, pan switch and limits stay the camera's own.
void ApplyView(Camera& camera, const CameraState& view) {
    CameraState state = camera.GetState();
    state._location = view._location;
    state._focus = view._focus;
    state._pitch = view._pitch;
    state._yaw = view._yaw;
    state._distance = view._distance;
    state._orthoLocation = view._orthoLocation;
    state._orthoZoom = view._orthoZoom;
    camera.SetState(state);
    camera.ApplyProjection(false);
}

}  // namespace

float CameraGlide::Ease(float t) {
    // The fraction passes 1 when a frame comes after the end: 500 ms of 450 is 1.11 and counts as
    // 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

CameraState CameraGlide::Blend(const CameraState& from, const CameraState& to, float fraction) {
    const float t = Ease(fraction);
    CameraState state = to;
    if (t >= 1.0f) {
        return state;
    }
    state._focus = Lerp(from._focus, to._focus, t);
    if (to._mode == cdz::kView3D || to._mode == cdz::kViewCloseUp) {
        // fmod leaves a turn between -360 and 360, and the next two lines bring it within half a
        // circle. From 350 to 10 the difference of -340 becomes +20, so at t 0.5 the yaw is 360
        // and not 180.
        float turn = std::fmod(to._yaw - from._yaw, 360.0f);
        if (turn > 180.0f) turn -= 360.0f;
        if (turn < -180.0f) turn += 360.0f;
        state._yaw = from._yaw + turn * t;
        state._pitch = Lerp(from._pitch, to._pitch, t);
        state._distance = Lerp(from._distance, to._distance, t);
        const double yaw = state._yaw * M_PI / 180.0;
        const double pitch = state._pitch * M_PI / 180.0;
        // Worked out from the blended angles and distance, so that the eye swings round the focus;
        // a straight blend of the two locations would disagree with them.
        state._location = state._focus + VECTOR3(float(state._distance * std::cos(pitch) * std::cos(yaw)),
                                                 float(state._distance * std::cos(pitch) * std::sin(yaw)),
                                                 float(state._distance * std::sin(pitch)));
    } else {
        state._orthoLocation.x = LerpInt(from._orthoLocation.x, to._orthoLocation.x, t);
        state._orthoLocation.y = LerpInt(from._orthoLocation.y, to._orthoLocation.y, t);
        state._orthoZoom = Lerp(from._orthoZoom, to._orthoZoom, t);
    }
    return state;
}

float CameraGlide::prv_Fraction(long long start) const {
    return float(Clock::Get().Now() - start) / float(kDurationMs);
}

void CameraGlide::FlyTo(const Camera& camera, const VECTOR3& eye, const VECTOR3& focus) {
    CameraState target = camera.GetState();
    Camera::LookAtState(target, eye, focus);
    GlideTo(camera, target);
}

void CameraGlide::GlideTo(const Camera& camera, const CameraState& target) {
    _from = camera.GetState();
    _to = target;
    _start = Clock::Get().Now();
    _active = true;
}

void CameraGlide::BeginFollow(const Camera& camera) {
    // A glide still under way is dropped, or Step would move the camera against Follow.
    _active = false;
    _following = true;
    _followFrom = camera.GetState();
    _followStart = Clock::Get().Now();
}

void CameraGlide::EndFollow(const Camera& camera) {
    _following = false;
    CameraState target = camera.GetState();
    target._focus[2] = 0.0f;
    GlideTo(camera, target);
}

void CameraGlide::Follow(Camera& camera, const VECTOR3& focus) {
    CameraState target = camera.GetState();
    // Blend needs two states of one mode, so after a switch of view the performer is focused
    // directly.
    if (_following && _followFrom._mode != target._mode) {
        _following = false;
    }
    if (_following) {
        // The camera's own state already holds the last blend, so the target is rebuilt from the
        // starting view on each call.
        target = _followFrom;
        // Where the camera would stand on the performer, from the view following began in.
        target._focus[2] = 0.4f;
        Camera::FocusState(target, focus);
        const float fraction = prv_Fraction(_followStart);
        if (fraction >= 1.0f) {
            _following = false;
        }
        ApplyView(camera, Blend(_followFrom, target, fraction));
    } else {
        Camera::FocusState(target, focus);
        ApplyView(camera, target);
    }
}

void CameraGlide::Stop() {
    _active = false;
    _following = false;
}

bool CameraGlide::Step(Camera& camera) {
    if (!_active) {
        return false;
    }
    // A switch of view since the start ends the glide where it is.
    if (camera.GetMode() != _to._mode) {
        _active = false;
        return false;
    }
    // Read once, so that the glide ends only in a call that has also put the target view on the
    // camera.
    const float fraction = prv_Fraction(_start);
    ApplyView(camera, Blend(_from, _to, fraction));
    if (fraction >= 1.0f) {
        _active = false;
    }
    return true;
}
