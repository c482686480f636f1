#include "undo/UAUniformTextureLoad.h"

#include "undo/UniformEditorTarget.h"

#include <utility>

void UAUniformTextureLoad::HandleUndo() {
    if (_panel == nullptr || _part == nullptr) {
        return;
    }
    // A file that no longer loads is reported by the editor; the step still swaps so redo stays in step.
    if (_fileA.empty()) {
        _panel->UnloadTexture(_part, _shape, _hadNoMaterial);
    } else {
        _panel->LoadTexture(_folderA, _fileA, _part, _shape);
    }
    std::swap(_folderA, _folderB);
    std::swap(_fileA, _fileB);
}
