/*
 * Gives the part state A and makes it current, then swaps A and B for the opposite step.
 */
#include "undo/UAUniformColour.h"

#include "undo/UniformEditorTarget.h"

#include <utility>

void UAUniformColour::HandleUndo() {
    if (_panel == nullptr || _part == nullptr) {
        return;
    }
    _panel->SetPartColour(_part, _colourA, _overlayA != 0);
    _panel->SetCurrentPart(_part);
    std::swap(_colourA, _colourB);
    std::swap(_overlayA, _overlayB);
}
