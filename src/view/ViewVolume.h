#pragma once

#include <array>

namespace cdz::view {

// The product a * b of two column-major 4x4 matrices, as GL multiplies them
// (a projection times a model-view gives the matrix to clip space).
std::array<float, 16> MultiplyMatrices(const float a[16], const float b[16]);

// Whether a box of model space (its low and high corners) lies wholly outside the
// view volume of the projection and model-view matrices (column-major, as GL keeps
// them): then nothing of it can reach the frame or a pick. A box that only may lie
// outside (across a corner of the volume) counts as inside.
bool IsBoxOutsideView(const float projection[16], const float modelview[16], const std::array<float, 3>& low,
                      const std::array<float, 3>& high);
// The same under the current context's matrices (a picking region included).
bool IsBoxOutsideView(const std::array<float, 3>& low, const std::array<float, 3>& high);

}  // namespace cdz::view
