/*
 * Owns a list of actions and runs it as one, in alternating order: A, B, C go as C, B, A on the
 * first step, so that later changes are unwound before those they build on, then as A, B, C.
 */
#include "undo/UAMultipleUndos.h"

UAMultipleUndos::UAMultipleUndos(UndoAction* first) { AddAction(first); }

void UAMultipleUndos::AddAction(UndoAction* action) { AddAction(std::unique_ptr<UndoAction>(action)); }

void UAMultipleUndos::AddAction(std::unique_ptr<UndoAction> action) {
    if (action) {
        _children.push_back(std::move(action));
    }
}

UndoAction* UAMultipleUndos::GetAction(int index) const {
    return index >= 0 && index < GetCount() ? _children[index].get() : nullptr;
}

void UAMultipleUndos::HandleUndo() {
    if (_forward) {
        for (auto& child : _children) {
            child->HandleUndo();
        }
    } else {
        for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
            (*it)->HandleUndo();
        }
    }
    _forward = !_forward;
}
