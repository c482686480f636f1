/*
 * Builds the label controls in three sections and turns each input into a change of label data.
 * Rotation goes straight to the selected performers at the current set and subset, whereas side
 * and alternation go to the forms those performers stand on, found through FindAttachedForms.
 * Length changes are passed to the Link, and colour and the adjust switch live in GlobalSettings.
 * UpdateToolDisplay runs the other way, from the settings and the selection to the controls.
 * Handlers that alter what is drawn end by refreshing the views, the canvas or both.
 */
#include "tools/performers/ToolPLPanel.h"

#include "foundation/Ids.h"
#include "view/FrameAccess.h"
#include "forms/Form.h"
#include "foundation/DebugTextStream.h"
#include "foundation/GlobalSettings.h"
#include "foundation/VECTOR2.h"
#include "performers/GroupableObject.h"
#include "performers/ObjectGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "view/MainView.h"
#include "view/PromptOver.h"
#include "widgets/myButtonArrow.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAPerformerLabel.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"

#include <wx/clrpicker.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/wupdlock.h>

namespace {

constexpr int kPLBorder = 5;
const int kPLLabelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
const int kPLControlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

// Reading order of the pad: angle and arrow image (0 up, 1 down, 2 left, 3 right, 4 plain).
struct PadButton {
    int angle;
    int image;
};
// The centre of the pad has no entry, so slots 0 to 3 come before it and 4 to 7 after it. Angles
// are rotations of the vector (0, 1), which is why the down arrow is 0 and the up arrow 180.
// Opposite buttons differ by 180, such as 225 and 45.
constexpr PadButton kPad[8] = {{225, 4}, {180, 0}, {135, 4}, {270, 2}, {90, 3}, {315, 4}, {0, 1}, {45, 4}};

}  // namespace

// The id is an offset into kPad, so the id range must stay as long as the table. Id 1003 gives
// kPad[3], which is 270. An id outside the range gives 0, the same answer as the down arrow at
// 1006.
int ToolPLPanel::GetDirectionAngle(int id) {
    return id >= ID_DIRECTION_FIRST && id <= ID_DIRECTION_LAST ? kPad[id - ID_DIRECTION_FIRST].angle : 0;
}

