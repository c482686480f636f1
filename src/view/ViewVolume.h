#pragma once

#include <array>

namespace cdz::view {

// Whether a box of model space (its low and high corners) lies wholly outside the
// view volume of the projection and model-view matrices (column-major, as GL keeps
// them): then nothing of it can reach the frame or a pick. A box that only may lie
// outside (across a corner of the volume) counts as inside.
bool IsBoxOutsideView(const float projection[16], const float modelview[16], const std::array<float, 3>& low,
                      const std::array<float, 3>& high);
// The same under the current context's matrices (a picking region included).
bool IsBoxOutsideView(const std::array<float, 3>& low, const std::array<float, 3>& high);

}  // namespace cdz::view
