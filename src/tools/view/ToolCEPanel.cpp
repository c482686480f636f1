/*
 * Edits the field canvas: presets and canvas files, floor image, size, colours, grid and
 * numbering. A handler writes its control's value to the Gui, UpdateToolDisplay reads the field
 * settings back into the controls, and prv_CanvasEdited marks the drill changed and redraws.
 * Preset, size, colour and grid line edits also build an undo record before the change and hand it
 * to _undo afterwards. Numbering edits bypass the Gui's setters and write through _numbering, so
 * they need prv_RebuildGrid to become visible. Feet and inches sit in paired spin controls with
 * consecutive ids, a rule the whole panel relies on.
 */
#include "tools/view/ToolCEPanel.h"
#include "tools/view/PictureCheck.h"

#include "view/FrameAccess.h"
#include "foundation/CanvasGridNumbering.h"
#include "foundation/FieldSettings.h"
#include "foundation/Ids.h"
#include "foundation/ImageFileCheck.h"
#include "foundation/Misc.h"
#include "view/PromptOver.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "undo/UAChangeColour.h"
#include "undo/UAChangeFieldType.h"
#include "undo/UAChangeGridDistance.h"
#include "undo/UAChangeMinorGrid.h"
#include "undo/UAResetColour.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/clrpicker.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/wupdlock.h>

#include <cmath>

namespace {

// The grid alignment type an item of an alignment choice stands for.
class GridAlignData : public wxClientData {
public:
    // The choice owns the object once it is appended and deletes it on Clear(), so each refill
    // must append new ones and no pointer to an old one may be kept.
    explicit GridAlignData(int type) : _type(type) {}
    int _type;
};

// A preset's untranslated name, which is also the translation key, and the field type it selects.
struct PresetItem {
    const char* name;
    int type;
};
// The position here is the position in the preset choice: the constructor appends in this order
// and OnChoicePreset uses the selection as an index into the table. wxTRANSLATE only marks the
// text for the catalogue; the translation happens when the item is appended.
const PresetItem kPresetItems[] = {{wxTRANSLATE("College Football"), FieldSettings::kCollegeFootball},
                                   {wxTRANSLATE("High School Football"), FieldSettings::kHighSchoolFootball},
                                   {wxTRANSLATE("Perfect College"), FieldSettings::kPerfectCollegeFootball},
                                   {wxTRANSLATE("Perfect HS"), FieldSettings::kPerfectHighSchoolFootball},
                                   {wxTRANSLATE("Pro Football"), FieldSettings::kNFLFootball}};

// Indexed by alignment type, so the order must follow the type values. "Custom" stands last, at 3
// for the width and 5 for the depth, and also serves as the name for types out of range.
const char* const kWidthAlignNames[] = {wxTRANSLATE("Left"), wxTRANSLATE("Center"), wxTRANSLATE("Right"),
                                        wxTRANSLATE("Custom")};
const char* const kDepthAlignNames[] = {wxTRANSLATE("Front"), wxTRANSLATE("Front Hash"), wxTRANSLATE("Center"),
                                        wxTRANSLATE("Back Hash"), wxTRANSLATE("Back"), wxTRANSLATE("Custom")};
// Caption i labels picker i, which edits the colour kColourIds[i]; the three must keep the same
// order.
const char* const kPickerCaptions[] = {wxTRANSLATE("Canvas Color:"), wxTRANSLATE("Yardline Color:"),
                                       wxTRANSLATE("Hash Color:"), wxTRANSLATE("Major Grid Color:"),
                                       wxTRANSLATE("Minor Grid Color:")};

// Axis codes taken by UpdateFieldDimensions and UpdateMinorGridDimensions. They are not the 0
// (width) and 1 (depth) that index the radio button arrays and the settings' getters; mixing the
// two kinds would pick the wrong axis.
constexpr int kWidthAxis = 10;
constexpr int kDepthAxis = 11;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long RoundHalfAway(double value) { return std::lround(value); }

}  // namespace

// Closing is the one event handled through the static table; the controls' events are attached at
// the end of the constructor.
wxBEGIN_EVENT_TABLE(ToolCEPanel, ToolPanelEditor)
    EVT_CLOSE(ToolCEPanel::OnClose)
wxEND_EVENT_TABLE()

