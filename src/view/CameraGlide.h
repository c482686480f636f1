#pragma once

#include "foundation/VECTOR3.h"
#include "view/Camera.h"

// Moves the field camera from one view to another over a short time instead of
// cutting: the camera presets fly there, following a performer takes the focus
// up and lets it go gently. The canvas steps it once per frame and keeps
// repainting while it is under way; the time is the program's clock.
class CameraGlide {
public:
    static constexpr long long kDurationMs = 450;

    // Flies the camera to look at focus from eye (in the 2D modes: centres the view on focus).
    void FlyTo(const Camera& camera, const VECTOR3& eye, const VECTOR3& focus);
    // Glides to a state of the camera's own mode.
    void GlideTo(const Camera& camera, const CameraState& target);
    // Following starts: the next frames blend from where the camera is to the performer.
    void BeginFollow(const Camera& camera);
    // Following ends: the focus sinks to the ground; the 2D view stays where it is.
    void EndFollow(const Camera& camera);
    // The followed performer's place this frame: blended while following is taken up, else exact.
    void Follow(Camera& camera, const VECTOR3& focus);
    void Stop();

    // Puts the camera where the glide is now; false once nothing is under way.
    bool Step(Camera& camera);
    bool IsActive() const { return _active || _following; }

    // The blend of two states of one mode at a fraction 0..1 (turns take the short way round).
    static CameraState Blend(const CameraState& from, const CameraState& to, float fraction);
    // Slow at both ends, so that neither the start nor the end jumps.
    static float Ease(float t);

private:
    float prv_Fraction(long long start) const;

    bool _active = false;
    CameraState _from;
    CameraState _to;
    long long _start = 0;
    // Taking up a follow: blending from _followFrom to the moving performer.
    bool _following = false;
    CameraState _followFrom;
    long long _followStart = 0;
};
