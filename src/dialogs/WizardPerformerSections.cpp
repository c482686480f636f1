/*
 * Builds the ensemble page and keeps two stores in step: the sections in the shared wizard
 * selections and the rows of the list box, where row i shows section i. The tree, the presets and
 * the ensemble file each end in the AddGroup overload that takes an EquipmentTexture, which
 * appends to both stores, and RemoveSection deletes from both. The selections pointer is borrowed
 * from the wizard, fetched when the page is shown or on first need, so the methods test it for
 * null. Update then enables or locks the editing controls, depending on whether an ensemble file
 * is loaded.
 */
#include "dialogs/WizardPerformerSections.h"

#include "dialogs/NewDrillWizardSelections.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "models/ModelControl.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/PerformerModels.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/treectrl.h>

#include <map>
#include <set>

namespace {

// What a tree item of a piece of equipment carries.
class EquipmentTextureData : public wxTreeItemData {
public:
    // Holds a borrowed pointer: the Gui owns the equipment entry through a unique_ptr, while the
    // tree owns and deletes this wrapper with its item. The entries must therefore outlive the
    // tree items.
    explicit EquipmentTextureData(const EquipmentTexture* equipment) : _equipment(equipment) {}
    const EquipmentTexture* _equipment;
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(WizardPerformerSections, myWizardPageSimple)
    EVT_BUTTON(WizardPerformerSections::ID_ADD, WizardPerformerSections::OnButtonAdd)
    EVT_BUTTON(WizardPerformerSections::ID_REMOVE, WizardPerformerSections::OnButtonRemove)
    EVT_SPINCTRL(WizardPerformerSections::ID_REMOVE_COUNT, WizardPerformerSections::OnSpinCount)
    EVT_LISTBOX(wxID_ANY, WizardPerformerSections::OnListBoxSection)
    EVT_TREE_SEL_CHANGED(wxID_ANY, WizardPerformerSections::OnTreeSelChanged)
    EVT_WIZARD_PAGE_CHANGED(wxID_ANY, WizardPerformerSections::OnWizardPageChanged)
wxEND_EVENT_TABLE()
// clang-format on

const std::vector<WizardPerformerSections::Preset>& WizardPerformerSections::GetPresets() {
    // Built once, on the first call. wxTRANSLATE only marks a label for the catalogue; the
    // translation happens when the choice box is filled. The figure in a label is the sum of the
    // counts, so change both together: Drumline Small is 2 + 1 + 1 + 1 + 1 = 6. The empty entry
    // has to stay first, because OnChoicePreset treats index 0 as "clear only".
    static const std::vector<Preset> presets = {
        {wxTRANSLATE("None"), {}},
        {wxTRANSLATE("Band Small (48)"),
         {{6, 1940}, {6, 1930}, {4, 1961}, {6, 1901}, {3, 1902}, {4, 1905}, {3, 1906}, {2, 1801}, {2, 1802},
          {1, 1812}, {1, 1813}, {1, 1814}, {1, 1815}, {5, 2005}, {3, 2030}}},
        {wxTRANSLATE("Band Medium (90)"),
         {{10, 1940}, {12, 1930}, {10, 1961}, {10, 1901}, {6, 1902}, {10, 1905}, {6, 1906}, {4, 1801}, {2, 1802},
          {1, 1812}, {1, 1813}, {1, 1814}, {1, 1815}, {10, 2005}, {6, 2030}}},
        {wxTRANSLATE("Band Large (147)"),
         {{16, 1940}, {18, 1930}, {16, 1961}, {16, 1901}, {8, 1902}, {16, 1905}, {10, 1906}, {6, 1801}, {4, 1802},
          {1, 1812}, {1, 1813}, {1, 1814}, {1, 1815}, {1, 1816}, {20, 2005}, {12, 2030}}},
        {wxTRANSLATE("Drumcorps Small (34)"),
         {{6, 1901}, {3, 1902}, {6, 1903}, {3, 1906}, {2, 1801}, {2, 1802}, {1, 1812}, {1, 1813}, {1, 1814},
          {1, 1815}, {5, 2005}, {3, 2030}}},
        {wxTRANSLATE("Drumcorps Medium (80)"),
         {{16, 1901}, {6, 1902}, {16, 1903}, {6, 1906}, {6, 1801}, {2, 1802}, {1, 1812}, {1, 1813}, {1, 1814},
          {1, 1815}, {16, 2005}, {8, 2030}}},
        {wxTRANSLATE("Drumcorps Large (125)"),
         {{24, 1901}, {16, 1902}, {16, 1903}, {8, 1908}, {12, 1906}, {8, 1801}, {4, 1802}, {1, 1812}, {1, 1813},
          {1, 1814}, {1, 1815}, {1, 1816}, {20, 2005}, {12, 2030}}},
        {wxTRANSLATE("Drumline Small (6)"), {{2, 1801}, {1, 1802}, {1, 1813}, {1, 1814}, {1, 1815}}},
        {wxTRANSLATE("Drumline Medium (10)"), {{4, 1801}, {2, 1802}, {1, 1812}, {1, 1813}, {1, 1814}, {1, 1815}}},
        {wxTRANSLATE("Drumline Large (21)"),
         {{8, 1801}, {4, 1802}, {1, 1812}, {1, 1813}, {1, 1814}, {1, 1815}, {1, 1816}, {4, 1820}}},
        {wxTRANSLATE("Winterguard Small (10)"), {{4, 2005}, {3, 2030}, {3, 2040}}},
        {wxTRANSLATE("Winterguard Medium (22)"), {{10, 2005}, {6, 2030}, {6, 2040}}},
        {wxTRANSLATE("Winterguard Large (30)"), {{10, 2005}, {10, 2030}, {10, 2040}}},
    };
    return presets;
}

// Creates the controls row by row in a two-column grid, so the order of the grid->Add calls
// decides where each one lands. Filling the tree and the choice box comes after both exist, and
// the two bound handlers are attached last.
WizardPerformerSections::WizardPerformerSections(wxWizard* parent)
    : myWizardPageSimple(parent, nullptr, nullptr, wxNullBitmap, true) {
    auto* page = new wxBoxSizer(wxVERTICAL);
    prv_AddHeading(page, _("Ensemble"));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    auto label = [&](const wxString& text, long align, bool underlined) {
        auto* item = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxSize(235, -1), align, "staticText");
        item->SetFont(prv_Font(11, true, false, underlined));
        return item;
    };
    grid->Add(label(_("Ensemble Presets:"), wxALIGN_RIGHT, false), 0, wxALL, 5);
    _choicePreset = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(180, -1));
    grid->Add(_choicePreset, 0, wxALL, 5);
    grid->Add(label(_("Available Performers"), wxALIGN_CENTRE_HORIZONTAL, true), 0, wxALL, 5);
    grid->Add(label(_("Current Ensemble"), wxALIGN_CENTRE_HORIZONTAL, true), 0, wxALL, 5);
    // The tree and the list take the page's spare height, and ask for twice the old: most
    // of a band's fifteen sections show at once.
    _tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(180, 220),
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_STATIC | wxHSCROLL |
                               wxVSCROLL);
    grid->Add(_tree, 1, wxEXPAND | wxALL, 5);
    _list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(180, 220), 0, nullptr,
                          wxLB_SINGLE | wxBORDER_STATIC | wxVSCROLL);
    grid->Add(_list, 1, wxEXPAND | wxALL, 5);
    // Rows count from 0: the preset row is 0, the column captions are 1, and the tree with the
    // list is 2, the one that takes spare height. A row inserted above them would need this index
    // raised.
    grid->AddGrowableRow(2, 1);
    // Makes one count box with its button and stores both through the reference parameters, so the
    // caller's fields are set on return. The stretching spacers on either side keep the pair
    // centred. Counts run from 1 to 500, so a section cannot be given zero performers here.
    auto spinRow = [&](int spinId, int buttonId, const wxString& text, mySpinCtrl*& spin, wxWindow*& button) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(0, 0, 1, wxEXPAND);
        spin = new mySpinCtrl(this, spinId, wxEmptyString, wxDefaultPosition, wxSize(75, 20), 0, 1, 500, 1,
                              "mySpinCtrl");
        row->Add(spin, 0, wxALL, 5);
        button = new myPropertiesButtonHalf(this, buttonId, text, wxDefaultPosition, 0, "wxSkinButton");
        row->Add(button, 0, wxALL, 5);
        row->Add(0, 0, 1, wxEXPAND);
        grid->Add(row, 0, wxEXPAND);
    };
    // The Add box has no fixed id, so the EVT_SPINCTRL entry for ID_REMOVE_COUNT does not match
    // it; changing it leaves existing sections alone.
    spinRow(wxID_ANY, ID_ADD, _("Add"), _spinAdd, _buttonAdd);
    spinRow(ID_REMOVE_COUNT, ID_REMOVE, _("Remove"), _spinCount, _buttonRemove);
    // Nothing is selected in the tree yet; Update enables the button once a piece of equipment is.
    _buttonAdd->Disable();
    // Fills the left cell, so that the total and the Load button fall under the list in the right
    // column.
    grid->Add(0, 0);
    auto* right = new wxBoxSizer(wxVERTICAL);
    // Without wxST_NO_AUTORESIZE the control would shrink or grow to each new label, and the
    // centred text would shift as the total changes.
    _textTotal = new myStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(180, -1),
                                  wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "staticText");
    _textTotal->SetFont(prv_Font(11, true, false, false));
    right->Add(_textTotal, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);
    _buttonLoad = new myPropertiesButtonHalf(this, wxID_ANY, _("Load"), wxDefaultPosition, 0, "wxSkinButton");
    right->Add(_buttonLoad, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    grid->Add(right, 0, wxALIGN_CENTER_HORIZONTAL);
    // The selections are still null at this point, so this shows a total of 0.
    prv_ShowTotal();
    page->Add(grid, 1, wxEXPAND);

    _instructions->SetLabel(wxString(_("Step 3:")) + "\n" + _("Choose Performers to go in your Production ") + "\n" +
                            _("Select a Group from the list on the left to add ") + "\n" +
                            _("Or Choose a preset from the Drop-Down at the top"));
    AddNavigationButtons(page);
    SetSizer(page);
    Layout();

    prv_PopulateTree();
    prv_PopulatePresetChoice();
    _choicePreset->Bind(wxEVT_CHOICE, &WizardPerformerSections::OnChoicePreset, this);
    _buttonLoad->Bind(wxEVT_BUTTON, &WizardPerformerSections::OnButtonEnsembleLoad, this);
}

