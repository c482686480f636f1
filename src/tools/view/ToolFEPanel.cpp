/*
 * Runs the flag editor's panel: it builds the controls, shows a preview model and turns each
 * change in a control into a change of one working copy of a flag. Handlers record an undo step
 * first, change the working copy, then refresh the views; display updates go the other way, from
 * the working copy back into the controls. The undo target and the file operations both hold
 * references to that same object, so it is reloaded in place and not replaced. While the studio
 * draws, the flag's colours are lent to its materials and must be taken back afterwards.
 */
#include "tools/view/ToolFEPanel.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/BodyPart.h"
#include "foundation/Misc.h"
#include "view/Camera.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "foundation/PerformerModels.h"
#include "props/Prop.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinSliderHorz.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/myStaticText.h"
#include "tools/view/EquipmentStudio.h"
#include "undo/UAFlagChange.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/spinctrl.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <algorithm>

#include <cmath>

// What the undo steps of the flag editor change: the working copy's looks.
class FlagEditTarget : public FlagLooks {
public:
    // Keeps a reference and no copy, so the flag must outlive this target and every undo step that
    // points to it.
    explicit FlagEditTarget(Flag& flag) : _flag(flag) {}
    wxImage GetTextureImage() const override { return _flag.GetTexture(); }
    wxImage GetShapeImage() const override { return _flag.GetShape(); }
    void GetScale(float& x, float& y) const override { _flag.GetScale(x, y); }
    wxColour GetFlagColour() const override { return _flag.GetFlagColour(); }
    wxColour GetPoleColour() const override { return _flag.GetPoleColour(); }
    unsigned char GetFlagAlpha() const override { return _flag.GetFlagAlpha(); }
    bool IsColourOverlay() const override { return _flag.IsColourOverlay(); }
    void SetFlagColour(const wxColour& colour) override { _flag.SetFlagColour(colour); }
    void SetPoleColour(const wxColour& colour) override { _flag.SetPoleColour(colour); }
    void SetColourOverlay(bool overlay) override { _flag.SetColourOverlay(overlay); }
    void SetFlagAlpha(unsigned char alpha) override { _flag.SetFlagAlpha(alpha); }
    // An image that is not OK is ignored, so the shape in place stays as it is. SetTextureImage
    // follows the same rule.
    void SetShapeImage(const wxImage& image) override {
        if (image.IsOk()) {
            _flag.SetShape(image);
        }
    }
    void SetTextureImage(const wxImage& image) override {
        if (image.IsOk()) {
            _flag.SetTexture(image);
        }
    }
    void SetScale(float x, float y) override { _flag.SetScale(x, y); }

private:
    Flag& _flag;
};

namespace {
// Both paths are relative, so they resolve against the process's working directory.
const char* const kDefaultFlag = "bitmaps/Equipment/DefaultFlag.flag";
const char* const kFlagShapes = "bitmaps/Equipment/FlagShapes";

// Stores the channels in the order red, green, blue, alpha. FlagEditorColor reads them back in
// that order, so the two must change together or kept colours come back with swapped channels.
void FlagEditorCopy(const CalCoreMaterial::Color& from, unsigned char to[4]) {
    to[0] = from.red;
    to[1] = from.green;
    to[2] = from.blue;
    to[3] = from.alpha;
}

CalCoreMaterial::Color FlagEditorColor(const unsigned char colour[4]) {
    CalCoreMaterial::Color color;
    color.red = colour[0];
    color.green = colour[1];
    color.blue = colour[2];
    color.alpha = colour[3];
    return color;
}

}  // namespace

