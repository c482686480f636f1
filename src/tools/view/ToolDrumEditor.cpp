#include "tools/view/ToolDrumEditor.h"

#include "app/CdzTextCtrl.h"
#include "app/DrillFrame.h"
#include "foundation/DebugTextStream.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "models/Camera.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "performers/PerformerModels.h"
#include "sets/Prop.h"
#include "timeline/PanelMain.h"
#include "tools/myPropertiesButton.h"
#include "tools/myPropertiesButtonHalf.h"
#include "tools/myStaticText.h"
#include "tools/view/EquipmentStudio.h"
#include "undo/UADrumSetChange.h"
#include "undo/UndoSingleton.h"
#include "view/EquipmentTexture.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <algorithm>

// What the undo steps of the drum editor change: the working copy's textures.
class DrumSetEditTarget : public DrumSetTextures {
public:
    explicit DrumSetEditTarget(DrumSet& drumSet) : _drumSet(drumSet) {}
    bool GetDrumTexture(const wxString& type, wxImage& image) const override {
        Drum* drum = _drumSet.GetDrum(type);
        if (drum == nullptr) {
            return false;
        }
        image = drum->GetTexture();
        return true;
    }
    void SetDrumTexture(const wxImage& image, const wxString& type) override {
        if (image.IsOk()) {
            _drumSet.SetTexture(image, type);
        }
    }

private:
    DrumSet& _drumSet;
};

namespace {
const int kFirstInstrument = 1801;
const char* const kDefaultDrumSet = "bitmaps/Equipment/DefaultDrumSet.drum";
const wxColour kWarningColour(251, 26, 31);

// A name the Drums folder can hold as a file of its own.
bool DrumEditorNameIsUsable(const wxString& name) {
    return !name.empty() && name.find_first_of(wxFileName::GetForbiddenChars() + "/\\") == wxString::npos &&
           name != "." && name != "..";
}

wxFileName DrumEditorFileIn(const wxString& folder, const wxString& name) {
    return wxFileName(folder, name + ".drum");
}
}  // namespace

ToolDrumEditor::ToolDrumEditor() : Tool(false), _gui(Gui::Instance()) {}

ToolDrumEditor::~ToolDrumEditor() { EquipmentStudio::CloseCamera(_gui); }

ToolPanel* ToolDrumEditor::CreatePanel(wxWindow* parent) {
    _drumPanel = new ToolDEPanel(parent, this);
    _panel = _drumPanel;
    if (Camera* camera = _gui->GetCamera()) {
        camera->PushState();
    }
    _drumPanel->SetupCamera();
    if (auto* frame = dynamic_cast<DrillFrame*>(parent)) {
        frame->RefreshViews();
    }
    return _drumPanel;
}

void ToolDrumEditor::Draw(unsigned int renderMode) {
    if (renderMode != GL_RENDER || _panel == nullptr || _drumPanel == nullptr) {
        return;
    }
    EquipmentStudio::Draw(_gui, _drumPanel->GetBannerProp(), PerformerModels::kMaleModelName,
                          _drumPanel->GetModelInstance());
}

