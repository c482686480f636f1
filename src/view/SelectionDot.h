#pragma once

#include "view/Selection.h"

class Gui;

// A dot that picks up every performer it touches; leaving one does not drop it.
class SelectionDot : public Selection {
public:
    explicit SelectionDot(Gui* gui) : _gui(gui) {}
    void StartAt(VECTOR2 point) override;
    void Draw(unsigned int renderMode) override;
    void Finish(VECTOR2 point, wxMouseEvent* event) override;
    void MoveTo(VECTOR2 point) override;

private:
    void prv_PickUp();

    Gui* _gui;
};
