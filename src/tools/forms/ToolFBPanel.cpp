/*
 * Builds the block tool's property panel and keeps its controls in step with the current block.
 * The block holds the values: UpdateToolDisplay copies them into the controls, and most edits go
 * back through prv_Apply, which ends in UpdateToolDisplay, so the controls finish on what the
 * block accepted. The zero-based _selectedSegment ties the combo box to the split and delete
 * buttons, and each full refresh reads it back from the outline.
 */
#include "tools/forms/ToolFBPanel.h"

#include "forms/FormBlock.h"
#include "motion/Bezier.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

namespace {
// The radio buttons' ids, shared with the spin controls of the other kind of event.
enum { kHorizontal = 4, kVertical = 8, kLeft = 16, kRight = 32, kTop = 64, kBottom = 128, kWeave = 22, kZigZag = 23 };
}  // namespace

ToolFBPanel::ToolFBPanel(wxWindow* parent, Link* link) : ToolFormPanel(parent, link), _blockLink(link) {
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Segment Properties"));
    CreateSection2(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);

    // A read-out of the form's count, never a caption without its value (0 until there is a form).
    _dotsLabel = new myStaticText(this, wxID_ANY, wxString::Format("%s %d", _("Number of Dots:"), 0));
    global->Add(_dotsLabel, 0, wxLEFT | wxTOP, 5);
    auto addSpin = [this, global](const wxString& label, int id) {
        prv_AddText(global, label);
        auto* spin =
            new mySpinCtrlFloat(this, id, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1.0f, 1000.0f, 3.0f);
        global->Add(spin, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
        return spin;
    };
    _horizontalSpin = addSpin(_("Horizontal Interval:"), kHorizontalSpinId);
    _verticalSpin = addSpin(_("Vertical Interval:"), kVerticalSpinId);

    // Both lists must have the same length and order, because each new button is stored through
    // the next slot without a check. The first button carries wxRB_GROUP, which opens a new group,
    // so choosing Left clears Right but leaves Top and Bottom alone.
    auto addRadioRow = [this, global](std::initializer_list<std::pair<int, wxString>> buttons,
                                      std::initializer_list<mySkinRadioButton**> slots) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto slot = slots.begin();
        bool first = true;
        for (const auto& [id, label] : buttons) {
            auto* radio = new mySkinRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
            row->Add(radio, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 8);
            **slot++ = radio;
            first = false;
        }
        // Side by side while the row fits in the panel (the last button's gap may
        // fall outside); a longer translation stacks the buttons instead.
        if (5 + row->CalcMin().x - 8 > kContentWidth) {
            row->SetOrientation(wxVERTICAL);
        }
        global->Add(row, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    };
    prv_AddText(global, _("Block Allignment:"));
    addRadioRow({{kHorizontal, _("Horizontal")}, {kVertical, _("Vertical")}}, {&_horizontalRadio, &_verticalRadio});
    _windowCheck = new mySkinCheckBox(this, kWindowCheckId, _("Window"));
    global->Add(_windowCheck, 0, wxLEFT | wxBOTTOM, 5);
    prv_AddText(global, _("Starting From:"));
    addRadioRow({{kLeft, _("Left")}, {kRight, _("Right")}}, {&_leftRadio, &_rightRadio});
    addRadioRow({{kTop, _("Top")}, {kBottom, _("Bottom")}}, {&_topRadio, &_bottomRadio});

    prv_AddFormButtons(global, _("Create New Form"), kFlipHorizontalId, kFlipVerticalId);

    GetSectionSizer(1)->Add(BuildSegmentControls(), 0, wxEXPAND);

    wxSizer* ordering = GetSectionSizer(2);
    prv_AddReverseButtons(ordering);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _zigZagRadio = new mySkinRadioButton(this, kZigZag, _("Zig Zag"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _weaveRadio = new mySkinRadioButton(this, kWeave, _("Weave"));
    row->Add(_zigZagRadio, 0, wxRIGHT, 8);
    row->Add(_weaveRadio, 0);
    ordering->Add(row, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    prv_AddSlideOrder(ordering);

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolFBPanel::OnSpinInterval, this, kHorizontalSpinId, kVerticalSpinId);
    // These ids have gaps, so each is bound by itself, unlike the adjacent spin ids 16 and 17
    // above. kLeft is 16 too, and the event type alone keeps it apart from kHorizontalSpinId.
    for (int id : {kHorizontal, kVertical, kLeft, kRight, kTop, kBottom, kWeave, kZigZag}) {
        Bind(wxEVT_RADIOBUTTON, &ToolFBPanel::OnRadio, this, id);
    }
    Bind(wxEVT_CHECKBOX, &ToolFBPanel::OnCheckWindow, this, kWindowCheckId);
    Bind(wxEVT_COMBOBOX, &ToolFBPanel::OnComboSegment, this, kSegmentComboId);
    Bind(wxEVT_BUTTON, &ToolFBPanel::OnButtonSplitSegment, this, kSplitSegmentId);
    Bind(wxEVT_BUTTON, &ToolFBPanel::OnButtonDeleteSegment, this, kDeleteSegmentId);

    AddSectionsToSizer();
    // Has to come last, because it uses the spins, the combo box and the delete button, which must
    // exist by then.
    UpdateToolDisplay();
}

ToolFBPanel::~ToolFBPanel() = default;

// The returned sizer has no owner until the caller adds it to another one, as the constructor does
// for section 1. A second call would make a second set of controls and point _segmentCombo at the
// new one.
wxBoxSizer* ToolFBPanel::BuildSegmentControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new myStaticText(this, wxID_ANY, _("Current Segment:")), 0, wxLEFT | wxTOP, 5);
    _segmentCombo = new wxComboBox(this, kSegmentComboId, _("Segment"), wxDefaultPosition, wxSize(66, -1), 0, nullptr,
                                   wxCB_READONLY, wxDefaultValidator, "comboBox");
    sizer->Add(_segmentCombo, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    prv_AddButton(sizer, kSplitSegmentId, _("Split Segment"));
    prv_AddButton(sizer, kDeleteSegmentId, _("Delete Segment"));
    return sizer;
}

void ToolFBPanel::EnableSections(bool enable) { prv_EnableFormSections(3, enable); }

// One test sets both buttons of a pair, so exactly one is on whatever the block returns:
// orientation 1 gives Vertical, any other value Horizontal. The side codes 4 and 3 must match
// those written by OnRadio. The method is public, so it checks for a missing block itself.
void ToolFBPanel::UpdateChoiceButtons() {
    const std::shared_ptr<FormBlock> block = _blockLink->GetCurrentForm();
    if (!block) {
        return;
    }
    _weaveRadio->SetValue(block->IsWeave());
    _zigZagRadio->SetValue(!block->IsWeave());
    _windowCheck->SetValue(block->IsWindow());
    _verticalRadio->SetValue(block->GetOrientation() == 1);
    _horizontalRadio->SetValue(block->GetOrientation() != 1);
    _leftRadio->SetValue(block->GetStartSide(0) == 4);
    _rightRadio->SetValue(block->GetStartSide(0) != 4);
    _topRadio->SetValue(block->GetStartSide(1) == 3);
    _bottomRadio->SetValue(block->GetStartSide(1) != 3);
}

void ToolFBPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    if (!_blockLink->HasEditableForm() || _blockLink->IsPlacingForm()) {
        EnableSections(false);
        return;
    }
    // The delete button's state tells whether the sections are off, so they are enabled on the way
    // back from that state and not at each refresh.
    if (!_deleteButton->IsEnabled()) {
        EnableSections(true);
    }
    const std::shared_ptr<FormBlock> block = _blockLink->GetCurrentForm();
    _horizontalSpin->SetValue(block->GetInterval(0));
    _verticalSpin->SetValue(block->GetInterval(1));
    _dotsLabel->SetLabel(wxString::Format("%s %d", _("Number of Dots:"), block->GetDotCount()));
    _segmentCombo->Clear();
    const int nodes = block->GetBezier()->GetNodeCount();
    // The nodes include the closing one, so n nodes make n - 1 segments: 5 nodes give the entries
    // 1 to 4 at positions 0 to 3.
    for (int i = 1; i < nodes; ++i) {
        _segmentCombo->Append(wxString::Format("%d", i));
    }
    UpdateChoiceButtons();
    _selectedSegment = block->GetBezier()->GetSelectedSegment();
    // Clear has dropped the old selection, so an index outside the list leaves the combo box with
    // none.
    if (_selectedSegment >= 0 && _selectedSegment < static_cast<int>(_segmentCombo->GetCount())) {
        _segmentCombo->SetSelection(_selectedSegment);
    }
    prv_ResetSlideOrder(block->GetDotCount());
    Refresh(false);
    Update();
}

template <class Change>
void ToolFBPanel::prv_Apply(Change change) {
    if (!_blockLink->HasEditableForm()) {
        return;
    }
    // The undo step must be recorded before the change, or it would hold the altered block. The
    // performers move after it, since they need the new dots.
    const std::shared_ptr<FormBlock> block = _blockLink->GetCurrentForm();
    _blockLink->RecordFormChange();
    change(*block);
    block->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolFBPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    // Both values are read from the controls, as wxSpinEvent carries a whole number and would lose
    // a fraction.
    prv_Apply([this](FormBlock& block) { block.SetIntervals(_horizontalSpin->GetValue(), _verticalSpin->GetValue()); });
}

void ToolFBPanel::OnRadio(wxCommandEvent& event) {
    const int id = event.GetId();
    // The default branch takes kWeave and kZigZag, the two bound ids without a case. kBottom ends
    // in SetStartSide(1, 2), which UpdateChoiceButtons shows as Bottom because 2 is not 3.
    prv_Apply([id](FormBlock& block) {
        switch (id) {
            case kHorizontal:
            case kVertical:
                block.SetOrientation(id == kVertical ? 1 : 0);
                break;
            case kLeft:
            case kRight:
                block.SetStartSide(0, id == kLeft ? 4 : 5);
                break;
            case kTop:
            case kBottom:
                block.SetStartSide(1, id == kTop ? 3 : 2);
                break;
            default:
                block.SetWeave(id == kWeave);
                break;
        }
    });
}

void ToolFBPanel::OnCheckWindow(wxCommandEvent& /*event*/) {
    const bool window = _windowCheck->GetValue();
    prv_Apply([window](FormBlock& block) { block.SetWindow(window); });
}

// Does without prv_Apply, as a new selection leaves the dots and performers where they are.
void ToolFBPanel::OnComboSegment(wxCommandEvent& event) {
    _selectedSegment = event.GetSelection();
    if (!_blockLink->HasEditableForm()) {
        return;
    }
    _blockLink->RecordFormChange();
    _blockLink->GetCurrentForm()->GetBezier()->SetSelectedSegment(_selectedSegment);
    cdz::misc::RefreshFormViews();
}

// Recorded although the outline keeps its corners: the split adds a node and lays the dots out again.
void ToolFBPanel::OnButtonSplitSegment(wxCommandEvent& /*event*/) {
    prv_Apply([this](FormBlock& block) { block.SplitSegment(_selectedSegment); });
}

void ToolFBPanel::OnButtonDeleteSegment(wxCommandEvent& /*event*/) {
    if (!_blockLink->HasEditableForm()) {
        return;
    }
    const int nodes = _blockLink->GetCurrentForm()->GetBezier()->GetNodeCount();
    // Four nodes are three corners plus the closing node, the smallest outline kept. Testing this
    // before prv_Apply means that a refused delete records no undo step.
    if (nodes <= 4 || _selectedSegment < 0 || _selectedSegment > nodes - 2) {
        return;
    }
    // A segment loses its end node, except the last one, which loses its start node. With 5 nodes,
    // segment 0 deletes node 1, while segment 3, equal to 5 - 2, deletes node 3 and spares the
    // closing node 4.
    prv_Apply([this, nodes](FormBlock& block) {
        // The last node closes the outline at its first corner and is never deleted.
        block.GetBezier()->DeleteNode(_selectedSegment == nodes - 2 ? _selectedSegment : _selectedSegment + 1);
        // The dots must be laid out on the shortened outline before prv_Apply moves the performers
        // onto them.
        block.LayoutDots();
    });
}
