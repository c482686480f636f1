/*
 * Shows and edits the equipment, uniform, facing, step timing and actions of the selected
 * performers at the current set and count. The display takes its values from the first performer
 * of the selection, while edits go to the whole selection. Most edits build a count event as a
 * prototype and pass it through prv_Apply to the link; step timing and the hold counts are written
 * to the performers directly. After an edit the controls are read back from the model, so fields
 * such as _facingType follow what is stored there. UpdateToolDisplay does this for the whole
 * panel, UpdateHoldSpins for the two hold fields.
 */
#include "tools/performers/ToolPDPanel.h"

#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEventState.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"
#include "widgets/myButtonArrow.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/wxSkinRadiobutton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/mySpinCtrlFloat.h"
#include "widgets/myStaticText.h"
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPDBorder = 5;
const int kPDLabelFlags = wxLEFT | wxRIGHT | wxTOP | wxBOTTOM;
const int kPDControlFlags = wxALL | wxALIGN_CENTER_HORIZONTAL;

// Reading order of a compass: angle and arrow image (0 up, 1 down, 2 left, 3 right, 4 plain).
struct CompassButton {
    int angle;
    int image;
};
// Three rows of a grid with the centre left out: 225 180 135, then 270 and 90, then 315 0 45. So 0
// degrees points down the panel and 180 up. Button ids are offsets into this table, which means a
// reordering moves angle and image together.
constexpr CompassButton kCompass[8] = {{225, 4}, {180, 0}, {135, 4}, {270, 2}, {90, 3}, {315, 4}, {0, 1}, {45, 4}};

// Entry i belongs to the radio button ID_TIMING_FIRST + i, so the order must match the radios. All
// five values are exact in binary floating point, which lets UpdateRadioStepTiming compare with
// ==.
constexpr float kTimings[5] = {0.5f, 0.75f, 1.0f, 1.5f, 2.0f};

// The values of an action list entry.
class AnimationInfo : public wxClientData {
public:
    // Instances are handed to a list box as client objects. The list box owns them and deletes
    // them when it is cleared.
    AnimationInfo(int poseType, wxString name, bool repeat, float fadeIn)
        : _poseType(poseType), _animationName(std::move(name)), _repeat(repeat), _fadeInTime(fadeIn) {}
    int _poseType;
    wxString _animationName;
    bool _repeat;
    float _fadeInTime;
};

bool CascadeEnabled() {
    // Without a frame the feature counts as off. The constructor asks once and keeps the answer,
    // because it decides whether the two hold controls are created.
    const FrameAccess* frame = FrameAccess::Get();
    return frame != nullptr && frame->IsFeatureEnabled("ENABLE_CASCADE_TOOL");
}

PerformerListSingleton* PDList() { return PerformerListSingleton::GetInstance(); }
DrillSetListSingleton* PDSets() { return DrillSetListSingleton::GetInstance(); }

}  // namespace

// Maps a button id of either compass to its angle; ID_UPPER_FIRST + 3 gives 270. An id outside
// both ranges gives 0, which is also the angle of the arrow pointing down.
int ToolPDPanel::GetCompassAngle(int id) {
    if (id >= ID_UPPER_FIRST && id <= ID_UPPER_LAST) return kCompass[id - ID_UPPER_FIRST].angle;
    if (id >= ID_LOWER_FIRST && id <= ID_LOWER_LAST) return kCompass[id - ID_LOWER_FIRST].angle;
    return 0;
}

