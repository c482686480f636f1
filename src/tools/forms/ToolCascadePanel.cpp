/*
 * Lets the user set up a cascade for the current subset and keeps three things in step: the
 * controls, the tool's settings and the timeline's playback range. Handlers store the new value,
 * note in pendingChange what was touched and call UpdateToolDisplay, which does the rest. That
 * method fits the range to the subset, reads back changes made on the timeline, has the tool build
 * its lists and adjust the groups, and writes the result to the spins and the range. Create and
 * Clear record an undo step and then change the performers' holds through the link.
 */
#include "tools/forms/ToolCascadePanel.h"

#include "view/FrameAccess.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "sets/SetCountRange.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangePath.h"
#include "undo/UndoSingleton.h"

#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

// The change codes double as the ids of the spin controls, so an event's id can be stored directly
// as pendingChange. The buttons and check boxes have no fixed id and are hooked up in the
// constructor instead.
wxBEGIN_EVENT_TABLE(ToolCascadePanel, ToolPanel)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_DEPARTURE_INTERVAL, ToolCascadePanel::OnDepartureInterval)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_DEPARTURE_FIRST, ToolCascadePanel::OnDepartureFirstCount)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_DEPARTURE_SIZE, ToolCascadePanel::OnDepartureGroupSize)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_DEPARTURE_GROUPS, ToolCascadePanel::OnDepartureGroupCount)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_ARRIVAL_INTERVAL, ToolCascadePanel::OnArrivalInterval)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_ARRIVAL_FIRST, ToolCascadePanel::OnArrivalFirstCount)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_ARRIVAL_SIZE, ToolCascadePanel::OnArrivalGroupSize)
    EVT_SPINCTRL(ToolCascadePanel::Link::CHANGE_ARRIVAL_GROUPS, ToolCascadePanel::OnArrivalGroupCount)
wxEND_EVENT_TABLE()

namespace {

DrillSetListSingleton* CascadeSets() { return DrillSetListSingleton::GetInstance(); }

// Count k of subset u of set s: an offset at or past the subset's end lands in
// the subsets after it (and in the next set past the set's last count).
SetCountPosition CascadePosition(int set, int subset, int k) {
    const int count = CascadeSets()->GetSubsetStartCount(set, subset, 0) + k;
    if (count >= CascadeSets()->GetCountsForSet(set) && set < CascadeSets()->GetNumberOfSets()) {
        return SetCountPosition(set + 1, 0, count - CascadeSets()->GetCountsForSet(set));
    }
    int at = subset;
    CascadeSets()->GetCountOffsetInSubset(set, count, &at);
    return SetCountPosition(set, at, count);
}

// The subset is left out, so two positions on the same count of a set match even if they name
// different subsets.
bool SameCascadeCount(const SetCountPosition& a, const SetCountPosition& b) { return a.set == b.set && a.count == b.count; }

const int kCascadeSpinFlags = wxSP_ARROW_KEYS;

}  // namespace

