/*
 * Builds and runs a panel that edits the selected performers: one at a time in its first section,
 * several at once in its second. _currentIndex, a position in the shared selection or -1 when
 * there is none, decides whose values are shown. UpdateToolDisplay carries data from that
 * performer into the controls, and the handlers carry it back from the controls into the
 * performers. Uniform and equipment go to selected performers of the current one's model, while
 * chair, ability, marker style and colour go to the whole selection. The arrow handlers move the
 * index and then refill the panel.
 */
#include "tools/performers/ToolPEPanel.h"

#include "foundation/Misc.h"
#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "view/PromptOver.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "tools/performers/ToolNPPanel.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAPerformerColour.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/wupdlock.h>

#include <map>
#include <set>
#include <utility>

namespace {

constexpr int kPEBorder = 5;
const int kPELabelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
const int kPEControlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

}  // namespace

// Creates the controls section by section, fills them once and binds the handlers last. Each
// section must be created before GetSectionSizer is asked for it, and every control must exist
// before UpdateToolDisplay, which writes to nearly all of them.
ToolPEPanel::ToolPEPanel(wxWindow* parent)
    : ToolPanel(parent, true), _performerList(PerformerListSingleton::GetInstance()) {
    auto caption = [this](wxBoxSizer* sizer, const wxString& text) {
        sizer->Add(new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                   kPELabelFlags, kPEBorder);
    };
    auto choice = [this](wxBoxSizer* sizer, const wxArrayString& items) {
        auto* item = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), items);
        sizer->Add(item, 0, kPEControlFlags, kPEBorder);
        return item;
    };

    CreateSection0(_("Individual"));
    wxBoxSizer* individual = GetSectionSizer(0);
    caption(individual, _("Performer Name:"));
    _textName = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20));
    individual->Add(_textName, 0, kPEControlFlags, kPEBorder);
    caption(individual, _("Performer Label:"));
    _textLabel = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20));
    individual->Add(_textLabel, 0, kPEControlFlags, kPEBorder);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _buttonPrevious = new myPropertiesButtonHalf(this, wxID_ANY, "<-", wxDefaultPosition, 0, "wxSkinButton");
    _buttonNext = new myPropertiesButtonHalf(this, wxID_ANY, "->", wxDefaultPosition, 0, "wxSkinButton");
    // The left arrow has no right border and the right arrow no left one. The stretch spacer
    // between them takes up the spare width, so they sit at the two ends of the row, which
    // wxEXPAND below stretches across the section.
    arrows->Add(_buttonPrevious, 0, wxLEFT | wxTOP | wxBOTTOM, kPEBorder);
    arrows->AddStretchSpacer();
    arrows->Add(_buttonNext, 0, wxRIGHT | wxTOP | wxBOTTOM, kPEBorder);
    individual->Add(arrows, 0, wxEXPAND);

    CreateSection1(_("All Selected"));
    wxBoxSizer* all = GetSectionSizer(1);
    caption(all, _("Primary Equipment:"));
    // The placeholder stays until PopulateEquipmentTree finds an entry matching the performer's
    // instrument. The field is output only; the choice itself is made in the tree and confirmed
    // with the Change button.
    _textPrimaryEquipment =
        new CdzTextCtrl(this, wxID_ANY, _("Show Prime Eq Here"), wxDefaultPosition, wxSize(132, 20), wxTE_READONLY);
    _textPrimaryEquipment->Disable();
    all->Add(_textPrimaryEquipment, 0, kPEControlFlags, kPEBorder);
    // With the root hidden, the categories form the visible top level, and wxTR_LINES_AT_ROOT
    // gives them the lines and expand buttons that the root would otherwise carry.
    _treeEquipment = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(132, 160),
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    // The tree in the size of the panel's other texts.
    wxFont treeFont = _treeEquipment->GetFont();
    treeFont.SetPointSize(8);
    _treeEquipment->SetFont(treeFont);
    all->Add(_treeEquipment, 0, kPEControlFlags, kPEBorder);
    _buttonChange = new myPropertiesButtonHalf(this, wxID_ANY, _("Change"), wxDefaultPosition, 0, "wxSkinButton");
    all->Add(_buttonChange, 0, kPEControlFlags, kPEBorder);
    caption(all, _("Chair:"));
    wxArrayString chairs;
    // wxTRANSLATE only marks a literal for the message catalogue and returns it unchanged;
    // wxGetTranslation does the lookup at run time.
    for (const char* text :
         {wxTRANSLATE("Soloist"), wxTRANSLATE("1st"), wxTRANSLATE("2nd"), wxTRANSLATE("3rd"), wxTRANSLATE("4th")})
        chairs.Add(wxGetTranslation(text));
    _choiceChair = choice(all, chairs);
    _choiceChair->SetSelection(0);
    caption(all, _("Relative Ability:"));
    wxArrayString abilities;
    // The order is part of the data: OnChoiceAbility stores the index of the entry as the ability,
    // so "3 - Average" must stay at index 3. Inserting or moving an entry would change the meaning
    // of stored values.
    for (const char* text : {wxTRANSLATE("0 - Unknown"), wxTRANSLATE("1 - New"), wxTRANSLATE("2 - Lacking"),
                             wxTRANSLATE("3 - Average"), wxTRANSLATE("4 - Good"), wxTRANSLATE("5 - Strong")}) {
        abilities.Add(wxGetTranslation(text));
    }
    _choiceAbility = choice(all, abilities);
    _choiceAbility->SetSelection(0);
    caption(all, _("Base Uniform:"));
    // Starts empty because the uniforms depend on the model of the current performer;
    // PopulateUniforms fills it on each update.
    _choiceUniform = choice(all, wxArrayString());
    caption(all, _("Marker Style:"));
    _choiceMarkerStyle = choice(all, wxArrayString());
    caption(all, _("Marker Color:"));
    _colourMarker = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
    all->Add(_colourMarker, 0, kPEControlFlags, kPEBorder);

    // Must come before UpdateToolDisplay, which looks up the performer's marker image among these
    // entries.
    PopulateMarkerStyles();
    AddSectionsToSizer();
    Layout();
    UpdateToolDisplay();

    // Bound after the first fill, so that selecting a tree item while the panel is being built
    // does not reach a handler.
    _textName->Bind(wxEVT_TEXT, &ToolPEPanel::OnTextName, this);
    _textLabel->Bind(wxEVT_TEXT, &ToolPEPanel::OnTextLabel, this);
    _buttonPrevious->Bind(wxEVT_BUTTON, &ToolPEPanel::OnButtonPreviousPerformer, this);
    _buttonNext->Bind(wxEVT_BUTTON, &ToolPEPanel::OnButtonNextPerformer, this);
    _treeEquipment->Bind(wxEVT_TREE_SEL_CHANGED, &ToolPEPanel::OnTreeSelChanged, this);
    _buttonChange->Bind(wxEVT_BUTTON, &ToolPEPanel::OnButtonPrimaryEquipment, this);
    _choiceChair->Bind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceChair, this);
    _choiceAbility->Bind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceAbility, this);
    _choiceUniform->Bind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceUniform, this);
    _choiceMarkerStyle->Bind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceMarkerStyle, this);
    _colourMarker->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPEPanel::OnColourMarker, this);
}