// _lastPosition starts at the current position, so the first UpdateToolDisplay does not reset the
// ripple range unless the position has changed since. The link may be null; each use in this class
// tests it.
ToolPDPanel::ToolPDPanel(wxWindow* parent, Link* link)
    : ToolPanel(parent, true), _link(link), _lastPosition(PDSets()->GetCurrentPosition()), _cascade(CascadeEnabled()) {
    auto label = [this](wxBoxSizer* sizer, const wxString& text) {
        auto* item = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
        sizer->Add(item, 0, kPDLabelFlags, kPDBorder);
        return item;
    };
    auto choice = [this](wxBoxSizer* sizer) {
        auto* item = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1));
        sizer->Add(item, 0, kPDControlFlags, kPDBorder);
        return item;
    };
    auto compass = [this](wxBoxSizer* sizer, int firstId, void (ToolPDPanel::*handler)(wxCommandEvent&)) {
        auto* grid = new wxGridSizer(3, 3, 0, 0);
        for (int i = 0; i < 9; ++i) {
            if (i == 4) {
                grid->AddStretchSpacer();
                continue;
            }
            // Cells after the empty centre are shifted back by one to fit the table of eight: cell
            // 5 becomes slot 4, which is 90 degrees.
            const int slot = i < 4 ? i : i - 1;
            auto* arrow = new myButtonArrow(this, firstId + slot, wxEmptyString, wxDefaultPosition, wxSize(20, 18), 0,
                                            kCompass[slot].image, "wxSkinButton");
            arrow->Bind(wxEVT_BUTTON, handler, this);
            grid->Add(arrow, 0);
        }
        sizer->Add(grid, 0, kPDControlFlags, kPDBorder);
    };
    auto spin = [this](wxBoxSizer* sizer, int id, long style, int low, int high) {
        auto* item = new mySpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(66, 20), style, low, high, 0,
                                    "mySpinCtrl");
        sizer->Add(item, 0, kPDControlFlags, kPDBorder);
        return item;
    };
    // Builds one exclusive group of radio buttons and records each with its handler, so that
    // GetRadio can find it and the destructor can unbind it. The ids of all groups share one list
    // and GetRadio returns the first match, so they must differ between groups.
    auto radios = [this](wxBoxSizer* sizer, std::initializer_list<std::pair<int, const char*>> items,
                         void (ToolPDPanel::*handler)(wxCommandEvent&)) {
        auto* box = new wxBoxSizer(wxVERTICAL);
        bool first = true;
        for (const auto& [id, text] : items) {
            // The texts arrive marked by wxTRANSLATE but untranslated; the lookup happens here.
            // wxRB_GROUP on the first button starts a new group, without which choosing a facing
            // type could clear a step timing.
            auto* radio = new mySkinRadioButton(this, id, wxGetTranslation(text), wxDefaultPosition, wxDefaultSize,
                                                first ? wxRB_GROUP : 0, "wxSkinRadioButton");
            radio->GetRadioButton()->Bind(wxEVT_RADIOBUTTON, handler, this);
            box->Add(radio, 0, wxALL, 2);
            _radios.emplace_back(id, radio);
            // Must grow in step with _radios, as the destructor pairs the two by index.
            _radioHandlers.push_back(handler);
            first = false;
        }
        sizer->Add(box, 0, kPDControlFlags, kPDBorder);
    };
    // The button and a double click in the matching list lead to the same handler, which takes the
    // marked row from the list and ignores the event.
    auto apply = [this](wxBoxSizer* sizer, void (ToolPDPanel::*handler)(wxCommandEvent&)) {
        auto* button = new myPropertiesButtonHalf(this, wxID_ANY, _("Apply"), wxDefaultPosition, 0, "wxSkinButton");
        button->Bind(wxEVT_BUTTON, handler, this);
        sizer->Add(button, 0, kPDControlFlags, kPDBorder);
    };

    CreateSection0(_("Equip and Uniform"));
    wxBoxSizer* equip = GetSectionSizer(0);
    label(equip, _("Change Equipment:"));
    _choiceEquipment = choice(equip);
    label(equip, _("Change Uniform:"));
    _choiceUniform = choice(equip);
    _labelTexture = label(equip, _("Change Drum:"));
    _choiceTexture = choice(equip);

    CreateSection1(_("Upper Body"));
    wxBoxSizer* upper = GetSectionSizer(1);
    label(upper, _("Body Facing:"));
    compass(upper, ID_UPPER_FIRST, &ToolPDPanel::OnButtonUpperFacing);
    label(upper, _("Rotation Value:"));
    // With wxSP_WRAP the rotation goes round: one step up from 359 gives 0.
    _spinUpper = spin(upper, ID_UPPER_ROTATION, wxSP_ARROW_KEYS | wxSP_WRAP, 0, 359);
    label(upper, _("Facing Type:"));
    // The facing constants serve as the control ids, so OnRadioFacingType can take the event id as
    // the new facing type without a table.
    radios(upper,
           {{CEAngleUpperBody::FACING_NONE, wxTRANSLATE("Directional")},
            {CEAngleUpperBody::FACING_DOT, wxTRANSLATE("Follow Path Fw")},
            {CEAngleUpperBody::FACING_DOT_REVERSE, wxTRANSLATE("Follow Path Bk")},
            {CEAngleUpperBody::FACING_SIDE1, wxTRANSLATE("Perpendicular R")},
            {CEAngleUpperBody::FACING_SIDE2, wxTRANSLATE("Perpendicular L")}},
           &ToolPDPanel::OnRadioFacingType);
    label(upper, _("Actions:"));
    _listUpper = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(132, 170));
    upper->Add(_listUpper, 0, kPDControlFlags, kPDBorder);
    apply(upper, &ToolPDPanel::OnApplyUpperAction);

    CreateSection2(_("Lower Body"));
    wxBoxSizer* lower = GetSectionSizer(2);
    label(lower, _("Lower Facing:"));
    compass(lower, ID_LOWER_FIRST, &ToolPDPanel::OnButtonLowerFacing);
    label(lower, _("Rotation Value:"));
    _spinLower = spin(lower, ID_LOWER_ROTATION, wxSP_ARROW_KEYS | wxSP_WRAP, 0, 359);
    // The hold controls exist just when the feature is on. Code that touches them has to test
    // _cascade or the pointer first.
    if (_cascade) {
        label(lower, _("Stepoff Count"));
        _spinStepoff = spin(lower, ID_STEPOFF, wxSP_ARROW_KEYS | wxSP_WRAP, 0, 8);
        label(lower, _("Ending Hold Length"));
        _spinEndingHold = spin(lower, ID_ENDING_HOLD, wxSP_ARROW_KEYS | wxSP_WRAP, 0, 8);
    }
    label(lower, _("Step Timing"));
    // UpdateRadioStepTiming goes through every id from ID_TIMING_FIRST to ID_TIMING_OTHER and uses
    // the result of GetRadio without a null test, so the ids here must fill that range without a
    // gap.
    radios(lower,
           {{1021, wxTRANSLATE("Half Time")},
            {1022, wxTRANSLATE("3 over 4")},
            {1023, wxTRANSLATE("Normal Time")},
            {1024, wxTRANSLATE("3 over 2")},
            {1025, wxTRANSLATE("Double Time")},
            {1026, wxTRANSLATE("Other")}},
           &ToolPDPanel::OnRadioStepTiming);
    // Takes factors between 0.25 and 3.0, including those that none of the five named radios
    // stands for, such as 1.25.
    _spinStepTiming = new mySpinCtrlFloat(this, ID_STEP_TIMING, wxEmptyString, wxDefaultPosition, wxSize(66, 20),
                                          wxSP_ARROW_KEYS, 0.25f, 3.0f, 1.0f, "mySpinCtrlFloat");
    lower->Add(_spinStepTiming, 0, kPDControlFlags, kPDBorder);
    label(lower, _("Marching Style:"));
    radios(lower,
           {{CEMarchingTechnique::STYLE_STRAIGHT_LEG, wxTRANSLATE("Glide Step")},
            {CEMarchingTechnique::STYLE_CRAB, wxTRANSLATE("Crabbing")}},
           &ToolPDPanel::OnRadioMarchingTechnique);
    label(lower, _("Actions:"));
    _listLower = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(132, 170));
    lower->Add(_listLower, 0, kPDControlFlags, kPDBorder);
    apply(lower, &ToolPDPanel::OnApplyLowerAction);

    // Starting state until the first UpdateToolDisplay, which this constructor does not call
    // itself.
    GetRadio(CEAngleUpperBody::FACING_NONE)->SetValue(true);
    GetRadio(1023)->SetValue(true);
    GetRadio(CEMarchingTechnique::STYLE_STRAIGHT_LEG)->SetValue(true);

    AddSectionsToSizer();
    Layout();

    _choiceEquipment->Bind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceEquipment, this);
    _choiceUniform->Bind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceUniform, this);
    _choiceTexture->Bind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceEquipmentTexture, this);
    _listUpper->Bind(wxEVT_LISTBOX_DCLICK, &ToolPDPanel::OnApplyUpperAction, this);
    _listLower->Bind(wxEVT_LISTBOX_DCLICK, &ToolPDPanel::OnApplyLowerAction, this);
    // Spin events travel up from the child to the panel, so they are bound here by id. These
    // entries belong to the panel's own event table and go away with it, which is why the
    // destructor does not list them.
    Bind(wxEVT_SPINCTRL, &ToolPDPanel::OnSpinUpperRotation, this, ID_UPPER_ROTATION);
    Bind(wxEVT_SPINCTRL, &ToolPDPanel::OnSpinLowerRotation, this, ID_LOWER_ROTATION);
    Bind(wxEVT_SPINCTRL, &ToolPDPanel::OnSpinStepTiming, this, ID_STEP_TIMING);
    if (_cascade) {
        Bind(wxEVT_SPINCTRL, &ToolPDPanel::OnSpinStepoffCount, this, ID_STEPOFF);
        Bind(wxEVT_SPINCTRL, &ToolPDPanel::OnSpinEndingHold, this, ID_ENDING_HOLD);
    }
}

