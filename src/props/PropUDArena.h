#pragma once

#include "props/Prop.h"
#include "props/PropSet.h"

#include <optional>

// An indoor basketball arena around a custom canvas; its outside fades in as the camera zooms out.
class PropUDArena : public PropSet {
public:
    PropUDArena();
    // Draws with the pass's mode; the number of props drawn (the ceiling only from low eyes in 3D).
    int Draw(unsigned int renderMode) override;
    // The alpha last given to the outside model.
    float GetOutsideAlpha() const { return _outsideAlpha; }

private:
    Prop _arena;
    Prop _floor;
    Prop _ceiling;
    Prop _outside;
    std::optional<float> _lastZoom;
    float _outsideAlpha = 1.0f;
};
