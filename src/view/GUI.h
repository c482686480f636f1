#pragma once

#include "models/Camera.h"
#include "models/ModelControl.h"
#include "tools/BullPen.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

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

    // The 3D model control, the staging area and the performers' markers (stand-ins).
    ModelControl* GetModelControl() { return &_modelControl; }
    BullPen* GetBullPen() { return &_bullPen; }
    wxBitmap CreatePerformerMarkerBitmap(const wxColour& /*colour*/, const wxString& /*marker*/) { return wxBitmap(); }
    int GetEquipmentId(const wxString& /*name*/) const { return 0; }
    void UpdateModelAnimation(double /*timeStep*/, int /*part*/) {}
    void SnapToGrid(VECTOR3& out, const VECTOR3& point) const;

private:
    Camera _camera;
    ModelControl _modelControl;
    BullPen _bullPen;
};
