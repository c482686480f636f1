#include "motion/BezierNode.h"

BezierPart& BezierNode::operator=(const BezierPart& other) {
    if (const BezierNode* node = other.AsNode()) {
        *this = *node;
    }
    return *this;
}