// Runs before the base class destroys the child windows, so both pointers are still good for
// unbinding.
WizardPerformerSections::~WizardPerformerSections() {
    _choicePreset->Unbind(wxEVT_CHOICE, &WizardPerformerSections::OnChoicePreset, this);
    _buttonLoad->Unbind(wxEVT_BUTTON, &WizardPerformerSections::OnButtonEnsembleLoad, this);
}

// Builds three levels under the hidden root: category, subcategory and equipment. Categories are
// found by comparing the translated text of the root's children, while subcategories are looked up
// by their untranslated name across the whole tree.
void WizardPerformerSections::prv_PopulateTree() {
    const wxTreeItemId root = _tree->AddRoot("All");
    std::map<wxString, wxTreeItemId> subcategories;
    std::map<wxString, std::set<wxString>> members;
    // With no Gui there is no equipment to list, and the tree keeps just its hidden root.
    if (!Gui::HasInstance()) {
        return;
    }
    for (const std::unique_ptr<EquipmentTexture>& entry : Gui::Instance()->GetEquipmentTextures()) {
        const wxString root1 = wxGetTranslation(entry->GetRoot(0));
        wxTreeItemId first;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = _tree->GetFirstChild(root, cookie); item.IsOk();
             item = _tree->GetNextChild(root, cookie)) {
            if (_tree->GetItemText(item) == root1) {
                first = item;
                break;
            }
        }
        if (!first.IsOk()) {
            first = _tree->AppendItem(root, root1);
        }
        const wxString& root2 = entry->GetRoot(1);
        if (subcategories.find(root2) == subcategories.end()) {
            subcategories[root2] = _tree->AppendItem(first, wxGetTranslation(root2));
        }
        // One entry per name within a subcategory.
        if (members[root2].insert(entry->GetName()).second) {
            // Only these leaves carry data. Update and OnButtonAdd rely on that to tell equipment
            // from a category. The two -1 values mean no image.
            _tree->AppendItem(subcategories[root2], cdz::misc::ReadableName(entry->GetName()), -1, -1,
                              new EquipmentTextureData(entry.get()));
        }
    }
}

