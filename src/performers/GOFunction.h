#pragma once

#include "performers/GroupableObject.h"

#include <string>

class PerformerListSingleton;

// A drawing callback of the performer list kept as a member of an object group,
// so that the field canvas runs every callback of the group "PLS" in each frame.
class GOFunction : public GroupableObject {
public:
    using Callback = void (PerformerListSingleton::*)(int);

    GOFunction(Callback callback, std::string name);
    ~GOFunction() override;

    Callback GetCallback() const { return _callback; }
    // Runs the callback on the list; a GOFunction without one does nothing.
    void Call(PerformerListSingleton* list, int argument) const;

private:
    Callback _callback;
};
