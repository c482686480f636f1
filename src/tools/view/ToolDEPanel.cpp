/*
 * Lets the user edit a drum set on a private working copy and shows it on a preview performer. The
 * constructor builds the controls around one DrumSet object that lives as long as the panel; the
 * undo target and the file operations both work on that same object. Choosing a list entry,
 * cancelling, importing or saving goes through the base class, which comes back here through
 * DrumSetItemOps and the overridden prv_ methods. Loading a picture or choosing an instrument is
 * handled here and ends in SetDrumSetToModel, which puts the working copy on the preview model
 * again.
 */
#include "tools/view/ToolDEPanel.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/BodyPart.h"
#include "foundation/Ids.h"
#include "foundation/DebugTextStream.h"
#include "foundation/Misc.h"
#include "view/Camera.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "motion/CEInstrumentPose.h"
#include "foundation/PerformerModels.h"
#include "props/Prop.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "tools/view/EquipmentStudio.h"
#include "undo/UADrumSetChange.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <algorithm>

// What the undo steps of the drum editor change: the working copy's textures.
class DrumSetEditTarget : public DrumSetTextures {
public:
    // Keeps a reference, so the drum set must outlive this target. The panel declares
    // _currentDrumSet before _undoTarget, and members are destroyed in reverse order, which gives
    // just that.
    explicit DrumSetEditTarget(DrumSet& drumSet) : _drumSet(drumSet) {}
    // Returns false and leaves image untouched when the set has no drum of this type.
    bool GetDrumTexture(const wxString& type, wxImage& image) const override {
        Drum* drum = _drumSet.GetDrum(type);
        if (drum == nullptr) {
            return false;
        }
        image = drum->GetTexture();
        return true;
    }
    void SetDrumTexture(const wxImage& image, const wxString& type) override {
        // An image that holds no picture is ignored, so the drum keeps the texture it has.
        if (image.IsOk()) {
            _drumSet.SetTexture(image, type);
        }
    }

private:
    DrumSet& _drumSet;
};

namespace {
// The instrument the panel opens with. prv_CreatePreviewModel puts "snare" on the model by name,
// so the two have to be changed together.
const int kFirstInstrument = DrumSet::kSnareId;
const char* const kDefaultDrumSet = "bitmaps/Equipment/DefaultDrumSet.drum";

}  // namespace

// The drum editor's working copy and the Drums folder's list, for the file flows.
class DrumSetItemOps : public ToolEquipmentPanel::ItemOpsOf<DrumSet> {
public:
    // The base holds the working copy as _item, while _listed is the shared list. Editing touches
    // only _item; the list changes through the methods that name _listed.
    DrumSetItemOps(DrumSet& drumSet, DrumSetSingleton& listed) : ItemOpsOf(drumSet), _listed(listed) {}
    bool WriteFile(const wxFileName& file) override { return _item.WriteDrumSetFile(file); }
    // The same object is used for every set that is opened, so the old contents are unloaded
    // before the new file is read into it.
    void LoadForEditing(const wxFileName& file) override {
        _item.Unload();
        _item.LoadDrumSet(file, true);
    }
    // Tries the file on a throwaway set, so neither the working copy nor the list changes,
    // whatever the file holds.
    bool Probe(const wxFileName& file) override {
        auto imported = std::make_unique<DrumSet>();
        const bool read = imported->LoadDrumSet(file, true);
        imported->Unload();
        return read;
    }
    bool Save() override { return _item.SaveDrumSet(); }
    // The entry with the saved name is taken out before the profiles are loaded again. In the
    // other order the removal by name would hit the entry that was just loaded.
    void ListSaved() override {
        _listed.RemoveDrumSet(_item.GetName());
        _listed.LoadDrumSetProfiles();
    }
    // Callers that only ask whether the name is listed may pass a null file. When the name is not
    // listed, file keeps its old value.
    bool FindListed(const wxString& name, wxFileName* file) const override {
        const DrumSet* listed = _listed.GetDrumSetByName(name);
        if (listed != nullptr && file != nullptr) {
            *file = listed->GetFileName();
        }
        return listed != nullptr;
    }
    void RemoveListed(const wxString& name) override { _listed.RemoveDrumSet(name); }
    void ReloadListed() override { _listed.LoadDrumSetProfiles(); }
    wxString GetFolder() const override { return cdz::misc::GetDrumsDir(true); }
    const char* GetExtension() const override { return ".drum"; }
    wxString GetDefaultFile() const override { return kDefaultDrumSet; }

private:
    DrumSetSingleton& _listed;
};

