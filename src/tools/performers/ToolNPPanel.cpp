/*
 * Builds a panel that lists performer types in a tree and passes the chosen type and amount, or a
 * loaded ensemble, to the tool behind its link. The constructor fills the tree from the equipment
 * entries of the Gui, and each leaf carries a pointer to its entry. Selecting a leaf enables
 * "Add", whose handler reads the entry back from the leaf and calls the link. "Load" fetches the
 * ensemble through the frame and hands it over the same way. Both handlers refresh the views once
 * the link has done its work.
 */
#include "tools/performers/ToolNPPanel.h"

#include "foundation/Misc.h"
#include "view/FrameAccess.h"
#include "performers/GroupableObject.h"
#include "performers/Groups.h"
#include "performers/PerformerMetadataList.h"
#include "sets/DrillSetListSingleton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

ToolNPPanel::ToolNPPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {
    CreateSection0(_("Add Performers"));
    wxBoxSizer* section = GetSectionSizer(0);
    const int labelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
    const int controlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

    _labelPerformerType = new myStaticText(this, wxID_ANY, _("Performer Type:"), wxDefaultPosition, wxDefaultSize, 0,
                                           "staticText");
    section->Add(_labelPerformerType, 0, labelFlags, 5);
    _treeTypes = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(132, 170),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE, wxDefaultValidator,
                                "treeCtrl");
    // The tree in the size of the panel's other texts.
    wxFont treeFont = _treeTypes->GetFont();
    treeFont.SetPointSize(8);
    _treeTypes->SetFont(treeFont);
    section->Add(_treeTypes, 0, controlFlags, 5);
    _labelAmount =
        new myStaticText(this, wxID_ANY, _("Amount:"), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    section->Add(_labelAmount, 0, labelFlags, 5);
    _spinAmount = new mySpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1,
                                 100, 1, "mySpinCtrl");
    section->Add(_spinAmount, 0, controlFlags, 5);
    _buttonAdd = new myPropertiesButtonHalf(this, wxID_ANY, _("Add"), wxDefaultPosition, 0, "wxSkinButton");
    // Nothing is selected yet; OnTreeSelChanged enables the button once a leaf is chosen.
    _buttonAdd->Disable();
    section->Add(_buttonAdd, 0, controlFlags, 5);
    section->Add(new myStaticText(this, wxID_ANY, _("Ensemble:") + "\n" + _("(Performer Metadata)"),
                                  wxDefaultPosition, wxDefaultSize, 0, "staticText"),
                 0, labelFlags, 5);
    _buttonLoad = new myPropertiesButtonHalf(this, wxID_ANY, _("Load"), wxDefaultPosition, 0, "wxSkinButton");
    _buttonLoad->SetToolTip(_("Load existing ensemble data to add to current production."));
    section->Add(_buttonLoad, 0, controlFlags, 5);

    PopulateTree();
    AddSectionsToSizer();
    UpdateToolDisplay();
    Layout();

    // Bound after the tree is filled, so that no event raised while filling it reaches the
    // handler.
    _treeTypes->Bind(wxEVT_TREE_SEL_CHANGED, &ToolNPPanel::OnTreeSelChanged, this);
    _buttonAdd->Bind(wxEVT_BUTTON, &ToolNPPanel::OnButtonAdd, this);
    _buttonLoad->Bind(wxEVT_BUTTON, &ToolNPPanel::OnButtonEnsembleLoad, this);
}

// The base class destroys the child controls after this body has run. Unbinding first keeps a late
// event of theirs from calling into a panel that is already partly destroyed.
ToolNPPanel::~ToolNPPanel() {
    _treeTypes->Unbind(wxEVT_TREE_SEL_CHANGED, &ToolNPPanel::OnTreeSelChanged, this);
    _buttonAdd->Unbind(wxEVT_BUTTON, &ToolNPPanel::OnButtonAdd, this);
    _buttonLoad->Unbind(wxEVT_BUTTON, &ToolNPPanel::OnButtonEnsembleLoad, this);
}

void ToolNPPanel::UpdateToolDisplay() {
    Freeze();
    Thaw();
}

