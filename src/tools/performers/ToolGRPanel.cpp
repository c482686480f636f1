/*
 * Runs the panel in which groups of performers are picked, created, edited, split and deleted. A
 * pick in the tree or in the subset's list goes by name to _groupsTool, which holds the current
 * group, and from there to the performer list as the selection. UpdateToolDisplay rebuilds the
 * tree, the lists and the edit fields from the drill's data, so no tree item or row should be kept
 * across it. Changes to a group's name or colour are recorded for undo before they are made, and
 * the record is handed to UndoSingleton afterwards. The panel can be without a tool, so the
 * handlers test _groupsTool before they use it.
 */
#include "tools/performers/ToolGRPanel.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "forms/Form.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "performers/Group.h"
#include "performers/GroupableObject.h"
#include "performers/Groups.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/DrillSetQueries.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangeGroup.h"
#include "undo/UACreateGroup.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/app.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kGRBorder = 5;
const int kGRLabelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
const int kGRControlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

PerformerListSingleton* GRList() { return PerformerListSingleton::GetInstance(); }

}  // namespace

// Builds the controls section by section, with each section created before its sizer is asked for.
// The three lambdas make a child of the panel and add it to the given sizer in one go. Handlers
// are attached at the very end, so the starting values set on the way do not run them.
ToolGRPanel::ToolGRPanel(wxWindow* parent)
    : ToolPanel(parent, true), _drillSetList(DrillSetListSingleton::GetInstance()) {
    auto label = [this](wxBoxSizer* sizer, const wxString& text) {
        auto* item = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        sizer->Add(item, 0, kGRLabelFlags, kGRBorder);
        return item;
    };
    auto button = [this](wxBoxSizer* sizer, int id, const wxString& text, int flags) {
        auto* item = new myPropertiesButton(this, id, text, wxDefaultPosition, 0, "wxSkinButton");
        sizer->Add(item, 0, flags, kGRBorder);
        return item;
    };
    auto list = [this](wxBoxSizer* sizer, int id, long style) {
        auto* item = new wxListBox(this, id, wxDefaultPosition, wxSize(112, 120), 0, nullptr, style,
                                   wxDefaultValidator, "listBox");
        sizer->Add(item, 0, kGRControlFlags, kGRBorder);
        return item;
    };
    const int bottomFlags = wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL;

    CreateSection0(_("Select"));
    wxBoxSizer* select = GetSectionSizer(0);
    _permanentGroupsLabel = label(select, _("Permanent Groups:"));
    // The root is hidden, so its children appear as the top level. It still exists as an item,
    // which is why the code that searches the tree or reads its selection has to tell the root
    // from a real entry.
    _groupTree = new wxTreeCtrl(this, ID_TREE, wxDefaultPosition, wxSize(112, 200),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT, wxDefaultValidator, "treeCtrl");
    // The tree in the size of the panel's other texts.
    wxFont treeFont = _groupTree->GetFont();
    treeFont.SetPointSize(8);
    _groupTree->SetFont(treeFont);
    select->Add(_groupTree, 0, kGRControlFlags, kGRBorder);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    _showStaticCheck = new mySkinCheckBox(this, wxID_ANY, _("Show Static Groups"), wxDefaultPosition, wxDefaultSize,
                                          0, "wxSkinCheckBox");
    _showUserCheck = new mySkinCheckBox(this, wxID_ANY, _("Show User Groups"), wxDefaultPosition, wxDefaultSize, 0,
                                        "wxSkinCheckBox");
    checks->Add(_showStaticCheck, 0, wxALL, kGRBorder);
    checks->Add(_showUserCheck, 0, wxALL, kGRBorder);
    // Both boxes start ticked, since prv_PopulateGroupTree reads them to decide which branches it
    // builds.
    _showStaticCheck->SetValue(true);
    _showUserCheck->SetValue(true);
    select->Add(checks, 0, wxALIGN_CENTER_HORIZONTAL);
    _selectPermanentButton = button(select, ID_SELECT_PERMANENT, _("Select Group"), kGRControlFlags);
    _deletePermanentButton = button(select, ID_DELETE, _("Delete Group"), bottomFlags);
    // Off until OnTreeSelChanged sees a user group picked; instruments and branches cannot be
    // deleted here.
    _deletePermanentButton->Disable();
    _setGroupsLabel = label(select, _("Current Set Groups:"));
    _setGroupsList = list(select, ID_SET_LIST, wxLB_SINGLE);
    _selectSetButton = button(select, ID_SELECT_SET, _("Select Group"), kGRControlFlags);
    // Shares ID_DELETE with the tree's button, so OnButtonDeleteGroup serves both. That handler
    // works out which group is meant from what is selected, not from the button pressed.
    _deleteSetButton = button(select, ID_DELETE, _("Delete Group"), bottomFlags);

    CreateSection1(_("Create"));
    wxBoxSizer* create = GetSectionSizer(1);
    _selectionLabel = label(create, _("Current Selection:"));
    _selectionList = list(create, wxID_ANY, wxLB_SINGLE);
    _newNameLabel = label(create, _("Name of New Group:"));
    _newNameText = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20), 0,
                                   wxDefaultValidator, "text");
    create->Add(_newNameText, 0, kGRControlFlags, kGRBorder);
    _groupTypeLabel = label(create, _("Group Type:"));
    auto* radios = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP opens a new radio group and the next button, without the flag, joins it, so the
    // two exclude each other. No handler is attached to them: the choice is read when the group is
    // created.
    _permanentRadio = new mySkinRadioButton(this, ID_PERMANENT, _("Permanent"), wxDefaultPosition, wxDefaultSize,
                                            wxRB_GROUP, "wxSkinRadioButton");
    _setSpecificRadio = new mySkinRadioButton(this, ID_SET_SPECIFIC, _("Set Specific"), wxDefaultPosition,
                                              wxDefaultSize, 0, "wxSkinRadioButton");
    radios->Add(_permanentRadio, 0, wxALL, kGRBorder);
    radios->Add(_setSpecificRadio, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGRBorder);
    _permanentRadio->SetValue(true);
    create->Add(radios, 0, wxALIGN_CENTER_HORIZONTAL);
    _createButton = button(create, ID_CREATE, _("Create New Group"), kGRControlFlags);
    // Off until OnTextNewGroupName finds a usable name in the text field.
    _createButton->Disable();

    CreateSection2(_("Edit"));
    wxBoxSizer* edit = GetSectionSizer(2);
    _groupNameLabel = label(edit, _("Group Name:"));
    _groupNameText = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20), 0,
                                     wxDefaultValidator, "text");
    edit->Add(_groupNameText, 0, kGRControlFlags, kGRBorder);
    _renameButton = button(edit, ID_RENAME, _("Change Group Name"), bottomFlags);
    _groupColourLabel = label(edit, _("Group Color:"));
    _colourPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize,
                                           wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
    edit->Add(_colourPicker, 0, kGRControlFlags, kGRBorder);
    _membersLabel = label(edit, _("Performers in Group:"));
    _membersList = list(edit, wxID_ANY, wxLB_SINGLE);
    // Splitting is offered beside the members it cuts.
    _splitButton = button(edit, ID_SPLIT, _("Split Group"), bottomFlags);

    AddSectionsToSizer();
    Layout();
    CollapseSection1(false);
    CollapseSection2(false);

    // Button and tree events travel up from the child to its parent, so they can be bound on the
    // panel by id. Mouse events do not, so the release over the set list has to be bound on the
    // list itself further down.
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonCreateGroup, this, ID_CREATE);
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonDeleteGroup, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonSelectPermanentGroup, this, ID_SELECT_PERMANENT);
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonSelectSetGroup, this, ID_SELECT_SET);
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonSplitGroup, this, ID_SPLIT);
    Bind(wxEVT_BUTTON, &ToolGRPanel::OnButtonChangeGroupName, this, ID_RENAME);
    Bind(wxEVT_TREE_SEL_CHANGED, &ToolGRPanel::OnTreeSelChanged, this, ID_TREE);
    _newNameText->Bind(wxEVT_TEXT, &ToolGRPanel::OnTextNewGroupName, this);
    // The panel is given as the event sink because the handler is one of its own methods. The
    // destructor repeats the same arguments to take the entry out again.
    _showStaticCheck->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolGRPanel::OnCheckShowStaticGroups), nullptr,
                              this);
    _showUserCheck->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolGRPanel::OnCheckShowUserGroups), nullptr, this);
    _colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolGRPanel::OnColourPickerGroup, this);
    _setGroupsList->Bind(wxEVT_LEFT_UP, &ToolGRPanel::OnListLeftUpSetGroups, this);
    _setGroupsList->Bind(wxEVT_LISTBOX_DCLICK, &ToolGRPanel::OnListDClickSetGroups, this);
    _groupTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &ToolGRPanel::OnTreeItemActivated, this);
}

