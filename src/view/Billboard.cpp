/*
 * Multiplies the current matrix by up to two rotations, a turn about the vertical axis and then a
 * tilt about x, both taken from the direction object to camera.
 */
#include "view/Billboard.h"

#include <GL/gl.h>

#include <cmath>

void NormalizeVector3(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f) {
        v[0] = v[1] = v[2] = 1.0f;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void BillboardSphericalBegin(const float camera[3], const float object[3]) {
    glPushMatrix();
    float p[3] = {camera[0] - object[0], 0.0f, camera[2] - object[2]};
    NormalizeVector3(p);
    // up = (0, 0, 1) x p
    const float up[3] = {-p[1], p[0], 0.0f};
    float c = p[2];
    // Near 1 or -1, p lies along z and the axis (0, p[0], 0) shrinks towards zero length, leaving
    // no direction to rotate about.
    if (c < 0.9999f && c > -0.9999f) {
        glRotatef(float(std::acos(c) * 180.0 / 3.14), up[0], up[1], up[2]);
    }
    float q[3] = {camera[0] - object[0], camera[1] - object[1], camera[2] - object[2]};
    NormalizeVector3(q);
    c = p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
    if (c < 0.9999f && c > -0.9999f) {
        if (q[1] < 0.0f) {
            glRotatef(float(std::acos(c) * 180.0 / 3.14), 1.0f, 0.0f, 0.0f);
        } else {
            glRotatef(float(std::acos(c) * 180.0 / 3.14), -1.0f, 0.0f, 0.0f);
        }
    }
}
