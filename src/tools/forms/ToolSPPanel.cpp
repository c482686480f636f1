/*
 * Shows the current set or subset in a column of controls and writes each edit straight back to
 * the drill. The constructor builds the controls, fills them through UpdateToolDisplay and only
 * then connects the handlers. Most handlers follow one path: find the current subset through the
 * shared _drillSetList, change it, then call UpdateToolDisplay so the panel shows what the drill
 * now holds. Changes to counts, tempo and set type first put an undo action on the undo singleton,
 * so the action must be built before the drill changes.
 */
#include "tools/forms/ToolSPPanel.h"

#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "view/FrameAccess.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "foundation/DrillTimeline.h"
#include "sets/PerformerFocus.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "sets/Subset.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangePath.h"
#include "undo/UAConvertSetToSubset.h"
#include "undo/UAMoveSetFlag.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

#include <memory>

// Only the two spin controls are routed by fixed id here; the other handlers are attached in
// prv_Connect. These two are therefore live as soon as the controls exist, but SetValue on a
// wxSpinCtrl raises no spin event, so filling them does not trigger an edit.
wxBEGIN_EVENT_TABLE(ToolSPPanel, ToolPanel)
    EVT_SPINCTRL(ToolSPPanel::ID_COUNTS, ToolSPPanel::OnSpinCounts)
    EVT_SPINCTRL(ToolSPPanel::ID_TEMPO, ToolSPPanel::OnSpinTempo)
wxEND_EVENT_TABLE()

namespace {

// Captions get no left border from this constant. Those standing alone in the section add wxLEFT
// themselves, while the two in the "Current Set" row get it once from the row, which keeps the
// caption and its value from being indented twice.
const int kSetCaptionFlags = wxRIGHT | wxTOP | wxBOTTOM;
const int kSetInputFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

// A focus entry shows its name in the user's language and carries the name the drill keeps.
void AppendFocus(wxChoice* choice, const wxString& shown, const wxString& stored) {
    // wxChoice takes ownership of the client data and deletes it with the entry, so every entry in
    // each choice needs its own allocation and nothing here frees it.
    choice->Append(shown, new wxStringClientData(stored));
}

// Returns the stored name behind an entry, or an empty string when nothing is selected or the
// entry carries no string data. Callers treat the empty result as "do not write".
wxString StoredFocusAt(const wxChoice* choice, int item) {
    const auto* data =
        item != wxNOT_FOUND ? dynamic_cast<const wxStringClientData*>(choice->GetClientObject(item)) : nullptr;
    return data != nullptr ? data->GetData() : wxString();
}

// Matches on the stored name, not the visible one, so the selection does not depend on the user's
// language. With duplicates the first entry wins.
void SelectStoredFocus(wxChoice* choice, const wxString& stored) {
    for (unsigned int item = 0; item < choice->GetCount(); ++item) {
        if (StoredFocusAt(choice, static_cast<int>(item)) == stored) {
            choice->SetSelection(static_cast<int>(item));
            return;
        }
    }
    // A stored name that is no longer on offer, such as that of a deleted group, leaves the choice
    // blank instead of showing a wrong focus.
    choice->SetSelection(wxNOT_FOUND);
}

}  // namespace

