/*
 * Holds one equipment picture and prepares its GL texture and the display list that draws it.
 * SetPicturePath only notes a path; EnsurePicture later loads that file through LoadImage and, if
 * this works, compiles the list. GL names need a current context, so the constructor makes them
 * only when there is one, and LoadImage and CreateDisplayList make whichever is still zero. The
 * list holds the width and height of the moment it was compiled, so a later size needs a new list.
 */
#include "view/EquipmentTexture.h"

#include "foundation/ImageFile.h"
#include "view/Camera.h"
#include "view/GUI.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <GL/gl.h>

EquipmentTexture::EquipmentTexture() {
    if (!Camera::HasCurrentContext()) {
        return;
    }
    glGenTextures(1, &_texture);
    wxLogTrace("GL", "EquipmentTexture::EquipmentTexture glGenTextures %d", int(_texture));
    _list = glGenLists(1);
}

EquipmentTexture::~EquipmentTexture() {
    if (!Camera::HasCurrentContext()) {
        return;
    }
    if (_texture != 0) {
        wxLogTrace("GL", "glDeleteTextures%d %d", 1, int(_texture));
        glDeleteTextures(1, &_texture);
    }
    if (_list != 0) {
        glDeleteLists(_list, 1);
    }
}

bool EquipmentTexture::LoadImage(const wxString& path) {
    wxImage image;
    bool loaded = false;
    {
        // Silences wxWidgets' own messages inside these braces only, so the single error below is
        // still logged.
        wxLogNull quiet;
        loaded = cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY) && image.IsOk();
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
    Gui::UploadAlphaTexture(_texture, _image);
    return true;
}

void EquipmentTexture::EnsurePicture() {
    // Without a context the picture stays pending, and a later call can still load it.
    if (!_picturePending || !Camera::HasCurrentContext()) {
        return;
    }
    // Cleared before the attempt: a missing or unreadable file is tried once and not at every
    // draw.
    _picturePending = false;
    if (wxFileExists(_picturePath) && LoadImage(_picturePath)) {
        CreateDisplayList();
    }
}

void EquipmentTexture::CreateDisplayList() {
    if (_list == 0) {
        if (!Camera::HasCurrentContext()) {
            return;
        }
        _list = glGenLists(1);
    }
    // Width 2 and height 3 give a quad from x -1 to 1 and from y 0 down to -3.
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
    // Running the list changes the context's state, so it ends on GL_MODULATE, GL's default mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glEndList();
}