// Turns segment picking off in the tool if the panel goes away between the two presses of the
// split button, so a tool that is set must still be alive here. The handlers on the child controls
// are detached because wx destroys the children after this body has run, when the panel's own part
// is already gone.
ToolGRPanel::~ToolGRPanel() {
    if (_splitMode && _groupsTool) {
        _groupsTool->PickGroupSegments(false);
    }
    _splitMode = false;
    _newNameText->Unbind(wxEVT_TEXT, &ToolGRPanel::OnTextNewGroupName, this);
    _showStaticCheck->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolGRPanel::OnCheckShowStaticGroups), nullptr,
                                 this);
    _showUserCheck->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolGRPanel::OnCheckShowUserGroups), nullptr,
                               this);
    _colourPicker->Unbind(wxEVT_COLOURPICKER_CHANGED, &ToolGRPanel::OnColourPickerGroup, this);
    _setGroupsList->Unbind(wxEVT_LEFT_UP, &ToolGRPanel::OnListLeftUpSetGroups, this);
    _setGroupsList->Unbind(wxEVT_LISTBOX_DCLICK, &ToolGRPanel::OnListDClickSetGroups, this);
    _groupTree->Unbind(wxEVT_TREE_ITEM_ACTIVATED, &ToolGRPanel::OnTreeItemActivated, this);
}

