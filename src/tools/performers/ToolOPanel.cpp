/*
 * Builds and serves a column of controls that reorder the current selection. Most button handlers
 * hand a change of the group to prv_OnSelection, which drops it when there is no selection and
 * otherwise refreshes the panel and then the views. UpdateToolDisplay rebuilds the list from the
 * group and decides which buttons are enabled. The group in the performer list singleton is the
 * shared state; the panel itself keeps just the last slider position, from which the next rotation
 * is worked out.
 */
#include "tools/performers/ToolOPanel.h"

#include "foundation/Ids.h"
#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "forms/Form.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Subset.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/myStaticText.h"

#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <memory>

namespace {

constexpr int kOPBorder = 5;
const int kOPLabelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
const int kOPControlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

}  // namespace

// Every control has to exist before UpdateToolDisplay runs, because it uses the list, the slider
// and all nine buttons without null tests. Events are bound after that first refresh.
ToolOPanel::ToolOPanel(wxWindow* parent)
    : ToolPanel(parent, true), _performerList(PerformerListSingleton::GetInstance()) {
    CreateSection0(_("Selection Order"));
    wxBoxSizer* section = GetSectionSizer(0);
    auto label = [&](const wxString& text) {
        section->Add(new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                     kOPLabelFlags, kOPBorder);
    };
    label(_("Group Name:"));
    _textGroupName = new CdzTextCtrl(this, wxID_ANY, _("if any"), wxDefaultPosition, wxSize(112, 20), wxTE_READONLY,
                                     wxDefaultValidator, "text");
    section->Add(_textGroupName, 0, kOPControlFlags, kOPBorder);
    label(_("Current Selection:"));
    // Single selection lets UpdateToolDisplay remember one marked row by its text and lets the row
    // buttons work on one index.
    _listSelection = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(122, 120), 0, nullptr, wxLB_SINGLE,
                                   wxDefaultValidator, "listBox");
    section->Add(_listSelection, 0, kOPControlFlags, kOPBorder);
    label(_("Sort and Edit Order:"));
    auto half = [&](const wxString& text) {
        auto* button = new myPropertiesButtonHalf(this, wxID_ANY, text, wxDefaultPosition, 0, "wxSkinButton");
        section->Add(button, 0, kOPControlFlags, kOPBorder);
        return button;
    };
    auto full = [&](const wxString& text) {
        auto* button = new myPropertiesButton(this, wxID_ANY, text, wxDefaultPosition, 0, "wxSkinButton");
        section->Add(button, 0, kOPControlFlags, kOPBorder);
        return button;
    };
    _buttonMoveUp = half(_("Move Up"));
    _buttonMoveDown = half(_("Move Down"));
    _buttonRemove = half(_("Remove"));
    _buttonSortByForm = full(_("Sort by Form"));
    _buttonSortHorizontal = full(_("Sort Horizontal"));
    _buttonSortVertical = full(_("Sort Vertical"));
    _buttonReverse = full(_("Reverse Order"));
    _buttonABStraight = full(_("A-B Straight"));
    _buttonABLoop = full(_("A-B Loop"));
    label(_("Slide Order:"));
    _sliderSlideOrder =
        new mySkinSliderHorz(this, wxID_ANY, 0, 100, wxDefaultPosition, wxSize(130, 18), wxBORDER_NONE, "wxSkinSlider");
    section->Add(_sliderSlideOrder, 0, kOPControlFlags, kOPBorder);

    AddSectionsToSizer();
    UpdateToolDisplay();
    Layout();

    _listSelection->Bind(wxEVT_LISTBOX, &ToolOPanel::OnListBoxSelection, this);
    _buttonMoveUp->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonMoveUp, this);
    _buttonMoveDown->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonMoveDown, this);
    _buttonRemove->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonRemove, this);
    _buttonSortByForm->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortByForm, this);
    _buttonSortHorizontal->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortHorizontal, this);
    _buttonSortVertical->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortVertical, this);
    _buttonReverse->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonReverse, this);
    _buttonABStraight->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonABStraight, this);
    _buttonABLoop->Bind(wxEVT_BUTTON, &ToolOPanel::OnButtonABLoop, this);
    _sliderSlideOrder->Bind(wxEVT_SLIDER, &ToolOPanel::OnSliderSlideOrder, this);
}

