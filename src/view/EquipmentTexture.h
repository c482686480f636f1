#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

// One entry of the equipment list: the picture and material of a piece of
// equipment, its alpha as a GL texture and a list drawing it hanging below the origin.
class EquipmentTexture {
public:
    // Takes a texture and a list name when a GL context is current (else on first use).
    EquipmentTexture();
    // Gives its texture and list back to the context (when one is current).
    ~EquipmentTexture();
    EquipmentTexture(const EquipmentTexture&) = delete;
    EquipmentTexture& operator=(const EquipmentTexture&) = delete;

    void SetMaterialPath(const wxString& path) { _materialPath = path; }
    const wxString& GetMaterialPath() const { return _materialPath; }
    void SetId(int id) { _id = id; }
    int GetId() const { return _id; }
    void SetName(const wxString& name) { _name = name; }
    const wxString& GetName() const { return _name; }
    void SetScale(float scale) { _scale = scale; }
    void SetWidth(float w) { _width = w * _scale; }
    void SetHeight(float h) { _height = h * _scale; }
    float GetWidth() const { return _width; }
    float GetHeight() const { return _height; }
    wxBitmap GetBitmap() const { return _bitmap; }
    unsigned int GetList() const { return _list; }
    unsigned int GetTexture() const { return _texture; }
    const wxImage& GetImage() const { return _image; }
    // Loads the picture, makes its bitmap and uploads its alpha into the entry's texture.
    bool LoadImage(const wxString& path);
    // The picture to load when the entry is first drawn (most never are in a session).
    void SetPicturePath(const wxString& path) {
        _picturePath = path;
        _picturePending = !path.empty();
    }
    // Loads the picture named by SetPicturePath and compiles the list, once, when a GL context is current.
    void EnsurePicture();
    // Compiles the entry's list: the picture, width by height, in the current colour.
    void CreateDisplayList();
    void SetRoot(int index, const wxString& root) { (index == 0 ? _root1 : _root2) = root; }
    const wxString& GetRoot(int index) const { return index == 0 ? _root1 : _root2; }
    float GetScale() const { return _scale; }

private:
    wxString _materialPath;
    int _id = 0;
    wxString _name;
    wxString _root1;
    wxString _root2;
    wxString _picturePath;
    bool _picturePending = false;
    wxImage _image;
    wxBitmap _bitmap;
    unsigned int _texture = 0;
    unsigned int _list = 0;
    float _width = 0.0f;
    float _height = 0.0f;
    float _scale = 1.0f;
};
