#pragma once

#include "foundation/VECTOR2.h"
#include "foundation/VECTOR3.h"

class Performer;

// A prop turns with its performer's upper body: the props tool and its panel place
// a combined prop's parts in that turned frame, around the performer's position.
namespace cdz::misc {

// The performer's upper-body angle in degrees; 0 without a count state.
float UpperBodyAngle(const Performer& performer);
// A point of the field's plane, on the ground.
VECTOR3 Flat(const VECTOR2& v);

}  // namespace cdz::misc