// Appends in the order of GetPresets, so the selected index can be used directly as an index into
// the presets.
void WizardPerformerSections::prv_PopulatePresetChoice() {
    for (const Preset& preset : GetPresets()) {
        _choicePreset->Append(wxGetTranslation(preset.label));
    }
    // Selecting from code sends no wxEVT_CHOICE, so showing the first entry does not run
    // OnChoicePreset.
    _choicePreset->SetSelection(0);
    prv_WidenToEntries(_choicePreset);
}

// Gives the count, two spaces and the readable name, read from the stored section and not from the
// list. A row without a section or equipment gives an empty string.
wxString WizardPerformerSections::prv_RowText(int row) {
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr || section->_equipment == nullptr) {
        return wxString();
    }
    return wxString::Format("%d", section->_count) + "  " + cdz::misc::ReadableName(section->_equipment->GetName());
}

// The single place where a section is created. Every check comes before AddSection, so a refused
// group leaves the selections, the list and the total as they were.
void WizardPerformerSections::AddGroup(const EquipmentTexture* equipment, int count) {
    if (_selections == nullptr) {
        _selections = prv_GetSelections();
    }
    if (equipment == nullptr || _selections == nullptr) {
        return;
    }
    const int id = equipment->GetId();
    // Goes from the equipment id to a model name and from there to a model group. An empty name or
    // an absent ModelControl counts as no group.
    const wxString model = PerformerModels::GetModelOfEquipment(id);
    const ModelGroup* group =
        ModelControl::HasInstance() && !model.empty() ? ModelControl::Instance()->GetModelGroup(model) : nullptr;
    // Skips this one group after logging it. A preset or ensemble being loaded carries on with its
    // remaining groups, so the total can end up lower than the preset's label says.
    if (group == nullptr) {
        wxLogError("WizardPerformerSections::AddGroup: modelGroup %s doesn't exist", model);
        return;
    }
    // AddSection hands back the stored section, and the fields are written straight into it. They
    // must be set before prv_RowText reads them below.
    PerformerSection* section = _selections->AddSection();
    section->_equipment = equipment;
    section->_count = count;
    section->_modelName = model;
    // The directory and the model name are joined as they are; no separator is added here.
    section->_uniformDirectory = cdz::misc::GetUniformsDir(true) + model;
    section->_uniformFile = "Cadenzia.uni";
    section->_uniformName = "Cadenzia";
    // The new section is taken to be the last one: with three sections already there, the count is
    // now 4 and the row text comes from index 3.
    _list->Append(prv_RowText(_selections->GetSectionCount() - 1));
    prv_ShowTotal();
}

