#include "view/EquipmentTexture.h"

#include "models/Camera.h"

#include <wx/log.h>

#include <GL/gl.h>

#include <vector>

EquipmentTexture::EquipmentTexture() {
    if (!Camera::HasCurrentContext()) {
        return;
    }
    glGenTextures(1, &_texture);
    wxLogTrace("GL", "EquipmentTexture::EquipmentTexture glGenTextures %d", int(_texture));
    _list = glGenLists(1);
}

bool EquipmentTexture::LoadImage(const wxString& path) {
    wxImage image;
    bool loaded = false;
    {
        wxLogNull quiet;
        loaded = image.LoadFile(path, wxBITMAP_TYPE_ANY) && image.IsOk();
    }
    if (!loaded) {
        wxLogError("EquipmentTexture::LoadImage could not load %s", path);
        return false;
    }
    if (!Camera::HasCurrentContext()) {
        wxLogError("EquipmentTexture::LoadImage no GL context for %s", path);
        return false;
    }
    _image = image;
    _bitmap = wxBitmap(_image);
    if (_texture == 0) {
        glGenTextures(1, &_texture);
        wxLogTrace("GL", "EquipmentTexture::LoadImage glGenTextures %d", int(_texture));
    }
    // A picture without alpha is drawn whole rather than from undefined memory.
    const int count = _image.GetWidth() * _image.GetHeight();
    std::vector<unsigned char> opaque;
    const unsigned char* alpha = _image.GetAlpha();
    if (alpha == nullptr) {
        opaque.assign(count, 255);
        alpha = opaque.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, _image.GetWidth(), _image.GetHeight(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 alpha);
    return true;
}

void EquipmentTexture::CreateDisplayList() {
    if (_list == 0) {
        if (!Camera::HasCurrentContext()) {
            return;
        }
        _list = glGenLists(1);
    }
    const float half = _width / 2.0f;
    glNewList(_list, GL_COMPILE);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-half, 0.0f);
    glTexCoord2f(0, 1);
    glVertex2f(-half, -_height);
    glTexCoord2f(1, 1);
    glVertex2f(half, -_height);
    glTexCoord2f(1, 0);
    glVertex2f(half, 0.0f);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glEndList();
}