// Asked for afresh at each use instead of being stored, so that it follows the current set and
// subset. The result can be null, and the callers test it.
Groups* ToolGRPanel::prv_SubsetGroups() {
    return DrillSetQueries::Get().GetSubsetGroups(cdz::kCurrentSet, cdz::kCurrentSubset);
}

// Does nothing when the parent is not a FrameAccess, so the panel also works under another kind of
// window.
void ToolGRPanel::prv_RefreshViews() {
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

void ToolGRPanel::prv_Message(const wxString& text) {
    const PromptOver overFrame(FrameAccess::GetWindow());
    PromptService::Get().ShowMessage(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Cadenzia"),
                                     wxICON_EXCLAMATION | wxOK | wxCENTRE);
}

// Looks at the drill's own groups and at those of the current subset, so a set-specific name may
// be used again in another subset. Without a subset only the drill's groups count.
bool ToolGRPanel::prv_NameIsTaken(const std::string& name) const {
    Groups* setGroups = prv_SubsetGroups();
    return GRList()->GetGroups().FindGroup(name) != nullptr || (setGroups && setGroups->FindGroup(name) != nullptr);
}

// Makes the undo record that fits where the group is kept. Callers need it before they touch the
// group, and add it to the undo list once the change is made.
std::unique_ptr<UndoAction> ToolGRPanel::prv_RecordChangeOf(Group* group) {
    // A group of the subset is kept with the subset's record; the drill's own groups by themselves.
    Groups* setGroups = prv_SubsetGroups();
    // The pointer is compared as well as the name, so that a group of the drill is not taken for
    // one of the subset that happens to have the same name.
    if (setGroups && setGroups->FindGroup(group->GetName()) == group) {
        int subsetIndex = 0;
        const int set = _drillSetList->GetCurrentSet(&subsetIndex);
        return std::make_unique<UASubsetChange>(
            _drillSetList->GetDrillSetAt(cdz::kCurrentSet)->GetSubset(cdz::kCurrentSubset), set, subsetIndex);
    }
    return std::make_unique<UAChangeGroup>(group);
}

// Rebuilds what the panel shows from the selection, the drill and the tool's current group. Freeze
// holds back repainting while the lists are emptied and filled, and it has to be matched by the
// Thaw at the end, so an early return in between would leave the panel frozen.
void ToolGRPanel::UpdateToolDisplay() {
    Freeze();
    _selectionList->Clear();
    if (PerformerGroup* selection = GRList()->GetSelection(false)) {
        prv_PopulateSelectionList(selection);
    }
    prv_PopulateGroupTree();
    Group* current = _groupsTool ? _groupsTool->GetCurrentGroup() : nullptr;
    if (current) {
        // The edit section is open to groups the user made and closed to those the tool owns, or
        // when there is no current group.
        EnableSection(2, !_groupsTool->OwnsCurrentGroup());
        // A group the tool made (an instrument's, a form's) is not renamed here: it shows as the user reads it.
        const wxString name = wxString::FromUTF8(current->GetName());
        _groupNameText->ChangeValue(_groupsTool->OwnsCurrentGroup() ? cdz::misc::ReadableGroupName(name) : name);
        const VECTOR4 colour = current->GetColour();
        // Colour parts run from 0 to 1 and are scaled to a byte with the fraction dropped: 1.0
        // gives 255 and 0.5 gives 127. OnColourPickerGroup goes the other way.
        _colourPicker->SetColour(wxColour(static_cast<unsigned char>(colour[0] * 255),
                                          static_cast<unsigned char>(colour[1] * 255),
                                          static_cast<unsigned char>(colour[2] * 255), 255));
        prv_PopulateMembersList(current);
    } else {
        _groupNameText->ChangeValue(wxEmptyString);
        _colourPicker->SetColour(*wxWHITE);
        _membersList->Clear();
        EnableSection(2, false);
    }
    Thaw();
}

// Fills the tree with up to two kinds of branches, instruments under two levels of equipment names
// and the user's groups under one item, then fills the subset's list. The tree owns the
// GroupTreeItemData given to it and frees it with the item, so DeleteAllItems ends all item ids
// and data pointers taken before.
void ToolGRPanel::prv_PopulateGroupTree() {
    _groupTree->DeleteAllItems();
    const wxTreeItemId root = _groupTree->AddRoot(_("All"), -1, -1, new GroupTreeItemData(false, "All"));
    if (_showStaticCheck->GetValue()) {
        // The groups handed over here are owned by this block and serve as a filter: equipment
        // without an instrument group of its name gets no row.
        std::unique_ptr<Groups> instruments(GRList()->CreateInstrumentGroups());
        Groups listed(true);
        std::map<wxString, wxTreeItemId> secondItems;
        for (const std::unique_ptr<EquipmentTexture>& entry : Gui::Instance()->GetEquipmentTextures()) {
            const std::string name(entry->GetName().utf8_str());
            if (!instruments->FindGroup(name)) {
                continue;
            }
            const std::string first(entry->GetRoot(0).utf8_str());
            wxTreeItemId firstItem;
            wxTreeItemIdValue cookie;
            // Looks for a first-level item that already stands for this equipment root. The name
            // in the item data is compared, not the text on show, because that text is translated.
            for (wxTreeItemId child = _groupTree->GetFirstChild(root, cookie); child.IsOk();
                 child = _groupTree->GetNextChild(root, cookie)) {
                auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(child));
                if (data && data->GetName() == first) {
                    firstItem = child;
                    break;
                }
            }
            if (!firstItem.IsOk()) {
                firstItem = _groupTree->AppendItem(root, wxGetTranslation(entry->GetRoot(0)), -1, -1,
                                                   new GroupTreeItemData(false, first));
            }
            const wxString& second = entry->GetRoot(1);
            if (!secondItems.count(second)) {
                secondItems[second] = _groupTree->AppendItem(firstItem, wxGetTranslation(second), -1, -1,
                                                             new GroupTreeItemData(false, std::string(second.utf8_str())));
            }
            // listed is a scratch collection that decides whether the entry gets its row: nothing
            // is appended when it does not take the object.
            if (listed.AddToObjectGroup(std::make_shared<GroupableObject>(name), std::string(second.utf8_str()))) {
                _groupTree->AppendItem(secondItems[second], cdz::misc::ReadableName(entry->GetName()), -1, -1,
                                       new GroupTreeItemData(false, name));
            }
        }
        listed.DeleteAllGroups(false);
    }
    if (_showUserCheck->GetValue()) {
        const wxTreeItemId user = _groupTree->AppendItem(root, _("User"), -1, -1, new GroupTreeItemData(false, "User"));
        const std::vector<Group*> groups = GRList()->GetGroups().GetGroupList();
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            const std::string name = (*it)->GetName();
            // Leaving these two out of the tree also keeps them out of reach of its Select and
            // Delete buttons.
            if (name == "SELECTION2" || name == "COPY") {
                continue;
            }
            // The true flag marks an item as a user group, which is what OnTreeSelChanged and
            // OnButtonDeleteGroup go by; the items made above carry false.
            _groupTree->AppendItem(user, wxString::FromUTF8(name), -1, -1, new GroupTreeItemData(true, name));
        }
    }
    _setGroupsList->Clear();
    DrillSet* drillSet = _drillSetList->GetDrillSetAt(cdz::kCurrentSet);
    if (Subset* subset = drillSet ? drillSet->GetSubset(cdz::kCurrentSubset) : nullptr) {
        // Each entry goes in at the top, so what is inserted last comes first. With forms F, G and
        // groups A, B the list ends up as A, B, G, F: groups in their own order above the forms.
        for (const std::shared_ptr<Form>& form : subset->GetForms()) {
            _setGroupsList->Insert(wxString::FromUTF8(form->GetName()), 0);
        }
        const std::vector<Group*> groups = subset->GetGroups().GetGroupList();
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            _setGroupsList->Insert(wxString::FromUTF8((*it)->GetName()), 0);
        }
    }
    FitListsToTheirEntries();
}

