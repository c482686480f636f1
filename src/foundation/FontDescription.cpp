/*
 * Parses the text with Pango alone, checks that it names a face and a size, then builds a wxFont
 * from the parts.
 */
#include "foundation/FontDescription.h"

#include <pango/pango.h>

#include <memory>

namespace cdz::misc {

bool ReadFontDescriptionWithoutToolkit(const wxString& description, wxFont& font) {
    // The deleter frees the parsed description on every return below.
    const std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> parsed(
        pango_font_description_from_string(description.utf8_str()), &pango_font_description_free);
    if (parsed == nullptr) {
        return false;
    }
    const char* family = pango_font_description_get_family(parsed.get());
    const int size = pango_font_description_get_size(parsed.get());
    if (family == nullptr || *family == '\0' || size <= 0) {
        return false;
    }
    // A size in pixels is read as points: the model has no screen to measure them against.
    const double points = double(size) / PANGO_SCALE;
    // Pango counts in units of 1/PANGO_SCALE point: "Bold 9" arrives as 9216, and 9216 / 1024
    // gives 9.0. Dividing as double keeps half points.
    wxFontInfo info(points);
    // Pango and wx both number weights with 400 as normal and 700 as bold, so the number passes
    // straight through.
    info.FaceName(wxString::FromUTF8(family)).Weight(int(pango_font_description_get_weight(parsed.get())));
    switch (pango_font_description_get_style(parsed.get())) {
        case PANGO_STYLE_ITALIC:
            info.Italic();
            break;
        case PANGO_STYLE_OBLIQUE:
            info.Slant();
            break;
        default:
            break;
    }
    const wxFont read(info);
    if (!read.IsOk()) {
        return false;
    }
    // Assigned only after the last check, so a refusal leaves the caller's font alone.
    font = read;
    return true;
}

}  // namespace cdz::misc
