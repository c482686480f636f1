#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Performer;

// Prop performers deleted by the props tool (Delete, and the props Combine merges
// away); each step puts the very performers back at their places in the list or
// takes them out again.
class UADeleteProps : public UndoAction {
public:
    // Built before the deletion, from the names of the performers about to go.
    explicit UADeleteProps(const std::vector<std::string>& names);
    ~UADeleteProps() override;

    void HandleUndo() override;
    bool IsEmpty() const { return _kept.empty(); }

private:
    // List index and performer, in list order.
    std::vector<std::pair<int, std::shared_ptr<Performer>>> _kept;
    // The performers are in the list again (the deletion is undone).
    bool _back = false;
};