// Counting down while inserting at the top keeps the members in their order. Missing performers
// are skipped, so a row number need not equal the member's index. The list is not cleared here;
// UpdateToolDisplay does that first.
void ToolGRPanel::prv_PopulateSelectionList(PerformerGroup* group) {
    for (int i = group->GetCount() - 1; i >= 0; --i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            _selectionList->Insert(wxString::FromUTF8(performer->GetTag()), 0);
        }
    }
}

void ToolGRPanel::prv_PopulateMembersList(Group* group) {
    _membersList->Clear();
    for (int i = group->GetCount() - 1; i >= 0; --i) {
        if (std::shared_ptr<Performer> performer = group->GetPerformerAt(i)) {
            _membersList->Insert(wxString::FromUTF8(performer->GetTag()), 0);
        }
    }
}

// Searches depth first for the item whose data carries the name and returns the first match, or an
// invalid id that the caller must test with IsOk. The hidden root is never returned, even if its
// name fits.
wxTreeItemId ToolGRPanel::FindTreeItem(const std::string& name) const {
    std::vector<wxTreeItemId> pending{_groupTree->GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.front();
        pending.erase(pending.begin());
        if (!item.IsOk()) {
            continue;
        }
        auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(item));
        if (data && data->GetName() == name && item != _groupTree->GetRootItem()) {
            return item;
        }
        wxTreeItemIdValue cookie;
        std::vector<wxTreeItemId> children;
        for (wxTreeItemId child = _groupTree->GetFirstChild(item, cookie); child.IsOk();
             child = _groupTree->GetNextChild(item, cookie)) {
            children.push_back(child);
        }
        // Putting the children at the front makes the search go down before it goes sideways: with
        // A holding a1 and a2, and B after it, the order is A, a1, a2, B.
        pending.insert(pending.begin(), children.begin(), children.end());
    }
    return wxTreeItemId();
}