// Each section is created before its sizer is fetched and filled. The link may be null and is not
// deleted by the panel, so its owner must keep it alive as long as the length buttons can be
// pressed.
ToolPLPanel::ToolPLPanel(wxWindow* parent, Link* link)
    : ToolPanel(parent, true),
      _drillSetList(DrillSetListSingleton::GetInstance()),
      _performerList(PerformerListSingleton::GetInstance()),
      _link(link) {
    auto label = [this](wxBoxSizer* sizer, const wxString& text) {
        sizer->Add(new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText"), 0,
                   kPLLabelFlags, kPLBorder);
    };
    // Also records the button in _buttons, where GetControl looks it up by caption, and returns it
    // so that the caller can bind its handler in the same statement.
    auto button = [this](wxBoxSizer* sizer, const wxString& text) {
        auto* item = new myPropertiesButton(this, wxID_ANY, text, wxDefaultPosition, 0, "wxSkinButton");
        sizer->Add(item, 0, kPLControlFlags, kPLBorder);
        _buttons.push_back(item);
        return item;
    };

    CreateSection0(_("Labels"));
    wxBoxSizer* labels = GetSectionSizer(0);
    label(labels, _("Label Direction:"));
    auto* pad = new wxGridSizer(3, 3, 0, 0);
    // Nine cells are filled row by row, with a spacer in the middle, so the slot falls one behind
    // the cell from there on. Cell 5 becomes slot 4, which has id 1004, angle 90 and the right
    // arrow.
    for (int i = 0; i < 9; ++i) {
        if (i == 4) {
            pad->AddStretchSpacer();
            continue;
        }
        const int slot = i < 4 ? i : i - 1;
        auto* arrow = new myButtonArrow(this, ID_DIRECTION_FIRST + slot, wxEmptyString, wxDefaultPosition,
                                        wxSize(20, 18), 0, kPad[slot].image, "wxSkinButton");
        arrow->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonDirection, this);
        pad->Add(arrow, 0);
    }
    labels->Add(pad, 0, kPLControlFlags, kPLBorder);
    label(labels, _("Rotation Value:"));
    // The range of -360 to 360 holds all the pad's angles, so OnButtonDirection can show any of
    // them here.
    _spinRotation = new mySpinCtrl(this, ID_ROTATION, wxEmptyString, wxDefaultPosition, wxSize(66, 20),
                                   wxSP_ARROW_KEYS, -360, 360, 0, "mySpinCtrl");
    labels->Add(_spinRotation, 0, kPLControlFlags, kPLBorder);
    button(labels, _("Follow Form"))->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonFollowForm, this);
    label(labels, _("Placement:"));
    auto* sides = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group and the second button, created without it, joins that group,
    // so the two exclude each other.
    _radioSide1 = new mySkinRadioButton(this, wxID_ANY, _("Side 1"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                        "wxSkinRadioButton");
    _radioSide2 = new mySkinRadioButton(this, wxID_ANY, _("Side 2"), wxDefaultPosition, wxDefaultSize, 0,
                                        "wxSkinRadioButton");
    // Matches the initial value of _labelSide1. The two must agree, because Follow Form uses the
    // member and does not read the buttons.
    _radioSide1->SetValue(true);
    sides->Add(_radioSide1, 0, wxALL, 2);
    sides->Add(_radioSide2, 0, wxALL, 2);
    labels->Add(sides, 0, kPLControlFlags, kPLBorder);
    _checkAlternate = new mySkinCheckBox(this, wxID_ANY, _("Alternate Sides"), wxDefaultPosition, wxDefaultSize, 0,
                                         "wxSkinCheckBox");
    labels->Add(_checkAlternate, 0, kPLControlFlags, kPLBorder);
    label(labels, _("Label Length:"));
    auto* lengths = new wxBoxSizer(wxHORIZONTAL);
    auto* plus = new myPropertiesButtonHalf(this, wxID_ANY, "+", wxDefaultPosition, 0, "wxSkinButton");
    auto* minus = new myPropertiesButtonHalf(this, wxID_ANY, "-", wxDefaultPosition, 0, "wxSkinButton");
    plus->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonLengthPlus, this);
    minus->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonLengthMinus, this);
    // These two are not made by the button lambda, so they are added by hand for GetControl to
    // find them.
    _buttons.push_back(plus);
    _buttons.push_back(minus);
    lengths->Add(plus, 0);
    lengths->Add(minus, 0);
    labels->Add(lengths, 0, kPLControlFlags, kPLBorder);
    button(labels, _("Label Font"))->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonLabelFont, this);
    label(labels, _("Update All Sets:"));
    button(labels, _("Update All"))->Bind(wxEVT_BUTTON, &ToolPLPanel::OnButtonUpdateAll, this);

    CreateSection1(_("Global"));
    wxBoxSizer* global = GetSectionSizer(1);
    label(global, _("Adjust Labels on Forms:"));
    _checkAdjust = new mySkinCheckBox(this, wxID_ANY, _("Adjust on Forms"), wxDefaultPosition, wxDefaultSize, 0,
                                      "wxSkinCheckBox");
    global->Add(_checkAdjust, 0, kPLControlFlags, kPLBorder);

    CreateSection2(_("2D/3D Options"));
    wxBoxSizer* options = GetSectionSizer(2);
    label(options, _("2D/3D Color (All):"));
    // Black is a placeholder until UpdateToolDisplay loads the colour from the settings.
    _colourPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize,
                                           wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
    options->Add(_colourPicker, 0, kPLControlFlags, kPLBorder);

    AddSectionsToSizer();
    Layout();

    // Bound on the panel and filtered by id, since a spin event travels up from the control to its
    // parent. The controls below are connected directly, with the panel as the event sink.
    Bind(wxEVT_SPINCTRL, &ToolPLPanel::OnSpinRotation, this, ID_ROTATION);
    _radioSide1->Connect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolPLPanel::OnRadioSide1), nullptr, this);
    _radioSide2->Connect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolPLPanel::OnRadioSide2), nullptr, this);
    _checkAlternate->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPLPanel::OnCheckAlternateSides), nullptr, this);
    _checkAdjust->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPLPanel::OnCheckAdjustOnForms), nullptr, this);
    _colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolPLPanel::OnColourChanged, this);
}

