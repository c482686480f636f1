#pragma once

#include "foundation/VECTOR2.h"
#include "undo/UndoAction.h"

#include <memory>
#include <string>

class Performer;

// A performer's label direction and length at one set and subset.
class UAPerformerLabel : public UndoAction {
public:
    UAPerformerLabel(const std::shared_ptr<Performer>& performer, int set, int subset);
    void HandleUndo() override;

private:
    int _set;
    int _subset;
    VECTOR2 _direction;
    float _length = 0.0f;
    std::string _name;
};