ToolDEPanel::ToolDEPanel(wxWindow* parent) : ToolEquipmentPanel(parent, PerformerModels::kMaleModelName) {
    _drumSetSingleton = DrumSetSingleton::Instance();
    _currentDrumSet = std::make_unique<DrumSet>();
    // Both helpers keep a reference to this very DrumSet. Other sets must therefore be loaded into
    // it; putting a new object into _currentDrumSet would leave both pointing at a destroyed one.
    _undoTarget = std::make_unique<DrumSetEditTarget>(*_currentDrumSet);
    _itemOps = std::make_unique<DrumSetItemOps>(*_currentDrumSet, *_drumSetSingleton);
    _restoreOnCancel = true;
    _currentEquipment = _gui->GetEquipmentTexture(kFirstInstrument);
    prv_BeginStudio();

    CreateSection0(_("General"));
    CreateSection1(_("Edit Drum"));
    wxBoxSizer* edit = GetSectionSizer(1);
    // Callers pass text that wxTRANSLATE only marks for the catalogue; the lookup itself happens
    // here, so text that is already translated should not be passed in.
    auto caption = [&](wxBoxSizer* sizer, const wxString& text) {
        auto* made = new myStaticText(this, wxID_ANY, _(text));
        sizer->Add(made, 0, wxTOP | wxRIGHT | wxBOTTOM, 5);
        return made;
    };
    // The first three texts are marked but still untranslated, while the next two are translated
    // already. A new text has to follow the form of its position.
    prv_CreateGeneralSection({wxTRANSLATE("DrumSets:"), wxTRANSLATE("DrumSet Name:"), wxTRANSLATE("DrumSet Creator:"),
                              _("of the DrumSet"), _("Warning: That DrumSet"), 0});

    _labelInstrument = caption(edit, wxTRANSLATE("Current Instrument:"));
    _choiceInstrument = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0);
    edit->Add(_choiceInstrument, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _buttonLoadTexture =
        new myPropertiesButton(this, wxID_ANY, _("Load Texture"));
    edit->Add(_buttonLoadTexture, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

    // The model instance must exist before a set is loaded, because SetDrumSetToModel addresses it
    // through _modelInstance.
    prv_CreatePreviewModel();
    if (DrumSet* drumSet = _drumSetSingleton->GetDefaultDrumSet()) {
        prv_LoadListed(drumSet);
    } else {
        wxLogError("ToolDEPanel::ToolDEPanel Default DrumSet doesn't exist");
    }
    // The lists are filled after the default set is loaded, so that the working copy already has
    // the name by which its row is selected.
    PopulateDrumSetListBox();
    PopulateEquipmentChoice();
    AddSectionsToSizer();
    UpdateToolDisplay();
    // The table of handlers reads the control pointers, so it can be used only once all the
    // controls have been made.
    prv_ConnectControls(true);
}

// The child controls are destroyed later, by the wxWindow base. Taking the handlers off here keeps
// a late event from reaching a panel whose own members are gone.
ToolDEPanel::~ToolDEPanel() {
    prv_CloseEditor();
    prv_ConnectControls(false);
}

// One table serves for connecting and disconnecting, so a control added here is also taken off in
// the destructor.
void ToolDEPanel::prv_ConnectControls(bool connect) {
    prv_ConnectGeneral(connect);
    prv_Connect(
        {
            {_list, wxEVT_LISTBOX, wxCommandEventHandler(ToolDEPanel::OnListDrumSets)},
            {_list, wxEVT_LISTBOX_DCLICK, wxCommandEventHandler(ToolDEPanel::OnListDrumSetsDClick)},
            {_buttonCancel, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnNewCancel)},
            {_choiceInstrument, wxEVT_CHOICE, wxCommandEventHandler(ToolDEPanel::OnChoiceInstrument)},
            {_buttonLoadTexture, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonLoadTexture)},
        },
        connect);
}

wxWindow* ToolDEPanel::GetButton(int which) const {
    return which == kLoadTexture ? _buttonLoadTexture : ToolEquipmentPanel::GetButton(which);
}

void ToolDEPanel::UpdateToolDisplay() {
    // While the name prompt is open nothing is refreshed: name, creator, editable state and list
    // stay as they are. Leaving before Freeze also keeps Freeze and Thaw paired.
    if (_textNamePrompt->IsShown()) {
        return;
    }
    Freeze();
    if (_currentDrumSet) {
        prv_ShowNameAndCreator(_currentDrumSet->GetName(), _currentDrumSet->GetCreator());
    }
    prv_UpdateEditableState(_currentDrumSet->IsEditable());
    PopulateDrumSetListBox();
    Thaw();
    Refresh(false);
    Update();
}

