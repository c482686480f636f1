/*
 * Checks the view volume test against matrices computed here, so no GL context is needed. Each
 * case pairs a projection and a modelview matrix with the low and high corners of a box, and
 * IsBoxOutsideView must give the expected answer for them.
 */
#include "view/ViewVolume.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Corner = std::array<float, 3>;

// glOrtho's and glFrustum's matrices, column-major.
std::array<float, 16> Ortho(float left, float right, float bottom, float top, float near, float far) {
    // The offsets fill the last four elements. With near -10 and far 50, z = 10 maps to -1 and z =
    // -50 to 1.
    return {2 / (right - left), 0, 0, 0, 0, 2 / (top - bottom), 0, 0, 0, 0, -2 / (far - near), 0,
            -(right + left) / (right - left), -(top + bottom) / (top - bottom), -(far + near) / (far - near), 1};
}
// The -1 makes w equal to -z, so points behind the eye get a negative w. With half equal to near,
// the view reaches as far sideways as it does ahead.
std::array<float, 16> Frustum(float half, float near, float far) {
    return {near / half, 0, 0, 0, 0, near / half, 0, 0, 0, 0, -(far + near) / (far - near), -1,
            0, 0, -2 * far * near / (far - near), 0};
}
std::array<float, 16> Translation(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

}  // namespace

// A box is outside only when all of it lies beyond one side of the view volume.
TEST(ViewVolume, ABoxIsOutsideOnlyWhenItLiesWhollyBeyondOneSide) {
    const auto ortho = Ortho(-1, 1, -1, 1, -10, 50);  // eye space z from 10 down to -50
    const auto perspective = Frustum(1, 1, 100);      // 90 degrees, looking down -z from the origin
    const auto none = Translation(0, 0, 0);
    // The projection is only referred to, so ortho and perspective must outlive the table; the
    // modelview is a copy because some cases pass a temporary.
    struct Case {
        const char* what;
        const std::array<float, 16>& projection;
        std::array<float, 16> modelview;
        Corner low, high;
        bool outside;
    };
    // Beside the view, x starts at 10 while w is at most 5, so all corners lie past the right
    // side. Across the eye's plane, w runs from 5 to -5, so the corners cannot be judged by
    // dividing by w.
    const Case cases[] = {
        {"inside", ortho, none, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 1}, false},
        {"across the right side", ortho, none, {0.9f, 0, 0}, {2, 0.5f, 1}, false},
        {"right of it", ortho, none, {1.1f, 0, 0}, {2, 0.5f, 1}, true},
        {"left of it", ortho, none, {-3, 0, 0}, {-1.1f, 0.5f, 1}, true},
        {"above it", ortho, none, {0, 1.5f, 0}, {0.5f, 3, 1}, true},
        {"below it", ortho, none, {0, -3, 0}, {0.5f, -1.5f, 1}, true},
        {"beyond the far side", ortho, none, {0, 0, -80}, {0.5f, 0.5f, -60}, true},
        {"before the near side", ortho, none, {0, 0, 11}, {0.5f, 0.5f, 20}, true},
        {"around all of it", ortho, none, {-100, -100, -100}, {100, 100, 100}, false},
        {"beyond a corner, but across both its sides' planes", ortho, none, {0.9f, 0.9f, 0}, {3, 3, 1}, false},
        {"moved into view", ortho, Translation(-5, 0, 0), {4.5f, 0, 0}, {5.5f, 0.5f, 1}, false},
        {"moved out of view", ortho, Translation(5, 0, 0), {-0.5f, 0, 0}, {0.5f, 0.5f, 1}, true},
        {"in front of the eye", perspective, none, {-1, -1, -10}, {1, 1, -5}, false},
        {"behind the eye", perspective, none, {-1, -1, 1}, {1, 1, 5}, true},
        {"across the eye's plane", perspective, none, {-0.5f, -0.5f, -5}, {0.5f, 0.5f, 5}, false},
        {"beside the view", perspective, none, {10, 0, -5}, {11, 1, -4}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cdz::view::IsBoxOutsideView(c.projection.data(), c.modelview.data(), c.low, c.high), c.outside)
            << c.what;
    }
}
