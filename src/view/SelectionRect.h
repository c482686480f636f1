#pragma once

#include "view/Selection.h"

// The rectangular rubber band; draws nothing until a drag gives it corners.
class SelectionRect : public Selection {
public:
    void Draw(unsigned int) override {}
};