ToolCEPanel::ToolCEPanel(wxWindow* parent) : ToolPanelEditor(parent) {
    // Points into the Gui's own settings, so a change made through it changes the field at once.
    // The settings object must stay where it is for as long as the panel lives.
    _numbering = &_gui->GetFieldSettings().GetNumbering();
    // 1 is the front and 0 the side, which agrees with the front radio button being preselected
    // below.
    _numberingSide = 1;
    CreateSection0(_("Presets"));
    CreateSection1(_("Size and Color"));
    CreateSection2(_("Grid"));
    CreateSection3(_("Numbering"));

    auto caption = [this](wxBoxSizer* sizer, const wxString& text) {
        auto* label = new myStaticText(this, wxID_ANY, text);
        sizer->Add(label, 0, wxALIGN_LEFT | wxALL, 5);
        return label;
    };
    auto centred = [](wxBoxSizer* sizer, auto* control) {
        sizer->Add(control, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        return control;
    };
    // Files each spin control under its window id in _spins, which is how the handlers and
    // UpdateToolDisplay find it again.
    auto spin = [this](int id, int low, int high, int value, int width) {
        _spins[id] = new mySpinCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, 20), wxSP_ARROW_KEYS,
                                    low, high, value);
        return _spins[id];
    };
    // Builds a feet and inches pair. The inches control takes the id feetId + 1, on which
    // prv_SetFeetAndInches, prv_GetFeetAndInches and the id ranges bound below depend. Inches run
    // from 0 to 11, since 12 would be another foot.
    auto row = [&](wxBoxSizer* sizer, int feetId, int low, int high, int value) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        line->Add(spin(feetId, low, high, value, 60), 0, wxRIGHT, 5);
        line->Add(spin(feetId + 1, 0, 11, 0, 60), 0);
        sizer->Add(line, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    };

    // Presets.
    wxBoxSizer* presets = GetSectionSizer(0);
    caption(presets, _("Choose Preset:"));
    _presetChoice = centred(presets, new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1)));
    for (const PresetItem& item : kPresetItems) {
        _presetChoice->Append(wxGetTranslation(item.name));
    }
    _presetChoice->SetSelection(0);
    _loadCanvas = centred(presets, new myPropertiesButton(this, wxID_ANY, _("Load Custom Canvas")));
    _saveCanvas = centred(presets, new myPropertiesButton(this, wxID_ANY, _("Save Custom Canvas")));
    caption(presets, _("Image Map:"));
    _useImageMap = centred(presets, new mySkinCheckBox(this, wxID_ANY, _("Use Image Map")));
    auto* imageButtons = new wxBoxSizer(wxHORIZONTAL);
    _clearImage = new myPropertiesButtonHalf(this, wxID_ANY, _("Clear"));
    _loadImage = new myPropertiesButtonHalf(this, wxID_ANY, _("Load"));
    imageButtons->Add(_clearImage, 0);
    imageButtons->Add(_loadImage, 0);
    presets->Add(imageButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    _imageName = new myStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(42, -1));
    presets->Add(_imageName, 0, wxEXPAND | wxALL, 5);

    // Size and Color.
    wxBoxSizer* size = GetSectionSizer(1);
    caption(size, _("Canvas Width (ft/in):"));
    row(size, kIdWidthFeet, 0, 1000, 360);
    caption(size, _("Canvas Depth (ft/in):"));
    row(size, kIdDepthFeet, 0, 1000, 160);
    size->Add(new myStaticText(this, wxID_ANY, _("2D/3D Mode")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    _resetColours = centred(size, new myPropertiesButton(this, wxID_ANY, _("Reset Colors")));
    for (int i = 0; i < kPickerCount; ++i) {
        caption(size, wxGetTranslation(kPickerCaptions[i]));
        _pickers[i] = centred(size, new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK));
    }

    // Grid.
    wxBoxSizer* grid = GetSectionSizer(2);
    caption(grid, _("Align Grid Width (ft/in):"));
    _alignWidthChoice = centred(grid, new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1)));
    prv_FillWidthAlignChoice();
    // Feet may be negative here, unlike in the canvas size, so the grid can be aligned to a point
    // before the canvas edge.
    row(grid, kIdAlignWidthFeet, -100, 1000, 0);
    caption(grid, _("Align Grid Depth (ft/in):"));
    _alignDepthChoice = centred(grid, new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1)));
    prv_FillDepthAlignChoice();
    row(grid, kIdAlignDepthFeet, -100, 1000, 0);
    for (int axis = 0; axis < 2; ++axis) {
        grid->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
        caption(grid, axis == 0 ? _("Major Width Divisions:") : _("Major Depth Divisions:"));
        _byMeasurement[axis] = centred(grid, new mySkinRadioButton(this, wxID_ANY, _("By Measurement (ft/in)"),
                                                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        _byMeasurement[axis]->SetValue(true);
        row(grid, axis == 0 ? kIdMajorWidthFeet : kIdMajorDepthFeet, 1, 1000, 15);
        _byDivisions[axis] = centred(grid, new mySkinRadioButton(this, wxID_ANY, _("By # of Divisions")));
        const int divisions = axis == 0 ? kIdMajorWidthDivisions : kIdMajorDepthDivisions;
        centred(grid, spin(divisions, 1, 100, 1, 66));
        // Matches the preselected "By Measurement"; prv_MajorMode swaps which of the inputs is
        // enabled later on.
        _spins[divisions]->Enable(false);
        caption(grid, axis == 0 ? _("Minor Width Divisions:") : _("Minor Depth Divisions:"));
        centred(grid, spin(axis == 0 ? kIdMinorWidth : kIdMinorDepth, 1, 100, 1, 66));
    }

    // Numbering.
    wxBoxSizer* numbering = GetSectionSizer(3);
    caption(numbering, _("Show Options For:"));
    auto* sides = new wxBoxSizer(wxHORIZONTAL);
    _frontRadio = new mySkinRadioButton(this, wxID_ANY, _("Front"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    _sideRadio = new mySkinRadioButton(this, wxID_ANY, _("Side"));
    _frontRadio->SetValue(true);
    sides->Add(_frontRadio, 0, wxRIGHT, 10);
    sides->Add(_sideRadio, 0);
    numbering->Add(sides, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    numbering->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    caption(numbering, _("Type:"));
    _numberingType = centred(numbering, new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1)));
    // The order is the mapping: the selected index is passed to SetType as it is, and
    // UpdateToolDisplay selects the item by GetType().
    _numberingType->Append(_("Letters"));
    _numberingType->Append(_("Numbers"));
    _numberingType->SetSelection(0);
    caption(numbering, _("Centered:"));
    _numberingCentered = centred(numbering, new mySkinCheckBox(this, wxID_ANY, _("Centered")));
    // A sizer of its own, so that prv_ShowNumberRows can hide the rows that matter to numbers
    // alone in one go.
    _numberRows = new wxBoxSizer(wxVERTICAL);
    caption(_numberRows, _("Starting Value:"));
    centred(_numberRows, spin(kIdNumberingStart, 0, 100, 0, 66));
    caption(_numberRows, _("Increment:"));
    centred(_numberRows, spin(kIdNumberingIncrement, 1, 100, 1, 66));
    caption(_numberRows, _("Asc or Desc:"));
    _ascending = centred(_numberRows, new mySkinRadioButton(this, wxID_ANY, _("Ascending"), wxDefaultPosition,
                                                            wxDefaultSize, wxRB_GROUP));
    _descending = centred(_numberRows, new mySkinRadioButton(this, wxID_ANY, _("Decesnding")));
    _ascending->SetValue(true);
    numbering->Add(_numberRows, 0, wxEXPAND);

    AddSectionsToSizer();
    Layout();
    // Fills the controls from the field while no edit handler is attached yet, so this first fill
    // cannot be taken for an edit. It needs the controls created above.
    UpdateToolDisplay();

    // Spin events travel up from the control to the panel and are sorted here by id. A range
    // covers the feet and inches of one value, so changing either runs the same handler.
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinCanvasDepth, this, kIdDepthFeet, kIdDepthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinCanvasWidth, this, kIdWidthFeet, kIdWidthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMajorDepthMeasurement, this, kIdMajorDepthFeet, kIdMajorDepthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMajorDepthDivisions, this, kIdMajorDepthDivisions);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMajorWidthMeasurement, this, kIdMajorWidthFeet, kIdMajorWidthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMajorWidthDivisions, this, kIdMajorWidthDivisions);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMinorDepthDivisions, this, kIdMinorDepth);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinMinorWidthDivisions, this, kIdMinorWidth);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinAlignDepth, this, kIdAlignDepthFeet, kIdAlignDepthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinAlignWidth, this, kIdAlignWidthFeet, kIdAlignWidthInches);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinNumberingStart, this, kIdNumberingStart);
    Bind(wxEVT_SPINCTRL, &ToolCEPanel::OnSpinNumberingIncrement, this, kIdNumberingIncrement);
    prv_ConnectRunTime(true);
}

