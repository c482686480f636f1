#pragma once

// The undo and redo stacks (stand-in: only the saved mark and the lifetime).
class UndoSingleton {
public:
    static UndoSingleton* Instance();
    static void DeleteInstance();

    void SetSaved(bool saved) { _saved = saved; }
    bool IsSaved() const { return _saved; }

private:
    UndoSingleton() = default;

    bool _saved = true;
};