// The child controls still exist here, because wxWidgets destroys them later, in the base class
// destructor. Each Disconnect must repeat the event type, handler and sink of its Connect, or it
// finds nothing to remove.
ToolPLPanel::~ToolPLPanel() {
    _radioSide1->Disconnect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolPLPanel::OnRadioSide1), nullptr, this);
    _radioSide2->Disconnect(wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolPLPanel::OnRadioSide2), nullptr, this);
    _checkAlternate->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPLPanel::OnCheckAlternateSides), nullptr,
                                this);
    _checkAdjust->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolPLPanel::OnCheckAdjustOnForms), nullptr, this);
    _colourPicker->Unbind(wxEVT_COLOURPICKER_CHANGED, &ToolPLPanel::OnColourChanged, this);
}

// Compares the whole caption as displayed, so a translated button must be asked for by its
// translated text, while "+" and "-" are the same in all languages. Arrows, radio buttons and
// check boxes are not in _buttons and give null.
wxWindow* ToolPLPanel::GetControl(const wxString& text) const {
    for (wxWindow* window : _buttons) {
        if (window->GetLabel() == text) {
            return window;
        }
    }
    return nullptr;
}

// Works only when the direct parent is itself a FrameAccess; under another parent the cast gives
// null and nothing is refreshed.
void ToolPLPanel::prv_RefreshViews() {
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

// Reaches the canvas through a static call, so it does not depend on the panel's parent. Passing
// false leaves the background unerased before the repaint.
void ToolPLPanel::prv_RefreshCanvas() {
    if (GL_Window* canvas = FrameAccess::GetCanvas()) {
        canvas->Refresh(false);
    }
}

void ToolPLPanel::UpdateToolDisplay() {
    // Holds back repainting until the function is left, by the early return too, so that folding a
    // section does not flicker.
    wxWindowUpdateLocker lock(this);
    GlobalSettings* settings = GlobalSettings::Instance();
    // The switch and the colour are shared settings, so they are loaded before the selection is
    // tested.
    _checkAdjust->SetValue(settings->IsAdjustLabelsOnForms());
    const VECTOR4 colour = settings->GetLabelColour();
    // Components from 0 to 1 are scaled to bytes and cut off, not rounded: 0.5 gives 127.5 and is
    // shown as 127.
    _colourPicker->SetColour(wxColour(static_cast<unsigned char>(colour[0] * 255),
                                      static_cast<unsigned char>(colour[1] * 255),
                                      static_cast<unsigned char>(colour[2] * 255), 255));
    const bool selected = _performerList->GetSelection(false) != nullptr;
    // Without a selection the section keeps only its caption.
    if (!selected) {
        if (IsSectionShown(0)) {
            CollapseSection0(false);
        }
        return;
    }
    // Expands the section only if it is folded, so repeated updates with a selection leave the
    // layout alone.
    if (!IsSectionShown(0)) {
        ExpandSection0();
    }
    Refresh(false);
}

void ToolPLPanel::OnButtonDirection(wxCommandEvent& event) {
    const int angle = GetDirectionAngle(event.GetId());
    // Keeps the spin box in step with the arrow that was pressed, so that a later spin continues
    // from this angle.
    _spinRotation->SetValue(angle);
    SetLabelRotation(static_cast<float>(angle));
}

void ToolPLPanel::OnSpinRotation(wxSpinEvent& /*event*/) { SetLabelRotation(static_cast<float>(_spinRotation->GetValue())); }

// The angle is absolute: it turns (0, 1), not the label's present direction, so pressing the same
// arrow twice changes nothing more. 0 keeps (0, 1) and 180 gives (0, -1). All selected performers
// get the same vector, at the current set and subset alone.
void ToolPLPanel::SetLabelRotation(float degrees) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    const VECTOR2 direction = RotateDegrees(VECTOR2(0.0f, 1.0f), degrees);
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            performer->SetLabelDirection(direction, set, subset);
        }
    }
    UndoSingleton::Instance()->MarkChanged();
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Collects form names first and looks the forms up afterwards. The caller owns the returned
// vector, and both callers wrap it in a unique_ptr. The group must not be null, but it may hold
// null performers, which are skipped.
std::vector<std::shared_ptr<Form>>* ToolPLPanel::FindAttachedForms(PerformerGroup* group) {
    int subset = 0;
    const int set = _drillSetList->GetCurrentSet(&subset);
    ObjectGroup names("FORMS", false, false, false);
    for (int i = 0; i < group->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const std::string formName = performer->GetFormName(set, subset);
        GetDebugTextStream() << "performer->GetMyFormNameAtSet(set, subset): " << wxString::FromUTF8(formName) << "\n";
        // An empty name means there is no form to look up for this performer, so it is left out
        // without a warning.
        if (!formName.empty() && !names.Add(std::make_shared<GroupableObject>(formName))) {
            wxLogWarning("ToolPLPanel::FindAttachedForms form '%s' not added to group.", wxString::FromUTF8(formName));
        }
    }
    auto* forms = new std::vector<std::shared_ptr<Form>>();
    for (int i = 0; i < names.GetCount(); ++i) {
        // A missing set is logged and its names are passed over, so the result is then an empty
        // vector and not null. Callers can loop over it without a test.
        DrillSet* drillSet = _drillSetList->GetDrillSetAt(cdz::kCurrentSet);
        if (!drillSet) {
            wxLogError("ToolPLPanel::FindAttachedForms current DrillSet does not exist: %i(-1)", set);
            continue;
        }
        if (std::shared_ptr<Form> form = drillSet->GetFormByName(names.GetObjectAt(i)->GetName())) {
            forms->push_back(form);
        }
    }
    return forms;
}

