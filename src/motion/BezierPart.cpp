/*
 * Base assignment copies the type tag alone, whatever the source's class.
 */
#include "motion/BezierPart.h"

BezierPart& BezierPart::operator=(const BezierPart& other) {
    _type = other._type;
    return *this;
}
