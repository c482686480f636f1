#pragma once

#include "undo/UndoAction.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The undo and redo lists of one document: the drill's process-wide stack, or an
// editor's private one. It owns every action it holds and keeps at most 100 steps.
class UndoSingleton {
public:
    static constexpr int kMaxSteps = 100;

    UndoSingleton();
    UndoSingleton(const UndoSingleton&) = delete;
    UndoSingleton& operator=(const UndoSingleton&) = delete;
    ~UndoSingleton();

    // The drill's stack, made on first use.
    static UndoSingleton* GetInstance();
    static UndoSingleton* Instance() { return GetInstance(); }
    static void DeleteInstance();
    // Whether the drill's stack exists (the window asks without making one during shutdown).
    static bool HasInstance();

    // Records a new step; the stack takes ownership at once (null is ignored).
    void AddAction(UndoAction* action);
    void AddAction(std::unique_ptr<UndoAction> action);
    void Undo();
    void Redo();
    void UndoAll();
    void RedoAll();
    void Clear();

    void SetSaved(bool saved);
    bool IsSaved() const { return _saved; }
    // An edit that records no step (adding or deleting performers, renaming one):
    // the document is unsaved, and no undo or redo can bring the saved state back.
    void MarkChanged();
    // Undoes or redoes back to the state last marked saved, when it can still be reached.
    void RevertToSaved();

    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(_redo.size()); }
    // The stack keeps ownership; null out of range. Index 0 is the oldest.
    UndoAction* GetUndoAction(int index) const;
    UndoAction* GetRedoAction(int index) const;
    // The newest step, to count from later; null on an empty list.
    const UndoAction* GetNewestUndo() const { return GetUndoAction(GetUndoCount() - 1); }
    // The steps recorded after mark, the newest step when it was taken (null: the list was
    // empty then); none when mark is no longer on the list (undone since), as nothing after
    // it is then safe to touch.
    int CountSince(const UndoAction* mark) const;
    void DiscardNewestUndo();
    // Makes the newest count steps one step, undone newest first: a canvas gesture undoes whole.
    void JoinNewest(int count);
    void DiscardNewestRedo();
    wxString GetLatestActionType() const;

private:
    void prv_UpdateSaved() { _saved = _savedIndex == GetUndoCount(); }

    std::vector<std::unique_ptr<UndoAction>> _redo;
    std::vector<std::unique_ptr<UndoAction>> _undo;
    bool _saved = true;
    // Length of the undo list when the document was saved; kUnreachable once the
    // saved state has been dropped (pushed out by the limit or replaced by new edits).
    static constexpr int kUnreachable = -1;
    int _savedIndex = 0;
};
