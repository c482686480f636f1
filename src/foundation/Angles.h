#pragma once

// The program's own conversion constants, used as written everywhere so that
// stored angles compute alike.
inline double DegToRad(double degrees) { return degrees * 0.01745329251; }
inline double RadToDeg(double radians) { return radians * 57.2957795131; }