ToolPDPanel::~ToolPDPanel() {
    // The radios were bound on their inner button, so they must be unbound there too, each with
    // the handler stored at the same index.
    for (size_t i = 0; i < _radios.size(); ++i) {
        _radios[i].second->GetRadioButton()->Unbind(wxEVT_RADIOBUTTON, _radioHandlers[i], this);
    }
    _choiceEquipment->Unbind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceEquipment, this);
    _choiceUniform->Unbind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceUniform, this);
    _choiceTexture->Unbind(wxEVT_CHOICE, &ToolPDPanel::OnChoiceEquipmentTexture, this);
    _listUpper->Unbind(wxEVT_LISTBOX_DCLICK, &ToolPDPanel::OnApplyUpperAction, this);
    _listLower->Unbind(wxEVT_LISTBOX_DCLICK, &ToolPDPanel::OnApplyLowerAction, this);
}

// Gives false when there is no link. The handlers ignore the result and refresh the display
// anyway, so the controls show what the model holds even if nothing was applied. Equipment,
// texture, uniform and instrument pose are sent with modelFilter true; angles, marching style and
// lower body actions with false.
bool ToolPDPanel::prv_Apply(const CountEvent& prototype, bool modelFilter, bool withDelay) {
    return _link != nullptr && _link->ApplyToSelection(prototype, modelFilter, withDelay);
}

// Gives null for an unknown id. Callers in this class use the result directly, so they must pass
// ids that the constructor created.
mySkinRadioButton* ToolPDPanel::GetRadio(int id) const {
    for (const auto& [radioId, radio] : _radios) {
        if (radioId == id) return radio;
    }
    return nullptr;
}

// The first performer stands for the whole selection in the display. The result can be null, which
// callers have to test.
std::shared_ptr<Performer> ToolPDPanel::prv_FirstPerformer(PerformerGroup* selection) const {
    return selection ? selection->GetPerformerAt(0) : nullptr;
}

