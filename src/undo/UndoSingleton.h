#pragma once

#include "undo/UndoAction.h"

#include <wx/string.h>

#include <cstdint>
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

    // True while a step's undo or redo runs (what it changes is the step's doing, not a new edit).
    bool IsRunningStep() const { return _running > 0; }
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    int GetUndoCount() const { return static_cast<int>(_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(_redo.size()); }
    // The stack keeps ownership; null out of range. Index 0 is the oldest.
    UndoAction* GetUndoAction(int index) const;
    UndoAction* GetRedoAction(int index) const;
    // Every step the stack takes is given a serial of its own, never given again (0 names no step):
    // a step is known by it after the stack has freed others, whose memory a new step may reuse.
    using Serial = std::uint64_t;
    // The newest step, to count from later; 0 on an empty list.
    Serial GetNewestSerial() const { return GetUndoSerial(GetUndoCount() - 1); }
    // 0 out of range. Index 0 is the oldest.
    Serial GetUndoSerial(int index) const;
    // The steps recorded after mark, the newest step when it was taken (0: the list was
    // empty then); none when mark is no longer on the list (undone since), as nothing after
    // it is then safe to touch.
    int CountSince(Serial mark) const;
    void DiscardNewestUndo();
    // Makes the newest count steps one step, undone newest first: a canvas gesture undoes whole.
    void JoinNewest(int count);
    // Makes the listed steps still on the undo list one step, undone newest first, on top of the
    // list: the steps recorded between them stay steps of their own, below it.
    void JoinSteps(const std::vector<Serial>& steps);
    // Whether the listed steps are on the undo list and no other step was recorded after the
    // oldest of them: then taking them back leaves every other step as it was recorded.
    bool AreNewestSteps(const std::vector<Serial>& steps) const;
    // Undoes the newest count steps, or the listed steps still on the undo list, newest first,
    // and drops them: no redo brings them back, and the redo list is cleared as by a new edit.
    void TakeBackNewest(int count);
    void TakeBackSteps(const std::vector<Serial>& steps);
    void DiscardNewestRedo();
    wxString GetLatestActionType() const;

private:
    struct Step {
        std::unique_ptr<UndoAction> action;
        Serial serial = 0;
    };

    void prv_UpdateSaved() { _saved = _savedIndex == GetUndoCount(); }
    // The places on the undo list of the listed steps, oldest first.
    std::vector<int> prv_PlacesOf(const std::vector<Serial>& steps) const;
    // The places of the newest count steps, none when the list holds fewer.
    std::vector<int> prv_NewestPlaces(int count) const;
    // Takes the steps at the given places (oldest first) off the undo list, in that order. A save
    // made after the first of them can be reached again only when it was the list's end and
    // keepsEnd (the steps go back on top, so the drill of the end is still the end's); it is
    // kept at the new end when they do.
    std::vector<Step> prv_Extract(const std::vector<int>& places, bool keepsEnd, int endGrowth);
    void prv_JoinAt(const std::vector<int>& places);
    void prv_TakeBackAt(const std::vector<int>& places);
    void prv_Run(UndoAction& action);

    std::vector<Step> _redo;
    std::vector<Step> _undo;
    Serial _lastSerial = 0;
    int _running = 0;
    bool _saved = true;
    // Length of the undo list when the document was saved; kUnreachable once the
    // saved state has been dropped (pushed out by the limit or replaced by new edits).
    static constexpr int kUnreachable = -1;
    int _savedIndex = 0;
};
