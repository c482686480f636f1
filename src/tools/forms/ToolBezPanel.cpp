/*
 * Shows and edits the curve that the tool is drawing or has selected, reaching it through
 * _curveLink. Handlers that change the curve first check that it is editable, then record it for
 * undo, and only then touch it. Changes of shape run through prv_ApplyShapeChange, which also lays
 * out the dots again, moves the performers and refreshes the views. UpdateToolDisplay copies the
 * curve's state back into the controls, so they show what the curve accepted and not merely what
 * was entered. _selectedSegment counts from zero and is shared by the segment handlers.
 */
#include "tools/forms/ToolBezPanel.h"

#include "forms/FormBezier.h"
#include "motion/Bezier.h"
#include "tools/forms/FormToolSupport.h"
#include "widgets/myLockCheck.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"

#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

namespace {
// These values serve both as segment types of the Bezier and as window ids of the radio buttons,
// so an event id can be used directly as a type. They have to stay adjacent, because both buttons
// are bound as one id range.
constexpr int kStraight = 2;
constexpr int kCurved = 3;
}  // namespace

ToolBezPanel::ToolBezPanel(wxWindow* parent, Link* link) : ToolFormPanel(parent, link), _curveLink(link) {
    CreateSection0(_("Global Properties"));
    CreateSection1(_("Segment Properties"));
    CreateSection2(_("Ordering"));
    wxSizer* global = GetSectionSizer(0);
    _dotsSpin = new mySpinCtrl(this, kDotsSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), wxSP_ARROW_KEYS, 1,
                               1000, 1);
    _dotsLock = new myLockCheck(this, Form::LOCK_COUNT);
    prv_AddSpinRow(global, _("Number of Dots:"), _dotsSpin, _dotsLock);
    _intervalSpin = new mySpinCtrlFloat(this, kIntervalSpinId, wxEmptyString, wxDefaultPosition, wxSize(66, 20), 0,
                                        1.0f, 1000.0f, 1.0f);
    _intervalLock = new myLockCheck(this, Form::LOCK_INTERVAL);
    prv_AddSpinRow(global, _("Interval Paces:"), _intervalSpin, _intervalLock);
    _autoAdjustCheck = new mySkinCheckBox(this, kAutoAdjustId, _("Auto Adjust"));
    _autoAdjustCheck->SetValue(true);
    global->Add(_autoAdjustCheck, 0, wxLEFT | wxTOP | wxBOTTOM, 5);

    prv_AddFormButtons(global, _("Finish Setting Points"), kFlipHorizontalId, kFlipVerticalId);
    _createButton->SetHighlight(true);

    GetSectionSizer(1)->Add(BuildSegmentControls(), 0, wxEXPAND);

    prv_AddOrderingControls(GetSectionSizer(2));

    prv_BindSharedHandlers();
    Bind(wxEVT_SPINCTRL, &ToolBezPanel::OnSpinDots, this, kDotsSpinId);
    // The handler takes the integer spin event but reads the value from the control, which keeps
    // the fraction.
    Bind(wxEVT_SPINCTRL, &ToolBezPanel::OnSpinInterval, this, kIntervalSpinId);
    Bind(wxEVT_CHECKBOX, &ToolBezPanel::OnCheckLock, this, Form::LOCK_COUNT);
    Bind(wxEVT_CHECKBOX, &ToolBezPanel::OnCheckLock, this, Form::LOCK_INTERVAL);
    Bind(wxEVT_CHECKBOX, &ToolBezPanel::OnCheckAutoAdjust, this, kAutoAdjustId);
    Bind(wxEVT_COMBOBOX, &ToolBezPanel::OnComboSegment, this, kSegmentComboId);
    Bind(wxEVT_RADIOBUTTON, &ToolBezPanel::OnRadioSegmentType, this, kStraight, kCurved);
    Bind(wxEVT_BUTTON, &ToolBezPanel::OnButtonSetToAll, this, kSetToAllId);
    Bind(wxEVT_BUTTON, &ToolBezPanel::OnButtonSplitSegment, this, kSplitSegmentId);
    Bind(wxEVT_BUTTON, &ToolBezPanel::OnButtonDeleteSegment, this, kDeleteSegmentId);

    AddSectionsToSizer();
    // Has to come last, since it touches controls from all three sections.
    UpdateToolDisplay();
}

ToolBezPanel::~ToolBezPanel() = default;