// Builds the three sections in order, as each one's sizer is fetched by its index right after it
// is created. The settings are not read here; the first UpdateToolDisplay fills the value labels
// and, with performers selected, the spins.
ToolCascadePanel::ToolCascadePanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {
    auto labelRow = [this](wxBoxSizer* section, const wxString& label, myStaticText** value) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new myStaticText(this, wxID_ANY, label), 0, wxRIGHT, 5);
        *value = new myStaticText(this, wxID_ANY, wxEmptyString);
        row->Add(*value, 0);
        section->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    };
    CreateSection0(_("General"));
    wxBoxSizer* general = GetSectionSizer(0);
    labelRow(general, _("Starting Set:"), &_startingValue);
    labelRow(general, _("Ending Set:"), &_endingValue);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    _previousButton = new myPropertiesButtonHalf(this, wxID_ANY, _("<-"));
    _nextButton = new myPropertiesButtonHalf(this, wxID_ANY, _("->"));
    arrows->Add(_previousButton);
    arrows->Add(_nextButton);
    general->Add(arrows, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    labelRow(general, _("Selected Performers:"), &_selectedValue);
    labelRow(general, _("Total Count Structure:"), &_countsValue);
    _clearButton = new myPropertiesButton(this, wxID_ANY, _("Clear Cascade"));
    _createButton = new myPropertiesButton(this, wxID_ANY, _("Create Cascade"));
    general->Add(_clearButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(_createButton, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

    // The minimum is 1 for all eight spins, which keeps the intervals and group counts used as
    // divisors above zero.
    auto spinRow = [this](wxBoxSizer* section, const wxString& label, int id, int max, int value) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* text = new myStaticText(this, wxID_ANY, label, wxDefaultPosition, wxSize(66, -1));
        text->Wrap(66);
        row->Add(text, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
        auto* spin = new mySpinCtrl(this, id, wxString::Format("%i", value), wxDefaultPosition, wxSize(66, 20),
                                    kCascadeSpinFlags, 1, max, value);
        row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        section->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
        return spin;
    };
    auto radioColumn = [this](wxBoxSizer* section, const std::vector<std::pair<int, wxString>>& items, int selected,
                              std::vector<mySkinRadioButton*>& radios) {
        section->Add(new myStaticText(this, wxID_ANY, _("Stepoff Order:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
        bool firstItem = true;
        for (const auto& item : items) {
            // The radio's id is its order code, which the order handlers store as it is.
            // wxRB_GROUP on the first item starts a new group; without it the arrival radios would
            // join the departure ones and a choice in one would clear the other.
            auto* radio = new mySkinRadioButton(this, item.first, item.second, wxDefaultPosition, wxDefaultSize, firstItem ? wxRB_GROUP : 0);
            firstItem = false;
            radio->SetValue(item.first == selected);
            radios.push_back(radio);
            section->Add(radio, 0, wxLEFT | wxRIGHT, 10);
        }
    };

    CreateSection1(_("Departure"));
    wxBoxSizer* departure = GetSectionSizer(1);
    _departureCheck = new mySkinCheckBox(this, wxID_ANY, _("Cascade Departure"));
    _departureCheck->SetValue(true);
    departure->Add(_departureCheck, 0, wxALL, 5);
    _departureInterval = spinRow(departure, _("Counts Between Stepoffs:"), Link::CHANGE_DEPARTURE_INTERVAL, 100, 1);
    _departureFirst = spinRow(departure, _("First Group Leaves on Count:"), Link::CHANGE_DEPARTURE_FIRST, 100, 5);
    _departureSize = spinRow(departure, _("Group Size:"), Link::CHANGE_DEPARTURE_SIZE, 1000, 4);
    _departureGroups = spinRow(departure, _("Number of Groups:"), Link::CHANGE_DEPARTURE_GROUPS, 1000, 1);
    radioColumn(departure,
                {{Link::DEPART_SELECTION, _("Selection")},
                 {Link::DEPART_REVERSE, _("Reverse")},
                 {Link::DEPART_DISTANCE, _("By Distance")},
                 {Link::DEPART_RANDOM, _("Random")}},
                Link::DEPART_DISTANCE, _departureRadios);
    departure->AddSpacer(5);

    CreateSection2(_("Arrival"));
    wxBoxSizer* arrival = GetSectionSizer(2);
    _arrivalCheck = new mySkinCheckBox(this, wxID_ANY, _("Cascade Arrival"));
    arrival->Add(_arrivalCheck, 0, wxALL, 5);
    _arrivalInterval = spinRow(arrival, _("Counts Between Arrival:"), Link::CHANGE_ARRIVAL_INTERVAL, 100, 1);
    _arrivalFirst = spinRow(arrival, _("First Group Arrives on Count:"), Link::CHANGE_ARRIVAL_FIRST, 100, 5);
    _arrivalSize = spinRow(arrival, _("Group Size:"), Link::CHANGE_ARRIVAL_SIZE, 1000, 1);
    _arrivalGroups = spinRow(arrival, _("Number of Groups:"), Link::CHANGE_ARRIVAL_GROUPS, 1000, 1);
    radioColumn(arrival,
                {{Link::ARRIVE_SELECTION, _("Selection")},
                 {Link::ARRIVE_REVERSE, _("Reverse")},
                 {Link::ARRIVE_DISTANCE, _("By Distance")},
                 {Link::ARRIVE_RANDOM, _("Random")},
                 {Link::ARRIVE_MATCH, _("Match Stepoff Order")},
                 {Link::ARRIVE_REVERSE_STEPOFF, _("Reverse Stepoff Order")}},
                Link::ARRIVE_MATCH, _arrivalRadios);
    arrival->AddSpacer(5);
    // Arrival starts switched off, but its check box has to stay usable, as it is the way to
    // switch the section on.
    prv_EnableSection(2, false);
    _arrivalCheck->Enable(true);

    _previousButton->Bind(wxEVT_BUTTON, &ToolCascadePanel::OnPreviousSubset, this);
    _nextButton->Bind(wxEVT_BUTTON, &ToolCascadePanel::OnNextSubset, this);
    _clearButton->Bind(wxEVT_BUTTON, &ToolCascadePanel::OnClearCascade, this);
    _createButton->Bind(wxEVT_BUTTON, &ToolCascadePanel::OnCreateCascade, this);
    _departureCheck->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolCascadePanel::OnCascadeDeparture), nullptr, this);
    _arrivalCheck->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolCascadePanel::OnCascadeArrival), nullptr, this);
    for (mySkinRadioButton* radio : _departureRadios) {
        radio->Connect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCascadePanel::OnDepartureOrder), nullptr, this);
    }
    for (mySkinRadioButton* radio : _arrivalRadios) {
        radio->Connect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCascadePanel::OnArrivalOrder), nullptr, this);
    }

    // The range belongs to the timeline and outlives the panel, so the destructor sets both flags
    // back to true.
    if (SetCountRange* range = prv_Range()) {
        range->SetKeepCounts(false);
        range->SetUnordered(false);
    }
    AddSectionsToSizer();
}