void ToolPDPanel::prv_RefreshViews() {
    if (auto* frame = dynamic_cast<FrameAccess*>(GetParent())) {
        frame->RefreshViews();
    }
}

// ---- Display ----

void ToolPDPanel::UpdateToolDisplay() {
    // Freeze and the Thaw at the end bracket the whole refill, so the controls are not painted
    // half filled.
    Freeze();
    PerformerGroup* selection = PDList()->GetSelection(false);
    int subset = 0;
    // Returns the set and writes the subset through the pointer; both are passed on so that all
    // parts of the display describe the same position.
    const int set = PDSets()->GetCurrentSet(&subset);
    const int count = PDSets()->GetCurrentCount();
    for (int section = 0; section < 3; ++section) {
        EnableSection(section, selection != nullptr);
    }
    float upperAngle = 0.0f;
    float lowerAngle = 0.0f;
    if (std::shared_ptr<Performer> first = prv_FirstPerformer(selection)) {
        // Set numbers that can be looked up here run from 1 to the performer's set data count.
        // Outside that range both angles stay 0.
        if (set >= 1 && set <= first->GetSetDataCount()) {
            PerformerSetData* data = first->GetSetData(set);
            if (!data) {
                wxLogError("ToolPDPanel::UpdateToolDisplay performerSetData doesn't exist!");
            } else if (CountControl* control = data->GetMotionControl()->GetCountControl()) {
                upperAngle = control->GetAngleUpperBodyAt(count);
                lowerAngle = control->GetAngleLowerBodyAt(count);
            }
        }
    }
    // The spin controls hold whole degrees, so 89.6 is shown as 90. The rounded value is what goes
    // out when the facing type is changed later.
    _spinUpper->SetValue(static_cast<int>(std::lround(upperAngle)));
    _spinLower->SetValue(static_cast<int>(std::lround(lowerAngle)));
    UpdateRadioStepTiming(set, subset, selection);
    if (_cascade) {
        UpdateStepoffSpin(set, subset, selection);
        UpdateEndingHoldSpin(set, subset, selection);
    }
    UpdateRadioFacings(set, count, selection);
    UpdateRadioMarchingTechnique(set, count, selection);
    PopulateUpperActionListBox();
    PopulateLowerActionListBox();
    PopulateEquipment();
    PopulateUniforms();
    PopulateEquipmentTextures();
    Refresh();
    if (_link) {
        _link->PlaceRotateWidget(false);
    }
    const SetCountPosition now = PDSets()->GetCurrentPosition();
    // The ripple range collapses to the current position only when the set or count has moved. A
    // refresh after an edit at the same position leaves a range set earlier alone.
    if (!(now == _lastPosition)) {
        _lastPosition = now;
        if (_link) {
            _link->SetRippleRange(now, now);
        }
    }
    Thaw();
}

// Also sets _facingType, which ApplyUpperBodyAngle puts into the next event. An upper body event
// at this very count wins; otherwise the performer's event state is asked, and if that has none
// either the type is 0.
void ToolPDPanel::UpdateRadioFacings(int set, int count, PerformerGroup* selection) {
    _facingType = 0;
    if (selection) {
        std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
        if (!first) {
            wxLogError("ToolPDPanel::UpdateRadioFacings Could not get performer in selection.");
            return;
        }
        PerformerSetData* data = set >= 1 && set <= first->GetSetDataCount() ? first->GetSetData(set) : nullptr;
        if (!data) {
            wxLogError("ToolPDPanel::UpdateRadioFacings Could not get setData '%d' from performer %s", set,
                       wxString::FromUTF8(first->GetName()));
            return;
        }
        CountEvent* event =
            data->GetMotionControl()->GetCountControl()->GetCountEventAt(count, cdz::kEventAngleUpperBody);
        if (auto* upper = dynamic_cast<CEAngleUpperBody*>(event)) {
            _facingType = upper->facingType;
        } else if (data->GetEventState() && data->GetEventState()->GetAngleUpperBody()) {
            _facingType = data->GetEventState()->GetAngleUpperBody()->facingType;
        }
    }
    const int facings[] = {CEAngleUpperBody::FACING_NONE, CEAngleUpperBody::FACING_DOT,
                           CEAngleUpperBody::FACING_DOT_REVERSE, CEAngleUpperBody::FACING_SIDE1,
                           CEAngleUpperBody::FACING_SIDE2};
    // A stored type without a radio of its own is shown as Directional, but _facingType keeps the
    // stored value. Turning the performer by compass or spin therefore does not change that type.
    const bool known = std::find(std::begin(facings), std::end(facings), _facingType) != std::end(facings);
    const int shown = known ? _facingType : CEAngleUpperBody::FACING_NONE;
    for (int id : facings) {
        GetRadio(id)->SetValue(id == shown);
    }
}