wxString WizardPerformerSections::GetTotalText() const { return _textTotal->GetLabel(); }

// Adds up the counts of the stored sections afresh each time instead of keeping a counter, so it
// cannot drift after edits or removals. Any code that changes a count or the number of sections
// has to call it.
void WizardPerformerSections::prv_ShowTotal() {
    int total = 0;
    for (int i = 0; _selections != nullptr && i < _selections->GetSectionCount(); ++i) {
        if (const PerformerSection* section = _selections->GetSection(i)) {
            total += section->_count;
        }
    }
    _textTotal->SetLabel(wxString::Format(_("Total Performers: %d"), total));
}

// Resolves the id and passes on to the pointer overload. An unknown id, or no Gui, adds nothing
// and logs nothing here.
void WizardPerformerSections::AddGroup(int equipmentId, int count) {
    if (Gui::HasInstance()) {
        if (const EquipmentTexture* entry = Gui::Instance()->GetEquipmentTexture(equipmentId)) {
            AddGroup(entry, count);
        }
    }
}

void WizardPerformerSections::AddGroup(const wxString& equipmentName, int count) {
    if (Gui::HasInstance()) {
        if (const EquipmentTexture* entry = Gui::Instance()->GetEquipmentTextureByName(equipmentName)) {
            AddGroup(entry, count);
        }
    }
}

