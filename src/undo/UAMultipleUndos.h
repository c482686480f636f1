#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <vector>

// Several actions recorded as one step: undone newest first, redone oldest first.
class UAMultipleUndos : public UndoAction {
public:
    UAMultipleUndos() = default;
    // Takes ownership of the first child (null is ignored).
    explicit UAMultipleUndos(UndoAction* first);

    // Takes ownership; null is ignored.
    void AddAction(UndoAction* action);
    void AddAction(std::unique_ptr<UndoAction> action);
    void HandleUndo() override;

    int GetCount() const { return static_cast<int>(_children.size()); }
    bool IsEmpty() const { return _children.empty(); }
    UndoAction* GetAction(int index) const;

private:
    std::vector<std::unique_ptr<UndoAction>> _children;
    bool _forward = false;
};
