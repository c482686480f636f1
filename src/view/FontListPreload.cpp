#include "view/FontListPreload.h"

#include <pango/pangocairo.h>

namespace cdz::view {

void PreloadFontList() {
    // The thread's default font map is the one the toolkit's text goes through; making it
    // starts Pango's reading of the font configuration on a worker and returns at once.
    pango_cairo_font_map_get_default();
}

}  // namespace cdz::view