// The row must be valid in the list; -1 and rows past the end are ignored. The same index goes
// from both stores, as removing from just one would make later rows show the wrong section.
void WizardPerformerSections::RemoveSection(int row) {
    if (_selections == nullptr || row < 0 || row >= static_cast<int>(_list->GetCount())) {
        return;
    }
    _selections->RemoveSection(row);
    _list->Delete(static_cast<unsigned int>(row));
    _list->Refresh();
    prv_ShowTotal();
}

// Goes from the last row to the first because a deletion shifts the rows after it. Three rows go
// as 2, 1, 0. A loaded ensemble file stays loaded; OnChoicePreset drops that separately.
void WizardPerformerSections::ClearSections() {
    for (int row = static_cast<int>(_list->GetCount()) - 1; row >= 0; --row) {
        RemoveSection(row);
    }
}

// A loaded ensemble locks the tree, both count boxes and the two edit buttons. The preset choice
// and Load stay usable, and choosing a preset is the way out of the lock, since it clears the
// ensemble.
void WizardPerformerSections::Update() {
    const bool free = _selections == nullptr || !_selections->HasEnsemble();
    _tree->Enable(free);
    _spinAdd->Enable(free);
    _spinCount->Enable(free);
    _buttonRemove->Enable(free);
    const wxTreeItemId selected = _tree->GetSelection();
    // Add needs a selected leaf that carries equipment data; selecting a category leaves it
    // disabled.
    _buttonAdd->Enable(free && selected.IsOk() && !_tree->ItemHasChildren(selected) &&
                       _tree->GetItemData(selected) != nullptr);
    Refresh();
}

void WizardPerformerSections::OnButtonAdd(wxCommandEvent&) {
    const wxTreeItemId selected = _tree->GetSelection();
    if (!selected.IsOk()) {
        return;
    }
    // A click on Add leaves the count box without taking its focus: take the typed number here.
    _spinAdd->CommitText();
    // An item without data gives a null pointer and the cast keeps it null, so a category adds
    // nothing.
    if (auto* data = dynamic_cast<EquipmentTextureData*>(_tree->GetItemData(selected))) {
        AddGroup(data->_equipment, _spinAdd->GetValue());
    }
    _list->Refresh();
}

// Removes the whole selected section, whatever the count box beside the button says.
void WizardPerformerSections::OnButtonRemove(wxCommandEvent&) {
    const int row = _list->GetSelection();
    if (row != wxNOT_FOUND) {
        RemoveSection(row);
    }
}