// Mirrors the Bind calls of the constructor. The child controls are destroyed later, by the base
// window, so they must not keep handlers that point into this object.
ToolOPanel::~ToolOPanel() {
    _listSelection->Unbind(wxEVT_LISTBOX, &ToolOPanel::OnListBoxSelection, this);
    _buttonMoveUp->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonMoveUp, this);
    _buttonMoveDown->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonMoveDown, this);
    _buttonRemove->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonRemove, this);
    _buttonSortByForm->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortByForm, this);
    _buttonSortHorizontal->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortHorizontal, this);
    _buttonSortVertical->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonSortVertical, this);
    _buttonReverse->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonReverse, this);
    _buttonABStraight->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonABStraight, this);
    _buttonABLoop->Unbind(wxEVT_BUTTON, &ToolOPanel::OnButtonABLoop, this);
    _sliderSlideOrder->Unbind(wxEVT_SLIDER, &ToolOPanel::OnSliderSlideOrder, this);
}

wxWindow* ToolOPanel::GetButton(int index) const {
    // The order carries meaning: 0 to 2 need a marked row, 3 to 8 need just a selection, and
    // UpdateToolDisplay enables them by these indices. A new button changes the 9 here and in both
    // loops there.
    wxWindow* buttons[] = {_buttonMoveUp,  _buttonMoveDown,   _buttonRemove,   _buttonSortByForm, _buttonSortHorizontal,
                           _buttonSortVertical, _buttonReverse, _buttonABStraight, _buttonABLoop};
    return index >= 0 && index < 9 ? buttons[index] : nullptr;
}

void ToolOPanel::UpdateToolDisplay() {
    Freeze();
    _textGroupName->SetValue(_performerList->GetPickedName());
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (selection) {
        const int n = selection->GetCount();
        for (int i = 3; i < 9; ++i) {
            GetButton(i)->Enable(true);
        }
        // The slider value and _lastSlidePosition must change together, since the next rotation is
        // their difference. Example: the slider stands at 12 and the new selection has 8
        // performers, so both go back to 0 before the range becomes 0 to 8.
        if (_sliderSlideOrder->GetValue() > n) {
            _sliderSlideOrder->SetValue(0);
            _lastSlidePosition = 0;
        }
        _sliderSlideOrder->SetRange(0, n);
        // The marked row is remembered by its tag, not by its index, so that after a move the mark
        // follows the performer and repeated clicks on Move Up carry the same one further.
        const wxString remembered = _listSelection->GetStringSelection();
        _listSelection->Clear();
        for (int i = 0; i < n; ++i) {
            std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
            // A missing performer still gets an empty row. List indices thus stay equal to group
            // indices, which the move and remove handlers rely on.
            _listSelection->Append(performer ? wxString::FromUTF8(performer->GetTag()) : wxString());
        }
        const bool found = !remembered.empty() && _listSelection->SetStringSelection(remembered);
        const int index = _listSelection->GetSelection();
        // The ends of the list have nowhere to go: with 5 performers, row 0 cannot move up and row
        // 4 cannot move down. Without a restored mark all three row buttons are off.
        _buttonMoveUp->Enable(found && index > 0);
        _buttonMoveDown->Enable(found && index < n - 1);
        _buttonRemove->Enable(found);
    } else {
        // Without a selection all nine buttons go off, while the slider and its last position stay
        // as they are.
        _listSelection->Clear();
        for (int i = 0; i < 9; ++i) {
            GetButton(i)->Enable(false);
        }
    }
    Thaw();
    Refresh();
    Update();
}

void ToolOPanel::prv_RefreshViews() {
    // The frame is reached through the parent window. If the parent is not a FrameAccess, the call
    // does nothing.
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

// Defined here rather than in the header, which works because its uses are all in this source
// file.
template <class Operation>
void ToolOPanel::prv_OnSelection(Operation operation) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    operation(*selection);
    UpdateToolDisplay();
    prv_RefreshViews();
}