// wxWidgets destroys child windows in the base class's destructor, which runs after this body. The
// controls are therefore still valid here, and unhooking them now keeps a late event from reaching
// a panel that is half gone.
ToolCascadePanel::~ToolCascadePanel() {
    _previousButton->Unbind(wxEVT_BUTTON, &ToolCascadePanel::OnPreviousSubset, this);
    _nextButton->Unbind(wxEVT_BUTTON, &ToolCascadePanel::OnNextSubset, this);
    _clearButton->Unbind(wxEVT_BUTTON, &ToolCascadePanel::OnClearCascade, this);
    _createButton->Unbind(wxEVT_BUTTON, &ToolCascadePanel::OnCreateCascade, this);
    _departureCheck->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolCascadePanel::OnCascadeDeparture), nullptr, this);
    _arrivalCheck->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolCascadePanel::OnCascadeArrival), nullptr, this);
    for (mySkinRadioButton* radio : _departureRadios) {
        radio->Disconnect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCascadePanel::OnDepartureOrder), nullptr, this);
    }
    for (mySkinRadioButton* radio : _arrivalRadios) {
        radio->Disconnect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCascadePanel::OnArrivalOrder), nullptr, this);
    }
    if (SetCountRange* range = prv_Range()) {
        range->SetKeepCounts(true);
        range->SetUnordered(true);
    }
}

// Points at the timeline's own range, so a change through it shows there directly. It is null when
// there is no timeline, and callers have to test for that.
SetCountRange* ToolCascadePanel::prv_Range() const {
    PanelTimeline* timeline = FrameAccess::GetFramePanelTimeline();
    return timeline != nullptr ? &timeline->GetPlaybackRange() : nullptr;
}

