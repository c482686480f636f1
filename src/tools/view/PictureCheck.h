#pragma once

#include <wx/string.h>

namespace cdz::tools {

// Empty when the picture at `path` may be taken for a floor or a prop face;
// otherwise a message for the user: the picture is too large, or it does not decode.
wxString CheckPicture(const wxString& path);

}  // namespace cdz::tools