void ToolGRPanel::prv_EnableTreeButtons(bool enableDelete, bool enableSelect) {
    _deletePermanentButton->Enable(enableDelete);
    _selectPermanentButton->Enable(enableSelect);
    _deletePermanentButton->Refresh();
    _selectPermanentButton->Refresh();
}

void ToolGRPanel::prv_EnableSetButtons(bool enableDelete, bool enableSelect) {
    _deleteSetButton->Enable(enableDelete);
    _selectSetButton->Enable(enableSelect);
    _deleteSetButton->Refresh();
    _selectSetButton->Refresh();
}

void ToolGRPanel::OnTreeSelChanged(wxTreeEvent& /*event*/) {
    const wxTreeItemId item = _groupTree->GetSelection();
    // With nothing picked in it the tree falls back, when idle, to its hidden root: that is no
    // pick of the user's and leaves a row picked in the subset's list as it is.
    if (!item.IsOk() || item == _groupTree->GetRootItem() || !_groupTree->IsSelected(item)) {
        prv_EnableTreeButtons(false, false);
        return;
    }
    // A pick in the tree drops the one in the set list, so that at most one of the two names a
    // group when Delete is pressed. SetSelection sends no event, so this does not call back into
    // the list's handlers.
    _setGroupsList->SetSelection(wxNOT_FOUND);
    prv_EnableSetButtons(false, false);
    auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(item));
    // Select is offered for branches too, since SelectGroupPermanent gathers what lies below them;
    // Delete needs a user group.
    prv_EnableTreeButtons(data && data->IsGroup(), true);
}

// The counterpart of OnTreeSelChanged: a pick in the list clears the tree. The chosen text is read
// first and set again afterwards, because clearing the tree can send selection events to
// OnTreeSelChanged, which may drop the list's selection.
void ToolGRPanel::prv_OnSetGroupChosen() {
    const wxString chosen = _setGroupsList->GetStringSelection();
    _groupTree->UnselectAll();
    _groupTree->ClearFocusedItem();
    prv_EnableTreeButtons(false, false);
    if (!chosen.empty()) {
        _setGroupsList->SetStringSelection(chosen);
    }
    if (chosen.empty()) {
        prv_EnableSetButtons(false, false);
    } else {
        // A form can be selected from this list but not deleted, so its row leaves the Delete
        // button off.
        prv_EnableSetButtons(!(_groupsTool && _groupsTool->IsAForm(chosen)), true);
    }
}