// Gives null for codes that have no spin, such as CHANGE_SELECTION.
mySpinCtrl* ToolCascadePanel::GetSpin(int id) const {
    switch (id) {
        case Link::CHANGE_ARRIVAL_FIRST: return _arrivalFirst;
        case Link::CHANGE_DEPARTURE_FIRST: return _departureFirst;
        case Link::CHANGE_DEPARTURE_SIZE: return _departureSize;
        case Link::CHANGE_DEPARTURE_GROUPS: return _departureGroups;
        case Link::CHANGE_ARRIVAL_SIZE: return _arrivalSize;
        case Link::CHANGE_ARRIVAL_GROUPS: return _arrivalGroups;
        case Link::CHANGE_ARRIVAL_INTERVAL: return _arrivalInterval;
        case Link::CHANGE_DEPARTURE_INTERVAL: return _departureInterval;
        default: return nullptr;
    }
}

void ToolCascadePanel::prv_EnableSection(int section, bool enable) { EnableSection(section, enable); }

// Stops at the first performer with a hold in the subset; an empty group gives false. It decides
// both whether Clear can be pressed and whether Create has to remove old holds first.
bool ToolCascadePanel::prv_SelectionHasHolds(PerformerGroup& group, int set, int subset) {
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (performer && performer->HasSubholdInSubset(set, subset)) {
            return true;
        }
    }
    return false;
}

// Copies one way only, from the settings to the controls, so a value that AdjustGroups has
// corrected replaces what the user typed.
void ToolCascadePanel::prv_UpdateSpins() {
    if (_link == nullptr) {
        return;
    }
    Link::Settings& settings = _link->GetSettings();
    _departureFirst->SetValue(settings.departureFirstCount);
    _departureInterval->SetValue(settings.departureInterval);
    _departureSize->SetValue(settings.departureGroupSize);
    _departureGroups->SetValue(settings.departureGroupCount);
    _arrivalFirst->SetValue(settings.arrivalFirstCount);
    _arrivalInterval->SetValue(settings.arrivalInterval);
    _arrivalSize->SetValue(settings.arrivalGroupSize);
    _arrivalGroups->SetValue(settings.arrivalGroupCount);
}

