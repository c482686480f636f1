#pragma once

#include "widgets/ToolPanel.h"

#include <wx/treectrl.h>

class EquipmentTexture;
class PerformerMetadataList;
class myPropertiesButtonHalf;
class mySpinCtrl;
class myStaticText;
class wxCommandEvent;
class wxTreeCtrl;
class wxTreeEvent;

// The tree item data of a performer type: the equipment entry a leaf stands for.
class EquipmentTextureData : public wxTreeItemData {
public:
    EquipmentTextureData() = default;
    explicit EquipmentTextureData(EquipmentTexture* entry) : _entry(entry) {}
    EquipmentTexture* GetEntry() const { return _entry; }

private:
    EquipmentTexture* _entry = nullptr;
};

// The new-performers panel: a tree of performer types, an amount and "Add", and
// "Load" for an ensemble file.
class ToolNPPanel : public ToolPanel {
public:
    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // Adds `amount` performers of the entry's kind and makes them the selection.
        virtual void AddPerformersOfEntry(const EquipmentTexture& entry, int amount) = 0;
        // Adds everyone the ensemble lists.
        virtual void AddEnsembleMembers(PerformerMetadataList& ensemble) = 0;
    };

    // Without a link "Add" and "Load" add nobody.
    explicit ToolNPPanel(wxWindow* parent, Link* link = nullptr);
    ~ToolNPPanel() override;

    void UpdateToolDisplay() override;
    void PopulateTree();

    void OnTreeSelChanged(wxTreeEvent& event);
    void OnButtonAdd(wxCommandEvent& event);
    void OnButtonEnsembleLoad(wxCommandEvent& event);

    wxTreeCtrl* GetTree() const { return _treeTypes; }
    mySpinCtrl* GetAmount() const { return _spinAmount; }
    myPropertiesButtonHalf* GetAddButton() const { return _buttonAdd; }
    myPropertiesButtonHalf* GetLoadButton() const { return _buttonLoad; }

private:
    Link* _link = nullptr;
    myStaticText* _labelPerformerType = nullptr;
    myStaticText* _labelAmount = nullptr;
    wxTreeCtrl* _treeTypes = nullptr;
    mySpinCtrl* _spinAmount = nullptr;
    myPropertiesButtonHalf* _buttonAdd = nullptr;
    myPropertiesButtonHalf* _buttonLoad = nullptr;
};