// Sorts the entries into three levels: category, subcategory and a leaf for the entry. Calling it
// adds a root and appends items without clearing the tree first, so it expects an empty one.
void ToolNPPanel::PopulateTree() {
    const wxTreeItemId root = _treeTypes->AddRoot(_("All"));
    std::vector<wxTreeItemId> categories;
    std::map<wxString, wxTreeItemId> subcategories;
    // Entry names already listed under each subcategory: one leaf per name.
    Groups listed(true);
    for (const std::unique_ptr<EquipmentTexture>& entry : Gui::Instance()->GetEquipmentTextures()) {
        const wxString category = wxGetTranslation(entry->GetRoot(0));
        const wxString& subcategoryKey = entry->GetRoot(1);
        wxTreeItemId categoryItem;
        for (const wxTreeItemId& item : categories) {
            // Categories are matched by their translated text, so two keys with the same
            // translation share one item.
            if (_treeTypes->GetItemText(item) == category) {
                categoryItem = item;
                break;
            }
        }
        if (!categoryItem.IsOk()) {
            categoryItem = _treeTypes->AppendItem(root, category);
            categories.push_back(categoryItem);
        }
        const std::string key(subcategoryKey.utf8_str());
        // Subcategories are matched by their untranslated key across the whole tree, so the item
        // made for the first entry of a key serves the later ones. The check has to come before
        // the entry is added to the group of that key below.
        if (!listed.FindGroup(key)) {
            subcategories[subcategoryKey] = _treeTypes->AppendItem(categoryItem, wxGetTranslation(subcategoryKey));
        }
        auto name = std::make_shared<GroupableObject>(std::string(entry->GetName().utf8_str()));
        if (listed.AddToObjectGroup(name, key)) {
            // The tree control owns and deletes the item data, but the entry inside it still
            // belongs to the Gui, whose list must outlast the leaves.
            _treeTypes->AppendItem(subcategories[subcategoryKey], cdz::misc::ReadableName(entry->GetName()), -1, -1,
                                   new EquipmentTextureData(entry.get()));
        }
    }
    listed.DeleteAllGroups(false);
    FitListsToTheirEntries();
}

void ToolNPPanel::OnTreeSelChanged(wxTreeEvent& /*event*/) {
    const wxTreeItemId item = _treeTypes->GetSelection();
    // Categories and subcategories have children and stand for no entry, so only a leaf enables
    // "Add".
    _buttonAdd->Enable(item.IsOk() && !_treeTypes->ItemHasChildren(item));
    _buttonAdd->Refresh();
}

void ToolNPPanel::OnButtonAdd(wxCommandEvent& /*event*/) {
    wxBusyCursor busy;
    // This runs before the selection is checked, so even a click that adds nobody moves the drill
    // to set 1, count 0.
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    const wxTreeItemId item = _treeTypes->GetSelection();
    if (!item.IsOk()) {
        wxLogWarning("ToolNPPanel::OnButtonAdd tree selection is not Ok.");
        return;
    }
    // Only leaves were given data in PopulateTree; for a category or subcategory this is null and
    // the click ends with a warning.
    auto* data = dynamic_cast<EquipmentTextureData*>(_treeTypes->GetItemData(item));
    if (!data || !data->GetEntry()) {
        wxLogWarning("ToolNPPanel::OnButtonAdd tree selection is not Ok.");
        return;
    }
    // A click on Add leaves the amount field without taking its focus: take the typed number here.
    _spinAmount->CommitText();
    // Without a link nobody is added, yet the views are still refreshed.
    if (_link != nullptr) {
        _link->AddPerformersOfEntry(*data->GetEntry(), _spinAmount->GetValue());
    }
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

void ToolNPPanel::OnButtonEnsembleLoad(wxCommandEvent& /*event*/) {
    const wxString prefix = "ToolNPPanel::OnButtonEnsembleLoad: ";
    wxLogDebug("%s", prefix);
    FrameAccess* frame = FrameAccess::Get();
    // A missing frame and a failed load both leave this null and end in the same error. Past that
    // check the frame is therefore known to exist, and RefreshViews below needs no test of its
    // own.
    std::shared_ptr<PerformerMetadataList> ensemble = frame ? frame->LoadEnsemble() : nullptr;
    if (!ensemble) {
        wxLogError("%sUnable to load ensemble file.", prefix);
        return;
    }
    wxBusyCursor busy;
    if (_link != nullptr) {
        _link->AddEnsembleMembers(*ensemble);
    }
    frame->RefreshViews();
}