ToolSPPanel::ToolSPPanel(wxWindow* parent) : ToolPanel(parent, true) {
    _drillSetList = DrillSetListSingleton::GetInstance();
    // With a parent that is not a FrameAccess, _productionInfo stays null: the letter choice is
    // then never filled from a segment, and picking a letter changes nothing. The segment index is
    // read once here and kept for the panel's lifetime.
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        _productionInfo = &frame->GetProductionInfo();
        _segmentIndex = _productionInfo->GetCurrentSegment();
    }
    CreateSection0(_("Set "));
    wxBoxSizer* section = GetSectionSizer(0);

    auto* setRow = new wxBoxSizer(wxHORIZONTAL);
    _currentSetCaption = new myStaticText(this, wxID_ANY, _("Current Set:"));
    _setLabel = new myStaticText(this, wxID_ANY, "x");
    setRow->Add(_currentSetCaption, 0, kSetCaptionFlags, 5);
    setRow->Add(_setLabel, 0, kSetCaptionFlags, 5);
    section->Add(setRow, 0, wxLEFT, 5);

    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _previousButton = new myPropertiesButtonHalf(this, wxID_ANY, _("<-"));
    _nextButton = new myPropertiesButtonHalf(this, wxID_ANY, _("->"));
    arrows->Add(_previousButton);
    arrows->Add(_nextButton);
    section->Add(arrows, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    _letterCaption = new myStaticText(this, wxID_ANY, _("Rehearsal Mark Starting Letter:"));
    // A longer translation goes on to a second line instead of past the panel's edge.
    _letterCaption->Wrap(kContentWidth - 10);
    section->Add(_letterCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    _letterChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1));
    // Entries run from A to Z in order, so an entry's index equals its letter minus 'A'.
    // UpdateToolDisplay relies on this when it selects by index.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        _letterChoice->Append(wxString(letter));
    }
    section->Add(_letterChoice, 0, kSetInputFlags, 5);

    _rehearsalMarkCheck = new mySkinCheckBox(this, wxID_ANY, _("Rehearsal Mark: "));
    section->Add(_rehearsalMarkCheck, 0, kSetInputFlags, 5);
    _overrideCaption = new myStaticText(this, wxID_ANY, _("Override:"));
    section->Add(_overrideCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    _overrideText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(132, 20));
    section->Add(_overrideText, 0, kSetInputFlags, 5);

    _haltCaption = new myStaticText(
        this, wxID_ANY, _("Halt:") + "\n" + _("Enable this option to") + "\n" + _("keep this subset from printing."));
    section->Add(_haltCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    _haltCheck = new mySkinCheckBox(this, wxID_ANY, _("Halt"));
    section->Add(_haltCheck, 0, kSetInputFlags, 5);

    _countsCaption = new myStaticText(this, wxID_ANY, _("Counts:"));
    section->Add(_countsCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    // The spinner limits counts to 1 through 400, so OnSpinCounts does no range check of its own.
    _countsSpin = new mySpinCtrl(this, ID_COUNTS, "1", wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1, 400, 1);
    section->Add(_countsSpin, 0, kSetInputFlags, 5);
    _tempoCaption = new myStaticText(this, wxID_ANY, _("Tempo:"));
    section->Add(_tempoCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    _tempoSpin = new mySpinCtrl(this, ID_TEMPO, "120", wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 40, 500, 120);
    section->Add(_tempoSpin, 0, kSetInputFlags, 5);

    _setTypeCaption = new myStaticText(this, wxID_ANY, _("Set Type:"));
    section->Add(_setTypeCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    // wxRB_GROUP opens the group that the Subset button below joins by not carrying the flag. The
    // creation order of the two therefore matters.
    _setRadio = new mySkinRadioButton(this, wxID_ANY, _("Set "), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _subsetRadio = new mySkinRadioButton(this, wxID_ANY, _("Subset"), wxDefaultPosition, wxDefaultSize, 0);
    _setRadio->SetValue(true);
    // One column, centred as a whole, so that the two buttons line up.
    auto* setType = new wxBoxSizer(wxVERTICAL);
    setType->Add(_setRadio, 0, wxBOTTOM, 5);
    setType->Add(_subsetRadio, 0);
    section->Add(setType, 0, kSetInputFlags, 5);

    auto* primaryRow = new wxBoxSizer(wxVERTICAL);
    _primaryFocusCaption = new myStaticText(this, wxID_ANY, _("Primary Focus:"));
    _primaryFocusChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1));
    primaryRow->Add(_primaryFocusCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    primaryRow->Add(_primaryFocusChoice, 0, kSetInputFlags, 5);
    section->Add(primaryRow, 0, wxEXPAND);
    auto* secondaryRow = new wxBoxSizer(wxVERTICAL);
    _secondaryFocusCaption = new myStaticText(this, wxID_ANY, _("Secondary Focus:"));
    _secondaryFocusChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1));
    secondaryRow->Add(_secondaryFocusCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    secondaryRow->Add(_secondaryFocusChoice, 0, kSetInputFlags, 5);
    section->Add(secondaryRow, 0, wxEXPAND);

    _notesCaption = new myStaticText(this, wxID_ANY, _("Notes:"));
    section->Add(_notesCaption, 0, kSetCaptionFlags | wxLEFT, 5);
    _notesText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(132, 200),
                                wxTE_MULTILINE | wxTE_WORDWRAP);
    section->Add(_notesText, 0, kSetInputFlags, 5);

    // The button's event travels on to the frame, which deletes the set.
    _deleteButton = new myPropertiesButton(this, ID_DELETE_SET, _("Delete Set"));
    section->Add(_deleteButton, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);

    AddSectionsToSizer();
    Layout();
    // The controls are filled before the handlers are connected, so this first fill cannot come
    // back as an edit of the drill.
    UpdateToolDisplay();
    prv_Connect(true);
}

// The child controls and the sizers are destroyed later, by the base window's destructor, so the
// pointers are still usable here. Disconnecting now keeps a late event from reaching a handler of
// a panel that is already half destroyed.
ToolSPPanel::~ToolSPPanel() { prv_Connect(false); }

// Attaches or detaches every handler from one list, so the two directions cannot drift apart.
// Unbind and Disconnect find a handler only by the same event type, function and sink that were
// used to attach it. A new control needs just one line below.
void ToolSPPanel::prv_Connect(bool connect) {
    // Bind wants a typed event tag, but the event types arrive here as plain wxEventType values,
    // so each is wrapped again as a command event. That holds for the button, choice and text
    // events passed in.
    auto bind = [this, connect](wxEvtHandler* control, wxEventType type, void (ToolSPPanel::*handler)(wxCommandEvent&)) {
        if (connect) {
            control->Bind(wxEventTypeTag<wxCommandEvent>(type), handler, this);
        } else {
            control->Unbind(wxEventTypeTag<wxCommandEvent>(type), handler, this);
        }
    };
    // The skinned boxes are sizers: their inner control takes the handler.
    auto connectSkin = [this, connect](auto* control, wxEventType type, wxObjectEventFunction handler) {
        if (connect) {
            control->Connect(type, handler, nullptr, this);
        } else {
            control->Disconnect(type, handler, nullptr, this);
        }
    };
    bind(_previousButton, wxEVT_BUTTON, &ToolSPPanel::OnButtonPrevious);
    bind(_nextButton, wxEVT_BUTTON, &ToolSPPanel::OnButtonNext);
    bind(_letterChoice, wxEVT_CHOICE, &ToolSPPanel::OnChoiceRehearsalLetter);
    connectSkin(_rehearsalMarkCheck, wxEVT_CHECKBOX, wxCommandEventHandler(ToolSPPanel::OnCheckRehearsalMark));
    bind(_overrideText, wxEVT_TEXT, &ToolSPPanel::OnTextOverride);
    connectSkin(_haltCheck, wxEVT_CHECKBOX, wxCommandEventHandler(ToolSPPanel::OnCheckHalt));
    connectSkin(_setRadio, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolSPPanel::OnRadioSet));
    connectSkin(_subsetRadio, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolSPPanel::OnRadioSubset));
    bind(_primaryFocusChoice, wxEVT_CHOICE, &ToolSPPanel::OnChoicePrimaryFocus);
    bind(_secondaryFocusChoice, wxEVT_CHOICE, &ToolSPPanel::OnChoiceSecondaryFocus);
    bind(_notesText, wxEVT_TEXT, &ToolSPPanel::OnTextNotes);
}