// Brings the controls, settings and range back into agreement after any change. The steps depend
// on each other: the range is clamped before it is compared with the settings, the comparison
// picks the pendingChange that AdjustGroups acts on, and only the adjusted settings are written
// back to the range and the spins.
void ToolCascadePanel::UpdateToolDisplay() {
    if (_link == nullptr) {
        return;
    }
    Link::Settings& settings = _link->GetSettings();
    // Holds back repainting until the method returns, so the many small changes below appear at
    // once.
    wxWindowUpdateLocker lock(this);
    bool changed = false;
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    const int c = CascadeSets()->GetCountsForSubset(s, u);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const int n = performers->GetSelection(true)->GetCount();
    PerformerGroup* selection = performers->GetSelection(true);
    int nextSet = s;
    int nextSubset = u;
    CascadeSets()->GetNextSubset(s, u, &nextSet, &nextSubset);
    // At the last subset the call gives back the position it was passed, which is how the end of
    // the drill is recognised.
    const bool hasNext = !(nextSet == s && nextSubset == u);
    SetCountRange* range = prv_Range();

    // The limits for the range: a is the earliest start, z the latest start and b the latest end,
    // which is the start of the next subset. For 8 counts from count 16 of a longer set they are
    // 17, 23 and 24.
    SetCountPosition a = CascadePosition(s, u, 1);
    SetCountPosition b = SetCountPosition(nextSet, nextSubset, CascadeSets()->GetSubsetStartCount(nextSet, nextSubset, 0));
    const SetCountPosition z = CascadePosition(s, u, std::max(0, c - 1));
    // Without a next subset there is no move to stagger, so the range shrinks to count 0 of the
    // set.
    if (!hasNext) {
        a = SetCountPosition(s, 0, 0);
        b = a;
    }
    const int subsetStart = CascadeSets()->GetSubsetStartCount(s, u, 0);
    if (range != nullptr) {
        SetCountPosition start = range->GetStart();
        SetCountPosition end = range->GetEnd();
        bool endAtEnd = false;
        if (start.IsBefore(a)) {
            start = a;
            changed = true;
        } else if (z.IsBefore(start)) {
            // A start past the subset's last count goes back to that count.
            start = z;
            changed = true;
        }
        // An end at or past the next subset is pulled back to it. That case is remembered in
        // endAtEnd because the next subset may open a new set, where counts start again at 0.
        if (end.IsBefore(a)) {
            end = a;
            changed = true;
        } else if (!end.IsBefore(b)) {
            if (!(end == b)) {
                changed = true;
            }
            end = b;
            endAtEnd = true;
        }
        range->SetStart(start);
        range->SetEnd(end);
        const int startOffset = start.count - subsetStart;
        // Subtracting would go wrong across a set border: an end on count 0 of the next set minus
        // a subset start of 16 gives -16, where the offset wanted is the subset's full length c.
        const int endOffset = endAtEnd ? c : end.count - subsetStart;
        // A change in the number selected comes first and resets both sides to a single group.
        // Only the number is compared, so another selection of the same size keeps its group
        // settings.
        if (n != settings.lastSelectionCount) {
            settings.lastSelectionCount = n;
            settings.pendingChange = Link::CHANGE_SELECTION;
        } else if (!SameCascadeCount(start, CascadePosition(s, u, settings.departureFirstCount))) {
            changed = true;
            settings.departureFirstCount = startOffset;
            settings.arrivalFirstCount = endOffset;
            settings.pendingChange = Link::CHANGE_DEPARTURE_FIRST;
        } else if (!SameCascadeCount(end, CascadePosition(s, u, settings.arrivalFirstCount))) {
            changed = true;
            settings.departureFirstCount = startOffset;
            settings.arrivalFirstCount = endOffset;
            settings.pendingChange = Link::CHANGE_ARRIVAL_FIRST;
        }
    } else if (n != settings.lastSelectionCount) {
        settings.lastSelectionCount = n;
        settings.pendingChange = Link::CHANGE_SELECTION;
    }

    _departureCheck->Enable(true);
    _arrivalCheck->Enable(true);
    prv_EnableSection(1, _departureCheck->GetValue());
    prv_EnableSection(2, _arrivalCheck->GetValue());
    // Switching a section off takes its check box along, so both are enabled again after the
    // sections are set.
    _departureCheck->Enable(true);
    _arrivalCheck->Enable(true);

    _departureFirst->SetMax(std::max(1, c));
    // One more than the subset's counts is allowed, because arriving on c + 1 means no hold at the
    // end at all.
    _arrivalFirst->SetMax(c + 1);
    // Matters when the current subset is shorter than the last one: a first arrival of 17 kept
    // from 16 counts becomes 9 in a subset of 8.
    if (settings.arrivalFirstCount > c + 1) {
        settings.arrivalFirstCount = c + 1;
        _arrivalFirst->SetValue(c + 1);
    }
    wxString startingText = CascadeSets()->GetSetSubsetLabel(s, u);
    wxString endingText = CascadeSets()->GetSetSubsetLabel(nextSet, nextSubset);
    wxString countsText = wxString::Format("%i", c);
    wxString selectedText = wxString::Format("%i", n);

    _previousButton->Enable(true);
    _nextButton->Enable(true);
    _clearButton->Enable(true);
    _createButton->Enable(true);
    // The last subset leads nowhere, so both cascade buttons and both sections are switched off
    // and the labels show dashes. Only stepping back remains.
    if (!hasNext) {
        _nextButton->Enable(false);
        endingText = "-";
        countsText = "-";
        _createButton->Enable(false);
        _clearButton->Enable(false);
        prv_EnableSection(1, false);
        prv_EnableSection(2, false);
    } else if (s == 1 && u == 0) {
        _previousButton->Enable(false);
    }
    if (n == 0) {
        selectedText = "-";
        _createButton->Enable(false);
        _clearButton->Enable(false);
    } else if (!prv_SelectionHasHolds(*selection, s, u)) {
        _clearButton->Enable(false);
    }
    // The departure list is rebuilt on each refresh with a selection, as the performers may differ
    // while their number does not. AdjustGroups may correct any of the group values, so the spins
    // and range are then always written back.
    if (n > 0) {
        _link->prv_BuildDepartureList(*selection, s, u);
        _link->AdjustGroups(n, c);
        changed = true;
    }
    if (changed) {
        if (range != nullptr) {
            range->SetStart(CascadePosition(s, u, settings.departureFirstCount));
            // A first arrival past c has no count inside this subset, so the range ends at the
            // start of the next one.
            if (settings.arrivalFirstCount > c) {
                range->SetEnd(b);
            } else {
                range->SetEnd(CascadePosition(s, u, settings.arrivalFirstCount));
            }
            // Overrides the positions just set, since at the last subset they would lie past the
            // end of the drill.
            if (!hasNext) {
                range->SetStart(a);
                range->SetEnd(a);
            }
        }
        prv_UpdateSpins();
        CascadeSets()->RefreshTimeline();
        FrameAccess::RefreshFrameViews();
    }
    // Comes after the departure list, which the matched and reversed-stepoff orders are copied
    // from.
    if (n > 0) {
        _link->prv_BuildArrivalList(*selection, s, u);
    }
    // With both sides switched off ApplyCascade would do nothing, so there is nothing to create.
    if (!_departureCheck->GetValue() && !_arrivalCheck->GetValue()) {
        _createButton->Enable(false);
    }
    _countsValue->SetLabel(countsText);
    _startingValue->SetLabel(startingText);
    _endingValue->SetLabel(endingText);
    _selectedValue->SetLabel(selectedText);
}

