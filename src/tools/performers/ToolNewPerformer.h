#pragma once

#include "tools/performers/ToolNPPanel.h"
#include "view/Tool.h"

#include <wx/string.h>

class EquipmentTexture;
class PerformerMetadataList;

// Brings performers into the drill: a number of one instrument or guard
// equipment, or everyone listed in an ensemble, each group put into the staging
// area beside the field. Nothing of it is recorded for undo.
class ToolNewPerformer : public Tool, public ToolNPPanel::Link {
public:
    ToolNewPerformer();
    ~ToolNewPerformer() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // Adds `amount` performers of the entry's kind, tagged after those already
    // playing it, and makes them the selection.
    static void AddPerformers(const EquipmentTexture& entry, int amount);
    // One staging group per instrument of the list, musicians first; the selection stays.
    static void AddEnsemble(PerformerMetadataList& ensemble);

    void AddPerformersOfEntry(const EquipmentTexture& entry, int amount) override { AddPerformers(entry, amount); }
    void AddEnsembleMembers(PerformerMetadataList& ensemble) override { AddEnsemble(ensemble); }
};