// The child controls still exist here, as the base window destroys them after this body.
// Disconnecting now keeps a late event from calling into a panel that is already partly gone.
ToolCEPanel::~ToolCEPanel() { prv_ConnectRunTime(false); }

// One list serves both directions: Disconnect finds a handler only when it gets the same type,
// function and sink that Connect got. A new control added here is therefore also released by the
// destructor.
void ToolCEPanel::prv_ConnectRunTime(bool connect) {
    auto link = [connect, this](wxEvtHandler* control, wxEventType type, wxObjectEventFunction function) {
        if (connect) {
            control->Connect(wxID_ANY, type, function, nullptr, this);
        } else {
            control->Disconnect(wxID_ANY, type, function, nullptr, this);
        }
    };
    // The skin check boxes and radio buttons are connected without an id. Radio events name the
    // inner button as their source, which is why the handlers compare with GetRadioButton() and
    // not with the skin control itself.
    auto box = [connect, this](auto* control, wxEventType type, wxObjectEventFunction function) {
        if (connect) {
            control->Connect(type, function, nullptr, this);
        } else {
            control->Disconnect(type, function, nullptr, this);
        }
    };
    link(_presetChoice, wxEVT_CHOICE, wxCommandEventHandler(ToolCEPanel::OnChoicePreset));
    link(_loadCanvas, wxEVT_BUTTON, wxCommandEventHandler(ToolCEPanel::OnButtonLoadCanvas));
    link(_saveCanvas, wxEVT_BUTTON, wxCommandEventHandler(ToolCEPanel::OnButtonSaveCanvas));
    box(_useImageMap, wxEVT_CHECKBOX, wxCommandEventHandler(ToolCEPanel::OnCheckImageMap));
    link(_clearImage, wxEVT_BUTTON, wxCommandEventHandler(ToolCEPanel::OnButtonClearImageMap));
    link(_loadImage, wxEVT_BUTTON, wxCommandEventHandler(ToolCEPanel::OnButtonLoadImageMap));
    link(_resetColours, wxEVT_BUTTON, wxCommandEventHandler(ToolCEPanel::OnButtonResetColours));
    for (wxColourPickerCtrl* picker : _pickers) {
        link(picker, wxEVT_COLOURPICKER_CHANGED, wxColourPickerEventHandler(ToolCEPanel::OnColour));
    }
    link(_alignWidthChoice, wxEVT_CHOICE, wxCommandEventHandler(ToolCEPanel::OnChoiceAlignWidth));
    link(_alignDepthChoice, wxEVT_CHOICE, wxCommandEventHandler(ToolCEPanel::OnChoiceAlignDepth));
    for (int axis = 0; axis < 2; ++axis) {
        box(_byMeasurement[axis], wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioMajorMode));
        box(_byDivisions[axis], wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioMajorMode));
    }
    box(_frontRadio, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioNumberingSide));
    box(_sideRadio, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioNumberingSide));
    link(_numberingType, wxEVT_CHOICE, wxCommandEventHandler(ToolCEPanel::OnChoiceNumberingType));
    box(_numberingCentered, wxEVT_CHECKBOX, wxCommandEventHandler(ToolCEPanel::OnCheckNumberingCentered));
    box(_ascending, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioNumberingOrder));
    box(_descending, wxEVT_RADIOBUTTON, wxCommandEventHandler(ToolCEPanel::OnRadioNumberingOrder));
}

// Null when the parent is not a FrameAccess. The panel then skips the refresh of the views and
// parents the canvas file dialogs to itself.
FrameAccess* ToolCEPanel::prv_Frame() const { return dynamic_cast<FrameAccess*>(GetParent()); }

