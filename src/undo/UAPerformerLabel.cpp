/*
 * Keeps one performer's label direction and length by value and trades them with the live ones on
 * each HandleUndo, so one record serves undo and redo.
 */
#include "undo/UAPerformerLabel.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

UAPerformerLabel::UAPerformerLabel(const std::shared_ptr<Performer>& performer, int set, int subset)
    : _set(set), _subset(subset) {
    if (performer) {
        _direction = performer->GetLabelDirection(set, subset);
        _length = performer->GetLabelLength(set, subset);
        _name = performer->GetName();
    }
}

void UAPerformerLabel::HandleUndo() {
    // When no performer has this name, the kept values stay as they are.
    if (std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(_name)) {
        // Read before SetLabelVector overwrites them, as they become the next step's values.
        const VECTOR2 direction = performer->GetLabelDirection(_set, _subset);
        const float length = performer->GetLabelLength(_set, _subset);
        performer->SetLabelVector(_direction, _length, _set, _subset);
        _direction = direction;
        _length = length;
    }
}