// Removes each binding made in the constructor, with the same event, method and object. The child
// controls are still alive here and are destroyed later by the window base class, when the members
// of this class are already gone. A Bind added above needs its counterpart here.
ToolPEPanel::~ToolPEPanel() {
    _textName->Unbind(wxEVT_TEXT, &ToolPEPanel::OnTextName, this);
    _textLabel->Unbind(wxEVT_TEXT, &ToolPEPanel::OnTextLabel, this);
    _buttonPrevious->Unbind(wxEVT_BUTTON, &ToolPEPanel::OnButtonPreviousPerformer, this);
    _buttonNext->Unbind(wxEVT_BUTTON, &ToolPEPanel::OnButtonNextPerformer, this);
    _treeEquipment->Unbind(wxEVT_TREE_SEL_CHANGED, &ToolPEPanel::OnTreeSelChanged, this);
    _buttonChange->Unbind(wxEVT_BUTTON, &ToolPEPanel::OnButtonPrimaryEquipment, this);
    _choiceChair->Unbind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceChair, this);
    _choiceAbility->Unbind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceAbility, this);
    _choiceUniform->Unbind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceUniform, this);
    _choiceMarkerStyle->Unbind(wxEVT_CHOICE, &ToolPEPanel::OnChoiceMarkerStyle, this);
    _colourMarker->Unbind(wxEVT_COLOURPICKER_CHANGED, &ToolPEPanel::OnColourMarker, this);
}