// Replaces any cascade already in the subset instead of adding to it. The holds go to the
// performers in the lists built by the last UpdateToolDisplay, while the undo step and the
// clearing use the selection fetched here.
void ToolCascadePanel::OnCreateCascade(wxCommandEvent&) {
    if (_link == nullptr) {
        return;
    }
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    const int c = CascadeSets()->GetCountsForSubset(s, u);
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    if (selection == nullptr || selection->IsEmpty()) {
        return;
    }
    // Recorded before the holds are touched, so the undo step is made while the old paths are
    // still in place.
    UndoSingleton::Instance()->AddAction(new UAChangePath(s, u, selection));
    // ApplyCascade writes only the sides that are switched on, so without this an earlier arrival
    // cascade would survive a new one that covers departure alone.
    if (prv_SelectionHasHolds(*selection, s, u)) {
        _link->ClearCascade(s, u, *selection);
    }
    _link->ApplyCascade(s, u, c);
    UpdateToolDisplay();
    FrameAccess::RefreshFrameViews();
}

void ToolCascadePanel::OnClearCascade(wxCommandEvent&) {
    if (_link == nullptr) {
        return;
    }
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    if (selection == nullptr) {
        return;
    }
    // Recorded as well, so that a clear never loses a cascade for good.
    UndoSingleton::Instance()->AddAction(new UAChangePath(s, u, selection));
    // Takes the holds away but leaves the settings, so Create can put the same cascade back.
    _link->ClearCascade(s, u, *selection);
    UpdateToolDisplay();
    FrameAccess::RefreshFrameViews();
}