// Reads _labelSide1, so a caller that changes the side must store it first. On each form the side
// is set before UpdateLabels is called.
void ToolPLPanel::prv_ApplySideToForms() {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    std::unique_ptr<std::vector<std::shared_ptr<Form>>> forms(FindAttachedForms(selection));
    for (const std::shared_ptr<Form>& form : *forms) {
        form->SetLabelSide(_labelSide1);
        form->UpdateLabels(false);
    }
    UndoSingleton::Instance()->MarkChanged();
}

// Applies the side chosen last; both radio handlers come through here after storing theirs.
void ToolPLPanel::OnButtonFollowForm(wxCommandEvent& /*event*/) {
    prv_ApplySideToForms();
    prv_RefreshViews();
}

void ToolPLPanel::OnRadioSide1(wxCommandEvent& event) {
    // Stored even when nothing is selected, so the choice still counts for the next Follow Form.
    _labelSide1 = true;
    OnButtonFollowForm(event);
}

void ToolPLPanel::OnRadioSide2(wxCommandEvent& event) {
    _labelSide1 = false;
    OnButtonFollowForm(event);
    prv_RefreshCanvas();
}

void ToolPLPanel::OnCheckAlternateSides(wxCommandEvent& /*event*/) {
    // The member is the master and the box is set from it, not read. The flip comes before the
    // selection test, so it is remembered without a selection as well.
    _alternateSides = !_alternateSides;
    _checkAlternate->SetValue(_alternateSides);
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    std::unique_ptr<std::vector<std::shared_ptr<Form>>> forms(FindAttachedForms(selection));
    for (const std::shared_ptr<Form>& form : *forms) {
        form->SetAlternateLabelSides(_alternateSides);
        form->UpdateLabels(false);
    }
    UndoSingleton::Instance()->MarkChanged();
    prv_RefreshCanvas();
    prv_RefreshViews();
}