// Reads the style from the event state alone, which is why the count is not needed. Any style
// other than crab, or none, is shown as Glide Step.
void ToolPDPanel::UpdateRadioMarchingTechnique(int set, int /*count*/, PerformerGroup* selection) {
    _marchingTechnique = CEMarchingTechnique::STYLE_STRAIGHT_LEG;
    if (selection) {
        std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
        if (!first) {
            wxLogError("ToolPDPanel::UpdateRadioMarchingTechnique Could not get performer in selection.");
            return;
        }
        PerformerSetData* data = set >= 1 && set <= first->GetSetDataCount() ? first->GetSetData(set) : nullptr;
        if (!data) {
            wxLogError("ToolPDPanel::UpdateRadioMarchingTechnique Could not get setData '%d' from performer %s", set,
                       wxString::FromUTF8(first->GetName()));
            return;
        }
        if (data->GetEventState() && data->GetEventState()->GetMarchingTechnique()) {
            _marchingTechnique = data->GetEventState()->GetMarchingTechnique()->style;
        }
    }
    const bool crab = _marchingTechnique == CEMarchingTechnique::STYLE_CRAB;
    GetRadio(CEMarchingTechnique::STYLE_STRAIGHT_LEG)->SetValue(!crab);
    GetRadio(CEMarchingTechnique::STYLE_CRAB)->SetValue(crab);
}

void ToolPDPanel::UpdateRadioStepTiming(int set, int subset, PerformerGroup* selection) {
    // Normal time is the value shown when there is no performer or no data for the set.
    float factor = 1.0f;
    if (std::shared_ptr<Performer> first = prv_FirstPerformer(selection)) {
        PerformerSetData* data = set >= 1 && set <= first->GetSetDataCount() ? first->GetSetData(set) : nullptr;
        if (data && data->GetMotionControl()) {
            factor = data->GetMotionControl()->GetStepTimingOfSubset(subset);
        }
    }
    _spinStepTiming->SetValue(factor);
    int chosen = ID_TIMING_OTHER;
    for (int i = 0; i < 5; ++i) {
        // A factor of 1.0 matches entry 2 and marks ID_TIMING_FIRST + 2. A factor of 1.25 matches
        // nothing, so Other stays chosen.
        if (kTimings[i] == factor) chosen = ID_TIMING_FIRST + i;
    }
    for (int id = ID_TIMING_FIRST; id <= ID_TIMING_OTHER; ++id) {
        GetRadio(id)->SetValue(id == chosen);
    }
}

void ToolPDPanel::UpdateStepoffSpin(int set, int subset, PerformerGroup* selection) {
    if (!_spinStepoff) return;
    if (!selection) {
        _spinStepoff->SetValue(0);
        _spinStepoff->Enable(false);
        return;
    }
    std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
    const int value = first ? first->GetStartHoldCounts(set, subset) : 0;
    // A negative count is treated as not editable here: the field shows 0 and is disabled.
    if (value < 0) {
        _spinStepoff->SetValue(0);
        _spinStepoff->Enable(false);
        return;
    }
    _spinStepoff->Enable(true);
    _spinStepoff->SetValue(value);
    // At most one count less than the subset has: with 8 counts the limit is 7, so the hold cannot
    // fill the subset.
    _spinStepoff->SetMax(PDSets()->GetCountsForSubset(set, subset) - 1);
}

// The same rules as for the step-off field, applied to the hold at the end of the subset.
void ToolPDPanel::UpdateEndingHoldSpin(int set, int subset, PerformerGroup* selection) {
    if (!_spinEndingHold) return;
    if (!selection) {
        _spinEndingHold->SetValue(0);
        _spinEndingHold->Enable(false);
        return;
    }
    std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
    const int value = first ? first->GetEndHoldCounts(set, subset) : 0;
    if (value < 0) {
        _spinEndingHold->SetValue(0);
        _spinEndingHold->Enable(false);
        return;
    }
    _spinEndingHold->Enable(true);
    _spinEndingHold->SetValue(value);
    _spinEndingHold->SetMax(PDSets()->GetCountsForSubset(set, subset) - 1);
}

// Refreshes the two hold fields together, because changing one hold can shorten the other. The
// position and selection are read afresh, so it can be called on its own.
void ToolPDPanel::UpdateHoldSpins() {
    int subset = 0;
    const int set = PDSets()->GetCurrentSet(&subset);
    PerformerGroup* selection = PDList()->GetSelection(false);
    UpdateStepoffSpin(set, subset, selection);
    UpdateEndingHoldSpin(set, subset, selection);
}

void ToolPDPanel::PopulateEquipment() {
    _choiceEquipment->Clear();
    std::shared_ptr<Performer> first = prv_FirstPerformer(PDList()->GetSelection(false));
    if (!first) return;
    Gui* gui = Gui::Instance();
    for (EquipmentTexture* entry : gui->GetEquipmentList(first->GetModelName())) {
        // The entry is attached as a plain pointer, which the choice does not own or delete.
        // OnChoiceEquipment gets it back from there, so the displayed name can differ from the
        // stored one.
        _choiceEquipment->Append(cdz::misc::ReadableName(entry->GetName()), entry);
    }
    if (first->GetEventState() && first->GetEventState()->GetEquipmentChange()) {
        prv_SelectItemWithData(_choiceEquipment,
                               gui->GetEquipmentTexture(first->GetEventState()->GetEquipmentChange()->equipment));
    }
}