void ToolGRPanel::OnTextNewGroupName(wxCommandEvent& /*event*/) {
    const std::string name(_newNameText->GetValue().utf8_str());
    const bool valid = !name.empty() && !prv_NameIsTaken(name);
    // The button is touched only when its state really changes, which spares a repaint of the
    // panel on each keystroke.
    if (valid != _createButton->IsEnabled()) {
        _createButton->Enable(valid);
        Refresh(false);
    }
}

void ToolGRPanel::OnCheckShowStaticGroups(wxCommandEvent& /*event*/) {
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolGRPanel::OnCheckShowUserGroups(wxCommandEvent& /*event*/) {
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Acts on the mouse release, so a click on the row that is already selected counts as well. Skip
// passes the event on to the list box for its own mouse handling.
void ToolGRPanel::OnListLeftUpSetGroups(wxMouseEvent& event) {
    prv_OnSetGroupChosen();
    event.Skip();
}

void ToolGRPanel::OnListDClickSetGroups(wxCommandEvent& event) {
    // Kept as a copy, because selecting the group refreshes the views and the list may be refilled
    // on the way.
    const wxString clicked = event.GetString();
    _setGroupsList->SetStringSelection(clicked);
    prv_OnSetGroupChosen();
    SelectSetGroup(clicked);
    event.Skip();
}

void ToolGRPanel::OnTreeItemActivated(wxTreeEvent& event) {
    SelectGroupPermanent(event.GetItem());
    event.Skip();
}

void ToolGRPanel::OnButtonSelectPermanentGroup(wxCommandEvent& /*event*/) {
    SelectGroupPermanent(_groupTree->GetSelection());
}

void ToolGRPanel::OnButtonSelectSetGroup(wxCommandEvent& /*event*/) {
    const wxString chosen = _setGroupsList->GetStringSelection();
    if (!chosen.empty()) {
        SelectSetGroup(chosen);
    }
}

// Copies the selection into a new group, either of the drill or of the current subset, records
// that for undo and makes the group the tool's current one. The subset's record has to be taken
// before the copy adds the group, while UACreateGroup needs the finished group and so is made
// after it.
void ToolGRPanel::OnButtonCreateGroup(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = GRList()->GetSelection(false);
    if (!selection || _newNameText->GetValue().empty()) {
        prv_Message(_("You must create a name for this Group"));
        prv_RefreshViews();
        return;
    }
    const std::string name(_newNameText->GetValue().utf8_str());
    // Tested again although the button is off for a taken name: that state dates from the last
    // edit of the text, and the current subset may have changed since.
    if (prv_NameIsTaken(name)) {
        prv_Message(_("A group already existis with that name, please choose another one."));
        return;
    }
    const bool permanent = _permanentRadio->GetValue();
    Groups* target = permanent ? &GRList()->GetGroups() : prv_SubsetGroups();
    if (!target) {
        return;
    }
    // A set-specific group lives in the subset's record, which one subset change keeps whole.
    std::unique_ptr<UASubsetChange> subsetChange;
    if (!permanent) {
        int subsetIndex = 0;
        const int set = _drillSetList->GetCurrentSet(&subsetIndex);
        subsetChange = std::make_unique<UASubsetChange>(
            _drillSetList->GetDrillSetAt(cdz::kCurrentSet)->GetSubset(cdz::kCurrentSubset), set, subsetIndex);
    }
    if (!target->CopyGroup(selection, name)) {
        wxLogError("ToolGRPanel::OnBUttonCreateGroup copying to group %s from selection failed.",
                   wxString::FromUTF8(name));
        prv_RefreshViews();
        return;
    }
    Group* created = target->FindGroup(name);
    // The selection keeps its members untold; a group of the drill lets its members know.
    created->SetTrackMembership(true);
    // A random opaque colour to start with: the remainder runs from 0 to 254, so each part lies
    // between 0 and about 0.996.
    created->SetColour(VECTOR4(static_cast<float>(std::rand() % 255) / 255.0f,
                               static_cast<float>(std::rand() % 255) / 255.0f,
                               static_cast<float>(std::rand() % 255) / 255.0f, 1.0f));
    if (permanent) {
        UndoSingleton::GetInstance()->AddAction(new UACreateGroup(target, created, true));
    } else {
        // release hands the record to the undo list. On the failed copy above it is still held by
        // the unique_ptr, which frees it unused.
        UndoSingleton::GetInstance()->AddAction(subsetChange.release());
    }
    if (_groupsTool) {
        _groupsTool->SetCurrentGroup(name, permanent);
    }
    // ChangeValue sends no text event, so OnTextNewGroupName does not run and the button has to be
    // switched off by hand.
    _newNameText->ChangeValue(wxEmptyString);
    _createButton->Disable();
    prv_RefreshViews();
}

void ToolGRPanel::OnButtonChangeGroupName(wxCommandEvent& /*event*/) {
    const std::string text(_groupNameText->GetValue().utf8_str());
    if (!_groupsTool || !_groupsTool->HasCurrentGroup() || text.empty()) {
        return;
    }
    Group* group = _groupsTool->GetCurrentGroup();
    // Taken while the group still has its old name, both for the record's sake and because
    // prv_RecordChangeOf finds the group by that name.
    std::unique_ptr<UndoAction> action = prv_RecordChangeOf(group);
    group->SetName(text);
    // The record for a group of the drill was made under the old name and has to be told the new
    // one. A subset record needs no such step and fails the cast.
    if (auto* change = dynamic_cast<UAChangeGroup*>(action.get())) {
        change->SetLiveName(text);
    }
    UndoSingleton::GetInstance()->AddAction(action.release());
    UpdateToolDisplay();
}

void ToolGRPanel::OnColourPickerGroup(wxColourPickerEvent& event) {
    if (!_groupsTool || !_groupsTool->HasCurrentGroup()) {
        wxLogError("ToolGRPanel::OnColourPickerGroup: No group selected");
        return;
    }
    const wxColour picked = event.GetColour();
    Group* group = _groupsTool->GetCurrentGroup();
    std::unique_ptr<UndoAction> action = prv_RecordChangeOf(group);
    // Bytes are scaled to the range 0 to 1, so 128 becomes about 0.502, and the group is kept
    // opaque whatever the picker returns.
    group->SetColour(VECTOR4(picked.Red() / 255.0f, picked.Green() / 255.0f, picked.Blue() / 255.0f, 1.0f));
    UndoSingleton::GetInstance()->AddAction(action.release());
    prv_RefreshViews();
}

// Takes the group from the tree if a childless item is selected there, otherwise from the set
// list, and leaves without a change if neither gives a name. The undo record is made while the
// group still exists and is added after the deletion.
void ToolGRPanel::OnButtonDeleteGroup(wxCommandEvent& /*event*/) {
    std::string name;
    bool permanent = true;
    std::unique_ptr<UASubsetChange> subsetChange;
    const wxTreeItemId item = _groupTree->GetSelection();
    if (item.IsOk() && !_groupTree->ItemHasChildren(item)) {
        auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(item));
        // An instrument, or a user branch with nothing in it, has no children either; neither is a
        // user group, so nothing is deleted.
        if (!data || !data->IsGroup()) {
            return;
        }
        name = data->GetName();
    } else if (_setGroupsList->GetSelection() != wxNOT_FOUND) {
        int subsetIndex = 0;
        const int set = _drillSetList->GetCurrentSet(&subsetIndex);
        if (DrillSet* drillSet = _drillSetList->GetDrillSetAt(cdz::kCurrentSet)) {
            subsetChange = std::make_unique<UASubsetChange>(drillSet->GetSubset(cdz::kCurrentSubset), set, subsetIndex);
        }
        name = std::string(_setGroupsList->GetStringSelection().utf8_str());
        permanent = false;
        if (_groupsTool && _groupsTool->IsAForm(wxString::FromUTF8(name))) {
            // Nothing is deleted: the subset change is still recorded, as picking the entry promised.
            UndoSingleton::GetInstance()->AddAction(subsetChange.release());
            return;
        }
    }
    if (name.empty()) {
        return;
    }
    // The tool is moved off the group before the deletion, so that it does not go on with a
    // current group that has been removed. The test goes by name.
    if (_groupsTool && _groupsTool->HasCurrentGroup() && _groupsTool->GetCurrentGroup()->GetName() == name) {
        _groupsTool->SetCurrentGroup("", true);
    }
    if (permanent) {
        Groups& groups = GRList()->GetGroups();
        if (Group* group = groups.FindGroup(name)) {
            // The same action class records creation with true, as in OnButtonCreateGroup, and
            // deletion with false. It is given the group itself, so it has to be built before
            // DeleteGroup.
            auto action = std::make_unique<UACreateGroup>(&groups, group, false);
            groups.DeleteGroup(name, false);
            UndoSingleton::GetInstance()->AddAction(action.release());
        }
    } else if (Groups* setGroups = prv_SubsetGroups(); setGroups && setGroups->FindGroup(name)) {
        setGroups->DeleteGroup(name, false);
        UndoSingleton::GetInstance()->AddAction(subsetChange.release());
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Makes a tree item the tool's current group and then the selection. A childless item is looked up
// by name; a branch is gathered from all items below it into one temporary group. The tool has to
// be set first, because the selection is taken from its current group.
void ToolGRPanel::SelectGroupPermanent(const wxTreeItemId& item) {
    if (!item.IsOk() || !_groupsTool) {
        return;
    }
    if (!_groupTree->ItemHasChildren(item)) {
        auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(item));
        _groupsTool->SetCurrentGroup(data ? data->GetName() : std::string(), true);
    } else {
        // A local that ends with this block, hence the call that gives the tool a copy.
        PerformerGroup branch("branch", false, false);
        prv_CollectBranch(item, &branch);
        _groupsTool->SetCurrentGroupCopy(branch);
    }
    if (_groupsTool->HasCurrentGroup()) {
        GRList()->SelectGroup(_groupsTool->GetCurrentGroup(), true);
        GRList()->ShowSelectedCount();
    } else {
        wxLogDebug("Trying to set empty Group!");
    }
    prv_RefreshViews();
}

// Adds the performers of all childless items under item to group, calling itself for branches. It
// uses _groupsTool without a test, so the caller must have made sure of it, as
// SelectGroupPermanent does.
void ToolGRPanel::prv_CollectBranch(const wxTreeItemId& item, PerformerGroup* group) {
    if (!item.IsOk()) {
        return;
    }
    if (_groupTree->ItemHasChildren(item)) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = _groupTree->GetFirstChild(item, cookie); child.IsOk();
             child = _groupTree->GetNextChild(item, cookie)) {
            prv_CollectBranch(child, group);
        }
        return;
    }
    Groups local(true);
    // What group already holds goes into TEMP first and the new item's performers second, so that
    // copying TEMP back keeps the members gathered from earlier items.
    local.AddGroupToPerformerGroup(group, "TEMP");
    auto* data = static_cast<GroupTreeItemData*>(_groupTree->GetItemData(item));
    // The group returned is owned here and freed at the end of the call, after its performers have
    // been added to TEMP.
    std::unique_ptr<PerformerGroup> found(_groupsTool->GetGroupByName(data ? data->GetName() : std::string(), true));
    local.AddGroupToPerformerGroup(found.get(), "TEMP");
    if (Group* temp = local.FindGroup("TEMP")) {
        group->CopyFrom(*temp);
    }
}