void ToolCEPanel::prv_RefreshViews() {
    if (FrameAccess* frame = prv_Frame()) {
        frame->RefreshViews();
    }
}

void ToolCEPanel::prv_CanvasEdited() {
    // The canvas is the drill's (its file or its settings are saved with it): an edit leaves
    // the drill unsaved, though the editor keeps the steps on its own stack.
    UndoSingleton::Instance()->MarkChanged();
    prv_RefreshViews();
}

bool ToolCEPanel::Undo() {
    // Asked before the step is taken, because afterwards the answer would be about the next step.
    // With nothing to undo the drill keeps its saved state.
    if (_undo->CanUndo()) {
        UndoSingleton::Instance()->MarkChanged();
    }
    return ToolPanelEditor::Undo();
}

bool ToolCEPanel::Redo() {
    // Same order as in Undo: a redo that has no step to replay must not mark the drill as changed.
    if (_undo->CanRedo()) {
        UndoSingleton::Instance()->MarkChanged();
    }
    return ToolPanelEditor::Redo();
}

// Needed after numbering edits, which alter the settings directly and leave the drawn grid and
// field as they were.
void ToolCEPanel::prv_RebuildGrid() {
    _gui->CreateGrid();
    _gui->CreateField();
}

// For example, 22 feet and 6 inches give 22 + 6 / 12 = 22.5.
float ToolCEPanel::FeetAndInchesToFeet(int feet, int inches) { return float(feet) + float(inches) / 12.0f; }

// The feet are rounded down, not towards zero, so the inches do not turn negative. 22.5 gives 22
// and 6; -2.25 gives -3 and 9, which FeetAndInchesToFeet turns back into -3 + 0.75 = -2.25.
void ToolCEPanel::FeetToFeetAndInches(float value, int& feet, int& inches) {
    const double whole = std::floor(double(value));
    feet = int(whole);
    inches = int(RoundHalfAway((double(value) - whole) * 12.0));
}

// Takes the id of the feet control; the inches go to the id after it.
void ToolCEPanel::prv_SetFeetAndInches(int feetId, float value) {
    int feet = 0;
    int inches = 0;
    FeetToFeetAndInches(value, feet, inches);
    _spins[feetId]->SetValue(feet);
    _spins[feetId + 1]->SetValue(inches);
}

float ToolCEPanel::prv_GetFeetAndInches(int feetId) const {
    return FeetAndInchesToFeet(_spins[feetId]->GetValue(), _spins[feetId + 1]->GetValue());
}

// Numbered 0 to 4 in the order of the array; any other number gives null.
wxWindow* ToolCEPanel::GetButton(int which) const {
    wxWindow* buttons[] = {_loadCanvas, _saveCanvas, _clearImage, _loadImage, _resetColours};
    return which >= 0 && which < 5 ? buttons[which] : nullptr;
}

// Asks the sizer instead of keeping a flag, so the answer follows what prv_ShowNumberRows last
// did. Rows missing from the section count as hidden.
bool ToolCEPanel::AreNumberRowsShown() const {
    wxSizerItem* item = GetSectionSizer(3)->GetItem(_numberRows);
    return item != nullptr && item->IsShown();
}

// Overwrites the controls with the field's current settings, so it has to run after an edit has
// reached the Gui; run earlier, it would put the old value back into the control the user has just
// changed.
void ToolCEPanel::UpdateToolDisplay() {
    // Holds back repainting until the method returns, so the many single updates appear together.
    wxWindowUpdateLocker freeze(this);
    const FieldSettings& field = _gui->GetFieldSettings();
    prv_UpdatePresetChoice();
    // The settings keep half sizes in tens of feet, hence twice ten: a half width of 18 is a
    // canvas 360 feet wide.
    const float width = field.GetHalfWidth() * 20.0f;
    const float depth = field.GetHalfDepth() * 20.0f;
    prv_SetFeetAndInches(kIdWidthFeet, width);
    prv_SetFeetAndInches(kIdDepthFeet, depth);
    prv_UpdateAlignControls(0);
    prv_UpdateAlignControls(1);
    const float widthDistance = field.GetMajorDistance(0);
    const float depthDistance = field.GetMajorDistance(1);
    prv_SetFeetAndInches(kIdMajorWidthFeet, widthDistance);
    _spins[kIdMajorWidthDivisions]->SetValue(widthDistance != 0.0f ? int(RoundHalfAway(width / widthDistance)) : 1);
    prv_SetFeetAndInches(kIdMajorDepthFeet, depthDistance);
    _spins[kIdMajorDepthDivisions]->SetValue(depthDistance != 0.0f ? int(RoundHalfAway(depth / depthDistance)) : 1);
    _spins[kIdMinorWidth]->SetValue(field.GetDivisions(0));
    _spins[kIdMinorDepth]->SetValue(field.GetDivisions(1));
    _useImageMap->SetValue(field.IsUseFloorTexture());
    // Shows the file name without its folder, as the label is narrow.
    _imageName->SetLabel(wxFileName(field.GetFloorTextureName()).GetFullName());
    for (int i = 0; i < kPickerCount; ++i) {
        _pickers[i]->SetColour(_gui->GetColour(kColourIds[i]));
    }
    // Numbering can be edited on custom fields alone; choosing a preset switches the section off.
    EnableSection(3, field.GetFieldType() == FieldSettings::kCustom);
    const CanvasGridNumberingSide* side = _numbering->GetSide(_numberingSide);
    _numberingType->SetSelection(side->GetType());
    _numberingCentered->SetValue(side->IsCenter());
    prv_ShowNumberRows(side->GetType() == CanvasGridNumberingSide::kNumbers);
    // With letters the rows are hidden and their controls keep the values they last showed.
    if (side->GetType() == CanvasGridNumberingSide::kNumbers) {
        _spins[kIdNumberingStart]->SetValue(side->GetStartingValue());
        _spins[kIdNumberingIncrement]->SetValue(side->GetIncrement());
        _ascending->SetValue(side->IsAscending());
        _descending->SetValue(!side->IsAscending());
    }
    Refresh(true);
    if (FrameAccess* frame = prv_Frame()) {
        frame->RemoveDrillPageSelectionGroup();
    }
}

