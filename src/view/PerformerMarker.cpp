/*
 * Turns one picture file into a performer marker in two forms: a masked wxBitmap, and an OpenGL
 * alpha texture with a display list that draws it. Create comes first and loads the picture; with
 * a GL context current it makes the texture at once, otherwise it keeps a copy of the alpha.
 * GetList then makes the texture from that copy on the first call that finds a context. The
 * marker's label comes from its file name.
 */
#include "view/PerformerMarker.h"

#include "foundation/ImageFile.h"
#include "foundation/Painter.h"
#include "view/Camera.h"
#include "view/GUI.h"
#include "view/TextureUpload.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <GL/gl.h>

#include <map>

namespace {
// A marker 64 pixels wide is this many field units from its centre to its edge.
constexpr float kPerformerMarkerHalfPer64 = Painter::kMarkerHalfHeight;

// Any other code, GL_OUT_OF_MEMORY included, comes out as "Unknown Error"; the number logged
// beside it tells them apart.
const char* PerformerMarkerListError(GLenum code) {
    switch (code) {
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        default:
            return "Unknown Error";
    }
}

// Reading the error also clears it, so each call reports on the steps since the last check. It
// only logs; the caller carries on.
void PerformerMarkerCheckList() {
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) {
        wxLogError("PerformerMarker::CreateTexture error creating list: %i : %s", int(code),
                   PerformerMarkerListError(code));
    }
}
}  // namespace

bool PerformerMarker::Create(const wxString& file) {
    if (!wxFileName::FileExists(file)) {
        wxLogError("PerformerMarker::Create File %s does not exist", file);
        return false;
    }
    _fileName = wxFileName(file).GetFullName();
    // Fills the members through its reference parameters. Success with _list still 0 means that no
    // context was current.
    if (!CreateTexture(_image, file, _texture, _list)) {
        return false;
    }
    if (_list == 0 && _image.HasAlpha()) {
        // The mask below takes the alpha away; the texture still to be made needs it.
        const unsigned char* alpha = _image.GetAlpha();
        // One byte per pixel, so a 64 by 64 picture keeps 4096 bytes.
        _pendingAlpha.assign(alpha, alpha + _image.GetWidth() * _image.GetHeight());
    }
    // Alpha below 128 turns into the white mask colour and is see-through, the rest becomes
    // opaque: 127 vanishes, 128 stays. The size is unchanged, so GetList can still read the kept
    // alpha by the image's width and height.
    _image.ConvertAlphaToMask(255, 255, 255, 128);
    _bitmap = wxBitmap(_image, -1, 1.0);
    _created = 1;
    SetLabelFromName(_fileName);
    return true;
}

bool PerformerMarker::CreateTexture(wxImage& image, const wxString& path, unsigned int& texture, unsigned int& list) {
    wxLogDebug("PerformerMarker::CreateTexture %s", path);
    if (!cdz::image::LoadImageFile(image, path, wxBITMAP_TYPE_ANY, -1) || !image.IsOk()) {
        wxLogError("PerformerMarker::CreateTexture UNABLE TO LOAD Performer Marker %s", path);
        return false;
    }
    // A picture without alpha has no shape to draw: its dark strokes become the shape.
    if (!image.HasAlpha()) {
        image.InitAlpha();
        unsigned char* rgb = image.GetData();
        unsigned char* alpha = image.GetAlpha();
        for (int i = 0, n = image.GetWidth() * image.GetHeight(); i < n; ++i) {
            // The darker the pixel, the more opaque: white gives 0, black 255, and (30, 60, 90)
            // with a mean of 60 gives 195.
            alpha[i] = static_cast<unsigned char>(255 - (rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
        }
    }
    // A page drawn before the canvas ever showed this marker has no GL context: the
    // texture and the list are made when the marker is first drawn on the canvas.
    if (!Camera::HasCurrentContext()) {
        wxLogDebug("PerformerMarker::CreateTexture no GL context yet for %s", path);
        return true;
    }
    return prv_MakeTexture(image.GetAlpha(), image.GetWidth(), image.GetHeight(), texture, list);
}

// Returns 0 as long as no context has been current. If making the texture fails, the alpha is kept
// and the next call tries again.
unsigned int PerformerMarker::GetList() {
    if (_list == 0 && !_pendingAlpha.empty() && Camera::HasCurrentContext() &&
        prv_MakeTexture(_pendingAlpha.data(), _image.GetWidth(), _image.GetHeight(), _texture, _list)) {
        _pendingAlpha.clear();
    }
    return _list;
}

bool PerformerMarker::prv_MakeTexture(const unsigned char* alpha, int width, int height, unsigned int& texture,
                                      unsigned int& list) {
    // Clears errors left by earlier GL calls, which the check after glGenTextures would otherwise
    // take for its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    texture = name;
    wxLogDebug("glGenTextures %d", int(texture));
    const GLenum code = glGetError();
    if (code != GL_NO_ERROR) {
        wxLogError("PerformerMarker::CreateTexture error creating texture: %i : %s", int(code),
                   code == GL_INVALID_VALUE ? "GL_INVALID_VALUE" : "Unknown error");
        wxLogDebug("glDeleteTextures%d %d", 9, int(texture));
        glDeleteTextures(1, &name);
        texture = 0;
        return false;
    }
    // The texture holds coverage only, no colour of its own.
    cdz::view::UploadTexture(name, {}, GL_ALPHA, width, height, GL_ALPHA, alpha);
    PerformerMarkerCheckList();
    // The size on the field follows the pixel size: a width of 64 gives the constant itself, 32
    // half of it, 128 twice. Width and height scale alike, which keeps the picture's proportions.
    const float halfWidth = kPerformerMarkerHalfPer64 * float(width) / 64.0f;
    const float halfHeight = kPerformerMarkerHalfPer64 * float(height) / 64.0f;
    _halfWidth = halfWidth;
    _halfHeight = halfHeight;
    list = glGenLists(1);
    PerformerMarkerCheckList();
    Gui::CompileTexturedRect(list, name, halfWidth, halfHeight, true);
    PerformerMarkerCheckList();
    return true;
}

// Directory and extension are dropped first: "a.png" gives "a", "pnd.png" gives "#". The lookup is
// case-sensitive, and a longer name not in the table leaves the label as it was.
void PerformerMarker::SetLabelFromName(const wxString& fileName) {
    const wxString name = wxFileName(fileName).GetName();
    if (name.length() == 1) {
        _label = name;
        return;
    }
    static const std::map<wxString, wxString> signs = {
        {"and", "&"}, {"ast", "*"}, {"at", "@"},  {"crt", "^"}, {"dlr", "$"}, {"ex", "!"},
        {"lbr", "("}, {"per", "%"}, {"pnd", "#"}, {"prd", "."}, {"rbr", ")"},
    };
    if (auto it = signs.find(name); it != signs.end()) {
        _label = it->second;
    }
}
