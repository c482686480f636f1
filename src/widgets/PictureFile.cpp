/*
 * Decodes through wxImage and converts at the end; a missing path returns before the decoder is
 * called at all.
 */
#include "widgets/PictureFile.h"

#include "foundation/ImageFile.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

namespace cdz::misc {

wxBitmap ReadBitmap(const wxString& path, wxBitmapType type) {
    if (!wxFileExists(path)) {
        return wxBitmap();
    }
    wxImage image;
    if (!cdz::image::LoadImageFile(image, path, type)) {
        return wxBitmap();
    }
    return wxBitmap(image);
}

}  // namespace cdz::misc