// Shared by both step buttons once the current subset and the range have been moved;
// UpdateToolDisplay then reads both.
void ToolCascadePanel::prv_AfterStep() {
    CascadeSets()->RefreshTimeline();
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

// Moves to the following subset and opens the range over the whole of it. A first departure of 5
// does not carry over: the range now starts at count 1, so UpdateToolDisplay, if the selection's
// size is unchanged, sees the mismatch and stores 1.
void ToolCascadePanel::OnNextSubset(wxCommandEvent&) {
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    int nextSet = s;
    int nextSubset = u;
    CascadeSets()->GetNextSubset(s, u, &nextSet, &nextSubset);
    CascadeSets()->SetCurrentSetAndSubset(nextSet, nextSubset, 0);
    int afterSet = nextSet;
    int afterSubset = nextSubset;
    // The subset after the new one is needed as well, because its start is where the new range
    // ends.
    CascadeSets()->GetNextSubset(nextSet, nextSubset, &afterSet, &afterSubset);
    if (SetCountRange* range = prv_Range()) {
        const bool last = afterSet == nextSet && afterSubset == nextSubset;
        // In the last subset the range starts at count 0, the same position UpdateToolDisplay uses
        // when nothing follows.
        range->SetStart(last ? SetCountPosition(nextSet, 0, 0) : CascadePosition(nextSet, nextSubset, 1));
        range->SetEnd(SetCountPosition(afterSet, afterSubset, CascadeSets()->GetSubsetStartCount(afterSet, afterSubset, 0)));
    }
    if (_link != nullptr) {
        // Set to the full length of the new subset so that it agrees with the range's end;
        // otherwise the refresh would take the difference for a change made on the timeline.
        _link->GetSettings().arrivalFirstCount = CascadeSets()->GetCountsForSubset(nextSet, nextSubset);
    }
    prv_AfterStep();
}

// The counterpart of OnNextSubset. The subset being left follows the new one, so its start serves
// as the end of the range and no further lookup is needed.
void ToolCascadePanel::OnPreviousSubset(wxCommandEvent&) {
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    int previousSet = s;
    int previousSubset = u;
    CascadeSets()->GetPreviousSubset(s, u, &previousSet, &previousSubset);
    SetCountRange* range = prv_Range();
    if (range != nullptr) {
        range->SetEnd(SetCountPosition(s, u, CascadeSets()->GetSubsetStartCount(s, u, 0)));
    }
    CascadeSets()->SetCurrentSetAndSubset(previousSet, previousSubset, 0);
    if (range != nullptr) {
        range->SetStart(CascadePosition(previousSet, previousSubset, 1));
    }
    if (_link != nullptr) {
        _link->GetSettings().arrivalFirstCount = CascadeSets()->GetCountsForSubset(previousSet, previousSubset);
    }
    prv_AfterStep();
}

// Serves the six spins that do not move the range. The two first counts have handlers of their
// own, and any other id is ignored without a refresh.
void ToolCascadePanel::prv_StoreSpin(int id, int value) {
    if (_link == nullptr) {
        return;
    }
    Link::Settings& settings = _link->GetSettings();
    switch (id) {
        case Link::CHANGE_DEPARTURE_INTERVAL: settings.departureInterval = value; break;
        case Link::CHANGE_DEPARTURE_SIZE: settings.departureGroupSize = value; break;
        case Link::CHANGE_DEPARTURE_GROUPS: settings.departureGroupCount = value; break;
        case Link::CHANGE_ARRIVAL_INTERVAL: settings.arrivalInterval = value; break;
        case Link::CHANGE_ARRIVAL_SIZE: settings.arrivalGroupSize = value; break;
        case Link::CHANGE_ARRIVAL_GROUPS: settings.arrivalGroupCount = value; break;
        default: return;
    }
    // Tells AdjustGroups to keep the value just typed as far as it fits and to work out its
    // partner: 4 departure groups for 10 performers give a group size of 2.
    settings.pendingChange = id;
    UpdateToolDisplay();
}

// Moves the range and the setting together. If only the setting changed, UpdateToolDisplay would
// find the range's start different and put the old count back.
void ToolCascadePanel::OnDepartureFirstCount(wxSpinEvent&) {
    if (_link == nullptr) {
        return;
    }
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    const int v = _departureFirst->GetValue();
    if (SetCountRange* range = prv_Range()) {
        range->SetStart(CascadePosition(s, u, v));
        range->SetUnordered(false);
    }
    _link->GetSettings().departureFirstCount = v;
    _link->GetSettings().pendingChange = Link::CHANGE_DEPARTURE_FIRST;
    UpdateToolDisplay();
}

// Does for the range's end what OnDepartureFirstCount does for its start. With both cascades on, a
// count below GetEarliestArrival is raised again during the refresh.
void ToolCascadePanel::OnArrivalFirstCount(wxSpinEvent&) {
    if (_link == nullptr) {
        return;
    }
    int u = 0;
    const int s = CascadeSets()->GetCurrentSet(&u);
    const int v = _arrivalFirst->GetValue();
    if (SetCountRange* range = prv_Range()) {
        range->SetEnd(CascadePosition(s, u, v));
        range->SetUnordered(false);
    }
    _link->GetSettings().arrivalFirstCount = v;
    _link->GetSettings().pendingChange = Link::CHANGE_ARRIVAL_FIRST;
    UpdateToolDisplay();
}

// These six read the value from their own control and pass the event's id on, which is also the
// change code.
void ToolCascadePanel::OnDepartureInterval(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _departureInterval->GetValue()); }
void ToolCascadePanel::OnDepartureGroupSize(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _departureSize->GetValue()); }
void ToolCascadePanel::OnDepartureGroupCount(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _departureGroups->GetValue()); }
void ToolCascadePanel::OnArrivalInterval(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _arrivalInterval->GetValue()); }
void ToolCascadePanel::OnArrivalGroupSize(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _arrivalSize->GetValue()); }
void ToolCascadePanel::OnArrivalGroupCount(wxSpinEvent& event) { prv_StoreSpin(event.GetId(), _arrivalGroups->GetValue()); }