// Copies the selected section's count into the box, so that the next change starts from that
// section's own value and not from that of the row selected before.
void WizardPerformerSections::OnListBoxSection(wxCommandEvent&) {
    const int row = _list->GetSelection();
    const PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section != nullptr) {
        _spinCount->SetValue(section->_count);
        _spinCount->Refresh();
    }
}

// Sets the selected section's count to the value of the box, replacing the old one. With a section
// of 6, moving the box to 7 makes the row start with "7" and raises the total by 1.
void WizardPerformerSections::OnSpinCount(wxSpinEvent&) {
    const int row = _list->GetSelection();
    // With no selection, row is wxNOT_FOUND, and the code relies on GetSection answering null for
    // it. Without the return below, SetString would be called with a bad index.
    PerformerSection* section = _selections != nullptr ? _selections->GetSection(row) : nullptr;
    if (section == nullptr) {
        return;
    }
    // The section has to change first, because prv_RowText and prv_ShowTotal both read from it.
    section->_count = _spinCount->GetValue();
    _list->SetString(static_cast<unsigned int>(row), prv_RowText(row));
    _list->Refresh();
    prv_ShowTotal();
}

void WizardPerformerSections::OnTreeSelChanged(wxTreeEvent&) { Update(); }

// Replaces whatever was there: rows added by hand, an earlier preset or a loaded ensemble.
void WizardPerformerSections::OnChoicePreset(wxCommandEvent&) {
    if (_selections == nullptr) {
        _selections = prv_GetSelections();
    }
    ClearSections();
    if (_selections != nullptr) {
        // If the file stayed loaded, HasEnsemble would keep the page locked after the preset is
        // applied.
        _selections->ClearEnsemble();
    }
    const int chosen = _choicePreset->GetSelection();
    // Covers "None" at index 0 and no selection at -1. The sections are already gone, so Update
    // only has to unlock the controls.
    if (chosen <= 0 || chosen >= static_cast<int>(GetPresets().size())) {
        Update();
        return;
    }
    // The pair stores the count first while AddGroup wants the id first: {6, 1940} becomes
    // AddGroup(1940, 6).
    for (const auto& [count, id] : GetPresets()[chosen].sections) {
        AddGroup(id, count);
    }
    _list->Refresh();
    Update();
}

void WizardPerformerSections::OnButtonEnsembleLoad(wxCommandEvent&) {
    wxLogDebug("WizardPerformerSections::OnButtonEnsembleLoad");
    if (_selections == nullptr) {
        _selections = prv_GetSelections();
    }
    if (_selections == nullptr) {
        return;
    }
    const std::shared_ptr<PerformerMetadataList> loaded = _selections->LoadEnsemble();
    // Returns before ClearSections, so the rows on the page survive a failed load.
    if (loaded == nullptr) {
        PromptOver(this)->ShowMessage(_("Failed to load ensemble"), "Message", wxOK);
        return;
    }
    loaded->Log();
    // The sections go, the file stays: ClearSections does not drop the loaded ensemble.
    ClearSections();
    // Adds the musicians' groups first and the others after them. Each group becomes one section
    // whose count is its number of records, so 12 records under one instrument give a section of
    // 12.
    for (bool musicians : {true, false}) {
        for (const auto& [instrument, records] : loaded->GetGroupMap(musicians)) {
            AddGroup(instrument, static_cast<int>(records.size()));
        }
    }
    PromptOver(this)->ShowMessage(wxString(_("Ensemble loaded successfully!")) + "\n\n" +
                                      _("Performers can be added and removed when the wizard is complete"),
                                  "Message", wxOK);
    _list->Refresh();
    // Has to follow the load, since it reads HasEnsemble to decide on the lock. AddGroup itself
    // does not look at the lock, which is why the rows above could still be added.
    Update();
}

// Fetches the pointer anew on each page change, so the page does not go on using an older one.
void WizardPerformerSections::OnWizardPageChanged(wxWizardEvent&) { _selections = prv_GetSelections(); }
