#pragma once

#include "view/PicturePreload.h"

#include <wx/string.h>

// Pictures of the program's own folder kept as the renderer takes them (levels or
// BGRA pixels), one file each in a folder of the user's cache, so that a later start
// reads them instead of decoding and scaling them again. Each file names the size and
// time of the picture it was made from and is used only while those still hold; a file
// that does not read whole is left alone and the picture decoded. The levels read are
// mapped from their file (MipChain::Level::mapped) rather than copied. Any thread.
class DecodedPictureCache {
public:
    enum class Form { Levels = 1, Bgra = 2 };

    // folder ends in a separator; an empty one keeps nothing.
    explicit DecodedPictureCache(wxString folder);

    // The kept levels of source (a picture file, by its full path) in form, or false.
    // A BGRA picture is one level of four bytes a pixel.
    bool Read(const wxString& source, const wxString& name, Form form, PicturePreload::MipChain& chain) const;
    // Keeps the levels (count of them, the largest first; width x height pixels of two bytes
    // with luminanceAlpha, else four) as source's form, replacing what was kept. Failing to write is not an error: the
    // next start decodes the picture again.
    void Write(const wxString& source, const wxString& name, Form form, const PicturePreload::MipChain::Level* levels,
               size_t count, bool luminanceAlpha) const;

    // The file a picture named name (relative to the program's folder) is kept in.
    wxString FileFor(const wxString& name, Form form) const;

private:
    wxString _folder;
};