// Each row carries a plain pointer to a set of the shared list, which the list box does not own.
// The rows must be filled again after that list changes, or they would point at sets that may be
// gone.
void ToolDEPanel::PopulateDrumSetListBox() {
    _list->Clear();
    for (int i = 0; i < _drumSetSingleton->GetDrumSetCount(); ++i) {
        DrumSet* drumSet = _drumSetSingleton->GetDrumSetAt(i);
        // A missing set gets no row, so row numbers can differ from the indices of the singleton:
        // with set 1 missing, set 2 stands in row 1. Use a row's client data to find its set, not
        // its number.
        if (drumSet == nullptr) {
            wxLogWarning("ToolDEPanel::PopulateDrumSetListBox drumSetProfile(%i) doesn't exist", i);
            continue;
        }
        _list->Append(drumSet->GetName(), drumSet);
    }
    // Clearing the list dropped the selection, so it is found again by the working copy's name.
    if (_currentDrumSet) {
        prv_SelectListed(_currentDrumSet->GetName());
    }
}

// Appends without clearing first, so a second call would list every drum twice. Equipment whose id
// is not a drum's is left out.
void ToolDEPanel::PopulateEquipmentChoice() {
    for (EquipmentTexture* entry : _gui->GetEquipmentList(PerformerModels::kMaleModelName)) {
        if (cdz::IsDrumId(entry->GetId())) {
            _choiceInstrument->Append(cdz::misc::ReadableName(entry->GetName()), entry);
        }
    }
    if (_currentEquipment != nullptr) {
        prv_SelectItemWithData(_choiceInstrument, _currentEquipment);
    } else {
        wxLogWarning("ToolDEPanel::PopulateEquipmentChoice - _currentEquipment doesn't exist!");
    }
}

void ToolDEPanel::prv_AddUndo() {
    if (_currentDrumSet) {
        _undo->AddAction(std::make_unique<UADrumSetChange>(_undoTarget.get()));
    }
}

bool ToolDEPanel::prv_AskSaveChanges(int* answer) { return PromptSaveChanges(false, wxEmptyString, answer); }

bool ToolDEPanel::prv_NameIsTaken(const wxString& name) const {
    return _drumSetSingleton->GetDrumSetByName(name) != nullptr;
}

// The message counts only when useOwnMessage is true; otherwise the standard question is asked.
bool ToolDEPanel::PromptSaveChanges(bool useOwnMessage, const wxString& message, int* answer) {
    return prv_PromptSaveChanges(
        useOwnMessage ? message
                      : wxString(_("Warning:\nChanges to this DrumSet have not been saved,\nwould you like to save the "
                                   "changes now?")),
        answer);
}

// The importDamaged text has one %s, which a reworded or translated version must keep.
ToolEquipmentPanel::FileTexts ToolDEPanel::prv_FileTexts() const {
    FileTexts texts;
    texts.notSaved = _("The DrumSet could not be saved.");
    texts.deleteQuestion = _("If you continue this DrumSet will be permanently Deleted.\nDo you wish to continue?");
    texts.importCaption = _("Choose a DrumSet to Import");
    texts.importFilter = _("DrumSet (*.drum)|*.drum|All Files (*.*)|*.*");
    texts.alreadyInSystem = _("That drumSet is already in the system.");
    texts.importFailed = _("Importing DrumSet Failed!");
    texts.importDamaged = _("The file '%s' is damaged or is not a DrumSet. Nothing was imported.");
    texts.nameTaken = _("A DrumSet with that name already exists, please change it.");
    texts.importDone = _("Importing DrumSet Successful!");
    texts.exportCaption = _("Choose a Directory to Export this DrumSet");
    texts.exportDone = _("Exporting DrumSet Successful!");
    texts.exportFailed = _("Exporting DrumSet Failed!");
    texts.importAbsolutePath = true;
    texts.deleteComparesPathText = true;
    return texts;
}

// Without a default set only an error is logged, and the working copy stays as it was.
void ToolDEPanel::prv_LoadDefaultListed() {
    if (DrumSet* drumSet = _drumSetSingleton->GetDefaultDrumSet()) {
        prv_LoadListed(drumSet);
    } else {
        wxLogError("ToolDEPanel::ToolDEPanel Default DrumSet doesn't exist");
    }
}

