#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <vector>

// One performer marker picture: its alpha as a GL texture, a display list that
// draws it as a square in the current colour, a masked bitmap for device
// contexts, and the character it shows. The texture and the list belong to the
// field canvas's context and are not deleted with the marker.
class PerformerMarker {
public:
    PerformerMarker() = default;

    // Loads the file (a path with its folder) and makes the texture, list and bitmap.
    bool Create(const wxString& file);
    // Loads the image from the path and makes the texture and the list.
    bool CreateTexture(wxImage& image, const wxString& path, unsigned int& texture, unsigned int& list);
    void SetLabelFromName(const wxString& fileName);

    bool IsCreated() const { return _created != 0; }
    const wxString& GetFileName() const { return _fileName; }
    const wxString& GetLabel() const { return _label; }
    const wxImage& GetImage() const { return _image; }
    const wxBitmap& GetBitmap() const { return _bitmap; }
    unsigned int GetTexture() const { return _texture; }
    // The half sizes of the square the list draws, in field units.
    float GetHalfWidth() const { return _halfWidth; }
    float GetHalfHeight() const { return _halfHeight; }
    // The list, made first when the marker was created without a GL context.
    unsigned int GetList();

private:
    bool prv_MakeTexture(const unsigned char* alpha, int width, int height, unsigned int& texture, unsigned int& list);

    int _created = 0;
    wxString _fileName;
    wxString _label;
    wxImage _image;
    wxBitmap _bitmap;
    unsigned int _texture = 0;
    unsigned int _list = 0;
    float _halfWidth = 0.0f;
    float _halfHeight = 0.0f;
    // The picture's alpha, kept until the texture can be made.
    std::vector<unsigned char> _pendingAlpha;
};
