#pragma once

#include "undo/UndoAction.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Performer;
class PropBase;

// Prop performers deleted by the props tool (Delete, and the props Combine merges
// away); each step puts the very performers back at their places in the list or
// takes them out again, and exchanges the prop a performer of the step carried.
class UADeleteProps : public UndoAction {
public:
    // Built before the deletion, from the names of the performers about to go.
    explicit UADeleteProps(const std::vector<std::string>& names);
    ~UADeleteProps() override;

    // The prop a kept performer carried before the step (Combine gives the current
    // prop performer a combined prop); each step exchanges it with the one it carries.
    void KeepPropOf(const std::string& name, PropBase* before);

    void HandleUndo() override;

private:
    // List index and performer, in list order.
    std::vector<std::pair<int, std::shared_ptr<Performer>>> _kept;
    // The performers are in the list again (the deletion is undone).
    bool _back = false;
    std::string _propOwner;
    std::unique_ptr<PropBase> _prop;
};