// No pendingChange is set, so the group sizes stay and the lists are rebuilt in the new order. The
// first arrival can still move: with first count 5, interval 1 and 4 groups, leaving a matched
// order raises the earliest arrival from 6 to 9.
void ToolCascadePanel::OnDepartureOrder(wxCommandEvent& event) {
    if (_link != nullptr) {
        _link->GetSettings().departureOrder = event.GetId();
    }
    UpdateToolDisplay();
}

// Switching to a matched order lowers the earliest arrival, but a first arrival count already
// stored is not pulled back down.
void ToolCascadePanel::OnArrivalOrder(wxCommandEvent& event) {
    if (_link != nullptr) {
        _link->GetSettings().arrivalOrder = event.GetId();
    }
    UpdateToolDisplay();
}

void ToolCascadePanel::OnCascadeDeparture(wxCommandEvent&) {
    if (_link != nullptr) {
        _link->GetSettings().cascadeDeparture = _departureCheck->GetValue();
    }
    // Done here as well as in UpdateToolDisplay, which returns at once when there is no link, so
    // the section follows its check box either way.
    prv_EnableSection(1, _departureCheck->GetValue());
    _departureCheck->Enable(true);
    UpdateToolDisplay();
}

// Switching arrival on while departure is on brings in the earliest-arrival rule, so the refresh
// can raise the first arrival count and work out the arrival groups anew.
void ToolCascadePanel::OnCascadeArrival(wxCommandEvent&) {
    if (_link != nullptr) {
        _link->GetSettings().cascadeArrival = _arrivalCheck->GetValue();
    }
    prv_EnableSection(2, _arrivalCheck->GetValue());
    _arrivalCheck->Enable(true);
    UpdateToolDisplay();
}
