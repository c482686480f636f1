#pragma once

#include <wx/font.h>
#include <wx/string.h>

namespace cdz::misc {

// Reads a font description as the toolkit on this system writes it (Pango's form: "DejaVu Sans
// Bold 9") without the toolkit running. The toolkit's own reading checks the face against the
// screen's fonts, which takes a display; the drill model reads drills without one. The face,
// size, weight and style are kept, so the font is written back as it was read. False (and the
// font untouched) when the description names no face or no size.
bool ReadFontDescriptionWithoutToolkit(const wxString& description, wxFont& font);

}  // namespace cdz::misc