ToolDEPanel::ToolDEPanel(wxWindow* parent, ToolDrumEditor* drumEditor)
    : ToolPanelEditor(parent), _drumEditor(drumEditor) {
    _drumSetSingleton = DrumSetSingleton::Instance();
    _currentDrumSet = std::make_unique<DrumSet>();
    _undoTarget = std::make_unique<DrumSetEditTarget>(*_currentDrumSet);
    _restoreOnCancel = true;
    _currentEquipment = _gui->GetEquipmentTexture(kFirstInstrument);
    _savedPropTextures = GlobalSettings::Instance()->IsPropTexturesEnabled();
    GlobalSettings::Instance()->SetPropTexturesEnabled(true);
    prv_CreateBannerProp();

    CreateSection0(_("General"));
    CreateSection1(_("Edit Drum"));
    wxBoxSizer* general = GetSectionSizer(0);
    wxBoxSizer* edit = GetSectionSizer(1);
    auto button = [&](const wxString& text, int flags) {
        auto* made = new myPropertiesButtonHalf(this, wxID_ANY, _(text));
        general->Add(made, 0, flags | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    auto caption = [&](wxBoxSizer* sizer, const wxString& text) {
        auto* made = new myStaticText(this, wxID_ANY, _(text));
        sizer->Add(made, 0, wxTOP | wxRIGHT | wxBOTTOM, 5);
        return made;
    };
    _buttonNew = button("New", wxALL);
    _buttonDelete = button("Delete", wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonImport = button("Import", wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonExport = button("Export", wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonSave = button("Save", wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonSaveAs = button("Save As", wxLEFT | wxRIGHT | wxBOTTOM);
    _labelDrumSets = caption(general, "DrumSets:");
    _listDrumSets = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(112, 120), 0, nullptr, 0);
    general->Add(_listDrumSets, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _labelName = caption(general, "DrumSet Name:");
    _textNamePrompt = new myStaticText(this, wxID_ANY,
                                       "*" + _("Please set the") + "\n" + _("Name and Creator") + "\n" +
                                           _("of the DrumSet"),
                                       wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    _textNamePrompt->Wrap(140);
    wxFont bold = _textNamePrompt->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    _textNamePrompt->SetFont(bold);
    general->Add(_textNamePrompt, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    _textNameWarning = new myStaticText(this, wxID_ANY,
                                        _("Warning: That DrumSet") + "\n" + _("Name already exists,") + "\n" +
                                            _("please change"),
                                        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    _textNameWarning->Wrap(140);
    _textNameWarning->SetForegroundColour(kWarningColour);
    general->Add(_textNameWarning, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    _textName = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20), 0,
                                wxDefaultValidator, "text");
    general->Add(_textName, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _labelCreator = caption(general, "DrumSet Creator:");
    _textCreator = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20), 0,
                                   wxDefaultValidator, "text");
    general->Add(_textCreator, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _buttonAccept = new myPropertiesButtonHalf(this, wxID_ANY, _("Accept"));
    _buttonAccept->SetHighlight(true);
    general->Add(_buttonAccept, 0, wxALIGN_CENTER, 0);
    _buttonCancel = new myPropertiesButtonHalf(this, wxID_ANY, _("Cancel"));
    _buttonCancel->SetHighlight(true);
    general->Add(_buttonCancel, 0, wxALIGN_CENTER | wxTOP, 5);
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{_textNamePrompt, _textNameWarning, _buttonAccept,
                                                             _buttonCancel}) {
        general->Hide(hidden);
    }

    _labelInstrument = caption(edit, "Current Instrument:");
    _choiceInstrument = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0);
    edit->Add(_choiceInstrument, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _buttonLoadTexture =
        new myPropertiesButton(this, wxID_ANY, _("Load Texture"));
    edit->Add(_buttonLoadTexture, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

    prv_CreatePreviewModel();
    if (DrumSet* drumSet = _drumSetSingleton->GetDefaultDrumSet()) {
        prv_LoadDrumSet(drumSet);
    } else {
        wxLogError("ToolDEPanel::ToolDEPanel Default DrumSet doesn't exist");
    }
    PopulateDrumSetListBox();
    PopulateEquipmentChoice();
    AddSectionsToSizer();
    UpdateToolDisplay();
    prv_ConnectControls(true);
}

ToolDEPanel::~ToolDEPanel() {
    // The steps point at the working copy: they go first.
    _undo.reset();
    prv_DeletePreviewModel();
    prv_DeleteBannerProp();
    GlobalSettings::Instance()->SetPropTexturesEnabled(_savedPropTextures);
    _currentDrumSet->Unload();
    prv_ConnectControls(false);
}

void ToolDEPanel::prv_ConnectControls(bool connect) {
    struct Binding {
        wxEvtHandler* control;
        wxEventType type;
        wxObjectEventFunction handler;
    };
    const Binding bindings[] = {
        {_buttonNew, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonNew)},
        {_buttonDelete, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonDelete)},
        {_buttonImport, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonImport)},
        {_buttonExport, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonExport)},
        {_buttonSave, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonSave)},
        {_buttonSaveAs, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonSaveAs)},
        {_listDrumSets, wxEVT_LISTBOX, wxCommandEventHandler(ToolDEPanel::OnListDrumSets)},
        {_listDrumSets, wxEVT_LISTBOX_DCLICK, wxCommandEventHandler(ToolDEPanel::OnListDrumSetsDClick)},
        {_textName, wxEVT_TEXT, wxCommandEventHandler(ToolDEPanel::OnTextName)},
        {_buttonAccept, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnNewAccept)},
        {_buttonCancel, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnNewCancel)},
        {_choiceInstrument, wxEVT_CHOICE, wxCommandEventHandler(ToolDEPanel::OnChoiceInstrument)},
        {_buttonLoadTexture, wxEVT_BUTTON, wxCommandEventHandler(ToolDEPanel::OnButtonLoadTexture)},
        {this, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ToolDEPanel::OnClose)},
    };
    for (const Binding& binding : bindings) {
        if (connect) {
            binding.control->Connect(binding.type, binding.handler, nullptr, this);
        } else {
            binding.control->Disconnect(binding.type, binding.handler, nullptr, this);
        }
    }
}

