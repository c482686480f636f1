/*
 * Gives every recorded performer that can still be found by name the same stored visibility, then
 * flips it, so that successive steps alternate.
 */
#include "undo/UAHide.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

UAHide::UAHide(PerformerGroup* group, bool show) : _names(group), _show(show) {}

void UAHide::HandleUndo() {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    for (const std::string& name : _names.Get()) {
        if (std::shared_ptr<Performer> performer = list->GetPerformerByName(name)) {
            performer->SetShown(_show);
        }
    }
    list->UpdateHiddenFlag();
    _show = !_show;
}