void ToolPDPanel::PopulateUniforms() {
    _choiceUniform->Clear();
    std::shared_ptr<Performer> first = prv_FirstPerformer(PDList()->GetSelection(false));
    if (!first) return;
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(first->GetModelName());
    if (!group) return;
    // Names are added unchanged, since OnChoiceUniform uses the chosen text as the key to look the
    // uniform up again.
    for (const wxString& name : group->GetUniformProfileNames()) {
        _choiceUniform->Append(name);
    }
    if (first->GetEventState() && first->GetEventState()->GetUniformChange()) {
        _choiceUniform->SetStringSelection(wxString::FromUTF8(first->GetEventState()->GetUniformChange()->uniform.Get()));
    }
}

// The model of the first performer decides what this choice offers: drum sets for the male model,
// flags for the female one, and nothing for another model. OnChoiceEquipmentTexture must make the
// same distinction when it applies the choice.
void ToolPDPanel::PopulateEquipmentTextures() {
    _choiceTexture->Clear();
    std::shared_ptr<Performer> first = prv_FirstPerformer(PDList()->GetSelection(false));
    if (!first) return;
    wxString select;
    if (first->GetEventState() && first->GetEventState()->GetEquipmentTexture()) {
        select = first->GetEventState()->GetEquipmentTexture()->name.Get();
    }
    if (first->GetModelName() == PerformerModels::kMaleModelName) {
        PopulateEquipmentTexturesDrumSets(select);
    } else if (first->GetModelName() == PerformerModels::kFemaleModelName) {
        PopulateEquipmentTexturesFlags(select);
    }
}

void ToolPDPanel::PopulateEquipmentTexturesDrumSets(const wxString& select) {
    _choiceTexture->Clear();
    // The label above the choice is shared by both kinds, so each fill method sets its own text.
    _labelTexture->SetLabel(_("Change Drum:"));
    DrumSetSingleton* drums = DrumSetSingleton::Instance();
    for (int i = 0; i < drums->GetDrumSetCount(); ++i) {
        if (DrumSet* drumSet = drums->GetDrumSetAt(i)) {
            _choiceTexture->Append(drumSet->GetName());
        } else {
            wxLogWarning("ToolPDPanel::PopulateEquipmentTexturesDrumSets drumSetProfile(%i) doesn't exist", i);
        }
    }
    _choiceTexture->SetStringSelection(select);
}

void ToolPDPanel::PopulateEquipmentTexturesFlags(const wxString& select) {
    _choiceTexture->Clear();
    _labelTexture->SetLabel(_("Change Flag:"));
    FlagSingleton* flags = FlagSingleton::Instance();
    for (int i = 0; i < flags->GetFlagCount(); ++i) {
        if (Flag* flag = flags->GetFlagAt(i)) {
            _choiceTexture->Append(flag->GetName());
        }
    }
    _choiceTexture->SetStringSelection(select);
}

void ToolPDPanel::PopulateUpperActionListBox() {
    // The marked action is kept by its text because clearing the list also deletes the
    // AnimationInfo objects of the old rows.
    const wxString remembered = _listUpper->GetStringSelection();
    _listUpper->Clear();
    std::shared_ptr<Performer> first = prv_FirstPerformer(PDList()->GetSelection(false));
    if (!first) return;
    if (first->GetModelName() == PerformerModels::kMaleModelName) {
        // The male model has three fixed poses, told apart by pose type and carrying no animation
        // name. The female model below works the other way round: one pose type for all, and the
        // name tells them apart.
        const std::pair<int, const char*> poses[] = {{CEInstrumentPose::POSE_ATTENTION, wxTRANSLATE("Attention")},
                                                     {CEInstrumentPose::POSE_PLAYING, wxTRANSLATE("Playing")},
                                                     {CEInstrumentPose::POSE_POP, wxTRANSLATE("Pop")}};
        for (const auto& [pose, text] : poses) {
            _listUpper->Append(wxGetTranslation(text), new AnimationInfo(pose, wxString(), true, 0.5f));
        }
    } else if (first->GetModelName() == PerformerModels::kFemaleModelName) {
        ModelGroup* group = ModelControl::Instance()->GetModelGroup(first->GetModelName());
        wxString equipment;
        if (first->GetEventState() && first->GetEventState()->GetEquipmentChange()) {
            // The actions offered depend on the equipment the performer holds, so a change of
            // equipment also changes this list.
            equipment = Gui::Instance()->GetEquipmentName(first->GetEventState()->GetEquipmentChange()->equipment);
        }
        // The pointer is null without a model group, and may be null when the group has no
        // animations for this equipment; the list then stays empty.
        if (const auto* animations = group ? group->GetEquipmentAnimations(equipment) : nullptr) {
            for (const ModelGroup::Animation& animation : *animations) {
                _listUpper->Append(animation.name, new AnimationInfo(CEInstrumentPose::POSE_OTHER3, animation.name,
                                                                     animation.repeat, 0.5f));
            }
        }
    }
    // If the remembered action is not in the new list, no row is marked and Apply does nothing
    // until one is chosen.
    if (!remembered.empty()) _listUpper->SetStringSelection(remembered);
}

