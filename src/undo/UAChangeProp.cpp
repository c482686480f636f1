/*
 * Exchanges the values of a performer's prop with a clone taken in the constructor. HandleUndo
 * finds the performer by name and swaps through a temporary, so a second call brings back what the
 * first replaced. When the performer or a prop is missing, or the two props differ in kind, it
 * logs an error and changes nothing.
 */
#include "undo/UAChangeProp.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "props/Prop.h"
#include "props/PropBase.h"
#include "props/PropMulti.h"

#include <wx/log.h>

UAChangeProp::UAChangeProp(const wxString& performerName, PropBase* prop)
    : UndoAction("UAChangeProp"), _name(performerName) {
    // Without a prop nothing is kept, and HandleUndo stops at its check of _prop.
    if (prop) {
        _prop.reset(prop->ClonePropBase());
    }
}

UAChangeProp::~UAChangeProp() = default;

void UAChangeProp::HandleUndo() {
    std::shared_ptr<Performer> performer =
        PerformerListSingleton::GetInstance()->GetPerformerByName(_name.ToStdString(wxConvUTF8));
    if (!performer) {
        wxLogError("UAChangeProp::HandleUndo performer '%s' does not exist", _name);
        return;
    }
    PropBase* live = performer->GetProp();
    if (!live || !_prop) {
        wxLogError("UAChangeProp::HandleUndo performer '%s' carries no prop", _name);
        return;
    }
    // The values move between the two objects, never the objects themselves.
    if (live->IsMulti() && _prop->IsMulti()) {
        // The IsMulti checks decide which cast is valid; the assignment needs the full type to
        // reach the members beyond PropBase.
        auto* liveMulti = static_cast<PropMulti*>(live);
        auto* kept = static_cast<PropMulti*>(_prop.get());
        const PropMulti temporary(*liveMulti);
        *liveMulti = *kept;
        *kept = temporary;
    } else if (!live->IsMulti() && !_prop->IsMulti()) {
        auto* liveSingle = static_cast<Prop*>(live);
        auto* kept = static_cast<Prop*>(_prop.get());
        const Prop temporary(*liveSingle);
        *liveSingle = *kept;
        *kept = temporary;
    } else {
        // A single prop and a combined one cannot take each other's values, so both stay as they
        // are.
        wxLogError("UAChangeProp::HandleUndo the prop of performer '%s' is no longer of the kind kept", _name);
    }
}
