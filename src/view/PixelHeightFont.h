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

// Gives the target (a window or a device context) the font a pixel smaller at a time,
// from one below the pixels down to the smallest, until `fits` says the text fits; a
// text that fits already leaves the target as it is.
template <class Target, class Fits>
void ShrinkFontUntil(Target& target, const wxFont& font, int pixels, int smallest, Fits fits) {
    for (int smaller = pixels - 1; smaller >= smallest && !fits(); --smaller) {
        target.SetFont(AtPixelHeight(font, smaller));
    }
}

}  // namespace cdz::view