wxWindow* ToolDEPanel::GetButton(int which) const {
    switch (which) {
        case kNew: return _buttonNew;
        case kDelete: return _buttonDelete;
        case kImport: return _buttonImport;
        case kExport: return _buttonExport;
        case kSave: return _buttonSave;
        case kSaveAs: return _buttonSaveAs;
        case kAccept: return _buttonAccept;
        case kCancel: return _buttonCancel;
        case kLoadTexture: return _buttonLoadTexture;
        default: return nullptr;
    }
}

void ToolDEPanel::prv_RefreshViews() {
    if (DrillFrame* frame = GetDrillFrame()) {
        frame->RefreshViews();
    }
}

void ToolDEPanel::UpdateToolDisplay() {
    if (_textNamePrompt->IsShown()) {
        return;
    }
    Freeze();
    if (_currentDrumSet) {
        if (!_textNameWarning->IsShown()) {
            _textName->ChangeValue(_currentDrumSet->GetName());
        }
        _textCreator->ChangeValue(_currentDrumSet->GetCreator());
    }
    prv_UpdateEditableState();
    PopulateDrumSetListBox();
    Thaw();
    Refresh(false);
    Update();
}

void ToolDEPanel::prv_UpdateEditableState() {
    if (_currentDrumSet->IsEditable()) {
        EnableSection(0, true);
        EnableSection(1, true);
    } else {
        EnableSection(0, false);
        for (wxWindow* usable : std::initializer_list<wxWindow*>{_listDrumSets, _buttonNew, _buttonImport,
                                                                 _buttonSaveAs}) {
            usable->Enable(true);
        }
    }
    _textName->SetEditable(false);
    _textCreator->SetEditable(false);
}

void ToolDEPanel::prv_Relayout() {
    const int offset = GetScrollOffset();
    ScrollBy(-offset);
    GetContentSizer()->Layout();
    ScrollBy(offset);
    Refresh();
}

void ToolDEPanel::prv_SetNewMode(bool on) {
    Freeze();
    EnableSection(0, !on);
    EnableSection(1, !on);
    wxBoxSizer* general = GetSectionSizer(0);
    for (wxWindow* naming : std::initializer_list<wxWindow*>{_textNamePrompt, _buttonAccept, _buttonCancel}) {
        general->Show(naming, on);
        naming->Enable(on);
    }
    for (CdzTextCtrl* field : {_textName, _textCreator}) {
        field->Enable(on);
        field->SetEditable(on);
    }
    prv_Relayout();
    Thaw();
}

void ToolDEPanel::prv_ShowNameWarning() {
    if (_textNameWarning->IsShown()) {
        return;
    }
    Freeze();
    GetSectionSizer(0)->Show(_textNameWarning, true);
    _buttonAccept->Enable(false);
    prv_Relayout();
    Thaw();
    _textName->SetFocus();
}

void ToolDEPanel::prv_HideNameWarning() {
    if (!_textNameWarning->IsShown()) {
        return;
    }
    Freeze();
    GetSectionSizer(0)->Show(_textNameWarning, false);
    _buttonAccept->Enable(true);
    prv_Relayout();
    Thaw();
}

