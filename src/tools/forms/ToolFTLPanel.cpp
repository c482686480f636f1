/*
 * Shows the controls for a leader path and turns the user's presses into calls on the link or on
 * the path it hands out. The path holds the real state: handlers change it, usually have the link
 * lay the followers along it, and UpdateToolDisplay then reads the controls back from it.
 * _selectedSegment is a zero-based copy of the path's own selection, refreshed there. The path is
 * fetched anew for each event instead of being stored, since it can be null or replaced by a new
 * one.
 */
#include "tools/forms/ToolFTLPanel.h"

#include "view/FrameAccess.h"
#include "motion/Bezier.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myStaticText.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

// The set-to-all, split and delete buttons have no member pointers, so their ids in this table are
// what ties them to their handlers.
wxBEGIN_EVENT_TABLE(ToolFTLPanel, ToolPanel)
    EVT_BUTTON(ToolFTLPanel::ID_REVERSE, ToolFTLPanel::OnReverse)
    EVT_CHECKBOX(ToolFTLPanel::ID_AUTO_ADJUST, ToolFTLPanel::OnAutoAdjust)
    EVT_BUTTON(ToolFTLPanel::ID_FINISH, ToolFTLPanel::OnFinishOrAccept)
    EVT_BUTTON(ToolFTLPanel::ID_CANCEL, ToolFTLPanel::OnCancel)
    EVT_COMBOBOX(ToolFTLPanel::ID_SEGMENT, ToolFTLPanel::OnComboSegment)
    EVT_RADIOBUTTON(ToolFTLPanel::ID_LINE, ToolFTLPanel::OnRadioLine)
    EVT_RADIOBUTTON(ToolFTLPanel::ID_CURVE, ToolFTLPanel::OnRadioCurve)
    EVT_BUTTON(ToolFTLPanel::ID_SET_TO_ALL, ToolFTLPanel::OnSetToAll)
    EVT_BUTTON(ToolFTLPanel::ID_SPLIT, ToolFTLPanel::OnSplitSegment)
    EVT_BUTTON(ToolFTLPanel::ID_DELETE, ToolFTLPanel::OnDeleteSegment)
wxEND_EVENT_TABLE()

namespace {

// Segment types as the path reports and takes them. They equal ID_LINE and ID_CURVE in value, but
// the handlers pass these constants and never the event's id.
const int kLeaderLine = 2;
const int kLeaderCurve = 3;

}  // namespace

