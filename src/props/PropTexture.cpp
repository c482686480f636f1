/*
 * Puts a prop face's texture in use around its drawing, with Bind before and Unbind after, and
 * stores the face's path, scale and show flag. The image and the texture name are not stored, so a
 * load leaves both as they were.
 */
#include "props/PropTexture.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Painter.h"

#include <wx/log.h>

void PropTexture::Reset() {
    wxLogDebug("glDeleteTextures%d %d, filename: %s", 10, static_cast<int>(texture), path);
    wxLogDebug("%s", path);
    path.clear();
    image = wxImage();
    scale = VECTOR2(1.0f, 1.0f);
    show = false;
    if (texture != 0) {
        Painter::Get().DeleteTexture(texture);
    }
}

void PropTexture::Bind() {
    // The decision is kept so that Unbind undoes just what Bind did, even if show or the setting
    // changes in between.
    _bound = show && GlobalSettings::Instance()->IsPropTexturesEnabled();
    if (_bound) {
        Painter::Get().BindTexture(texture);
    }
}

void PropTexture::Unbind() {
    if (_bound) {
        Painter::Get().UnbindTexture();
        _bound = false;
    }
}

template <class Archive>
void PropTexture::save(Archive& ar, const unsigned int /*version*/) const {
    ar << path << scale << show;
    // The slot of the texture name: its names are the canvas's, never stored.
    const int none = 0;
    ar << none;
}

template <class Archive>
void PropTexture::load(Archive& ar, const unsigned int /*version*/) {
    ar >> path >> scale >> show;
    // The slot must still be read, or the next value in the archive would be taken from the wrong
    // place.
    int discarded = 0;
    ar >> discarded;
}

template void PropTexture::save<cdz::files::TextOArchive>(cdz::files::TextOArchive&, const unsigned int) const;
template void PropTexture::load<cdz::files::CheckedTextIArchive>(cdz::files::CheckedTextIArchive&, const unsigned int);