// Rebuilds the whole display from the drill's current position. Handlers call it after a change
// and also to throw away a control state they refuse, so it must not raise edit events itself;
// that is why the text fields are filled with ChangeValue, which sends no wxEVT_TEXT, and not with
// SetValue.
void ToolSPPanel::UpdateToolDisplay() {
    // Holds back repainting until the function returns, so the many small changes appear at once
    // without flicker.
    wxWindowUpdateLocker lock(this);
    const int sets = _drillSetList->GetNumberOfSets();
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    _setLabel->SetLabel(_drillSetList->GetSetSubsetLabel(set, subset));

    // Both arrows start enabled and are switched off only at the ends of the drill. Without this
    // reset, an arrow disabled at one end would stay disabled after moving away.
    _previousButton->Enable(true);
    _nextButton->Enable(true);
    // Sets are numbered from 1, so set == sets means the last one: there is no later set to step
    // to, and its counts and tempo are locked.
    if (set == sets) {
        _countsSpin->Enable(false);
        _tempoSpin->Enable(false);
        _nextButton->Enable(false);
    } else {
        if (set == 1 && subset == 0) {
            _previousButton->Enable(false);
        }
        _countsSpin->Enable(true);
        _countsSpin->SetValue(_drillSetList->GetCountsForSet(set));
        const DrillTimeline* timeline = _drillSetList->GetTimeline();
        const bool musicTempo = timeline != nullptr && timeline->IsUsingMusicTempo();
        // Tempo is kept per set, not per subset. On subset 2 of set 3 the field shows set 3's
        // tempo but is greyed out; it can be edited only on the set itself, and only while the
        // timeline does not take its tempo from the music.
        _tempoSpin->Enable(!musicTempo && subset == 0);
        // The spinner holds whole numbers, so a tempo of 132.5 is shown as 132.
        _tempoSpin->SetValue(static_cast<int>(_drillSetList->GetTempo(set)));
    }
    // A set of the last set still shows its counts, though they cannot be changed there.
    if (set == sets) {
        _countsSpin->SetValue(_drillSetList->GetCountsForSet(set));
        _tempoSpin->SetValue(static_cast<int>(_drillSetList->GetTempo(set)));
    }

    if (_productionInfo != nullptr) {
        if (const ProductionSegment* segment = _productionInfo->GetSegmentAt(_segmentIndex)) {
            // Turns the letter into a list index: 'C' - 'A' is 2, the third entry. A character
            // outside A to Z, such as 'a' with index 32, clears the selection.
            const int letter = segment->GetStartingRehearsalMarkLetter() - 'A';
            _letterChoice->SetSelection(letter >= 0 && letter < 26 ? letter : wxNOT_FOUND);
        }
    }

    Subset* current = _drillSetList->GetSubset(set, subset);
    // A missing subset counts as unmarked, so the branch below may use current without another
    // null check.
    const bool marked = current != nullptr && current->HasRehearsalMark();
    _rehearsalMarkCheck->SetValue(marked);
    _overrideText->Enable(marked);
    if (marked) {
        // A mark without an override shows an empty field, the same state that OnTextOverride
        // stores when the field is emptied.
        _overrideText->ChangeValue(current->GetRehearsalMarkOverride().value_or(wxString()));
        _rehearsalMarkCheck->SetLabel(_("Rehearsal Mark: ") + _drillSetList->GetRehearsalMarkText(set, subset));
    } else {
        _overrideText->ChangeValue(wxEmptyString);
        _rehearsalMarkCheck->SetLabel(_("Rehearsal Mark: ") + _("None"));
    }
    prv_UpdateHalt(subset);

    // Both buttons are enabled again first because an earlier refresh may have locked them. They
    // are locked only on subset 0 of the first and the last set, the same sets that OnRadioSubset
    // refuses to convert.
    _setRadio->Enable(true);
    _subsetRadio->Enable(true);
    if (subset > 0) {
        _subsetRadio->SetValue(true);
    } else {
        _setRadio->SetValue(true);
        if (set == 1 || set == sets) {
            _setRadio->Enable(false);
            _subsetRadio->Enable(false);
        }
    }
    _notesText->ChangeValue(current != nullptr ? current->GetNotes() : wxString());
    // The lists must be rebuilt before the selection is made, since clearing a choice also drops
    // its selection and the groups may have changed since the last refresh.
    prv_FillFocusChoices();
    if (current != nullptr) {
        const PerformerFocus& focus = current->GetFocus();
        SelectStoredFocus(_primaryFocusChoice, focus.GetFocusName(0));
        SelectStoredFocus(_secondaryFocusChoice, focus.GetFocusName(1));
    }
    Refresh(true);
}

