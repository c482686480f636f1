/*
 * Carries a flag's selection over to the performers of its tally group through a counter per
 * performer, so that selected flags sharing a performer can add up.
 */
#include "timeline/PerformanceEventRect.h"

#include "performers/PerformanceEventCount.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"

#include <wx/log.h>

void PerformanceEventRect::SetSelected(bool select) {
    if (select == _selected) {
        return;
    }
    // The state is stored before the lookups, so without a parent or group the flag still changes
    // while no counter moves.
    _selected = select;
    if (_parent == nullptr || _parent->GetGroups() == nullptr) {
        wxLogError("PerformanceEventRect::SetSelected _parent->_groups does not exist");
        return;
    }
    auto* group = dynamic_cast<PerformerGroup*>(_parent->GetGroups()->FindGroup(_name));
    if (group == nullptr) {
        return;
    }
    for (int i = 0; i < group->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            if (select) {
                performer->IncrementSelectedEvents();
            } else {
                performer->DecrementSelectedEvents();
            }
        }
    }
}
