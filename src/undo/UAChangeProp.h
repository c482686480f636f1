#pragma once

#include "undo/UndoAction.h"

#include <wx/string.h>

#include <memory>

class PropBase;

// An edit of the prop a prop performer carries; each step exchanges the values of
// the performer's prop and the kept copy. The live prop keeps its identity, since
// the props tool holds on to it.
class UAChangeProp : public UndoAction {
public:
    // Built before the change: copies the prop as it is now (a combined prop whole).
    UAChangeProp(const wxString& performerName, PropBase* prop);
    ~UAChangeProp() override;

    void HandleUndo() override;

private:
    wxString _name;
    std::unique_ptr<PropBase> _prop;
};
