/*
 * Exchanges a performer's marker colour with the stored one at each step, finding the performer by
 * name; if there is none, the stored colour stays for a later step.
 */
#include "undo/UAPerformerColour.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

UAPerformerColour::UAPerformerColour(const std::shared_ptr<Performer>& performer) {
    if (performer) {
        _colour = performer->GetMarkerColour();
        _name = performer->GetName();
    }
}

void UAPerformerColour::HandleUndo() {
    if (std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(_name)) {
        const wxColour current = performer->GetMarkerColour();
        performer->SetMarkerColour(_colour);
        _colour = current;
    }
}
