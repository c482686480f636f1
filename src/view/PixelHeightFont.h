#pragma once

#include <wx/font.h>

namespace cdz::view {

// The font made as tall as the pixels, as wxFont::SetPixelSize makes it: the largest
// whole point size whose character height on the screen is at most the pixels. The
// toolkit finds it by measuring text at one size after another, and each new size
// makes Pango sort the installed fonts again, so each answer is kept for the run.
wxFont AtPixelHeight(const wxFont& font, int pixels);

// The font wxFont(wxSize(0, pixels), family, style, weight, underlined, face) makes.
wxFont PixelHeightFont(int pixels, wxFontFamily family, wxFontStyle style, wxFontWeight weight,
                       bool underlined = false, const wxString& face = wxString());

}  // namespace cdz::view
