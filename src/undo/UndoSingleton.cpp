#include "undo/UndoSingleton.h"

namespace {
UndoSingleton* gUndoSingleton = nullptr;
}

UndoSingleton* UndoSingleton::Instance() {
    if (gUndoSingleton == nullptr) {
        gUndoSingleton = new UndoSingleton;
    }
    return gUndoSingleton;
}

void UndoSingleton::DeleteInstance() {
    delete gUndoSingleton;
    gUndoSingleton = nullptr;
}

bool UndoSingleton::HasInstance() { return gUndoSingleton != nullptr; }