// The flag editor's working copy and the Flags folder's list, for the file flows.
class FlagItemOps : public ToolEquipmentPanel::ItemOpsOf<Flag> {
public:
    FlagItemOps(Flag& flag, FlagSingleton& listed) : ItemOpsOf(flag), _listed(listed) {}
    bool WriteFile(const wxFileName& file) override { return _item.WriteFlagFile(file); }
    // Reloads the same Flag object instead of making a new one, because the panel, the undo target
    // and this class all refer to it. The old contents are unloaded first.
    void LoadForEditing(const wxFileName& file) override {
        _item.Unload();
        _item.LoadFlag(file, true);
    }
    // Tries the file on a temporary flag, so a damaged file leaves both the working copy and the
    // list untouched. The result is kept in a variable because the temporary is unloaded before
    // the return.
    bool Probe(const wxFileName& file) override {
        Flag probe;
        const bool read = probe.LoadFlag(file, true);
        probe.Unload();
        return read;
    }
    // A flag named so that it cannot have a file of its own is not saved.
    bool Save() override { return NameIsUsable(_item.GetName()) && _item.SaveFlag(); }
    // Runs on the working copy after a save: it takes the path built from the folder, its name and
    // the extension, so a flag named Red gets Red.flag in the flags folder, and reads its profile
    // again from there. A name the list does not know makes the list load its profiles; a known
    // name has its listed flag unloaded.
    void ListSaved() override {
        const wxFileName saved(GetFolder(), _item.GetName() + GetExtension());
        _item.SetFileName(saved);
        _item.LoadProfile(saved);
        if (_listed.GetFlagByName(_item.GetName()) == nullptr) {
            _listed.LoadFlagProfiles();
        } else {
            _listed.UnloadFlag(_item.GetName());
        }
    }
    // The file pointer is optional: with null this is a plain test for the name. When nothing is
    // found, the caller's file name is left unchanged.
    bool FindListed(const wxString& name, wxFileName* file) const override {
        const Flag* listed = _listed.GetFlagByName(name);
        if (listed != nullptr && file != nullptr) {
            *file = listed->GetFileName();
        }
        return listed != nullptr;
    }
    void RemoveListed(const wxString& name) override { _listed.RemoveFlag(name); }
    void ReloadListed() override { _listed.LoadFlagProfiles(); }
    wxString GetFolder() const override { return cdz::misc::GetFlagsDir(true); }
    const char* GetExtension() const override { return ".flag"; }
    wxString GetDefaultFile() const override { return kDefaultFlag; }

private:
    FlagSingleton& _listed;
};