void ToolCEPanel::prv_UpdatePresetChoice() {
    const int type = _gui->GetFieldType();
    // Stays wxNOT_FOUND for a type outside the preset table, such as a custom field, and that
    // leaves the choice with nothing selected.
    int index = wxNOT_FOUND;
    for (int i = 0; i < int(std::size(kPresetItems)); ++i) {
        if (kPresetItems[i].type == type) {
            index = i;
        }
    }
    _presetChoice->SetSelection(index);
}

// Clearing drops the selection too, so callers run UpdateToolDisplay afterwards to select the
// current alignment again.
void ToolCEPanel::prv_FillWidthAlignChoice() {
    _alignWidthChoice->Clear();
    for (int type = 0; type < 4; ++type) {
        _alignWidthChoice->Append(wxGetTranslation(kWidthAlignNames[type]), new GridAlignData(type));
    }
}

// The items depend on the field type, so the list has to be refilled whenever the type may have
// changed, and before UpdateToolDisplay looks for the current alignment in it.
void ToolCEPanel::prv_FillDepthAlignChoice() {
    _alignDepthChoice->Clear();
    const bool custom = _gui->GetFieldType() == FieldSettings::kCustom;
    for (int type = 0; type < 6; ++type) {
        // A custom field offers no hash alignments. An item's index then no longer equals its
        // type: "Custom" sits at index 3 but has type 5, which is why the type travels in
        // GridAlignData.
        if (custom && (type == FieldSettings::kAlignFrontHash || type == FieldSettings::kAlignBackHash)) {
            continue;
        }
        _alignDepthChoice->Append(wxGetTranslation(kDepthAlignNames[type]), new GridAlignData(type));
    }
}

// The axis is 0 for the width and 1 for the depth.
void ToolCEPanel::prv_UpdateAlignControls(int axis) {
    const FieldSettings& field = _gui->GetFieldSettings();
    wxChoice* choice = axis == 0 ? _alignWidthChoice : _alignDepthChoice;
    const int type = axis == 0 ? field.GetWidthAlignType() : field.GetDepthAlignType();
    // The index of "Custom" in the name table of this axis; a type outside the range below it is
    // shown as custom.
    const int custom = axis == 0 ? 3 : 5;
    const char* name = axis == 0 ? kWidthAlignNames[type >= 0 && type < custom ? type : custom]
                                 : kDepthAlignNames[type >= 0 && type < custom ? type : custom];
    // Looked up by translated name, ignoring case, because the depth list may lack items. A name
    // that is not in the list leaves the selection alone.
    const int index = choice->FindString(wxGetTranslation(name), false);
    if (index != wxNOT_FOUND) {
        choice->SetSelection(index);
    }
    const float half = axis == 0 ? field.GetHalfWidth() : field.GetHalfDepth();
    // The alignment is stored from the middle of the field in tens of feet but shown in feet from
    // the edge. With a half width of 18, an alignment of 0 shows 180 feet and one of -18 shows 0.
    prv_SetFeetAndInches(axis == 0 ? kIdAlignWidthFeet : kIdAlignDepthFeet,
                         field.GetAlignment(axis) * 10.0f + half * 10.0f);
}

void ToolCEPanel::prv_ShowNumberRows(bool show) {
    wxBoxSizer* section = GetSectionSizer(3);
    // UpdateToolDisplay calls this on each refresh; without the early return the panel would be
    // laid out again each time.
    if (section->IsShown(_numberRows) == show) {
        return;
    }
    // Laid out again where the user had scrolled to.
    const int offset = GetScrollOffset();
    section->Show(_numberRows, show, true);
    Layout();
    if (offset != 0) {
        ScrollBy(offset);
    }
}

// Presets and canvas files.

bool ToolCEPanel::HasUnsavedCanvas() const {
    // "NONE" or an empty name means that no canvas file is in use, so there is nothing to ask
    // about.
    const wxString& path = _gui->GetCanvasName();
    if (path == "NONE" || path.empty()) {
        return false;
    }
    // A canvas whose file is gone from the disk counts as unsaved, even when its undo history is
    // marked as saved.
    return !(_undo->IsSaved() && wxFileName::FileExists(path));
}

// True means the caller may go on, false that the user cancelled. The answer is written only when
// the question was really asked, so a caller that needs it must set a starting value.
bool ToolCEPanel::PromptSaveChanges(int* answer) {
    if (!HasUnsavedCanvas()) {
        return true;
    }
    const int chosen = PromptOver(this)->ShowMessage(
        _("Warning: Some changes have not been saved,\nwould you like to save them now?"),
        cdz::misc::GetMessageCaption(), wxYES_NO | wxCANCEL | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP);
    if (answer != nullptr) {
        *answer = chosen;
    }
    if (chosen == wxYES) {
        // The save handler does not look at its event, so an empty one will do.
        wxCommandEvent save;
        OnButtonSaveCanvas(save);
        return true;
    }
    if (chosen == wxNO) {
        // Discarded edits count as settled, so the same changes do not raise the question again.
        _undo->SetSaved(true);
        return true;
    }
    return false;
}

