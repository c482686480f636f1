#include "view/Selection.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"

#include <wx/intl.h>

#include <memory>

Selection::Selection()
    : _performers(PerformerListSingleton::GetInstance()), _sets(DrillSetListSingleton::GetInstance()) {}

void Selection::StartAt(VECTOR2 point) {
    _active = true;
    _point = point;
    // The list and the set list may have been made anew since this shape was.
    _performers = PerformerListSingleton::GetInstance();
    _sets = DrillSetListSingleton::GetInstance();
    std::unique_ptr<PerformerGroup> all(_performers->CreateAllPerformersGroup(1, 0));
    // Only performers not selected at the press are candidates: the shape never deselects them.
    _candidates.RemoveAll();
    _inside.RemoveAll();
    const PerformerGroup* selection = _performers->GetSelection(true);
    for (int i = 0; i < all->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = all->GetPerformerAt(i);
        if (performer && !(selection && selection->Contains(performer->GetName()))) {
            _candidates.Add(performer);
        }
    }
}

void Selection::prv_Finished() {
    _active = false;
    _candidates.RemoveAll();
    _inside.RemoveAll();
}

void Selection::prv_SelectionChanged() {
    _performers->UpdateSelectionBounds(true, true);
    const PerformerGroup* selection = _performers->GetSelection(true);
    _sets->SetSelectedCountText(wxString(_("# Selected: ")) << (selection ? selection->GetCount() : 0));
}
