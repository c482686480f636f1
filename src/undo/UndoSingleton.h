#pragma once

#include "undo/UndoAction.h"

#include <deque>
#include <memory>

// The undo stack (stand-in: recording actions, at most 100 kept).
class UndoSingleton {
public:
    static UndoSingleton* Instance() {
        static UndoSingleton instance;
        return &instance;
    }
    static UndoSingleton* GetInstance() { return Instance(); }

    // Takes ownership of the action.
    void AddAction(UndoAction* action) {
        _undo.emplace_back(action);
        while (_undo.size() > 100) {
            _undo.pop_front();
        }
    }
    int GetUndoCount() const { return static_cast<int>(_undo.size()); }
    UndoAction* GetUndoAction(int index) const {
        return index >= 0 && index < GetUndoCount() ? _undo[index].get() : nullptr;
    }
    void Clear() { _undo.clear(); }

private:
    std::deque<std::unique_ptr<UndoAction>> _undo;
};