// Checks the index on every call, because the selection can change between two updates. With index
// 3 and a selection shrunk to two performers the result is null until UpdateToolDisplay puts the
// index back to 0. Callers must handle null.
std::shared_ptr<Performer> ToolPEPanel::GetCurrentPerformer() const {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection || _currentIndex < 0 || _currentIndex >= selection->GetCount()) {
        return nullptr;
    }
    return selection->GetPerformerAt(_currentIndex);
}

// Works through the direct parent; when that does not implement FrameAccess, nothing is refreshed.
void ToolPEPanel::prv_RefreshViews() {
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

// Runs the action on each selected performer that shares the current performer's model, the
// current one included. It serves values that are chosen from a model's own list. With models A,
// B, A selected and index 0 current, performers 0 and 2 are changed and 1 keeps its value. Without
// a current performer nothing happens.
template <class Action>
void ToolPEPanel::prv_ForSameModel(Action action) {
    std::shared_ptr<Performer> current = GetCurrentPerformer();
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!current || !selection) {
        return;
    }
    const wxString model = current->GetModelName();
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (performer && performer->GetModelName() == model) {
            action(*performer);
        }
    }
}

void ToolPEPanel::UpdateToolDisplay() {
    // Holds back repainting until the method returns, so that collapsing sections and rebuilding
    // lists does not flicker.
    wxWindowUpdateLocker lock(this);
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (selection && !selection->IsEmpty()) {
        // A valid index is kept, so a refresh after an edit stays on the same position. Index 4 in
        // a selection that now has three performers falls back to 0.
        if (_currentIndex == -1 || _currentIndex >= selection->GetCount()) {
            _currentIndex = 0;
        }
        if (!IsSectionShown(0)) ExpandSection0();
        if (!IsSectionShown(1)) ExpandSection1();
        if (std::shared_ptr<Performer> p = selection->GetPerformerAt(_currentIndex)) {
            // ChangeValue sends no wxEVT_TEXT, unlike SetValue. With SetValue, merely showing a
            // performer would run OnTextName and OnTextLabel and mark the show as changed.
            _textName->ChangeValue(p->GetDisplayName());
            _textLabel->ChangeValue(wxString::FromUTF8(p->GetTag()));
            if (const int chair = _choiceChair->FindString(p->GetChair()); chair != wxNOT_FOUND) {
                _choiceChair->SetSelection(chair);
            }
            // The ability doubles as the list index, so it is checked against the entry count:
            // with six entries, 0 to 5 are accepted and other values leave the choice alone.
            if (p->GetAbility() >= 0 && p->GetAbility() < static_cast<short>(_choiceAbility->GetCount())) {
                _choiceAbility->SetSelection(p->GetAbility());
            }
            if (const int marker = _choiceMarkerStyle->FindString(p->GetMarkerImage()); marker != wxNOT_FOUND) {
                _choiceMarkerStyle->SetSelection(marker);
            }
            _colourMarker->SetColour(p->GetMarkerColour());
        }
    } else {
        _currentIndex = -1;
        if (IsSectionShown(0)) CollapseSection0(false);
        if (IsSectionShown(1)) CollapseSection1(false);
    }
    // These run for an empty selection too, where they clear the lists. The button comes last
    // because its state depends on the item that filling the tree has selected.
    PopulateUniforms();
    PopulateEquipmentTree();
    UpdateChangeButton();
}

void ToolPEPanel::PopulateMarkerStyles() {
    _choiceMarkerStyle->Clear();
    for (const auto& entry : Gui::Instance()->GetPerformerMarkers()) {
        _choiceMarkerStyle->Append(entry.first);
    }
}

// Clears the list before the checks, so a missing performer or an unknown model leaves it empty
// instead of showing another model's uniforms. A uniform that is not among the names leaves
// nothing selected.
void ToolPEPanel::PopulateUniforms() {
    _choiceUniform->Clear();
    std::shared_ptr<Performer> p = GetCurrentPerformer();
    if (!p) {
        return;
    }
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(p->GetModelName());
    if (!group) {
        return;
    }
    for (const wxString& name : group->GetUniformProfileNames()) {
        _choiceUniform->Append(name);
    }
    _choiceUniform->SetStringSelection(p->GetUniform());
}