void ToolPDPanel::PopulateLowerActionListBox() {
    const wxString remembered = _listLower->GetStringSelection();
    _listLower->Clear();
    std::shared_ptr<Performer> first = prv_FirstPerformer(PDList()->GetSelection(false));
    if (!first) return;
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(first->GetModelName());
    if (!group) {
        wxLogError("ToolPDPanel::PopulateLowerActionListBox ModelGroup %s does not exist", first->GetModelName());
        return;
    }
    // Sorting works on a local copy, so the order inside the model group is not disturbed.
    std::vector<ModelGroup::Animation> animations = group->GetLowerBodyAnimations();
    std::sort(animations.begin(), animations.end(),
              [](const ModelGroup::Animation& a, const ModelGroup::Animation& b) { return a.name < b.name; });
    for (const ModelGroup::Animation& animation : animations) {
        auto* info =
            new AnimationInfo(CEInstrumentPose::POSE_OTHER3, animation.name, animation.repeat, animation.fadeInTime);
        if (animation.name == "None") {
            // "None" goes to the top whatever its place in the alphabet: Dip, None, Run is listed
            // as None, Dip, Run.
            _listLower->Insert(animation.name, 0, info);
        } else {
            _listLower->Append(animation.name, info);
        }
    }
    if (!remembered.empty()) _listLower->SetStringSelection(remembered);
}

// ---- Edits ----