void ToolDEPanel::PopulateDrumSetListBox() {
    _listDrumSets->Clear();
    for (int i = 0; i < _drumSetSingleton->GetDrumSetCount(); ++i) {
        DrumSet* drumSet = _drumSetSingleton->GetDrumSetAt(i);
        if (drumSet == nullptr) {
            wxLogWarning("ToolDEPanel::PopulateDrumSetListBox drumSetProfile(%i) doesn't exist", i);
            continue;
        }
        _listDrumSets->Append(drumSet->GetName(), drumSet);
    }
    if (_currentDrumSet) {
        const int row = _listDrumSets->FindString(_currentDrumSet->GetName(), true);
        if (row != wxNOT_FOUND) {
            _listDrumSets->SetSelection(row);
        }
    }
}

void ToolDEPanel::PopulateEquipmentChoice() {
    for (EquipmentTexture* entry : _gui->GetEquipmentList(PerformerModels::kMaleModelName)) {
        if (entry->GetId() > 1800 && entry->GetId() < 1900) {
            _choiceInstrument->Append(wxGetTranslation(entry->GetName()), entry);
        }
    }
    if (_currentEquipment != nullptr) {
        _choiceInstrument->SetStringSelection(wxGetTranslation(_currentEquipment->GetName()));
    } else {
        wxLogWarning("ToolDEPanel::PopulateEquipmentChoice - _currentEquipment doesn't exist!");
    }
}

bool ToolDEPanel::prv_HasUnsavedChanges() const { return !_undo->IsSaved() && _currentDrumSet->IsEditable(); }

void ToolDEPanel::prv_AddUndo() {
    if (_currentDrumSet) {
        _undo->AddAction(std::make_unique<UADrumSetChange>(_undoTarget.get()));
    }
}

bool ToolDEPanel::PromptSaveChanges(bool useOwnMessage, const wxString& message, int* answer) {
    const wxString question =
        useOwnMessage ? message
                      : wxString("Warning:\nChanges to this DrumSet have not been saved,\nwould you like to save the "
                                 "changes now?");
    if (!prv_HasUnsavedChanges()) {
        return true;
    }
    const int chosen = PromptService::Get().ShowMessage(
        question, cdz::misc::GetMessageCaption(), wxYES_NO | wxCANCEL | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP,
        this);
    if (answer != nullptr) {
        *answer = chosen;
    }
    if (chosen == wxYES) {
        wxCommandEvent save;
        OnButtonSave(save);
        // A save that failed keeps the changes: the caller stops.
        return !prv_HasUnsavedChanges();
    }
    return chosen == wxNO;
}

bool ToolDEPanel::prv_LoadDrumSet(DrumSet* drumSet) {
    if (_gui->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName) == nullptr || drumSet == nullptr) {
        return false;
    }
    _currentDrumSet->Unload();
    _currentDrumSet->LoadDrumSet(drumSet->GetFileName(), true);
    // The steps recorded on another set would give this one that set's textures.
    _undo->Clear();
    return SetDrumSetToModel(_currentDrumSet.get());
}

void ToolDEPanel::prv_LoadDefaultDrumSet() {
    _currentDrumSet->Unload();
    _currentDrumSet->LoadDrumSet(wxFileName(kDefaultDrumSet), true);
    _currentDrumSet->SetName(wxEmptyString);
}

