#pragma once

// Turns the model-view matrix so that a flat marker drawn next faces the
// camera (y up); the caller draws, then pops the matrix.
void BillboardSphericalBegin(const float camera[3], const float object[3]);

// Divides by the length; a zero vector becomes (1, 1, 1).
void NormalizeVector3(float v[3]);