wxBoxSizer* ToolBezPanel::BuildSegmentControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new myStaticText(this, wxID_ANY, _("Current Segment:")), 0, wxLEFT | wxTOP, 5);
    _segmentCombo = new wxComboBox(this, kSegmentComboId, _("Segment"), wxDefaultPosition, wxSize(66, -1), 0, nullptr,
                                   wxCB_READONLY, wxDefaultValidator, "comboBox");
    sizer->Add(_segmentCombo, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a new group that the curve button after it joins, so the two exclude each
    // other.
    _lineRadio = new mySkinRadioButton(this, kStraight, _(" Line"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _curveRadio = new mySkinRadioButton(this, kCurved, _(" Curve"));
    row->Add(_lineRadio, 0, wxRIGHT, 8);
    row->Add(_curveRadio, 0);
    sizer->Add(row, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    prv_AddButton(sizer, kSetToAllId, _("Set to All Segments"));
    prv_AddButton(sizer, kSplitSegmentId, _("Split Segment"));
    prv_AddButton(sizer, kDeleteSegmentId, _("Delete Segment"));
    return sizer;
}

void ToolBezPanel::EnableSections(bool enable) {
    // The sections are switched first, because the create button needs a state of its own
    // afterwards.
    for (int i = 0; i < 3; ++i) {
        EnableSection(i, enable);
    }
    // Without a curve the button still starts one; while placing it waits for the second point.
    _createButton->Enable(enable || !_curveLink->IsPlacingForm());
    Refresh();
}

void ToolBezPanel::SetLockCheck(myLockCheck* box, bool checked) { box->SetValue(checked); }

void ToolBezPanel::UpdateSegmentType() {
    const std::shared_ptr<FormBezier> curve = _curveLink->GetCurrentForm();
    if (!curve) {
        return;
    }
    // A type other than these two leaves both radio buttons as they were.
    const int type = curve->GetBezier()->GetSegmentType(_selectedSegment);
    if (type == kCurved || type == kStraight) {
        _curveRadio->SetValue(type == kCurved);
        _lineRadio->SetValue(type == kStraight);
    }
}

void ToolBezPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    // A curve with one node or none has no segment to edit, so the controls are disabled and keep
    // their old values.
    if (!_curveLink->HasEditableForm() || _curveLink->GetCurrentForm()->GetBezier()->GetNodeCount() <= 1) {
        EnableSections(false);
        return;
    }
    // The delete button's state stands for that of the sections, which are enabled only when they
    // were off. This must precede the line for _reverseLastSelectionButton, whose own condition
    // would otherwise be overwritten.
    if (!_deleteButton->IsEnabled()) {
        EnableSections(true);
    }
    const std::shared_ptr<FormBezier> curve = _curveLink->GetCurrentForm();
    Bezier& bezier = *curve->GetBezier();
    _reverseLastSelectionButton->Enable(curve->AreGroupIndicesValid());
    _intervalSpin->SetValue(curve->GetInterval());
    _dotsSpin->SetValue(curve->GetDotCount());
    SetLockCheck(_dotsLock, curve->GetLock());
    SetLockCheck(_intervalLock, curve->GetIntervalLock());
    _segmentCombo->Clear();
    // Segments lie between nodes, so four nodes give the entries 1, 2 and 3. The entry's position
    // is the zero-based segment index, one less than the number shown.
    for (int i = 1; i < bezier.GetNodeCount(); ++i) {
        _segmentCombo->Append(wxString::Format("%d", i));
    }
    // The curve's own selection replaces the panel's. If it lies outside the rebuilt list, no
    // entry is selected.
    _selectedSegment = bezier.GetSelectedSegment();
    if (_selectedSegment >= 0 && _selectedSegment < static_cast<int>(_segmentCombo->GetCount())) {
        _segmentCombo->SetSelection(_selectedSegment);
    }
    UpdateSegmentType();
    _autoAdjustCheck->SetValue(bezier.GetAutoSmooth());
    prv_ResetSlideOrder(curve->GetDotCount());
    Refresh();
    Update();
}

void ToolBezPanel::OnButtonCreateNewForm(wxCommandEvent& /*event*/) {
    // One button has two roles: while points are being placed it ends the curve, otherwise it
    // starts a new one.
    if (_curveLink->IsPlacingForm()) {
        _curveLink->FinishSettingPoints();
    } else {
        _curveLink->BeginNewForm();
    }
}

// Runs a change of shape as one undoable edit. The curve is recorded before the change is applied,
// since recording afterwards would save the new shape and undo would give back nothing.
template <class Change>
void ToolBezPanel::prv_ApplyShapeChange(Change change) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormBezier> curve = _curveLink->GetCurrentForm();
    _curveLink->RecordFormChange();
    change(*curve);
    // Setting a value to itself is deliberate: the curve's length may have changed, and this
    // applies the locked quantity to the new shape. With the interval locked its spacing is kept;
    // otherwise the number of dots is.
    if (curve->GetIntervalLock()) {
        curve->SetInterval(curve->GetInterval());
    } else {
        curve->SetDotCount(curve->GetDotCount());
    }
    // Comes after the dots are settled, because the performers are moved to them.
    curve->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolBezPanel::OnSpinDots(wxSpinEvent& /*event*/) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    // Recorded ahead of the new count, so that undo returns to the old one.
    _curveLink->RecordFormChange();
    _curveLink->GetCurrentForm()->SetDotCount(_dotsSpin->GetValue());
    _curveLink->GetCurrentForm()->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    UpdateToolDisplay();
}

void ToolBezPanel::OnSpinInterval(wxSpinEvent& /*event*/) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    _curveLink->RecordFormChange();
    _curveLink->GetCurrentForm()->SetInterval(_intervalSpin->GetValue());
    _curveLink->GetCurrentForm()->MoveAllPerformers();
    cdz::misc::RefreshFormViews();
    // Reads both spin values back, as a new interval can also alter the number of dots.
    UpdateToolDisplay();
}

