/*
 * Assignment through the base type copies the fields only from another node.
 */
#include "motion/BezierNode.h"

#include "motion/MoveChanges.h"

BezierPart& BezierNode::operator=(const BezierPart& other) {
    MoveChanges::Note();
    if (const BezierNode* node = other.AsNode()) {
        *this = *node;
    }
    return *this;
}
