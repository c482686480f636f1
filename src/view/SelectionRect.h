#pragma once

#include "view/Selection.h"

// The rectangular rubber band between the press point and the mouse: it selects
// the displayed performers strictly inside it.
class SelectionRect : public Selection {
public:
    void Draw(unsigned int renderMode) override;
    void Finish(VECTOR2 point, wxMouseEvent* event) override;
    void MoveTo(VECTOR2 point) override;
};
