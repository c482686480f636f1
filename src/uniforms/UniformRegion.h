#pragma once

#include <wx/filename.h>
#include <wx/string.h>

// The dress of one region of a body model: its Cal3D material (the file it was
// read from and its core material id, now and as loaded) and the texture and
// shape images of that material.
class UniformRegion {
public:
    UniformRegion() = default;
    UniformRegion(const UniformRegion&) = default;
    UniformRegion& operator=(const UniformRegion&) = default;

    const wxFileName& GetTextureFile() const { return _textureFile; }
    void SetTextureFile(const wxFileName& file) { _textureFile = file; }
    const wxFileName& GetShapeFile() const { return _shapeFile; }
    void SetShapeFile(const wxFileName& file) { _shapeFile = file; }

    const wxString& GetMaterialName() const { return _materialName; }
    int GetMaterialId() const { return _materialId; }
    const wxString& GetDefaultMaterialName() const { return _defaultMaterialName; }
    int GetDefaultMaterialId() const { return _defaultMaterialId; }

    // With isDefault the material also becomes the one the region returns to.
    void SetMaterial(const wxString& name, int materialId, bool isDefault) {
        _materialName = name;
        _materialId = materialId;
        if (isDefault) {
            _defaultMaterialName = name;
            _defaultMaterialId = materialId;
        }
    }

private:
    wxFileName _textureFile;
    wxFileName _shapeFile;
    wxString _defaultMaterialName;
    int _defaultMaterialId = -1;
    wxString _materialName;
    int _materialId = -1;
};
