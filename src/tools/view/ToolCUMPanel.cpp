/*
 * Lays out a panel with one empty section; its refresh has no values to update.
 */
#include "tools/view/ToolCUMPanel.h"

#include <wx/intl.h>
#include <wx/wupdlock.h>

ToolCUMPanel::ToolCUMPanel(wxWindow* parent) : ToolPanel(parent, true) {
    CreateSection0(_("Usage"));
    AddSectionsToSizer();
    Layout();
    UpdateToolDisplay();
}

void ToolCUMPanel::UpdateToolDisplay() { wxWindowUpdateLocker freeze(this); }
