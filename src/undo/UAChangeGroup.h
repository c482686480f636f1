#pragma once

#include "foundation/VECTOR4.h"
#include "undo/UndoAction.h"

#include <string>
#include <vector>

class Group;

// A performer group's members, description, flags and colour, as the group tool
// changes them. The group is found again by name in the performer list's groups.
class UAChangeGroup : public UndoAction {
public:
    explicit UAChangeGroup(Group* group);
    void HandleUndo() override;
    // The name the group carries after the edit, when the edit renamed it (the
    // next step finds the group by it).
    void SetLiveName(std::string name) { _liveName = std::move(name); }

    // What a group holds, by value.
    struct State {
        std::string name;
        std::string description;
        bool isCopy = false;
        bool trackMembership = true;
        bool fromSet = false;
        VECTOR4 colour;
        std::vector<std::string> members;
        // Whether each member listed the group among its own group names.
        std::vector<bool> named;
        static State Of(const Group& group);
        void ApplyTo(Group& group) const;
    };

private:
    State _state;
    std::string _liveName;
};