void ToolPDPanel::OnChoiceEquipment(wxCommandEvent& /*event*/) {
    if (!PDList()->GetSelection(false)) {
        wxLogError("ToolPDPanel::OnChoiceEquipment: No selection.");
        return;
    }
    // Gets back the pointer that PopulateEquipment attached to the row. The event carries its id,
    // not the name on display.
    auto* entry = static_cast<EquipmentTexture*>(_choiceEquipment->GetClientData(_choiceEquipment->GetSelection()));
    if (!entry) return;
    prv_Apply(CEEquipmentChange(entry->GetId()), true, true);
    // A full refresh is needed rather than just this choice, since the female model's upper body
    // actions follow the equipment.
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::OnChoiceEquipmentTexture(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = PDList()->GetSelection(false);
    if (!selection) {
        wxLogError("ToolPDPanel::OnChoiceEquipmentTexture: No selection.");
        return;
    }
    std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
    // One kind is worked out from the first performer and sent for the whole selection, matching
    // the list that PopulateEquipmentTextures filled. The event is sent with the model filter on.
    const int kind = first && first->GetModelName() == PerformerModels::kMaleModelName ? CEEquipmentTexture::TYPE_DRUMSET
                                                                                        : CEEquipmentTexture::TYPE_FLAG;
    prv_Apply(CEEquipmentTexture(_choiceTexture->GetStringSelection(), kind), true, true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::OnChoiceUniform(wxCommandEvent& /*event*/) {
    PerformerGroup* selection = PDList()->GetSelection(false);
    std::shared_ptr<Performer> first = prv_FirstPerformer(selection);
    if (!first) return;
    const wxString name = _choiceUniform->GetStringSelection();
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(first->GetModelName());
    // The name is checked against the model group before anything is applied; an unknown uniform
    // ends in a message and leaves the performers as they were.
    if (!group || !group->GetUniform(name)) {
        const PromptOver overFrame(FrameAccess::GetWindow());
        PromptService::Get().ShowMessage(_("The Uniform you have selected could not be found"), "Cadenzia", wxOK);
        return;
    }
    prv_Apply(CEUniformChange(std::string(name.utf8_str())), true, true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::prv_AfterAngle() {
    DrillSetListSingleton* sets = PDSets();
    // The present set and count are given to the performer list again before the display is read,
    // so that the refresh follows an update made with the new angle in place.
    PDList()->SetCurrentSetAndCountForAll(sets->GetCurrentSet(), sets->GetCurrentCount());
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Common end of the upper compass, the rotation field and the facing radios. The event holds angle
// and facing type together, so a change of one has to send the current value of the other as well.
void ToolPDPanel::ApplyUpperBodyAngle(float angle) {
    prv_Apply(CEAngleUpperBody(angle, _facingType), false, true);
    // Passes the new angle on to the link as well, for its rotate control. The lower body method
    // has no such step.
    if (_link) {
        _link->SetRotateAngle(angle);
    }
    prv_AfterAngle();
}

// Unlike the upper body event, this one carries no facing type, so the angle is all it needs.
void ToolPDPanel::ApplyLowerBodyAngle(float angle) {
    prv_Apply(CEAngleLowerBody(angle), false, true);
    prv_AfterAngle();
}

void ToolPDPanel::OnButtonUpperFacing(wxCommandEvent& event) {
    ApplyUpperBodyAngle(static_cast<float>(GetCompassAngle(event.GetId())));
}

void ToolPDPanel::OnButtonLowerFacing(wxCommandEvent& event) {
    ApplyLowerBodyAngle(static_cast<float>(GetCompassAngle(event.GetId())));
}

void ToolPDPanel::OnSpinUpperRotation(wxSpinEvent& /*event*/) {
    ApplyUpperBodyAngle(static_cast<float>(_spinUpper->GetValue()));
}

void ToolPDPanel::OnSpinLowerRotation(wxSpinEvent& /*event*/) {
    ApplyLowerBodyAngle(static_cast<float>(_spinLower->GetValue()));
}

void ToolPDPanel::OnRadioFacingType(wxCommandEvent& event) {
    // Choosing the type already in force adds no event. The refresh puts the controls back in line
    // with the model.
    if (event.GetId() == _facingType) {
        UpdateToolDisplay();
        return;
    }
    // Must be set before the call below, which builds its event from this field.
    _facingType = event.GetId();
    ApplyUpperBodyAngle(static_cast<float>(_spinUpper->GetValue()));
}

void ToolPDPanel::OnRadioMarchingTechnique(wxCommandEvent& event) {
    if (event.GetId() == _marchingTechnique) {
        GetRadio(event.GetId())->SetValue(true);
    }
    _marchingTechnique = event.GetId();
    // The one edit in this class that is sent without delay.
    prv_Apply(CEMarchingTechnique(_marchingTechnique), false, false);
    if (PDList()->GetSelection(false)) {
        UpdateToolDisplay();
        prv_RefreshViews();
    }
}

void ToolPDPanel::OnApplyUpperAction(wxCommandEvent& /*event*/) {
    const int index = _listUpper->GetSelection();
    if (index == wxNOT_FOUND) return;
    // The object belongs to the list and is deleted when UpdateToolDisplay refills it. Its values
    // must therefore be used before the refresh and the pointer not kept after it.
    auto* info = static_cast<AnimationInfo*>(_listUpper->GetClientObject(index));
    prv_Apply(CEInstrumentPose(info->_poseType, 0.0f, info->_animationName, info->_repeat),
                                      true, true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::OnApplyLowerAction(wxCommandEvent& /*event*/) {
    // Taken from the list and not from the event, because the Apply button and a double click both
    // arrive here.
    const int index = _listLower->GetSelection();
    if (index == wxNOT_FOUND) return;
    auto* info = static_cast<AnimationInfo*>(_listLower->GetClientObject(index));
    // Unlike the pose event for the upper body, this event also takes the fade-in time stored with
    // the action.
    prv_Apply(CEAnimation(0.0f, info->_animationName, info->_fadeInTime, info->_repeat), false,
                                      true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::OnRadioStepTiming(wxCommandEvent& event) {
    const int id = event.GetId();
    GetRadio(id)->SetValue(true);
    // The first five radios stand for fixed factors: 3 over 2 is index 3 and gives 1.5. Other has
    // no factor of its own, so choosing it changes no performer until the spin field is used.
    if (id >= ID_TIMING_FIRST && id < ID_TIMING_OTHER) {
        ApplyStepTiming(kTimings[id - ID_TIMING_FIRST]);
    }
}

void ToolPDPanel::OnSpinStepTiming(wxSpinEvent& /*event*/) { ApplyStepTiming(_spinStepTiming->GetValue()); }

// Writes the factor straight into every selected performer for the current set and subset, without
// going through the link. The timeline is refreshed once after the loop rather than per performer.
void ToolPDPanel::ApplyStepTiming(float factor) {
    if (PerformerGroup* selection = PDList()->GetSelection(false)) {
        int subset = 0;
        const int set = PDSets()->GetCurrentSet(&subset);
        for (int i = 0; i < selection->GetCount(); ++i) {
            if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
                performer->SetStepTiming(set, subset, factor);
            }
        }
        PDSets()->RefreshTimeline();
    }
    // Runs without a selection too, which puts the radios and the spin field back to what the
    // model says.
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolPDPanel::OnSpinStepoffCount(wxSpinEvent& /*event*/) {
    PerformerGroup* selection = PDList()->GetSelection(false);
    if (!_cascade || !_spinStepoff || !selection) return;
    int subset = 0;
    const int set = PDSets()->GetCurrentSet(&subset);
    const int counts = PDSets()->GetCountsForSubset(set, subset);
    const int value = _spinStepoff->GetValue();
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            // Start hold, end hold and at least one count between them must fit into the subset.
            // Example: 8 counts, a new step-off of 5 and an end hold of 4 give -1, so the end hold
            // is cut to 2, and 5 + 2 + 1 is 8.
            if (counts - value - performer->GetEndHoldCounts(set, subset) <= 0) {
                performer->SetEndHoldCounts(set, subset, counts - value - 1);
            }
            // The other hold is shortened first, so the two are not stored at a length that
            // together exceeds the subset.
            performer->SetStartHoldCounts(set, subset, value);
        }
    }
    // The end hold may have been changed by the loop, so both fields are read back.
    UpdateHoldSpins();
}

void ToolPDPanel::OnSpinEndingHold(wxSpinEvent& /*event*/) {
    PerformerGroup* selection = PDList()->GetSelection(false);
    if (!_cascade || !_spinEndingHold || !selection) return;
    int subset = 0;
    const int set = PDSets()->GetCurrentSet(&subset);
    const int counts = PDSets()->GetCountsForSubset(set, subset);
    const int value = _spinEndingHold->GetValue();
    for (int i = 0; i < selection->GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = selection->GetPerformerAt(i)) {
            // The mirror case, where the start hold gives way. Example: 8 counts, a new end hold
            // of 6 and a start hold of 2 leave 0, so the start hold becomes 1, and 6 + 1 + 1 is 8.
            // Each performer is tested alone, since their holds can differ.
            if (counts - value - performer->GetStartHoldCounts(set, subset) <= 0) {
                performer->SetStartHoldCounts(set, subset, counts - value - 1);
            }
            performer->SetEndHoldCounts(set, subset, value);
        }
    }
    UpdateHoldSpins();
}
