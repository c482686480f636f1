/*
 * Tests a picture file in two stages, first the file check and then a trial decode whose result is
 * thrown away.
 */
#include "tools/view/PictureCheck.h"

#include "foundation/ImageFile.h"
#include "foundation/ImageFileCheck.h"

#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace cdz::tools {

wxString CheckPicture(const wxString& path) {
    wxString problem = cdz::image::CheckImageFile(path);
    if (problem.empty()) {
        wxImage probe;
        // Silences wxWidgets' own log messages while decoding, so the returned text is the report.
        wxLogNull quiet;
        if (!cdz::image::LoadImageFile(probe, path) || !probe.IsOk()) {
            problem = wxString::Format(_("The image %s could not be read. It is not an image or it is damaged."), path);
        }
    }
    return problem;
}

}  // namespace cdz::tools
