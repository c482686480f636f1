#pragma once

#include "foundation/Ids.h"
#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

#include <vector>

class CameraView;

// The live view of the camera; copied whole when an editor borrows the camera.
struct CameraState {
    struct Rect {
        int x;
        int y;
        int width;
        int height;
    };

    VECTOR3 _location{0.0f, 0.0f, 0.0f};
    VECTOR3 _focus{0.0f, 0.0f, 0.0f};
    VECTOR3 _direction{0.0f, -1.0f, -1.0f};
    float _pitch = 45.0f;
    float _yaw = -90.0f;
    float _distance = 15.0f;
    Rect _orthoLocation{-360, -160, 720, 320};
    float _orthoZoom = 0.04f;
    float _orthoZoomMin = 0.001f;
    float _orthoZoomMax = 0.4f;
    float _distanceMin = 0.65f;
    float _distanceMax = 500.0f;
    int _mode = cdz::kView2D;
    bool _panMode = true;
};

// The view of the field canvas: an orbiting perspective (701), the top-down
// orthographic view of the 2D modes (702, 703) and the locked close-up of the
// editors (704). Operations that touch OpenGL need the canvas's context current.
class Camera {
public:
    Camera();

    int GetMode() const { return _state._mode; }
    void SetMode(int mode);
    void SetModeLocked(bool locked) { _modeLocked = locked; }
    bool IsModeLocked() const { return _modeLocked; }
    void SetPanMode(bool pan) { _state._panMode = pan; }
    bool IsPanMode() const { return _state._panMode; }

    VECTOR3 GetLocation() const { return _state._location; }
    VECTOR3 GetFocus() const { return _state._focus; }
    VECTOR3 GetDirection() const { return _state._direction; }
    float GetPitch() const { return _state._pitch; }
    float GetYaw() const { return _state._yaw; }
    float GetDistance() const { return _state._distance; }
    const CameraState::Rect& GetOrthoLocation() const { return _state._orthoLocation; }

    float GetOrthoZoom() const { return _state._orthoZoom; }
    void SetOrthoZoom(float zoom) { _state._orthoZoom = zoom; }
    float GetZoom() const;
    float GetZoomFraction() const;
    void SetMaxZoom(float value, int mode);
    void SetMinZoom(float value, int mode);

    double GetScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(double factor) { _scaleFactor = factor; }
    void SetViewport(int width, int height);

    void ApplyProjection(bool keep);
    void ApplyViewTransform(bool keep);

    void Zoom(float step);
    void Drag(int x, int y);
    void Rotate(int x, int y);
    // The point a drag or rotation starts from (the mouse press).
    void SetLastMouse(int x, int y) { _lastMouse.Set(float(x), float(y), 0.0f); }
    VECTOR3 GetLastMouse() const { return _lastMouse; }

    void AddPitch(float degrees);
    void SetPitch(float degrees);
    void AddYaw(float degrees);
    void SetYaw(float degrees);

    void SetFocus(VECTOR3 point);
    void SetFocusHeight(float z);
    void SetLocation(VECTOR3 point);
    void LookAt(VECTOR3 eye, VECTOR3 focus);
    // A saved view: its eye point and the point it looks at.
    void LookAt(const CameraView& view);
    void ResetView();
    // Orthographic modes: the zoom and pan that show the rectangle whole and centred.
    void ShowOrthoRect(VECTOR2 low, VECTOR2 high);

    void PushState();
    void PopState();
    // The live state as a whole, for a glide between two views.
    const CameraState& GetState() const { return _state; }
    void SetState(const CameraState& state) { _state = state; }
    // What LookAt and SetFocus make of a state, without applying it.
    static void LookAtState(CameraState& state, VECTOR3 eye, VECTOR3 focus);
    static void FocusState(CameraState& state, VECTOR3 point);
    // Zooms and pans an overhead state so that the field rectangle fills the view.
    static void ShowOrthoRectState(CameraState& state, VECTOR2 low, VECTOR2 high);
    size_t GetSavedStateCount() const { return _savedStates.size(); }

    VECTOR2 ScalePoint(int x, int y) const;
    void UnProjectPoint(int x, int y, double depth, double& outX, double& outY, double& outZ) const;
    void LogState() const {}

    // Whether an OpenGL context is current on this thread.
    static bool HasCurrentContext();

    bool IsPerspective() const { return _state._mode == cdz::kView3D || _state._mode == cdz::kViewCloseUp; }

private:
    void prv_CalculateLocation();
    void prv_UpdateAngles();
    static bool prv_IsFollowingPerformer();

    CameraState _state;
    std::vector<CameraState> _savedStates;
    bool _modeLocked = false;
    double _scaleFactor = 1.0;
    int _viewportWidth = 1;
    VECTOR3 _lastMouse{0.0f, 0.0f, 0.0f};
};