void ToolCEPanel::OnChoicePreset(wxCommandEvent&) {
    // The question is asked for custom fields alone; going from one preset to another needs no
    // saving.
    if (_gui->GetFieldType() == FieldSettings::kCustom && !PromptSaveChanges()) {
        return;
    }
    const int index = _presetChoice->GetSelection();
    // Also catches wxNOT_FOUND, which is -1.
    if (index < 0 || index >= int(std::size(kPresetItems))) {
        return;
    }
    _gui->ClearFloorTexture();
    _gui->SetUseFloorTexture(false);
    // Built while the Gui still has the old field type, because undo needs the state before the
    // change. It joins the history once the change is done.
    auto record = std::make_unique<UAChangeFieldType>(_gui);
    _gui->SetFieldType(kPresetItems[index].type, true);
    // The new type may allow the hash alignments that a custom field leaves out, so the list is
    // rebuilt before UpdateToolDisplay selects from it.
    prv_FillDepthAlignChoice();
    UpdateToolDisplay();
    prv_CanvasEdited();
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnButtonLoadCanvas(wxCommandEvent&) {
    if (!PromptSaveChanges()) {
        return;
    }
    const bool loaded =
        _gui->ChooseAndLoadField(prv_Frame() != nullptr ? static_cast<wxWindow*>(prv_Frame()->GetFrameWindow()) : this);
    if (loaded) {
        // The recorded steps belong to the canvas just replaced and make no sense on the new one.
        _undo->Clear();
    }
    prv_FillDepthAlignChoice();
    UpdateToolDisplay();
    // A cancelled or failed load leaves the drill's saved state alone and just redraws.
    loaded ? prv_CanvasEdited() : prv_RefreshViews();
}

void ToolCEPanel::OnButtonSaveCanvas(wxCommandEvent&) {
    if (_gui->SaveFieldAs(prv_Frame() != nullptr ? static_cast<wxWindow*>(prv_Frame()->GetFrameWindow()) : this)) {
        // Marked as saved only when the Gui reports success; after a cancelled dialog the edits
        // still count as unsaved.
        _undo->SetSaved(true);
    }
    UpdateToolDisplay();
}

// The event carries the new state of the box as an integer, 0 for unchecked. The image itself
// stays loaded, so the map can be switched on again.
void ToolCEPanel::OnCheckImageMap(wxCommandEvent& event) {
    _gui->SetUseFloorTexture(event.GetInt() != 0);
    prv_CanvasEdited();
}

void ToolCEPanel::OnButtonClearImageMap(wxCommandEvent&) {
    _gui->ClearFloorTexture();
    _gui->SetUseFloorTexture(false);
    // Rebuilt after the texture has been dropped and switched off, so the field is made without
    // it.
    _gui->CreateField();
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnButtonLoadImageMap(wxCommandEvent&) {
    const wxString path = PromptOver(this)->ChooseFile(_("Choose an Image to Open"), cdz::misc::GetCanvasesDir(true),
                                                       wxEmptyString, _("Image Files") + wxImage::GetImageExtWildcard(),
                                                       wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    bool loaded = false;
    // An empty path means that the dialog was cancelled; the display is refreshed and nothing is
    // marked as changed.
    if (!path.empty()) {
        // A picture that is too large or does not decode is refused with a message; the
        // floor the canvas had stays.
        const wxString problem = cdz::tools::CheckPicture(path);
        if (!problem.empty()) {
            PromptOver(this)->ShowMessage(problem, _("Cadenzia Error"), wxOK | wxICON_ERROR | wxCENTRE);
        } else {
            if (GL_Window* canvas = FrameAccess::GetCanvas(prv_Frame())) {
                // OpenGL calls act on the context that is current, so the field view's context is
                // selected before the floor texture is loaded.
                canvas->SetCurrentContext();
            }
            _gui->LoadFloorTexture(path);
            _gui->CreateField();
            _gui->SetUseFloorTexture(true);
            loaded = true;
        }
    }
    UpdateToolDisplay();
    loaded ? prv_CanvasEdited() : prv_RefreshViews();
}

void ToolCEPanel::OnClose(wxCloseEvent& event) {
    int answer = 0;
    // Cancel stops the closing only if the event allows a veto; otherwise the window closes
    // regardless of the answer.
    if (!PromptSaveChanges(&answer) && event.CanVeto()) {
        event.Veto();
        return;
    }
    // The answer stays 0 when no question was asked, so a canvas without unsaved changes keeps its
    // name. After "No" the name "NONE" also makes HasUnsavedCanvas return false from then on.
    if (answer == wxNO) {
        _gui->SetCanvasName("NONE");
    }
    // Lets the normal handling of the close event go on; without it the event would end here.
    event.Skip();
}

// Size, colours and grid.

void ToolCEPanel::OnSpinCanvasWidth(wxSpinEvent&) { UpdateFieldDimensions(kWidthAxis, prv_GetFeetAndInches(kIdWidthFeet)); }

// Feet and inches are read together, whichever of the two controls was turned.
void ToolCEPanel::OnSpinCanvasDepth(wxSpinEvent&) { UpdateFieldDimensions(kDepthAxis, prv_GetFeetAndInches(kIdDepthFeet)); }

// Changing a size makes the field custom, whatever preset it had. The axis code says which size is
// new; the other one is passed as -1 in place of a size.
void ToolCEPanel::UpdateFieldDimensions(int axis, float feet) {
    auto record = std::make_unique<UAChangeFieldType>(_gui);
    _gui->SetFieldType(FieldSettings::kCustom, true);
    prv_FillWidthAlignChoice();
    // Refilled after the switch to custom, which removes the hash alignments, and before
    // UpdateToolDisplay, which selects an item again.
    prv_FillDepthAlignChoice();
    _gui->SetFieldSize(axis == kWidthAxis ? feet : -1.0f, axis == kDepthAxis ? feet : -1.0f);
    prv_CanvasEdited();
    UpdateToolDisplay();
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnColour(wxColourPickerEvent& event) {
    for (int i = 0; i < kPickerCount; ++i) {
        // One handler serves the pickers; the position of the event's source gives the colour id
        // through kColourIds.
        if (event.GetEventObject() == _pickers[i]) {
            auto record = std::make_unique<UAChangeColour>(kColourIds[i], _gui);
            _gui->SetColour(kColourIds[i], event.GetColour());
            _undo->AddAction(std::move(record));
            prv_CanvasEdited();
            return;
        }
    }
}

void ToolCEPanel::OnButtonResetColours(wxCommandEvent&) {
    auto record = std::make_unique<UAResetColour>(_gui);
    _gui->ResetGrassColours();
    // Brings the restored colours into the pickers, which would otherwise go on showing the old
    // ones.
    UpdateToolDisplay();
    prv_CanvasEdited();
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnChoiceAlignWidth(wxCommandEvent&) {
    const int index = _alignWidthChoice->GetSelection();
    if (index != wxNOT_FOUND) {
        // The type comes from the item's data, not from its position, just as for the depth, where
        // the two can differ.
        _gui->SetGridAlignWidthType(static_cast<GridAlignData*>(_alignWidthChoice->GetClientObject(index))->_type,
                                    true);
    }
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnChoiceAlignDepth(wxCommandEvent&) {
    const int index = _alignDepthChoice->GetSelection();
    if (index != wxNOT_FOUND) {
        // On a custom field the position would be wrong: "Center" is the second item there, while
        // its place in the name table is 2.
        _gui->SetGridAlignDepthType(static_cast<GridAlignData*>(_alignDepthChoice->GetClientObject(index))->_type,
                                    true);
    }
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnSpinAlignWidth(wxSpinEvent&) {
    const float width = _gui->GetFieldSettings().GetHalfWidth() * 20.0f;
    // The reverse of prv_UpdateAlignControls: the entry counts from the edge, the Gui's value from
    // the middle. On a canvas 360 feet wide, 180 becomes 0 and 0 becomes -180.
    _gui->SetGridAlignWidth(prv_GetFeetAndInches(kIdAlignWidthFeet) - width / 2.0f, true);
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnSpinAlignDepth(wxSpinEvent&) {
    const float depth = _gui->GetFieldSettings().GetHalfDepth() * 20.0f;
    // As for the width: on a depth of 160 feet an entry of 100 becomes 100 - 80 = 20 feet from the
    // middle.
    _gui->SetGridAlignDepth(prv_GetFeetAndInches(kIdAlignDepthFeet) - depth / 2.0f, true);
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnRadioMajorMode(wxCommandEvent& event) {
    for (int axis = 0; axis < 2; ++axis) {
        const bool measurement = event.GetEventObject() == _byMeasurement[axis]->GetRadioButton();
        const bool divisions = event.GetEventObject() == _byDivisions[axis]->GetRadioButton();
        if (measurement || divisions) {
            const bool selected = event.GetInt() != 0;
            // Works for a button that was switched on as well as for one switched off. "Divisions"
            // on gives true == true, by divisions; "Measurement" on gives false == true, by
            // measurement; "Measurement" off gives false == false, by divisions again.
            prv_MajorMode(axis, divisions == selected);
        }
    }
    Refresh();
}

// Sets both buttons of the pair and enables the matching inputs. Nothing is written to the field:
// the grid stays as it is until a spin control is turned.
void ToolCEPanel::prv_MajorMode(int axis, bool byDivisions) {
    _byMeasurement[axis]->SetValue(!byDivisions);
    _byDivisions[axis]->SetValue(byDivisions);
    const int feet = axis == 0 ? kIdMajorWidthFeet : kIdMajorDepthFeet;
    _spins[feet]->Enable(!byDivisions);
    _spins[feet + 1]->Enable(!byDivisions);
    _spins[axis == 0 ? kIdMajorWidthDivisions : kIdMajorDepthDivisions]->Enable(byDivisions);
}

// Sets the distance between major lines, in feet, and translates the panel's axis code into the
// settings' one; any code but kWidthAxis counts as the depth. Callers make the undo record before
// calling and add it afterwards.
void ToolCEPanel::UpdateMinorGridDimensions(int axis, float feet) {
    _gui->SetGridDistanceBetweenMajorLines(feet, axis == kWidthAxis ? FieldSettings::kAxisWidth
                                                                    : FieldSettings::kAxisDepth);
    prv_CanvasEdited();
    UpdateToolDisplay();
}

void ToolCEPanel::OnSpinMajorWidthMeasurement(wxSpinEvent&) {
    // Ignored while the width is set by divisions, when the feet and inches are just a display of
    // the resulting distance.
    if (!_byMeasurement[0]->GetValue()) {
        return;
    }
    auto record = std::make_unique<UAChangeGridDistance>(_gui, FieldSettings::kAxisWidth);
    UpdateMinorGridDimensions(kWidthAxis, prv_GetFeetAndInches(kIdMajorWidthFeet));
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnSpinMajorDepthMeasurement(wxSpinEvent&) {
    // The same guard for the depth; each axis has its own mode.
    if (!_byMeasurement[1]->GetValue()) {
        return;
    }
    auto record = std::make_unique<UAChangeGridDistance>(_gui, FieldSettings::kAxisDepth);
    UpdateMinorGridDimensions(kDepthAxis, prv_GetFeetAndInches(kIdMajorDepthFeet));
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnSpinMajorWidthDivisions(wxSpinEvent&) {
    // Ignored while the width is set by measurement, as the count is then derived from the
    // distance.
    if (!_byDivisions[0]->GetValue()) {
        return;
    }
    auto record = std::make_unique<UAChangeGridDistance>(_gui, FieldSettings::kAxisWidth);
    _gui->SetGridDistanceBetweenMajorLinesByDivisions(_spins[kIdMajorWidthDivisions]->GetValue(),
                                                      FieldSettings::kAxisWidth);
    prv_CanvasEdited();
    // Shows the distance that came out of the division in the disabled feet and inches controls.
    UpdateToolDisplay();
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnSpinMajorDepthDivisions(wxSpinEvent&) {
    // The depth has its own pair of buttons, so it can go by divisions while the width goes by
    // measurement.
    if (!_byDivisions[1]->GetValue()) {
        return;
    }
    auto record = std::make_unique<UAChangeGridDistance>(_gui, FieldSettings::kAxisDepth);
    _gui->SetGridDistanceBetweenMajorLinesByDivisions(_spins[kIdMajorDepthDivisions]->GetValue(),
                                                      FieldSettings::kAxisDepth);
    prv_CanvasEdited();
    UpdateToolDisplay();
    _undo->AddAction(std::move(record));
}

// Sets how many parts the space between two neighbouring major lines is split into. This needs no
// mode check, since the count applies however the major lines were set.
void ToolCEPanel::OnSpinMinorWidthDivisions(wxSpinEvent&) {
    auto record = std::make_unique<UAChangeMinorGrid>(_gui, FieldSettings::kAxisWidth);
    _gui->SerGridDivisionsBetweenMajorLines(_spins[kIdMinorWidth]->GetValue(), FieldSettings::kAxisWidth);
    prv_CanvasEdited();
    UpdateToolDisplay();
    _undo->AddAction(std::move(record));
}

void ToolCEPanel::OnSpinMinorDepthDivisions(wxSpinEvent&) {
    // The record names the axis it covers, so it must be the same axis as in the call that
    // follows.
    auto record = std::make_unique<UAChangeMinorGrid>(_gui, FieldSettings::kAxisDepth);
    _gui->SerGridDivisionsBetweenMajorLines(_spins[kIdMinorDepth]->GetValue(), FieldSettings::kAxisDepth);
    prv_CanvasEdited();
    UpdateToolDisplay();
    _undo->AddAction(std::move(record));
}

// Numbering: not part of the editor's undo history.

void ToolCEPanel::OnRadioNumberingSide(wxCommandEvent& event) {
    // Either button may send the event, switched on or off. The side button's value is taken as it
    // is and the front button's is reversed, so both cases end in one answer.
    const bool side = event.GetEventObject() == _sideRadio->GetRadioButton() ? event.GetInt() != 0
                                                                             : event.GetInt() == 0;
    wxLogStatus("ToolCEPanel::OnRadioNumberingSide: side value = %s, Front value = %s", side ? "True" : "False",
                side ? "False" : "True");
    _sideRadio->SetValue(side);
    _frontRadio->SetValue(!side);
    // Switches which numbering the controls edit; UpdateToolDisplay then loads that side's values.
    // The canvas itself does not change, so the drill is not marked.
    _numberingSide = side ? 0 : 1;
    UpdateToolDisplay();
}

// Shared ending of the numbering edits. The grid is rebuilt before prv_CanvasEdited redraws the
// views, which would otherwise show the old numbers.
void ToolCEPanel::prv_AfterNumberingChange() {
    prv_RebuildGrid();
    UpdateToolDisplay();
    prv_CanvasEdited();
}

void ToolCEPanel::OnChoiceNumberingType(wxCommandEvent&) {
    // The item's index is the type. Changing it also shows or hides the number rows, through
    // UpdateToolDisplay.
    _numbering->GetSide(_numberingSide)->SetType(_numberingType->GetSelection());
    prv_AfterNumberingChange();
}

void ToolCEPanel::OnCheckNumberingCentered(wxCommandEvent& event) {
    // Applies to the side picked by the radio buttons; the other side keeps its own setting.
    _numbering->GetSide(_numberingSide)->SetCenter(event.GetInt() != 0);
    prv_AfterNumberingChange();
}

void ToolCEPanel::OnSpinNumberingStart(wxSpinEvent&) {
    // Reached from the number rows, which are hidden while the side uses letters.
    _numbering->GetSide(_numberingSide)->SetStartingValue(_spins[kIdNumberingStart]->GetValue());
    prv_AfterNumberingChange();
}

void ToolCEPanel::OnSpinNumberingIncrement(wxSpinEvent&) {
    // The control's range starts at 1, so an increment of 0, which would repeat one number, cannot
    // be entered here.
    _numbering->GetSide(_numberingSide)->SetIncrement(_spins[kIdNumberingIncrement]->GetValue());
    prv_AfterNumberingChange();
}

void ToolCEPanel::OnRadioNumberingOrder(wxCommandEvent& event) {
    // The same reading as in OnRadioNumberingSide: the ascending button's value counts directly,
    // the descending one's reversed.
    const bool ascending = event.GetEventObject() == _ascending->GetRadioButton() ? event.GetInt() != 0
                                                                                : event.GetInt() == 0;
    // Both buttons are set by hand, so the pair stays opposite whichever of them sent the event.
    _ascending->SetValue(ascending);
    _descending->SetValue(!ascending);
    _numbering->GetSide(_numberingSide)->SetAscending(ascending);
    prv_AfterNumberingChange();
}