// Rebuilds the tree from the current model's equipment list in three levels: category from
// GetRoot(0), subcategory from GetRoot(1), and the entry itself as leaf. Only leaves carry item
// data, which OnButtonPrimaryEquipment relies on.
void ToolPEPanel::PopulateEquipmentTree() {
    _treeEquipment->DeleteAllItems();
    std::shared_ptr<Performer> p = GetCurrentPerformer();
    if (!p) {
        return;
    }
    const wxTreeItemId root = _treeEquipment->AddRoot(_("All"));
    std::vector<wxTreeItemId> categories;
    std::map<wxString, wxTreeItemId> subcategories;
    std::set<std::pair<wxString, wxString>> listed;
    for (EquipmentTexture* entry : Gui::Instance()->GetEquipmentList(p->GetModelName())) {
        const wxString category = wxGetTranslation(entry->GetRoot(0));
        wxTreeItemId categoryItem;
        // Categories are matched by their translated text, so two entries whose category reads the
        // same share one node.
        for (const wxTreeItemId& item : categories) {
            if (_treeEquipment->GetItemText(item) == category) {
                categoryItem = item;
                break;
            }
        }
        if (!categoryItem.IsOk()) {
            categoryItem = _treeEquipment->AppendItem(root, category);
            categories.push_back(categoryItem);
        }
        const wxString& second = entry->GetRoot(1);
        // Keyed by the untranslated name alone: a subcategory gets one node, under the category it
        // was first met with.
        if (!subcategories.count(second)) {
            subcategories[second] = _treeEquipment->AppendItem(categoryItem, wxGetTranslation(second));
        }
        // insert reports false in second when the pair is already present, so an entry repeated
        // under the same subcategory gets a single leaf.
        if (!listed.insert({second, entry->GetName()}).second) {
            continue;
        }
        // The tree owns the EquipmentTextureData and deletes it with the item, at the latest in
        // the next DeleteAllItems.
        const wxTreeItemId leaf = _treeEquipment->AppendItem(
            subcategories[second], cdz::misc::ReadableName(entry->GetName()), -1, -1, new EquipmentTextureData(entry));
        // Compares the raw names, since the leaf shows only the readable form. Selecting the leaf
        // raises a selection event, which merely updates the Change button.
        if (entry->GetName() == p->GetInstrument()) {
            _textPrimaryEquipment->ChangeValue(cdz::misc::ReadableName(entry->GetName()));
            _treeEquipment->SelectItem(leaf);
        }
    }
    FitListsToTheirEntries();
}

void ToolPEPanel::UpdateChangeButton() {
    const wxTreeItemId item = _treeEquipment->GetSelection();
    // Enabled for leaves only. Every subcategory receives a leaf as soon as it is created, so an
    // item without children is a piece of equipment. IsOk comes first because an invalid item must
    // not be queried for children.
    _buttonChange->Enable(item.IsOk() && !_treeEquipment->ItemHasChildren(item));
    _buttonChange->Refresh();
}

