#pragma once

#include <wx/string.h>

// One recorded edit. HandleUndo puts the recorded state into the drill and keeps
// the state it replaced, so the same call serves for undo and for redo. An action
// owns its snapshots, never the live objects: it finds them again by name or number
// each time, and does nothing (or logs) when they are gone.
class UndoAction {
public:
    explicit UndoAction(const wxString& typeName = "UndoAction") : _typeName(typeName) {}
    UndoAction(const UndoAction&) = delete;
    UndoAction& operator=(const UndoAction&) = delete;
    virtual ~UndoAction() = default;

    virtual void HandleUndo() = 0;

    const wxString& GetTypeName() const { return _typeName; }
    void SetTypeName(const wxString& typeName) { _typeName = typeName; }

private:
    wxString _typeName;
};
