#pragma once

namespace cdz::view {

// Starts reading the system's font list (fontconfig's configuration and caches) on
// Pango's own worker, so that the toolkit's start runs meanwhile and the first text
// measured finds the list ready. Main thread only, before the toolkit starts.
void PreloadFontList();

}  // namespace cdz::view