void ToolPEPanel::OnButtonPreviousPerformer(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        _currentIndex = -1;
        return;
    }
    // Steps back and wraps around: with three performers the index goes 2, 1, 0, 2. An index of -1
    // is left for UpdateToolDisplay to settle.
    if (_currentIndex > 0) {
        --_currentIndex;
    } else if (_currentIndex == 0) {
        _currentIndex = selection->GetCount() - 1;
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPEPanel::OnButtonNextPerformer(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        _currentIndex = -1;
        return;
    }
    // Wraps from the last performer to 0. On an empty selection this also yields 0, which
    // UpdateToolDisplay turns back into -1.
    _currentIndex = _currentIndex < selection->GetCount() - 1 ? _currentIndex + 1 : 0;
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Runs on every change of the text, so the name is written as it is typed, to the current
// performer alone.
void ToolPEPanel::OnTextName(wxCommandEvent& /*event*/) {
    if (std::shared_ptr<Performer> p = GetCurrentPerformer()) {
        p->SetDisplayName(_textName->GetValue());
        UndoSingleton::Instance()->MarkChanged();
    }
}

void ToolPEPanel::OnTextLabel(wxCommandEvent& /*event*/) {
    if (std::shared_ptr<Performer> p = GetCurrentPerformer()) {
        // Stored as UTF-8, the counterpart of FromUTF8 in UpdateToolDisplay; both sides must use
        // the same encoding or accented letters would be garbled.
        p->SetTag(std::string(_textLabel->GetValue().utf8_str()));
        UndoSingleton::Instance()->MarkChanged();
        prv_RefreshViews();
    }
}

void ToolPEPanel::OnChoiceChair(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!GetCurrentPerformer() || !selection) {
        return;
    }
    // The text of the entry is stored, not its index, and UpdateToolDisplay finds it again by that
    // text.
    const wxString chair = _choiceChair->GetStringSelection();
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            performer->SetChair(chair);
        }
    }
    UndoSingleton::Instance()->MarkChanged();
}

void ToolPEPanel::OnChoiceAbility(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!GetCurrentPerformer() || !selection) {
        return;
    }
    const short ability = static_cast<short>(_choiceAbility->GetSelection());
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            performer->SetAbility(ability);
        }
    }
    UndoSingleton::Instance()->MarkChanged();
    prv_RefreshViews();
}

void ToolPEPanel::OnChoiceUniform(wxCommandEvent& /*event*/) {
    std::shared_ptr<Performer> p = GetCurrentPerformer();
    if (!p) {
        return;
    }
    const wxString uniform = _choiceUniform->GetStringSelection();
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(p->GetModelName());
    // Checked once, before any performer is touched. That is enough for all of them, because
    // prv_ForSameModel reaches only performers of this same model.
    if (!group || !group->GetUniform(uniform)) {
        const PromptOver overFrame(FrameAccess::GetWindow());
        PromptService::Get().ShowMessage(_("The Uniform you have selected could not be found"), _("Cadenzia"), wxOK);
        return;
    }
    prv_ForSameModel([&uniform](Performer& performer) { performer.SetUniform(uniform); });
    UndoSingleton::Instance()->MarkChanged();
    prv_RefreshViews();
}

void ToolPEPanel::OnChoiceMarkerStyle(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    const wxString marker = _choiceMarkerStyle->GetStringSelection();
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            performer->SetMarkerImage(marker);
        }
    }
    UndoSingleton::Instance()->MarkChanged();
    prv_RefreshViews();
}

void ToolPEPanel::OnColourMarker(wxColourPickerEvent& event) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    const wxColour colour = event.GetColour();
    // Collects one action per performer and adds them as a group, so the colour change of the
    // whole selection is a single undo entry.
    auto group = std::make_unique<UAMultipleUndos>();
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            // The action is created while the performer still has the old colour; keep it ahead of
            // SetMarkerColour.
            group->AddAction(new UAPerformerColour(performer));
            performer->SetMarkerColour(colour);
        }
    }
    // release gives up ownership, so the group is not deleted here when the unique_ptr goes out of
    // scope.
    UndoSingleton::GetInstance()->AddAction(group.release());
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPEPanel::OnTreeSelChanged(wxTreeEvent& /*event*/) { UpdateChangeButton(); }

void ToolPEPanel::OnButtonPrimaryEquipment(wxCommandEvent& /*event*/) {
    const wxTreeItemId item = _treeEquipment->GetSelection();
    if (!item.IsOk()) {
        wxLogWarning("ToolPEPanel::OnButtonPrimaryEquipment no equipment chosen in the tree");
        return;
    }
    // Category and subcategory items were appended without data, so the result is null for them
    // and the click has no effect.
    auto* data = dynamic_cast<EquipmentTextureData*>(_treeEquipment->GetItemData(item));
    if (!data || !data->GetEntry() || !GetCurrentPerformer()) {
        return;
    }
    // A copy is needed: UpdateToolDisplay below rebuilds the tree, which deletes the item data
    // this name was reached through.
    const wxString equipment = data->GetEntry()->GetName();
    prv_ForSameModel([&equipment](Performer& performer) { performer.SetInstrument(equipment); });
    UpdateToolDisplay();
}
