/*
 * Small helpers for placing props, which turn missing state into an angle of 0 and lift plane
 * points to z = 0.
 */
#include "tools/view/PropPlacement.h"

#include "motion/CEAngleUpperBody.h"
#include "motion/CountEventState.h"
#include "performers/Performer.h"

namespace cdz::misc {

float UpperBodyAngle(const Performer& performer) {
    const CountEventState* state = performer.GetEventState();
    return state != nullptr && state->GetAngleUpperBody() != nullptr ? state->GetAngleUpperBody()->angle : 0.0f;
}

VECTOR3 Flat(const VECTOR2& v) { return VECTOR3(v[0], v[1], 0.0f); }

}  // namespace cdz::misc