void ToolDEPanel::OnListDrumSets(wxCommandEvent& event) {
    int answer = wxYES;
    if (!PromptSaveChanges(false, wxEmptyString, &answer)) {
        return;
    }
    if (answer == wxNO) {
        _undo->RevertToSaved();
    }
    wxBusyCursor busy;
    auto* drumSet = static_cast<DrumSet*>(event.GetClientData());
    if (drumSet == nullptr && event.GetSelection() >= 0 &&
        event.GetSelection() < int(_listDrumSets->GetCount())) {
        drumSet = static_cast<DrumSet*>(_listDrumSets->GetClientData(event.GetSelection()));
    }
    prv_LoadDrumSet(drumSet);
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolDEPanel::OnListDrumSetsDClick(wxCommandEvent& event) { OnListDrumSets(event); }

void ToolDEPanel::OnButtonNew(wxCommandEvent&) {
    int answer = wxYES;
    if (!PromptSaveChanges(false, wxEmptyString, &answer)) {
        return;
    }
    if (answer == wxNO) {
        _undo->RevertToSaved();
    }
    _undo->Clear();
    _restoreOnCancel = true;
    _previousName = _currentDrumSet->GetName();
    prv_LoadDefaultDrumSet();
    SetDrumSetToModel(_currentDrumSet.get());
    UpdateToolDisplay();
    prv_SetNewMode(true);
    prv_ShowNameWarning();
    prv_RefreshViews();
}

void ToolDEPanel::OnButtonSaveAs(wxCommandEvent&) {
    _restoreOnCancel = false;
    prv_SetNewMode(true);
    prv_ShowNameWarning();
}

void ToolDEPanel::OnTextName(wxCommandEvent&) {
    if (_drumSetSingleton->GetDrumSetByName(_textName->GetValue()) != nullptr) {
        prv_ShowNameWarning();
    } else {
        prv_HideNameWarning();
    }
}

void ToolDEPanel::OnNewAccept(wxCommandEvent&) {
    wxBusyCursor busy;
    const wxString name = _textName->GetValue();
    if (!DrumEditorNameIsUsable(name)) {
        PromptService::Get().ShowMessage(_("The name you have chosen is not valid, please try again."), "Cadenzia",
                                         wxOK, nullptr);
        return;
    }
    const wxString previousName = _currentDrumSet->GetName();
    const wxString previousCreator = _currentDrumSet->GetCreator();
    const bool previousEditable = _currentDrumSet->IsEditable();
    _currentDrumSet->SetName(name);
    _currentDrumSet->SetCreator(_textCreator->GetValue());
    _currentDrumSet->SetEditable(true);
    if (!_currentDrumSet->WriteDrumSetFile(DrumEditorFileIn(cdz::misc::GetDrumsDir(true), name))) {
        // Nothing was stored: the set stays as it was and the user may try another name.
        _currentDrumSet->SetName(previousName);
        _currentDrumSet->SetCreator(previousCreator);
        _currentDrumSet->SetEditable(previousEditable);
        PromptService::Get().ShowMessage(_("The DrumSet could not be saved."), _("Cadenzia Error"),
                                         wxOK | wxICON_ERROR, nullptr);
        return;
    }
    _undo->Clear();
    _drumSetSingleton->LoadDrumSetProfiles();
    prv_SetNewMode(false);
    UpdateToolDisplay();
}

void ToolDEPanel::OnNewCancel(wxCommandEvent&) {
    prv_HideNameWarning();
    prv_SetNewMode(false);
    if (_restoreOnCancel) {
        if (DrumSet* previous = _drumSetSingleton->GetDrumSetByName(_previousName)) {
            prv_LoadDrumSet(previous);
        } else {
            wxLogWarning("ToolDEPanel::OnNewCancel DrumSetProfile(%s) doesn't exist", _previousName);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolDEPanel::OnButtonSave(wxCommandEvent&) {
    if (!_currentDrumSet->SaveDrumSet()) {
        PromptService::Get().ShowMessage(_("The DrumSet could not be saved."), _("Cadenzia Error"),
                                         wxOK | wxICON_ERROR, nullptr);
        return;
    }
    _drumSetSingleton->RemoveDrumSet(_currentDrumSet->GetName());
    _drumSetSingleton->LoadDrumSetProfiles();
    prv_HideNameWarning();
    _undo->SetSaved(true);
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolDEPanel::OnButtonDelete(wxCommandEvent&) {
    const int chosen = PromptService::Get().ShowMessage(
        "If you continue this DrumSet will be permanently Deleted.\nDo you wish to continue?",
        cdz::misc::GetMessageCaption(), wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP, this);
    if (chosen != wxYES) {
        return;
    }
    wxBusyCursor busy;
    // Only a set of the Drums folder is removed from the disk: an imported set
    // whose name was taken still names the file the user imported it from, and
    // what goes is the listed set of that name.
    const DrumSet* listed = _drumSetSingleton->GetDrumSetByName(_currentDrumSet->GetName());
    wxFileName file = listed != nullptr ? listed->GetFileName() : _currentDrumSet->GetFileName();
    wxFileName folder = wxFileName::DirName(cdz::misc::GetDrumsDir(true));
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (file.GetPath() == folder.GetPath() && file.FileExists()) {
        wxRemoveFile(file.GetFullPath());
    }
    _drumSetSingleton->RemoveDrumSet(_currentDrumSet->GetName());
    if (DrumSet* drumSet = _drumSetSingleton->GetDefaultDrumSet()) {
        prv_LoadDrumSet(drumSet);
    } else {
        wxLogError("ToolDEPanel::ToolDEPanel Default DrumSet doesn't exist");
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolDEPanel::OnButtonImport(wxCommandEvent&) {
    const wxString path = PromptService::Get().ChooseFile(
        this, _("Choose a DrumSet to Import"), cdz::misc::GetDrumsDir(true), wxEmptyString,
        _("DrumSet (*.drum)|*.drum|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        prv_RefreshViews();
        return;
    }
    wxBusyCursor busy;
    wxFileName chosen(path);
    wxFileName folder = wxFileName::DirName(cdz::misc::GetDrumsDir(true));
    chosen.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    if (wxFileName::DirName(chosen.GetPath()).SameAs(folder)) {
        PromptService::Get().ShowMessage(_("That drumSet is already in the system."), "Cadenzia", wxOK, nullptr);
        return;
    }
    // Read into a set of its own first: a file that fails leaves the working copy as it was.
    auto imported = std::make_unique<DrumSet>();
    if (!imported->LoadDrumSet(chosen, true)) {
        imported->Unload();
        PromptService::Get().ShowMessage(_("Importing DrumSet Failed!"), "Cadenzia", wxOK, nullptr);
        return;
    }
    imported->Unload();
    _currentDrumSet->Unload();
    _currentDrumSet->LoadDrumSet(chosen, true);
    _undo->Clear();
    SetDrumSetToModel(_currentDrumSet.get());
    if (_drumSetSingleton->GetDrumSetByName(_currentDrumSet->GetName()) != nullptr) {
        PromptService::Get().ShowMessage(_("A DrumSet with that name already exists, please change it."), "Cadenzia",
                                         wxOK, nullptr);
        UpdateToolDisplay();
        prv_ShowNameWarning();
    } else if (!DrumEditorNameIsUsable(_currentDrumSet->GetName()) ||
               !_currentDrumSet->WriteDrumSetFile(
                   DrumEditorFileIn(cdz::misc::GetDrumsDir(true), _currentDrumSet->GetName()))) {
        PromptService::Get().ShowMessage(_("Importing DrumSet Failed!"), "Cadenzia", wxOK, nullptr);
        UpdateToolDisplay();
        prv_ShowNameWarning();
    } else {
        PromptService::Get().ShowMessage(_("Importing DrumSet Successful!"), "Cadenzia", wxOK, nullptr);
        _drumSetSingleton->LoadDrumSetProfiles();
        prv_HideNameWarning();
        UpdateToolDisplay();
    }
    prv_RefreshViews();
}

void ToolDEPanel::OnButtonExport(wxCommandEvent&) {
    const wxString folder =
        PromptService::Get().ChooseFolder(this, _("Choose a Directory to Export this DrumSet"), wxEmptyString);
    if (!folder.empty()) {
        wxBusyCursor busy;
        const wxFileName kept = _currentDrumSet->GetFileName();
        if (_currentDrumSet->WriteDrumSetFile(DrumEditorFileIn(folder, _currentDrumSet->GetName()))) {
            PromptService::Get().ShowMessage(_("Exporting DrumSet Successful!"), "Cadenzia", wxOK, nullptr);
        } else {
            PromptService::Get().ShowMessage(_("Exporting DrumSet Failed!"), _("Cadenzia Error"),
                                             wxOK | wxICON_ERROR, nullptr);
        }
        _currentDrumSet->SetFileName(kept);
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolDEPanel::OnButtonLoadTexture(wxCommandEvent&) {
    const wxString path = PromptService::Get().ChooseFile(this, _("Choose an Image to Open"),
                                                          cdz::misc::GetDrumsDir(true), wxEmptyString,
                                                          wxImage::GetImageExtWildcard(),
                                                          wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        return;
    }
    wxBusyCursor busy;
    if (DrillFrame* frame = GetDrillFrame(); frame != nullptr && frame->GetPanelMain() != nullptr &&
                                             frame->GetPanelMain()->GetGLWindow() != nullptr) {
        frame->GetPanelMain()->GetGLWindow()->SetCurrentContext();
    }
    if (_currentEquipment == nullptr) {
        wxLogWarning("ToolDEPanel::PopulateEquipmentChoice: _currentEquipment doesn't exist!");
    } else {
        auto step = std::make_unique<UADrumSetChange>(_undoTarget.get());
        if (_currentDrumSet->LoadTexture(wxFileName(path), _currentEquipment->GetId())) {
            _undo->AddAction(std::move(step));
            SetDrumSetToModel(_currentDrumSet.get());
        } else {
            PromptService::Get().ShowMessage(
                wxString::Format(_("The picture '%s' could not be read."), wxFileName(path).GetFullName()),
                _("Cadenzia Error"), wxOK | wxICON_ERROR, nullptr);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolDEPanel::OnChoiceInstrument(wxCommandEvent& event) {
    wxBusyCursor busy;
    auto* entry = static_cast<EquipmentTexture*>(event.GetClientData());
    if (entry == nullptr && _choiceInstrument->GetSelection() != wxNOT_FOUND) {
        entry = static_cast<EquipmentTexture*>(_choiceInstrument->GetClientData(_choiceInstrument->GetSelection()));
    }
    if (entry == nullptr) {
        return;
    }
    _currentEquipment = entry;
    ModelControl* models = _gui->GetModelControl();
    models->SetCurrentModel(PerformerModels::kMaleModelName, _modelInstance);
    models->SetEquipment(entry->GetName());
    SetDrumSetToModel(_currentDrumSet.get());
    _gui->UpdateModelAnimation(0.001, 15);
    prv_RefreshViews();
    _gui->UpdateModelAnimation(0.001, 15);
    prv_RefreshViews();
}

void ToolDEPanel::OnClose(wxCloseEvent& event) {
    if (PromptSaveChanges(false, wxEmptyString, nullptr) || !event.CanVeto()) {
        event.Skip();
    } else {
        event.Veto();
    }
}

void ToolDEPanel::SetupCamera() {
    EquipmentStudio::SetupCamera(_gui);
    prv_RefreshViews();
}

void ToolDEPanel::prv_CreatePreviewModel() {
    ModelControl* models = _gui->GetModelControl();
    models->LoadBodies();
    _modelInstance = models->NewModelInstance(PerformerModels::kMaleModelName);
    models->SetCurrentModel(PerformerModels::kMaleModelName, _modelInstance);
    models->SetEquipment("snare");
    models->SetUpperBodyPose(1710, 0.0f);
    if (ModelGroup* group = models->GetModelGroup(PerformerModels::kMaleModelName)) {
        group->SetUniformByName(_modelInstance, "Cadenzia");
    }
}

void ToolDEPanel::prv_DeletePreviewModel() {
    ModelControl* models = _gui->GetModelControl();
    models->SetCurrentModel(PerformerModels::kMaleModelName, _modelInstance);
    if (ModelGroup* group = models->GetModelGroup(PerformerModels::kMaleModelName)) {
        group->DeleteModelSetInstance(_modelInstance);
    }
}

void ToolDEPanel::prv_CreateBannerProp() { _bannerProp = EquipmentStudio::MakeBannerBox(); }

void ToolDEPanel::prv_DeleteBannerProp() { _bannerProp.reset(); }

bool ToolDEPanel::SetDrumSetToModel(DrumSet* drumSet) {
    ModelGroup* group = _gui->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName);
    if (group == nullptr) {
        return false;
    }
    group->SetDrumSet(drumSet, _modelInstance);
    if (!EquipmentStudio::ShowBanner(*_bannerProp, _currentDrumSet->GetBanner())) {
        GetDebugTextStream() << "Logo Does Not Exist \n";
    }
    return true;
}