void ToolPLPanel::OnButtonLengthPlus(wxCommandEvent& /*event*/) {
    // The change is marked only when a link was there to make it. The step is the same size as the
    // one for minus, so plus and minus are opposite moves.
    if (_link) {
        _link->ChangeLabelLength(0.15f);
        UndoSingleton::Instance()->MarkChanged();
    }
    prv_RefreshViews();
}

void ToolPLPanel::OnButtonLengthMinus(wxCommandEvent& /*event*/) {
    if (_link) {
        _link->ChangeLabelLength(-0.15f);
        UndoSingleton::Instance()->MarkChanged();
    }
    prv_RefreshViews();
}

// Copies the label of the current set and subset to all subsets from set 1, subset 0 onward, for
// each selected performer. The whole run is one undo step: two performers with three subsets each
// put six actions into one group.
void ToolPLPanel::OnButtonUpdateAll(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = _performerList->GetSelection(false);
    if (!selection) {
        return;
    }
    int currentSubset = 0;
    const int currentSet = _drillSetList->GetCurrentSet(&currentSubset);
    auto group = std::make_unique<UAMultipleUndos>();
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        // Read before the loop, because the loop also writes over the current subset.
        const VECTOR2 direction = performer->GetLabelDirection(currentSet, currentSubset);
        const float length = performer->GetLabelLength(currentSet, currentSubset);
        int set = 1;
        int subset = 0;
        bool more = true;
        while (more) {
            // The undo action is created before the label is overwritten, while the old direction
            // and length are still there to be recorded.
            group->AddAction(new UAPerformerLabel(performer, set, subset));
            performer->SetLabelVector(direction, length, set, subset);
            int nextSet = 0, nextSubset = 0;
            // Asked after the write, so the first subset is handled even if no other follows. When
            // it returns false the loop ends and the next position goes unused.
            more = performer->GetNextSubset(set, subset, &nextSet, &nextSubset);
            set = nextSet;
            subset = nextSubset;
        }
    }
    // release() gives up the group, so the unique_ptr no longer deletes it once the undo list has
    // it.
    UndoSingleton::GetInstance()->AddAction(group.release());
    prv_RefreshCanvas();
}

void ToolPLPanel::OnButtonLabelFont(wxCommandEvent& /*event*/) {
    // Needs a name: an unnamed temporary would be destroyed before ChooseLabelFont is called.
    const PromptOver over(this);
    _performerList->ChooseLabelFont();
    prv_RefreshViews();
}

void ToolPLPanel::OnCheckAdjustOnForms(wxCommandEvent& /*event*/) {
    GlobalSettings::Instance()->SetAdjustLabelsOnForms(_checkAdjust->GetValue());
    // Written out at once, so the switch does not wait for some later save.
    GlobalSettings::Instance()->Save();
}

void ToolPLPanel::OnColourChanged(wxColourPickerEvent& event) {
    const wxColour picked = event.GetColour();
    // Reverses the scaling in UpdateToolDisplay, so a byte of 51 becomes 0.2. The float divisor
    // matters, as whole-number division would turn all values below 255 into 0. Alpha is fixed at
    // 1.
    GlobalSettings::Instance()->SetLabelColour(
        VECTOR4(picked.Red() / 255.0f, picked.Green() / 255.0f, picked.Blue() / 255.0f, 1.0f));
    prv_RefreshViews();
}