// Does for the set list what SelectGroupPermanent does for the tree; false sends the name lookup
// to the current subset instead of the drill. The list has no branches, so there is nothing to
// gather.
void ToolGRPanel::SelectSetGroup(const wxString& name) {
    if (name.empty() || !_groupsTool) {
        return;
    }
    _groupsTool->SetCurrentGroup(std::string(name.utf8_str()), false);
    if (_groupsTool->HasCurrentGroup()) {
        GRList()->SelectGroup(_groupsTool->GetCurrentGroup(), true);
        GRList()->ShowSelectedCount();
    }
    prv_RefreshViews();
}

// Works as a switch: the first press starts picking with no split points left over and highlights
// the button, the second ends picking and cuts the group at the points chosen. _splitMode carries
// the state between the presses, and the destructor reads it too.
void ToolGRPanel::OnButtonSplitGroup(wxCommandEvent& /*event*/) {
    if (!_groupsTool || !_groupsTool->HasCurrentGroup()) {
        return;
    }
    if (!_splitMode) {
        _groupsTool->PickGroupSegments(true);
        _splitMode = true;
        _groupsTool->ClearSplitPoints();
        _splitButton->SetHighlight(true);
    } else {
        _groupsTool->PickGroupSegments(false);
        _splitMode = false;
        _splitButton->SetHighlight(false);
        _groupsTool->SplitCurrentGroup();
    }
    prv_RefreshViews();
}
