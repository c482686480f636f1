#include "view/ViewVolume.h"

#include <GL/gl.h>

namespace cdz::view {

std::array<float, 16> MultiplyMatrices(const float a[16], const float b[16]) {
    std::array<float, 16> out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            out[column * 4 + row] = sum;
        }
    }
    return out;
}

bool IsBoxOutsideView(const float projection[16], const float modelview[16], const std::array<float, 3>& low,
                      const std::array<float, 3>& high) {
    const std::array<float, 16> clip = MultiplyMatrices(projection, modelview);
    // For each of the six planes (-w <= x, y, z <= w), whether every corner lies beyond it.
    // The tests are linear in the corners' clip coordinates, so they hold for corners
    // behind the eye as well.
    bool beyond[6] = {true, true, true, true, true, true};
    for (int corner = 0; corner < 8; ++corner) {
        const float p[3] = {(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                            (corner & 4) != 0 ? high[2] : low[2]};
        float c[4];
        for (int row = 0; row < 4; ++row) {
            c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
        }
        for (int axis = 0; axis < 3; ++axis) {
            beyond[2 * axis] = beyond[2 * axis] && c[axis] < -c[3];
            beyond[2 * axis + 1] = beyond[2 * axis + 1] && c[axis] > c[3];
        }
    }
    for (const bool outside : beyond) {
        if (outside) {
            return true;
        }
    }
    return false;
}

bool IsBoxOutsideView(const std::array<float, 3>& low, const std::array<float, 3>& high) {
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    return IsBoxOutsideView(projection, modelview, low, high);
}

}  // namespace cdz::view