// Shows the halt flag of the given subset within the current set. Subset 0 is the set itself: its
// flag is displayed but cannot be changed.
void ToolSPPanel::prv_UpdateHalt(int subset) {
    int current = 0;
    const int set = _drillSetList->GetCurrentSet(&current);
    const Subset* record = _drillSetList->GetSubset(set, subset);
    _haltCheck->Enable(subset != 0);
    _haltCheck->SetValue(record != nullptr && record->IsHalt());
}

// Refills both focus choices with the same entries: performer groups first, then instrument
// groups, then "None". Each source is walked backwards, so its last group is listed first.
void ToolSPPanel::prv_FillFocusChoices() {
    _primaryFocusChoice->Clear();
    _secondaryFocusChoice->Clear();
    auto append = [this](const wxString& shown, const wxString& stored) {
        AppendFocus(_primaryFocusChoice, shown, stored);
        AppendFocus(_secondaryFocusChoice, shown, stored);
    };
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    // Set groups are loaded only for the time the group list is read. The names are copied into
    // the entries inside the loop, before RemoveSetGroups takes the groups out again; an early
    // return in between would leave them loaded.
    performers->LoadSetGroups();
    const std::vector<Group*> groups = performers->GetGroups().GetGroupList();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        if ((*it)->GetName() != "COPY") {
            const wxString name = wxString::FromUTF8((*it)->GetName());
            append(name, name);
        }
    }
    performers->RemoveSetGroups();
    // The instrument groups are created for this call and freed at its end. That does not affect
    // the entries, which hold copies of the names.
    std::unique_ptr<Groups> instruments(performers->CreateInstrumentGroups());
    if (instruments) {
        const std::vector<Group*> list = instruments->GetGroupList();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const wxString name = wxString::FromUTF8((*it)->GetName());
            append(cdz::misc::ReadableName(name), name);
        }
    }
    // The shown word is translated, but the drill always gets the English "None", so
    // SelectStoredFocus finds it again in any language.
    append(_("None"), "None");
}