// A click on a row changes which of the move and remove buttons apply, so the whole display is
// worked out again.
void ToolOPanel::OnListBoxSelection(wxCommandEvent& /*event*/) { UpdateToolDisplay(); }

void ToolOPanel::OnButtonMoveUp(wxCommandEvent& /*event*/) {
    // The index is read before the operation, as the refresh that follows clears and refills the
    // list.
    const int index = _listSelection->GetSelection();
    prv_OnSelection([index](PerformerGroup& group) { group.SwapWithPrevious(index); });
}

void ToolOPanel::OnButtonMoveDown(wxCommandEvent& /*event*/) {
    const int index = _listSelection->GetSelection();
    prv_OnSelection([index](PerformerGroup& group) { group.SwapWithNext(index); });
}

void ToolOPanel::OnButtonRemove(wxCommandEvent& /*event*/) {
    // Once the performer is gone its tag is no longer found by the refresh, so the row buttons go
    // off until another row is marked.
    const int index = _listSelection->GetSelection();
    prv_OnSelection([index](PerformerGroup& group) { group.RemoveAt(index); });
}

void ToolOPanel::OnButtonSortHorizontal(wxCommandEvent& /*event*/) {
    prv_OnSelection([](PerformerGroup& group) { group.SortByX(); });
}

void ToolOPanel::OnButtonSortVertical(wxCommandEvent& /*event*/) {
    prv_OnSelection([](PerformerGroup& group) { group.SortByY(); });
}

void ToolOPanel::OnButtonABStraight(wxCommandEvent& /*event*/) {
    prv_OnSelection([](PerformerGroup& group) { group.OrderEvenThenOdd(); });
}

void ToolOPanel::OnButtonABLoop(wxCommandEvent& /*event*/) {
    prv_OnSelection([](PerformerGroup& group) { group.OrderEvenThenOddBack(); });
}

void ToolOPanel::OnButtonReverse(wxCommandEvent& /*event*/) {
    _performerList->GetSelection(true)->Reverse();
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Puts performers standing on forms first, form by form, then the rest in their present order.
// Example: selection A B C D, first form C A, second form A D gives C A D B. Without a drill set
// or subset the order stays the same.
void ToolOPanel::OnButtonSortByForm(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    PerformerGroup ordered("NEW_SELECTION", false, false);
    DrillSet* drillSet = DrillSetListSingleton::GetInstance()->GetDrillSetAt(cdz::kCurrentSet);
    Subset* subset = drillSet ? drillSet->GetSubset(cdz::kCurrentSubset) : nullptr;
    if (subset) {
        for (const std::shared_ptr<Form>& form : subset->GetForms()) {
            // The unique_ptr takes ownership of the group the form returns and deletes it at the
            // end of each pass.
            std::unique_ptr<PerformerGroup> onForm(form->GetPerformerGroup());
            for (int i = 0; i < onForm->GetCount(); ++i) {
                std::shared_ptr<Performer> performer = onForm->GetPerformerAt(i);
                if (performer && selection->GetPerformerByName(performer->GetName())) {
                    // Adding comes before removing, because the lookup needs the performer to be
                    // still in the selection. The removal keeps a performer who stands on two
                    // forms from being added twice, and leaves the others for the loop below.
                    ordered.Add(selection->GetPerformerByName(performer->GetName()));
                    selection->Remove(performer->GetName());
                }
            }
        }
    }
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            ordered.Add(performer);
        }
    }
    _performerList->SelectGroup(&ordered, true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolOPanel::OnSliderSlideOrder(wxCommandEvent& event) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    const int value = event.GetInt();
    if (value == _lastSlidePosition) {
        return;
    }
    // The slider gives an absolute position but the rotation is relative: moving from 3 to 5
    // passes 2, and from 5 back to 1 passes -4.
    selection->RotateStartTo(value - _lastSlidePosition);
    // Stored before UpdateToolDisplay, which may reset it to 0 together with the slider.
    _lastSlidePosition = value;
    prv_RefreshViews();
    UpdateToolDisplay();
}
