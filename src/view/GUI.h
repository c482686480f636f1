#pragma once

#include "models/Camera.h"

class VECTOR3;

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

private:
    Camera _camera;
};