void ToolSPPanel::OnButtonPrevious(wxCommandEvent&) {
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    // The targets start at the current position, so if the list finds no earlier subset and leaves
    // them untouched, the panel stays where it is.
    int toSet = set;
    int toSubset = subset;
    _drillSetList->GetPreviousSubset(set, subset, &toSet, &toSubset);
    _drillSetList->SetCurrentSetAndSubset(toSet, toSubset, 0);
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

// Mirror of OnButtonPrevious: the position moves first, then the views and the panel read the new
// one.
void ToolSPPanel::OnButtonNext(wxCommandEvent&) {
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    int toSet = set;
    int toSubset = subset;
    _drillSetList->GetNextSubset(set, subset, &toSet, &toSubset);
    _drillSetList->SetCurrentSetAndSubset(toSet, toSubset, 0);
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolSPPanel::OnChoiceRehearsalLetter(wxCommandEvent& event) {
    ProductionSegment* segment = _productionInfo ? _productionInfo->GetSegmentAt(_segmentIndex) : nullptr;
    const wxString letter = event.GetString();
    if (segment != nullptr && !letter.empty()) {
        // The text comes from the choice's own entries, A to Z, so its first character fits in a
        // char.
        segment->SetStartingRehearsalMarkLetter(static_cast<char>(letter[0].GetValue()));
    }
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolSPPanel::OnCheckRehearsalMark(wxCommandEvent&) {
    if (Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset)) {
        current->SetRehearsalMark(_rehearsalMarkCheck->GetValue());
    }
    // The playback range is updated after the mark is stored, so that it is worked out from the
    // new state. There may be no timeline.
    if (DrillTimeline* timeline = _drillSetList->GetTimeline()) {
        timeline->UpdatePlaybackRange();
    }
    UpdateToolDisplay();
}

void ToolSPPanel::OnTextOverride(wxCommandEvent&) {
    if (Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset)) {
        const wxString text = _overrideText->GetValue();
        // An emptied field stores "no override" instead of an override with empty text.
        current->SetRehearsalMarkOverride(text.empty() ? std::nullopt : std::optional<wxString>(text));
    }
    FrameAccess::RefreshFrameViews();
    // This runs on each keystroke and writes the override field again. It does not loop, because
    // ChangeValue raises no text event.
    UpdateToolDisplay();
}

void ToolSPPanel::OnCheckHalt(wxCommandEvent&) {
    if (Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset)) {
        current->SetHalt(_haltCheck->GetValue());
    }
    if (DrillTimeline* timeline = _drillSetList->GetTimeline()) {
        timeline->UpdatePlaybackRange();
    }
    UpdateToolDisplay();
}

// Records the state that a change of counts is about to replace, so it must run before
// SetCountsForSet. Both actions go into one bundle, which makes the change a single undo step.
// Without a drill set nothing is recorded.
void ToolSPPanel::prv_CreateSubsetUndo() {
    const int set = _drillSetList->GetCurrentSet();
    DrillSet* drillSet = _drillSetList->GetDrillSetAt(set);
    if (drillSet == nullptr) {
        return;
    }
    // Subsets are numbered from 0, so a set with three of them has its last at index 2.
    const int last = drillSet->GetSubsetCount() - 1;
    // Changing the counts joins the performers' moves of the set; their records
    // are kept as well, so that undo gives the set back as it was.
    auto bundle = std::make_unique<UAMultipleUndos>();
    PerformerGroup everyone("tempUAChangeGroup", false, false);
    for (const std::shared_ptr<Performer>& performer : PerformerListSingleton::GetPerformerList()) {
        everyone.Add(performer);
    }
    bundle->AddAction(new UAChangePath(set, 0, &everyone));
    bundle->AddAction(new UASubsetChange(drillSet->GetSubset(last), set, last));
    // release() gives up the bundle here, leaving the undo singleton to hold it.
    UndoSingleton::Instance()->AddAction(bundle.release());
}

