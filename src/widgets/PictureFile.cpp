#include "widgets/PictureFile.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>

namespace cdz::misc {

wxBitmap ReadBitmap(const wxString& path, wxBitmapType type) {
    if (!wxFileExists(path)) {
        return wxBitmap();
    }
    wxImage image;
    if (!image.LoadFile(path, type)) {
        return wxBitmap();
    }
    return wxBitmap(image);
}

}  // namespace cdz::misc
