#pragma once

#include <string>

namespace cdz::view {

// Loading the system's renderer (Mesa's driver with its shader compiler) is one
// of the largest single costs of a start. Call once the toolkit has started and
// after starting any other start-up workers (a thread started while the renderer
// is being mapped waits for it): a worker loads it while the window is built, so
// the first canvas finds it in place. Returns the driver file being loaded, or an
// empty text (and nothing is done) where none is found.
std::string PreloadRenderer();

}  // namespace cdz::view
