#pragma once

#include "models/Camera.h"
#include "motion/BezierRenderer.h"

#include <wx/string.h>

#include <utility>
#include <vector>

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
    // The one drawer of curves and curved moves.
    BezierRenderer* GetBezierRenderer() { return &_bezierRenderer; }

    // The equipment list (stand-in: id and name of each entry, searched in order).
    void AddEquipmentTexture(int id, const wxString& name) { _equipment.emplace_back(id, name); }
    void ClearEquipmentTextures() { _equipment.clear(); }
    wxString GetEquipmentName(int id) const;
    int GetEquipmentId(const wxString& name) const;

private:
    Camera _camera;
    BezierRenderer _bezierRenderer;
    std::vector<std::pair<int, wxString>> _equipment;
};