// Keeps the link without owning it; null is allowed, and the handlers check for it. Both sections
// are filled before AddSectionsToSizer puts them into the panel's layout.
ToolFTLPanel::ToolFTLPanel(wxWindow* parent, Link* link) : ToolPanel(parent, true), _link(link) {
    CreateSection0(_("Global Properties"));
    wxBoxSizer* global = GetSectionSizer(0);
    _reverseButton = new myPropertiesButton(this, ID_REVERSE, _("Reverse Start Pos"));
    global->Add(_reverseButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _autoAdjustCheck = new mySkinCheckBox(this, ID_AUTO_ADJUST, _("Auto Adjust"));
    global->Add(_autoAdjustCheck, 0, wxALL, 5);
    _finishButton = new myPropertiesButton(this, ID_FINISH, _("Finish Setting Points"));
    _finishButton->SetHighlight(true);
    global->Add(_finishButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _cancelButton = new myPropertiesButton(this, ID_CANCEL, _("Cancel"));
    global->Add(_cancelButton, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    CreateSection1(_("Segment Properties"));
    wxBoxSizer* segments = GetSectionSizer(1);
    segments->Add(BuildSegmentControls(), 0, wxEXPAND);
    AddSectionsToSizer();
}

wxBoxSizer* ToolFTLPanel::BuildSegmentControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new myStaticText(this, wxID_ANY, _("Current Segment:")), 0, wxALL, 5);
    _segmentCombo = new wxComboBox(this, ID_SEGMENT, _("Segment"), wxDefaultPosition, wxSize(66, -1), 0, nullptr,
                                   wxCB_READONLY, wxDefaultValidator, "comboBox");
    sizer->Add(_segmentCombo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a group and the next radio button, created without it, joins that group.
    // Creating them in another order, or a radio button between them, would break the pairing.
    _lineRadio = new mySkinRadioButton(this, ID_LINE, _(" Line"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _curveRadio = new mySkinRadioButton(this, ID_CURVE, _(" Curve"), wxDefaultPosition, wxDefaultSize, 0);
    row->Add(_lineRadio, 0, wxRIGHT, 5);
    row->Add(_curveRadio, 0);
    sizer->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(new myPropertiesButton(this, ID_SET_TO_ALL, _("Set to All Segments")), 0,
               wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(new myPropertiesButton(this, ID_SPLIT, _("Split Segment")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    sizer->Add(new myPropertiesButton(this, ID_DELETE, _("Delete Segment")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    return sizer;
}

// Picks one of three states: no path, points still being placed, or a path open for editing. Only
// the last fills the segment controls. In the first two, whole sections are switched off first and
// single buttons back on afterwards, so that order has to stay.
void ToolFTLPanel::UpdateToolDisplay() {
    // Holds back repainting until the function returns, early returns included.
    wxWindowUpdateLocker lock(this);
    Bezier* path = _link != nullptr ? _link->GetLeaderPath() : nullptr;
    if (path == nullptr) {
        EnableSection(0, false);
        EnableSection(1, false);
        _reverseButton->Enable(true);
        Refresh(false);
        return;
    }
    if (_link->IsPlacingForm()) {
        EnableSection(0, false);
        EnableSection(1, false);
        // Two nodes make the shortest path: the head's start and one clicked point.
        _finishButton->Enable(path->GetNodeCount() > 1);
        _cancelButton->Enable(true);
        _reverseButton->Enable(true);
        Refresh(false);
        return;
    }
    EnableSection(0, true);
    EnableSection(1, true);
    _segmentCombo->Clear();
    // A path of n nodes has n - 1 segments. Four nodes give the entries 1, 2 and 3 at indexes 0, 1
    // and 2, so an entry's index is the zero-based segment number and its text is one higher.
    for (int i = 1; i < path->GetNodeCount(); ++i) {
        _segmentCombo->Append(wxString::Format("%i", i));
    }
    _selectedSegment = path->GetSelectedSegment();
    // The path's selection can be unset or beyond the end after an edit. With four nodes 0 to 2
    // are valid, so -1 or 3 falls back to the first segment.
    if (_selectedSegment < 0 || _selectedSegment >= path->GetNodeCount() - 1) {
        _selectedSegment = 0;
    }
    // Setting the selection from code sends no combo box event, so OnComboSegment does not run
    // from here.
    _segmentCombo->SetSelection(_selectedSegment);
    UpdateSegmentType();
    _autoAdjustCheck->SetValue(path->GetAutoSmooth());
    Refresh(false);
    Update();
}

// Sets the radio buttons from the type of _selectedSegment, which must therefore be current before
// the call. A type that is neither line nor curve leaves them as they were.
void ToolFTLPanel::UpdateSegmentType() {
    Bezier* path = _link != nullptr ? _link->GetLeaderPath() : nullptr;
    if (path == nullptr) {
        return;
    }
    const int type = path->GetSegmentType(_selectedSegment);
    if (type == kLeaderCurve) {
        _curveRadio->SetValue(true);
    } else if (type == kLeaderLine) {
        _lineRadio->SetValue(true);
    }
}

void ToolFTLPanel::OnReverse(wxCommandEvent&) {
    if (_link != nullptr) {
        _link->ReverseStartPositions();
    }
}

void ToolFTLPanel::OnAutoAdjust(wxCommandEvent&) {
    if (_link == nullptr || _link->GetLeaderPath() == nullptr) {
        return;
    }
    _link->GetLeaderPath()->SetAutoSmooth(_autoAdjustCheck->GetValue());
    _link->ApplyPath();
}

void ToolFTLPanel::OnFinishOrAccept(wxCommandEvent&) {
    if (_link == nullptr) {
        return;
    }
    // One button serves both stages: the first press ends placing and renames the button, the next
    // one accepts the path.
    if (_link->IsPlacingForm()) {
        _finishButton->SetLabel(_("Accept Path"));
        _link->FinishSettingPoints();
    } else {
        _link->AcceptPath();
    }
}

void ToolFTLPanel::OnCancel(wxCommandEvent&) {
    // Nothing is undone at this point; the tool still holds its pending change and discards it
    // when it is destroyed.
    if (_link != nullptr) {
        _link->LeaveTool();
    }
}

void ToolFTLPanel::OnComboSegment(wxCommandEvent&) {
    _selectedSegment = _segmentCombo->GetSelection();
    if (_link != nullptr && _link->GetLeaderPath() != nullptr) {
        _link->GetLeaderPath()->SetSelectedSegment(_selectedSegment);
        _link->ApplyPath();
        FrameAccess::RefreshFrameViews();
    }
    // A new selection changes only which type is shown, so the list is not rebuilt as
    // UpdateToolDisplay would do.
    UpdateSegmentType();
}

// Shared by both radio buttons. Segment i runs from node i to node i + 1, so the segment number
// also serves as the index of the node the type applies after.
void ToolFTLPanel::prv_SetSegmentType(int type) {
    if (_link == nullptr || _link->GetLeaderPath() == nullptr) {
        return;
    }
    _link->GetLeaderPath()->SetSegmentTypeAfter(type, _selectedSegment);
    _link->ApplyPath();
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolFTLPanel::OnRadioLine(wxCommandEvent&) { prv_SetSegmentType(kLeaderLine); }

void ToolFTLPanel::OnRadioCurve(wxCommandEvent&) { prv_SetSegmentType(kLeaderCurve); }

void ToolFTLPanel::OnSetToAll(wxCommandEvent&) {
    Bezier* path = _link != nullptr ? _link->GetLeaderPath() : nullptr;
    if (path == nullptr) {
        return;
    }
    // The current segment's type is read from the path, not from the radio buttons, and then given
    // to all segments.
    path->SetAllSegmentTypes(path->GetSegmentType(_selectedSegment));
    _link->ApplyPath();
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}

void ToolFTLPanel::OnSplitSegment(wxCommandEvent&) {
    Bezier* path = _link != nullptr ? _link->GetLeaderPath() : nullptr;
    if (path == nullptr) {
        return;
    }
    path->SplitSegment(_selectedSegment);
    FrameAccess::RefreshFrameViews();
    // The split changes the number of segments, so the list has to be built again.
    UpdateToolDisplay();
}

void ToolFTLPanel::OnDeleteSegment(wxCommandEvent&) {
    Bezier* path = _link != nullptr ? _link->GetLeaderPath() : nullptr;
    // The path keeps its first node (the head's start) and at least one more.
    if (path == nullptr || path->GetNodeCount() <= 2) {
        return;
    }
    // Removes the node at the segment's end, so node 0 can never be the one deleted. With four
    // nodes and index 2 selected, node 3 goes and indexes 0 and 1 remain; a selection still at 2
    // then falls back to 0 in UpdateToolDisplay.
    path->DeleteNode(_selectedSegment + 1);
    _link->ApplyPath();
    FrameAccess::RefreshFrameViews();
    UpdateToolDisplay();
}