bool ToolDEPanel::prv_ShowWorkingCopy() { return SetDrumSetToModel(_currentDrumSet.get()); }

void ToolDEPanel::OnListDrumSets(wxCommandEvent& event) { prv_ListItem(event); }

void ToolDEPanel::OnListDrumSetsDClick(wxCommandEvent& event) { OnListDrumSets(event); }

void ToolDEPanel::OnNewCancel(wxCommandEvent&) {
    if (!prv_CancelNewItem()) {
        wxLogWarning("ToolDEPanel::OnNewCancel DrumSetProfile(%s) doesn't exist", _previousName);
    }
}

void ToolDEPanel::OnButtonLoadTexture(wxCommandEvent&) {
    const wxString path = prv_ChooseImage(cdz::misc::GetDrumsDir(true), wxImage::GetImageExtWildcard());
    if (path.empty()) {
        return;
    }
    wxBusyCursor busy;
    // OpenGL calls act on the context that is current, so the canvas's context is chosen before
    // textures are loaded and put on the model.
    if (GL_Window* canvas = FrameAccess::GetCanvas()) {
        canvas->SetCurrentContext();
    }
    if (_currentEquipment == nullptr) {
        wxLogWarning("ToolDEPanel::PopulateEquipmentChoice: _currentEquipment doesn't exist!");
    } else {
        // The step is made while the old texture is still in the working copy, but goes on the
        // undo stack only if the load succeeds. After a failed load it is simply destroyed, so
        // undo gets no step that changes nothing.
        auto step = std::make_unique<UADrumSetChange>(_undoTarget.get());
        if (_currentDrumSet->LoadTexture(wxFileName(path), _currentEquipment->GetId())) {
            _undo->AddAction(std::move(step));
            SetDrumSetToModel(_currentDrumSet.get());
        } else {
            prv_ShowUnreadablePicture(path);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolDEPanel::OnChoiceInstrument(wxCommandEvent& event) {
    wxBusyCursor busy;
    auto* entry = static_cast<EquipmentTexture*>(event.GetClientData());
    // The event may come without client data; the selected row then supplies the entry. With no
    // selection either, nothing changes.
    if (entry == nullptr && _choiceInstrument->GetSelection() != wxNOT_FOUND) {
        entry = static_cast<EquipmentTexture*>(_choiceInstrument->GetClientData(_choiceInstrument->GetSelection()));
    }
    if (entry == nullptr) {
        return;
    }
    _currentEquipment = entry;
    // SetEquipment takes no instance, so the preview instance has to be made the current one
    // first. The drum set is then put on the model again for the new instrument.
    ModelControl* models = ModelControl::Instance();
    models->SetCurrentModel(PerformerModels::kMaleModelName, _modelInstance);
    models->SetEquipment(entry->GetName());
    SetDrumSetToModel(_currentDrumSet.get());
    _gui->UpdateModelAnimation(0.001, cdz::kBodyBoth);
    prv_RefreshViews();
    _gui->UpdateModelAnimation(0.001, cdz::kBodyBoth);
    prv_RefreshViews();
}

// The order matters: the bodies are loaded before an instance is made, and the instance is made
// current before the equipment and pose calls, which name no instance themselves.
void ToolDEPanel::prv_CreatePreviewModel() {
    ModelControl* models = ModelControl::Instance();
    models->LoadBodies();
    NewPreviewInstance();
    models->SetCurrentModel(PerformerModels::kMaleModelName, _modelInstance);
    models->SetEquipment("snare");
    models->SetUpperBodyPose(CEInstrumentPose::POSE_ATTENTION, 0.0f);
    if (ModelGroup* group = models->GetModelGroup(PerformerModels::kMaleModelName)) {
        group->SetUniformByName(_modelInstance, "Cadenzia");
    }
}

// Returns false without touching the banner when the model group is missing. The banner is taken
// from _currentDrumSet and not from the argument; the callers here pass the working copy, so model
// and banner show the same set.
bool ToolDEPanel::SetDrumSetToModel(DrumSet* drumSet) {
    ModelGroup* group = ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName);
    if (group == nullptr) {
        return false;
    }
    group->SetDrumSet(drumSet, _modelInstance);
    // A banner that cannot be shown is only noted in the debug text; the drum set is on the model
    // by then, so the result is still true.
    if (!EquipmentStudio::ShowBanner(*_bannerProp, _currentDrumSet->GetBanner())) {
        GetDebugTextStream() << "Logo Does Not Exist \n";
    }
    return true;
}
