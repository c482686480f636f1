/*
 * Keeps a colour and a name, not the performer passed in, so the record does not prolong that
 * performer's life.
 */
#pragma once

#include "undo/UndoAction.h"

#include <wx/colour.h>

#include <memory>
#include <string>

class Performer;

// A performer's marker colour.
class UAPerformerColour : public UndoAction {
public:
    explicit UAPerformerColour(const std::shared_ptr<Performer>& performer);
    void HandleUndo() override;

private:
    wxColour _colour;
    std::string _name;
};
