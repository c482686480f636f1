#pragma once

#include "undo/UndoAction.h"

#include <deque>
#include <memory>

// The undo and redo stacks (stand-in: the saved mark, the lifetime and recording actions).
class UndoSingleton {
public:
    static UndoSingleton* Instance();
    static UndoSingleton* GetInstance() { return Instance(); }
    static void DeleteInstance();
    static bool HasInstance();

    void SetSaved(bool saved) { _saved = saved; }
    bool IsSaved() const { return _saved; }

    // Takes ownership; clears the saved mark and keeps the newest 100 actions.
    void AddAction(UndoAction* action) {
        _undo.emplace_back(action);
        _saved = false;
        while (_undo.size() > 100) {
            _undo.pop_front();
        }
    }
    // Drops every action and marks the state saved (a drill was loaded or started).
    void Clear() {
        _undo.clear();
        _saved = true;
    }
    // Stepping back and forth comes with the undo stacks themselves; until then nothing can be undone.
    bool CanUndo() const { return false; }
    bool CanRedo() const { return false; }
    bool Undo() { return false; }
    bool Redo() { return false; }
    int GetUndoCount() const { return static_cast<int>(_undo.size()); }
    UndoAction* GetUndoAction(int index) const {
        return index >= 0 && index < GetUndoCount() ? _undo[index].get() : nullptr;
    }

private:
    UndoSingleton() = default;

    bool _saved = true;
    std::deque<std::unique_ptr<UndoAction>> _undo;
};