void ToolSPPanel::OnSpinCounts(wxSpinEvent&) {
    const int set = _drillSetList->GetCurrentSet();
    const int counts = _countsSpin->GetValue();
    // The last set's counts cannot be changed, and an unchanged value would only add an undo step
    // that does nothing. In both cases the refresh puts the drill's value back in the field.
    if (set >= _drillSetList->GetNumberOfSets() || counts == _drillSetList->GetCountsForSet(set)) {
        UpdateToolDisplay();
        return;
    }
    prv_CreateSubsetUndo();
    _drillSetList->SetCountsForSet(cdz::kCurrentSet, counts);
    UpdateToolDisplay();
}

void ToolSPPanel::OnSpinTempo(wxSpinEvent&) {
    const int set = _drillSetList->GetCurrentSet();
    const float tempo = static_cast<float>(_tempoSpin->GetValue());
    if (tempo != _drillSetList->GetTempo(set)) {
        // The action is created before SetTempo runs, while the timeline still has the old tempo.
        UndoSingleton::GetInstance()->AddAction(new UAMoveSetFlag(_drillSetList->GetTimeline(), set));
        _drillSetList->SetTempo(tempo, cdz::kCurrentSet);
    }
    UpdateToolDisplay();
}

void ToolSPPanel::OnRadioSet(wxCommandEvent&) {
    // An event that leaves this button unchecked is no request to convert, so the panel is only
    // brought back in line with the drill.
    if (!_setRadio->GetValue()) {
        UpdateToolDisplay();
        return;
    }
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    if (subset == 0) {
        return;
    }
    const Subset* current = _drillSetList->GetSubset(set, subset);
    // The halt flag has to be read before the conversion, because afterwards the subset is no
    // longer found at this position. The undo action needs it to restore the subset.
    const bool halt = current != nullptr && current->IsHalt();
    // The undo action names the place where the new set will stand: converting subset 2 of set 4
    // records set 5, subset 0.
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(set + 1, 0, false, halt, nullptr));
    _drillSetList->ConvertSubsetToSet(set, subset);
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolSPPanel::OnRadioSubset(wxCommandEvent&) {
    if (!_subsetRadio->GetValue()) {
        UpdateToolDisplay();
        return;
    }
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    // The first set has no set before it to join, the last set must stay a set, and a position
    // past subset 0 is a subset already.
    if (subset != 0 || set >= _drillSetList->GetNumberOfSets() || set <= 1) {
        return;
    }
    // The count is taken before the conversion and serves as the index the set will get in the
    // previous set. If set 3 is converted and set 2 has subsets 0 and 1, the count is 2 and the
    // undo action records set 2, subset 2.
    const int subsets = _drillSetList->GetDrillSetAt(set - 1)->GetSubsetCount();
    UndoSingleton::Instance()->AddAction(new UAConvertSetToSubset(set - 1, subsets, true, false, nullptr));
    _drillSetList->ConvertSetToSubset(set, false);
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolSPPanel::OnChoicePrimaryFocus(wxCommandEvent&) {
    // The name written to the drill is the stored one, not the translated text on screen. With
    // nothing selected it is empty and the focus stays as it was.
    const wxString stored = StoredFocusAt(_primaryFocusChoice, _primaryFocusChoice->GetSelection());
    Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (current != nullptr && !stored.empty()) {
        current->GetFocus().SetFocus(PerformerFocus::ID_PRIMARY, stored);
    }
    _drillSetList->RefreshTimeline();
    FrameAccess::RefreshFrameViews();
}

void ToolSPPanel::OnChoiceSecondaryFocus(wxCommandEvent&) {
    const wxString stored = StoredFocusAt(_secondaryFocusChoice, _secondaryFocusChoice->GetSelection());
    Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (current != nullptr && !stored.empty()) {
        current->GetFocus().SetFocus(PerformerFocus::ID_SECONDARY, stored);
    }
    FrameAccess::RefreshFrameViews();
    _drillSetList->RefreshTimeline();
}

// Stores the notes on every change of the text. No refresh follows, since no other control in the
// panel depends on them.
void ToolSPPanel::OnTextNotes(wxCommandEvent&) {
    if (Subset* current = _drillSetList->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset)) {
        current->SetNotes(_notesText->GetValue());
    }
}