ToolFEPanel::ToolFEPanel(wxWindow* parent) : ToolEquipmentPanel(parent, PerformerModels::kFemaleModelName) {
    _flagSingleton = FlagSingleton::Instance();
    // The working copy has to exist before the next two lines, since the undo target and the file
    // operations bind references to it.
    _currentFlag = std::make_unique<Flag>();
    _undoTarget = std::make_unique<FlagEditTarget>(*_currentFlag);
    _itemOps = std::make_unique<FlagItemOps>(*_currentFlag, *_flagSingleton);
    prv_LoadFlagShapes();
    prv_BeginStudio();

    CreateSection0(_("General"));
    CreateSection1(_("Edit Flag"));
    CreateSection2(_("Edit Pole"));
    // The sizers can be fetched only after the sections above have been created, and the indexes
    // match the section numbers: 1 for the flag, 2 for the pole.
    wxBoxSizer* edit = GetSectionSizer(1);
    wxBoxSizer* pole = GetSectionSizer(2);
    // Callers pass text marked with wxTRANSLATE, which only makes it known to the translation
    // tools; the lookup itself happens here through _().
    auto caption = [&](wxBoxSizer* sizer, const wxString& text) {
        auto* made = new myStaticText(this, wxID_ANY, _(text));
        sizer->Add(made, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_LEFT, 5);
        return made;
    };
    auto wide = [&](wxBoxSizer* sizer, const wxString& text) {
        auto* made = new myPropertiesButton(this, wxID_ANY, _(text));
        sizer->Add(made, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    auto slider = [&](wxBoxSizer* sizer, int value, int maximum) {
        auto* made = new mySkinSliderHorz(this, wxID_ANY, value, maximum, wxDefaultPosition, wxSize(132, -1));
        sizer->Add(made, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    // The range of 0 to 200 percent has to agree with the scale sliders' maximum of 200, because
    // the handlers copy values straight from one control to the other.
    auto spin = [&](wxBoxSizer* sizer) {
        auto* made = new mySpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(60, 20), wxSP_ARROW_KEYS,
                                    0, 200, 100);
        sizer->Add(made, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    prv_CreateGeneralSection({wxTRANSLATE("Flags:"), wxTRANSLATE("Flag Name:"), wxTRANSLATE("Flag Creator:"),
                              _("of the Flag"), _("Warning: That Flag"), wxLB_SINGLE});

    caption(edit, wxTRANSLATE("Flag Shape:"));
    _choiceShape = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1));
    edit->Add(_choiceShape, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _buttonLoadTexture = wide(edit, wxTRANSLATE("Load Texture"));
    _buttonRemoveTexture = wide(edit, wxTRANSLATE("Remove Texture"));
    caption(edit, wxTRANSLATE("Texture Vertical Scale:"));
    _sliders[kVertical] = slider(edit, 100, 200);
    _spins[kVertical] = spin(edit);
    caption(edit, wxTRANSLATE("Texture Horizontal Scale:"));
    _sliders[kHorizontal] = slider(edit, 100, 200);
    _spins[kHorizontal] = spin(edit);
    caption(edit, wxTRANSLATE("Change Color:"));
    _checkOverlay = new mySkinCheckBox(this, wxID_ANY, _("Color Overlay"));
    edit->Add(_checkOverlay, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _colourFlag = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
    edit->Add(_colourFlag, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    caption(edit, wxTRANSLATE("Flag Opacity:"));
    // Opacity is the alpha byte itself and not a percentage, hence the maximum of 255. It has no
    // spin control beside it.
    _sliders[kOpacity] = slider(edit, 255, 255);
    caption(pole, wxTRANSLATE("Change Color:"));
    _colourPole = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK);
    pole->Add(_colourPole, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // The preview model comes before the first flag is loaded, because SetFlagToModel needs the
    // model group and the instance made here.
    prv_CreatePreviewModel();
    PopulateFlagListBox();
    PopulateShapeChoice();
    AddSectionsToSizer();
    if (Flag* flag = _flagSingleton->GetDefaultFlag()) {
        prv_LoadListed(flag);
    } else {
        wxLogError("ToolFEPanel::CreateToolPanel: Could not load default flag profile.");
    }
    UpdateToolDisplay();
    // Handlers are connected last, so that filling the controls above does not reach them and
    // leave undo steps for changes the user never made.
    prv_ConnectControls(true);
}

// Passes through the same connection table as the constructor, this time to take the handlers off.
ToolFEPanel::~ToolFEPanel() {
    prv_CloseEditor();
    prv_ConnectControls(false);
}

// One table serves both connecting and disconnecting, so a handler added here is also removed on
// destruction. A single and a double click on the list share one handler, and the overlay box is
// connected through its inner check box, which is the control that sends the event.
void ToolFEPanel::prv_ConnectControls(bool connect) {
    prv_ConnectGeneral(connect);
    prv_Connect(
        {
            {_list, wxEVT_LISTBOX, wxCommandEventHandler(ToolFEPanel::OnListFlags)},
            {_list, wxEVT_LISTBOX_DCLICK, wxCommandEventHandler(ToolFEPanel::OnListFlags)},
            {_textCreator, wxEVT_TEXT, wxCommandEventHandler(ToolFEPanel::OnTextCreator)},
            {_buttonCancel, wxEVT_BUTTON, wxCommandEventHandler(ToolFEPanel::OnNewCancel)},
            {_choiceShape, wxEVT_CHOICE, wxCommandEventHandler(ToolFEPanel::OnChoiceShape)},
            {_buttonLoadTexture, wxEVT_BUTTON, wxCommandEventHandler(ToolFEPanel::OnButtonLoadTexture)},
            {_buttonRemoveTexture, wxEVT_BUTTON, wxCommandEventHandler(ToolFEPanel::OnButtonRemoveTexture)},
            {_sliders[kVertical], wxEVT_SLIDER, wxCommandEventHandler(ToolFEPanel::OnSliderVerticalScale)},
            {_sliders[kHorizontal], wxEVT_SLIDER, wxCommandEventHandler(ToolFEPanel::OnSliderHorizontalScale)},
            {_sliders[kOpacity], wxEVT_SLIDER, wxCommandEventHandler(ToolFEPanel::OnSliderOpacity)},
            {_checkOverlay->GetCheckBox(), wxEVT_CHECKBOX, wxCommandEventHandler(ToolFEPanel::OnCheckColourOverlay)},
            {_spins[kVertical], wxEVT_SPINCTRL, wxSpinEventHandler(ToolFEPanel::OnSpinVerticalScale)},
            {_spins[kHorizontal], wxEVT_SPINCTRL, wxSpinEventHandler(ToolFEPanel::OnSpinHorizontalScale)},
            {_colourFlag, wxEVT_COLOURPICKER_CHANGED, wxColourPickerEventHandler(ToolFEPanel::OnColourFlag)},
            {_colourPole, wxEVT_COLOURPICKER_CHANGED, wxColourPickerEventHandler(ToolFEPanel::OnColourPole)},
        },
        connect);
}

// Knows just the two texture buttons; other ids go to the base class. The edit ids start at
// kFirstEditButton, which keeps them apart from the base's own.
wxWindow* ToolFEPanel::GetButton(int which) const {
    switch (which) {
        case kLoadTexture: return _buttonLoadTexture;
        case kRemoveTexture: return _buttonRemoveTexture;
        default: return ToolEquipmentPanel::GetButton(which);
    }
}

// Fills _flagShapes with the path of each file in the shapes folder, without entering subfolders.
// A missing or unreadable folder leaves the vector empty, and the shape choice then has no
// entries.
void ToolFEPanel::prv_LoadFlagShapes() {
    wxDir folder(kFlagShapes);
    if (!wxDir::Exists(kFlagShapes) || !folder.IsOpened()) {
        return;
    }
    wxString name;
    for (bool more = folder.GetFirst(&name, "*.*", wxDIR_FILES); more; more = folder.GetNext(&name)) {
        _flagShapes.push_back(wxString(kFlagShapes) + wxFileName::GetPathSeparator() + name);
    }
    // The folder's own order differs from one file system to the next.
    std::sort(_flagShapes.begin(), _flagShapes.end());
}

void ToolFEPanel::PopulateShapeChoice() {
    // Each entry carries a pointer to its string inside _flagShapes, so the vector must not grow,
    // shrink or be sorted again once the choice is filled: OnChoiceShape would read through a
    // stale pointer or load the wrong shape. The loop variable is a reference for the same reason,
    // since the address of a copy would not last.
    for (wxString& shape : _flagShapes) {
        _choiceShape->Append(wxGetTranslation(wxFileName(shape).GetName()), &shape);
    }
    // The labels are translated, so the preselected name has to be translated as well to match. If
    // no shape has that name, nothing is selected.
    _choiceShape->SetStringSelection(wxGetTranslation("SlightCurve"));
}

// Rebuilds the whole list. Null entries are skipped, so a row number may differ from the
// singleton's index; the flag pointer stored with each row is what ties them together. Clearing
// drops the selection, so the row with the working copy's name is selected again at the end.
void ToolFEPanel::PopulateFlagListBox() {
    _list->Clear();
    for (int i = 0; i < _flagSingleton->GetFlagCount(); ++i) {
        if (Flag* flag = _flagSingleton->GetFlagAt(i)) {
            _list->Append(flag->GetName(), flag);
        }
    }
    if (_currentFlag) {
        prv_SelectListed(_currentFlag->GetName());
    }
}

// Copies the working copy's state into the controls, and rebuilds the flag list as well, so a
// changed name or list shows up here.
void ToolFEPanel::UpdateToolDisplay() {
    // While the prompt for a new name is open, nothing is refreshed, so what the user is typing is
    // not overwritten.
    if (_textNamePrompt->IsShown()) {
        return;
    }
    // Must be paired with the Thaw below: an early return between them would leave the panel
    // frozen and no longer repainting.
    Freeze();
    if (_currentFlag) {
        prv_ShowNameAndCreator(_currentFlag->GetName(), _currentFlag->GetCreator());
        float x = 1.0f;
        float y = 1.0f;
        _currentFlag->GetScale(x, y);
        const int percentX = int(std::trunc(double(x) * 100.0));
        const int percentY = int(std::trunc(double(y) * 100.0));
        _sliders[kHorizontal]->SetValue(percentX);
        _spins[kHorizontal]->SetValue(percentX);
        _sliders[kVertical]->SetValue(percentY);
        _spins[kVertical]->SetValue(percentY);
        _colourFlag->SetColour(_currentFlag->GetFlagColour());
        _checkOverlay->GetCheckBox()->SetValue(_currentFlag->IsColourOverlay());
        _sliders[kOpacity]->SetValue(_currentFlag->GetFlagAlpha());
        _colourPole->SetColour(_currentFlag->GetPoleColour());
    }
    prv_UpdateEditableState(_currentFlag->IsEditable());
    PopulateFlagListBox();
    Thaw();
    Refresh(false);
}

// Call this before changing the working copy, as the handlers do, so that the step belongs to the
// look the user would go back to.
void ToolFEPanel::prv_AddUndo() {
    if (_currentFlag) {
        _undo->AddAction(std::make_unique<UAFlagChange>(_undoTarget.get()));
    }
}

// Folds quick changes of one control into one undo step. The first change adds the step; each
// later one that arrives while the timer runs only restarts it. With 100 ms, changes at 0, 60 and
// 120 ms give one step, since the timer is pushed on to 160 and then 220 ms; a change at 300 ms
// starts a new step. Each control has its own timer, so going from the slider to the spin control
// starts a step of its own.
void ToolFEPanel::prv_AddBurstUndo(int burst) {
    wxTimer& timer = _bursts[burst];
    if (timer.IsRunning()) {
        timer.Stop();
    } else {
        prv_AddUndo();
    }
    timer.StartOnce(kBurstMs);
}

bool ToolFEPanel::prv_AskSaveChanges(int* answer) { return PromptSaveChanges(answer); }

// Asks the loaded list and does not look at the folder on disk.
bool ToolFEPanel::prv_NameIsTaken(const wxString& name) const { return _flagSingleton->GetFlagByName(name) != nullptr; }

bool ToolFEPanel::PromptSaveChanges(int* answer) {
    return prv_PromptSaveChanges(_("Warning:") + "\n" + _("Changes to this Flag have not been saved,") + "\n" +
                                     _("would you like to save the changes now?"),
                                 answer);
}

ToolEquipmentPanel::FileTexts ToolFEPanel::prv_FileTexts() const {
    FileTexts texts;
    texts.notSaved = _("The Flag could not be saved.");
    texts.deleteQuestion = _("If you continue this Flag will be permanently Deleted.") + "\n" + _("Do you wish to continue?");
    texts.importCaption = _("Choose a Flag to Import");
    // wxWidgets reads this as pairs of description and pattern divided by bars, so a translation
    // may change the descriptions but has to keep the bars and patterns.
    texts.importFilter = _("Flag (*.flag)|*.flag|All Files (*.*)|*.*");
    texts.alreadyInSystem = _("That flag is already in the system.");
    texts.importFailed = _("Importing Flag Failed!");
    // The %s stands for the file's name, and translations must keep it.
    texts.importDamaged = _("The file '%s' is damaged or is not a Flag. Nothing was imported.");
    texts.nameTaken = _("A Flag with that name already exists, please change it.");
    texts.importDone = _("Importing Flag Successful!");
    texts.exportCaption = _("Choose a Directory to Export this Flag");
    texts.exportDone = _("Exporting Flag Successful!");
    texts.exportFailed = _("Exporting Flag Failed!");
    return texts;
}

void ToolFEPanel::prv_LoadDefaultListed() {
    if (Flag* flag = _flagSingleton->GetDefaultFlag()) {
        prv_LoadListed(flag);
    } else {
        wxLogError("ToolFEPanel::OnButtonDelete Default Flag doesn't exist");
    }
}

bool ToolFEPanel::prv_ShowWorkingCopy() { return SetFlagToModel(_currentFlag.get()); }

void ToolFEPanel::OnListFlags(wxCommandEvent& event) { prv_ListItem(event); }

void ToolFEPanel::OnTextCreator(wxCommandEvent&) {}

// Cancelling goes back to the flag that was open before; when that fails, the log names it through
// _previousName.
void ToolFEPanel::OnNewCancel(wxCommandEvent&) {
    if (!prv_CancelNewItem()) {
        wxLogError("ToolFEPanel::OnNewCancel FlagProfile(%s) doesn't exist", _previousName);
    }
}

// Takes the shape's path from the event or, if the event carries none, from the selected entry.
// With neither, it returns before an undo step is made.
void ToolFEPanel::OnChoiceShape(wxCommandEvent& event) {
    auto* shape = static_cast<wxString*>(event.GetClientData());
    if (shape == nullptr && _choiceShape->GetSelection() != wxNOT_FOUND) {
        shape = static_cast<wxString*>(_choiceShape->GetClientData(_choiceShape->GetSelection()));
    }
    if (shape == nullptr) {
        return;
    }
    prv_AddUndo();
    wxBusyCursor busy;
    // The step had to be added before the load, while the old shape was still in place. If the
    // load fails, that step is discarded, so Undo does not offer a change that never happened.
    if (!_currentFlag->LoadShape(wxFileName(*shape))) {
        _undo->DiscardNewestUndo();
    }
    prv_RefreshViews();
}

void ToolFEPanel::OnButtonLoadTexture(wxCommandEvent&) {
    const wxString wildcard = _("Image Files") + " " + wxImage::GetImageExtWildcard();
    const wxString path = prv_ChooseImage(cdz::misc::GetFlagsDir(true), wildcard);
    // An empty path means no picture was chosen; nothing has been changed or recorded yet.
    if (path.empty()) {
        return;
    }
    // OpenGL calls act on the context that is current, so the canvas's own is made current before
    // the texture is loaded.
    if (GL_Window* canvas = FrameAccess::GetCanvas()) {
        canvas->SetCurrentContext();
    }
    wxBusyCursor busy;
    // The step is built before the load but handed to the undo stack only if the load succeeds.
    // After a failure it is simply destroyed, and the user is told that the picture could not be
    // read.
    auto step = std::make_unique<UAFlagChange>(_undoTarget.get());
    if (_currentFlag->LoadTexture(wxFileName(path))) {
        _undo->AddAction(std::move(step));
    } else {
        prv_ShowUnreadablePicture(path);
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolFEPanel::OnButtonRemoveTexture(wxCommandEvent&) {
    prv_AddUndo();
    _currentFlag->ClearTexture();
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Turns a percentage into the factor the flag stores: 150 becomes 1.5, and 100 leaves the texture
// at its normal size. Any axis other than kHorizontal is taken as vertical.
void ToolFEPanel::prv_SetScale(int axis, int percent) {
    const float scale = float(percent) / 100.0f;
    if (axis == kHorizontal) {
        _currentFlag->SetScaleX(scale);
    } else {
        _currentFlag->SetScaleY(scale);
    }
    prv_RefreshViews();
}

// The four scale handlers share one pattern: record the undo step while the flag still has its old
// scale, copy the new value to the partner control so both show the same number, then set the
// scale. The control already holds the new value when the handler runs, but the flag does not.
void ToolFEPanel::OnSliderVerticalScale(wxCommandEvent&) {
    prv_AddBurstUndo(kBurstSliderVertical);
    const int value = _sliders[kVertical]->GetValue();
    _spins[kVertical]->SetValue(value);
    prv_SetScale(kVertical, value);
}

void ToolFEPanel::OnSpinVerticalScale(wxSpinEvent&) {
    prv_AddBurstUndo(kBurstSpinVertical);
    const int value = _spins[kVertical]->GetValue();
    _sliders[kVertical]->SetValue(value);
    prv_SetScale(kVertical, value);
}

void ToolFEPanel::OnSliderHorizontalScale(wxCommandEvent&) {
    prv_AddBurstUndo(kBurstSliderHorizontal);
    const int value = _sliders[kHorizontal]->GetValue();
    _spins[kHorizontal]->SetValue(value);
    prv_SetScale(kHorizontal, value);
}

void ToolFEPanel::OnSpinHorizontalScale(wxSpinEvent&) {
    prv_AddBurstUndo(kBurstSpinHorizontal);
    const int value = _spins[kHorizontal]->GetValue();
    _sliders[kHorizontal]->SetValue(value);
    prv_SetScale(kHorizontal, value);
}

void ToolFEPanel::OnSliderOpacity(wxCommandEvent&) {
    prv_AddBurstUndo(kBurstOpacity);
    // The clamp comes before the cast because narrowing to a byte wraps round: 256 would turn into
    // 0 and make an opaque flag invisible.
    _currentFlag->SetFlagAlpha(static_cast<unsigned char>(std::clamp(_sliders[kOpacity]->GetValue(), 0, 255)));
    prv_RefreshViews();
}

void ToolFEPanel::OnCheckColourOverlay(wxCommandEvent& event) {
    prv_AddUndo();
    _currentFlag->SetColourOverlay(event.GetInt() != 0);
    prv_RefreshViews();
}

// Picking a colour also switches the overlay on, since the preview uses the flag's colour only
// with the overlay set and white otherwise. Both changes fall under one undo step, and
// UpdateToolDisplay then ticks the overlay box to match.
void ToolFEPanel::OnColourFlag(wxColourPickerEvent& event) {
    prv_AddUndo();
    _currentFlag->SetFlagColour(event.GetColour());
    _currentFlag->SetColourOverlay(true);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolFEPanel::OnColourPole(wxColourPickerEvent& event) {
    prv_AddUndo();
    _currentFlag->SetPoleColour(event.GetColour());
    UpdateToolDisplay();
    prv_RefreshViews();
}

// Order matters here: the bodies are loaded and the preview instance is made before that instance
// becomes current, and the equipment, pose and time are set before the animation update that puts
// them to use.
void ToolFEPanel::prv_CreatePreviewModel() {
    ModelControl* models = ModelControl::Instance();
    models->LoadBodies();
    NewPreviewInstance();
    models->SetCurrentModel(PerformerModels::kFemaleModelName, _modelInstance);
    models->SetEquipment("Flag");
    models->SetEquipmentPose("Spin", 0.0f);
    models->SetAnimationTime(1.0f);
    _gui->UpdateModelAnimation(0.001, cdz::kBodyBoth);
    if (ModelGroup* group = models->GetModelGroup(PerformerModels::kFemaleModelName)) {
        group->SetUniformByName(_modelInstance, "Cadenzia");
    }
}

// Puts the flag on the preview instance. Without the model group nothing is changed and the result
// is false; a banner that cannot be shown is only logged, and the result is still true.
bool ToolFEPanel::SetFlagToModel(Flag* flag) {
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(PerformerModels::kFemaleModelName);
    if (group == nullptr) {
        return false;
    }
    group->SetFlag(flag, _modelInstance);
    if (!EquipmentStudio::ShowBanner(*_bannerProp, _currentFlag->GetBanner())) {
        wxLogError("ToolFEPanel::SetFlagToModel Logo Does Not Exist");
    }
    return true;
}

// Gives diffuse, specular and ambient the same colour. The pointer is passed by value but refers
// to the shared material, so the change is seen wherever that material is used. A null material is
// ignored.
void ToolFEPanel::SetMaterialColour(CalCoreMaterialPtr material, const unsigned char colour[4]) {
    if (!material) {
        return;
    }
    const CalCoreMaterial::Color color = FlagEditorColor(colour);
    material->setDiffuseColor(color);
    material->setSpecularColor(color);
    material->setAmbientColor(color);
}

// The alpha comes from the argument, and any alpha inside the wxColour is dropped.
void ToolFEPanel::SetMaterialColour(CalCoreMaterialPtr material, const wxColour& colour, unsigned char alpha) {
    const unsigned char bytes[4] = {colour.Red(), colour.Green(), colour.Blue(), alpha};
    SetMaterialColour(material, bytes);
}

// Keeps the materials' own colours, then paints them with the working copy's. Pair each call with
// RestorePreviewColours before the next one: a second call in a row would keep the preview colours
// as if they were the originals.
void ToolFEPanel::ApplyPreviewColours() {
    CalCoreMaterialPtr flag = _currentFlag->GetFlagMaterial();
    CalCoreMaterialPtr pole = _currentFlag->GetPoleMaterial();
    // Both materials are checked before anything is written, so the work is done in full or not at
    // all. On this return _coloursApplied stays unset and the restore has nothing to undo.
    if (!flag || !pole) {
        return;
    }
    FlagEditorCopy(flag->getAmbientColor(), _keptFlag.ambient);
    FlagEditorCopy(flag->getDiffuseColor(), _keptFlag.diffuse);
    FlagEditorCopy(flag->getSpecularColor(), _keptFlag.specular);
    FlagEditorCopy(pole->getAmbientColor(), _keptPole.ambient);
    FlagEditorCopy(pole->getDiffuseColor(), _keptPole.diffuse);
    FlagEditorCopy(pole->getSpecularColor(), _keptPole.specular);
    // With the overlay off, the flag is painted white and only its opacity counts: an alpha of 128
    // gives 255, 255, 255, 128. The pole below has no opacity setting and is always drawn with
    // alpha 255.
    SetMaterialColour(flag, _currentFlag->IsColourOverlay() ? _currentFlag->GetFlagColour() : *wxWHITE,
                      _currentFlag->GetFlagAlpha());
    SetMaterialColour(pole, _currentFlag->GetPoleColour(), 255);
    _coloursApplied = true;
}

// Does nothing unless ApplyPreviewColours ran to its end, so an extra call does no harm.
void ToolFEPanel::RestorePreviewColours() {
    if (!_coloursApplied) {
        return;
    }
    _coloursApplied = false;
    // The materials are the working copy's: what it writes keeps its own colours.
    CalCoreMaterialPtr flag = _currentFlag->GetFlagMaterial();
    // No null check is made, because _coloursApplied is set only after both materials were found.
    // The working copy must therefore keep the same materials between the two calls; a reload in
    // between would put the kept colours on different ones.
    CalCoreMaterialPtr pole = _currentFlag->GetPoleMaterial();
    flag->setAmbientColor(FlagEditorColor(_keptFlag.ambient));
    flag->setDiffuseColor(FlagEditorColor(_keptFlag.diffuse));
    flag->setSpecularColor(FlagEditorColor(_keptFlag.specular));
    pole->setAmbientColor(FlagEditorColor(_keptPole.ambient));
    pole->setDiffuseColor(FlagEditorColor(_keptPole.diffuse));
    pole->setSpecularColor(FlagEditorColor(_keptPole.specular));
}
