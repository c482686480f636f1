#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class DrillFrame;

// The export dialog, where the user ticks the items of the production to export
// (stand-in: it has no window yet and exports the whole show, as Export Show does).
class DialogExport {
public:
    DialogExport(DrillFrame* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                 long style);

    // wxID_OK once the archive is written, wxID_CANCEL when no name was chosen.
    int ShowModal();

private:
    DrillFrame* _parent;
};
