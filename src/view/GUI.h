#pragma once

#include "foundation/VECTOR3.h"
#include "models/Camera.h"

// The field renderer (stand-in: the rebuild entry points and the camera).
class Gui {
public:
    static Gui* Instance();
    static void DeleteInstance();

    void CreateField() {}
    void CreateGrid() {}
    void CreateSkyboxTextures() {}
    Camera* GetCamera() { return &_camera; }
    // Curve handle markers (stand-in: an untextured square of the marble size at the origin).
    void DrawRedMarble(const VECTOR3& point);
    void DrawYellowMarble(const VECTOR3& point);
    // The shared dot image (stand-in: an untextured square at the origin).
    void DrawDot();
    // Snapping (stand-in: snapping is off, points stay as given).
    VECTOR3 SnapToGrid(const VECTOR3& point) const { return point; }
    // Grid distance over divisions on an axis (stand-in: a fixed 1.875 field units).
    float GetMinorGridStep(int /*axis*/) const { return 1.875f; }

private:
    Camera _camera;
};
