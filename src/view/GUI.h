#pragma once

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

private:
    Camera _camera;
};