void ToolBezPanel::OnCheckLock(wxCommandEvent& event) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    const std::shared_ptr<FormBezier> curve = _curveLink->GetCurrentForm();
    // A curve has no length lock, so it is passed as free. Only the count and interval boxes are
    // bound to this handler, which means the toggle always takes effect and its result need not be
    // tested.
    cdz::misc::FormLocks locks{curve->GetLock(), curve->GetIntervalLock(), false};
    _curveLink->RecordFormChange();
    cdz::misc::ToggleFormLock(locks, event.GetId());
    curve->SetLock(Form::LOCK_COUNT, locks.count);
    curve->SetLock(Form::LOCK_INTERVAL, locks.interval);
    // Both boxes are written, because a click on one can also change the other.
    SetLockCheck(_dotsLock, locks.count);
    SetLockCheck(_intervalLock, locks.interval);
}

void ToolBezPanel::OnCheckAutoAdjust(wxCommandEvent& /*event*/) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    _curveLink->RecordFormChange();
    _curveLink->GetCurrentForm()->GetBezier()->SetAutoSmooth(_autoAdjustCheck->GetValue());
}

void ToolBezPanel::OnComboSegment(wxCommandEvent& event) {
    _selectedSegment = event.GetSelection();
    if (_curveLink->HasEditableForm()) {
        // The selected segment is stored in the curve itself, so even choosing another one is
        // recorded as an undo step.
        _curveLink->RecordFormChange();
        _curveLink->GetCurrentForm()->GetBezier()->SetSelectedSegment(_selectedSegment);
        cdz::misc::RefreshFormViews();
    }
    UpdateSegmentType();
}

void ToolBezPanel::OnRadioSegmentType(wxCommandEvent& event) {
    const int type = event.GetId();
    // The event id is the segment type, as the two radio ids are chosen to match.
    prv_ApplyShapeChange([this, type](FormBezier& curve) { curve.GetBezier()->SetSegmentTypeAfter(type, _selectedSegment); });
}

void ToolBezPanel::OnButtonSetToAll(wxCommandEvent& /*event*/) {
    prv_ApplyShapeChange([this](FormBezier& curve) {
        Bezier& bezier = *curve.GetBezier();
        // The selected segment's type serves as the pattern and is read before any segment is
        // overwritten.
        bezier.SetAllSegmentTypes(bezier.GetSegmentType(_selectedSegment));
    });
}

// Recorded as a step of its own: the split moves the dots.
void ToolBezPanel::OnButtonSplitSegment(wxCommandEvent& /*event*/) {
    prv_ApplyShapeChange([this](FormBezier& curve) { curve.SplitSegment(_selectedSegment); });
}

void ToolBezPanel::OnButtonDeleteSegment(wxCommandEvent& /*event*/) {
    if (!_curveLink->HasEditableForm()) {
        return;
    }
    const int nodes = _curveLink->GetCurrentForm()->GetBezier()->GetNodeCount();
    // At least two nodes must remain, or no segment would be left. The test stands before
    // prv_ApplyShapeChange so that a refused deletion leaves no undo step.
    if (nodes <= 2 || _selectedSegment < 0 || _selectedSegment + 1 >= nodes) {
        return;
    }
    // Segment i ends at node i + 1, and that end node is removed. With four nodes and segment 2
    // selected, node 3 goes, leaving three nodes and two segments.
    prv_ApplyShapeChange([this](FormBezier& curve) { curve.GetBezier()->DeleteNode(_selectedSegment + 1); });
}
