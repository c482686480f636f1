/*
 * Applies state A to the slot, then swaps A and B so that the next call applies the opposite
 * state.
 */
#include "undo/UAUniformAccessory.h"

#include "undo/UniformEditorTarget.h"

void UAUniformAccessory::HandleUndo() {
    if (_panel == nullptr) {
        return;
    }
    if (_nameA == "None" || _partA == nullptr) {
        _panel->DetachAccessory(_slot);
    } else {
        _panel->AttachAccessory(_partA);
    }
    std::swap(_nameA, _nameB);
    std::swap(_partA, _partB);
}
