/*
 * Carries the file work of an equipment editor: one working copy is loaded, named, saved, deleted,
 * imported or exported, and shown on a studio model. The button handlers hand _itemOps and the
 * derived panel's texts to the flows, which reach the item through that interface and so stay the
 * same for different kinds. _undo decides whether there are changes to ask about, and flows that
 * put another item in the working copy clear its steps. _itemOps and _undo must both exist before
 * a button can be pressed, and prv_CloseEditor ends the use of both.
 */
#include "tools/view/ToolEquipmentPanel.h"

#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PromptService.h"
#include "view/PromptOver.h"
#include "view/Camera.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "performers/PerformerListSingleton.h"
#include "props/Prop.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "tools/view/EquipmentStudio.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {
const wxColour kEquipmentWarningColour(251, 26, 31);

wxFileName EquipmentFileIn(const wxString& folder, const wxString& name, const char* extension) {
    return wxFileName(folder, name + extension);
}

// True only for a file directly in the folder: Drums/old/a.drum has the path Drums/old and does
// not count as being in Drums. The file is taken by value because Normalize changes it, and
// relative paths are resolved against the working directory.
bool EquipmentFileInFolder(wxFileName file, const wxString& folderPath, bool comparePathText) {
    wxFileName folder = wxFileName::DirName(folderPath);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    // The text comparison treats two spellings of one folder as different, for instance when only
    // the case differs; SameAs below follows the platform's own rule on case.
    if (comparePathText) {
        return file.GetPath() == folder.GetPath();
    }
    return wxFileName::DirName(file.GetPath()).SameAs(folder);
}
}  // namespace

ToolEquipmentPanel::ToolEquipmentPanel(wxWindow* parent, const wxString& modelName)
    : ToolPanelEditor(parent), _modelName(modelName) {}

ToolEquipmentPanel::~ToolEquipmentPanel() = default;

void ToolEquipmentPanel::prv_BeginStudio() {
    // The user's setting is read before it is overwritten. A second call without prv_EndStudio
    // between them would store the forced true and lose the user's choice.
    _savedPropTextures = GlobalSettings::Instance()->IsPropTexturesEnabled();
    GlobalSettings::Instance()->SetPropTexturesEnabled(true);
    prv_CreateBannerProp();
}

void ToolEquipmentPanel::prv_EndStudio() {
    prv_DeleteBannerProp();
    GlobalSettings::Instance()->SetPropTexturesEnabled(_savedPropTextures);
}

// The controls are added in the order they appear on the panel. Captions arrive untranslated and
// go through _() in the lambdas, while promptLast and warningFirst arrive translated and are used
// as they are.
void ToolEquipmentPanel::prv_CreateGeneralSection(const Words& words) {
    wxBoxSizer* general = GetSectionSizer(0);
    auto button = [&](const wxString& text, int flags) {
        auto* made = new myPropertiesButtonHalf(this, wxID_ANY, _(text));
        general->Add(made, 0, flags | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    auto caption = [&](const wxString& text) {
        auto* made = new myStaticText(this, wxID_ANY, _(text));
        general->Add(made, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_LEFT, 5);
        return made;
    };
    auto field = [&]() {
        auto* made = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20), 0,
                                     wxDefaultValidator, "text");
        general->Add(made, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
        return made;
    };
    // Leaves adding to the sizer to the caller, which sets the font or the colour first.
    auto notice = [&](const wxString& text) {
        auto* made = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
        made->Wrap(140);
        return made;
    };
    // wxTRANSLATE only marks the text for the message catalogue; the translation itself happens in
    // the button lambda.
    _buttonNew = button(wxTRANSLATE("New"), wxALL);
    _buttonDelete = button(wxTRANSLATE("Delete"), wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonImport = button(wxTRANSLATE("Import"), wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonExport = button(wxTRANSLATE("Export"), wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonSave = button(wxTRANSLATE("Save"), wxLEFT | wxRIGHT | wxBOTTOM);
    _buttonSaveAs = button(wxTRANSLATE("Save As"), wxLEFT | wxRIGHT | wxBOTTOM);
    _labelList = caption(words.listCaption);
    _list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(112, 120), 0, nullptr, words.listStyle);
    general->Add(_list, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _labelName = caption(words.nameCaption);
    _textNamePrompt =
        notice("*" + _("Please set the") + "\n" + _("Name and Creator") + "\n" + words.promptLast);
    wxFont bold = _textNamePrompt->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    _textNamePrompt->SetFont(bold);
    general->Add(_textNamePrompt, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    _textNameWarning = notice(words.warningFirst + "\n" + _("Name already exists,") + "\n" + _("please change"));
    _textNameWarning->SetForegroundColour(kEquipmentWarningColour);
    general->Add(_textNameWarning, 0, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    _textName = field();
    _labelCreator = caption(words.creatorCaption);
    _textCreator = field();
    _buttonAccept = new myPropertiesButtonHalf(this, wxID_ANY, _("Accept"));
    _buttonAccept->SetHighlight(true);
    general->Add(_buttonAccept, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    _buttonCancel = new myPropertiesButtonHalf(this, wxID_ANY, _("Cancel"));
    _buttonCancel->SetHighlight(true);
    general->Add(_buttonCancel, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    // The naming controls start hidden. They must already be in the sizer, since Hide looks for
    // the window among the sizer's items.
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{_textNamePrompt, _textNameWarning, _buttonAccept,
                                                             _buttonCancel}) {
        general->Hide(hidden);
    }
}

// Disconnect finds a handler only when type, function and sink match those given to Connect, so
// one table of bindings serves both directions. The panel is passed as the sink because the
// handlers are its methods, not the control's.
void ToolEquipmentPanel::prv_Connect(std::initializer_list<Binding> bindings, bool connect) {
    for (const Binding& binding : bindings) {
        if (connect) {
            binding.control->Connect(binding.type, binding.handler, nullptr, this);
        } else {
            binding.control->Disconnect(binding.type, binding.handler, nullptr, this);
        }
    }
}

// Calls with true and false must alternate: connecting twice would run a handler twice for one
// click. The list and Cancel are not in this table; prv_ListItem and prv_CancelNewItem are there
// for a derived panel's own handlers.
void ToolEquipmentPanel::prv_ConnectGeneral(bool connect) {
    prv_Connect(
        {
            {_buttonNew, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonNew)},
            {_buttonDelete, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonDelete)},
            {_buttonImport, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonImport)},
            {_buttonExport, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonExport)},
            {_buttonSave, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonSave)},
            {_buttonSaveAs, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnButtonSaveAs)},
            {_textName, wxEVT_TEXT, wxCommandEventHandler(ToolEquipmentPanel::OnTextName)},
            {_buttonAccept, wxEVT_BUTTON, wxCommandEventHandler(ToolEquipmentPanel::OnNewAccept)},
            {this, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(ToolEquipmentPanel::OnClose)},
        },
        connect);
}

wxWindow* ToolEquipmentPanel::GetButton(int which) const {
    switch (which) {
        case kNew: return _buttonNew;
        case kDelete: return _buttonDelete;
        case kImport: return _buttonImport;
        case kExport: return _buttonExport;
        case kSave: return _buttonSave;
        case kSaveAs: return _buttonSaveAs;
        case kAccept: return _buttonAccept;
        case kCancel: return _buttonCancel;
        // kFirstEditButton and the numbers after it end here.
        default: return nullptr;
    }
}

void ToolEquipmentPanel::prv_RefreshViews() {
    // Without a frame there is nothing to refresh, so the flows may call this at any time.
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

void ToolEquipmentPanel::prv_ShowNameAndCreator(const wxString& name, const wxString& creator) {
    // A name the user is still correcting stays in its field.
    if (!_textNameWarning->IsShown()) {
        // ChangeValue sends no text event, unlike SetValue, so filling the field from the item
        // does not set off OnTextName and its name check.
        _textName->ChangeValue(name);
    }
    _textCreator->ChangeValue(creator);
}

void ToolEquipmentPanel::prv_SelectListed(const wxString& name) {
    // The search respects case: "red" does not select a row named "Red". When no row matches, the
    // selection stays as it was.
    const int row = _list->FindString(name, true);
    if (row != wxNOT_FOUND) {
        _list->SetSelection(row);
    }
}

void ToolEquipmentPanel::prv_UpdateEditableState(bool editable) {
    if (editable) {
        EnableSection(0, true);
        EnableSection(1, true);
    } else {
        // The whole section is switched off first and the usable controls switched on again, so
        // the order matters. What remains are the ways to another item or to a copy of this one:
        // the list, New, Import and Save As.
        EnableSection(0, false);
        for (wxWindow* usable : std::initializer_list<wxWindow*>{_list, _buttonNew, _buttonImport, _buttonSaveAs}) {
            usable->Enable(true);
        }
    }
    // Outside the naming mode the name and creator are only shown, even for an editable item.
    // prv_SetNewMode(true) makes them writable, so it has to come after this method when naming
    // starts.
    _textName->SetEditable(false);
    _textCreator->SetEditable(false);
}

// The layout places the controls as if the panel were not scrolled. With an offset of 40 the
// content therefore moves by -40, is laid out, and moves by 40 again; the Freeze and Thaw in the
// callers hide the jump.
void ToolEquipmentPanel::prv_Relayout() {
    const int offset = GetScrollOffset();
    ScrollBy(-offset);
    GetContentSizer()->Layout();
    ScrollBy(offset);
    Refresh();
}

void ToolEquipmentPanel::prv_SetNewMode(bool on) {
    Freeze();
    // The sections come first and the naming controls after them, because those belong to section
    // 0 and would be disabled with it. Leaving the mode enables both sections whatever the item
    // allows, so the flows that end it call UpdateToolDisplay afterwards.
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

void ToolEquipmentPanel::prv_ShowNameWarning() {
    // The check runs on each text event, and this return spares a new layout and a change of focus
    // while the warning already stands.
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

void ToolEquipmentPanel::prv_HideNameWarning() {
    if (!_textNameWarning->IsShown()) {
        return;
    }
    Freeze();
    GetSectionSizer(0)->Show(_textNameWarning, false);
    // Accept comes back even when the field is empty; prv_CheckNameField sets it once more after
    // this call for that reason.
    _buttonAccept->Enable(true);
    prv_Relayout();
    Thaw();
}

bool ToolEquipmentPanel::prv_SettleUnsavedChanges() {
    // Starts as Yes because prv_PromptSaveChanges leaves the answer untouched when there is
    // nothing to save, and only a real No may throw changes away.
    int answer = wxYES;
    if (!prv_AskSaveChanges(&answer)) {
        return false;
    }
    if (answer == wxNO) {
        _undo->RevertToSaved();
    }
    return true;
}

// Refuses "", ".", ".." and names such as "a/b". The forbidden characters depend on the platform,
// so both slashes are added to keep the file inside the folder on each of them.
bool ToolEquipmentPanel::prv_NameIsUsable(const wxString& name) {
    return !name.empty() && name.find_first_of(wxFileName::GetForbiddenChars() + "/\\") == wxString::npos &&
           name != "." && name != "..";
}

bool ToolEquipmentPanel::prv_CheckNewName(const wxString& name) {
    if (prv_NameIsUsable(name)) {
        return true;
    }
    PromptService::Get().ShowMessage(_("The name you have chosen is not valid, please try again."), "Cadenzia", wxOK);
    return false;
}

bool ToolEquipmentPanel::prv_PromptSaveChanges(const wxString& question, int* answer) {
    // With nothing to save no question appears, and the answer keeps the value the caller gave it.
    if (!prv_HasUnsavedChanges()) {
        return true;
    }
    const int chosen = PromptOver(this)->ShowMessage(
        question, cdz::misc::GetMessageCaption(), wxYES_NO | wxCANCEL | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP);
    if (answer != nullptr) {
        *answer = chosen;
    }
    if (chosen == wxYES) {
        prv_SaveCurrent();
        // A save that failed keeps the changes: the caller stops.
        return !prv_HasUnsavedChanges();
    }
    // Yes was dealt with above, so only No lets the caller go on here; Cancel gives false.
    return chosen == wxNO;
}

void* ToolEquipmentPanel::prv_ListedItem(wxCommandEvent& event) const {
    void* item = event.GetClientData();
    // An event may come without client data, and its selection may be -1, so the row is checked
    // against the list before it is read. The result can still be null, which prv_LoadListed
    // answers with false.
    if (item == nullptr && event.GetSelection() >= 0 && event.GetSelection() < int(_list->GetCount())) {
        item = _list->GetClientData(event.GetSelection());
    }
    return item;
}

void ToolEquipmentPanel::prv_StartNaming(bool restoreOnCancel) {
    _restoreOnCancel = restoreOnCancel;
    prv_SetNewMode(true);
    // A name already in the field sends no text event, so it is checked here: with Save As, a
    // listed name brings up the warning and keeps Accept off until the user changes it. It follows
    // prv_SetNewMode, which would otherwise enable Accept again.
    prv_CheckNameField();
    _textName->SetFocus();
}

// If "Red" is taken, typing it shows the warning and turns Accept off, "Red2" hides the warning
// and turns Accept on, and an emptied field hides the warning but leaves Accept off.
void ToolEquipmentPanel::prv_CheckNameField() {
    const wxString name = _textName->GetValue();
    if (prv_NameIsTaken(name)) {
        prv_ShowNameWarning();
    } else {
        prv_HideNameWarning();
    }
    // An empty field clashes with no name, yet there is nothing to accept.
    _buttonAccept->Enable(!_textNameWarning->IsShown() && !name.empty());
}

bool ToolEquipmentPanel::prv_EndNaming() {
    // Goes before prv_SetNewMode because hiding the warning enables Accept, which the next call
    // disables again. It also lets prv_ShowNameAndCreator write the name field once more.
    prv_HideNameWarning();
    prv_SetNewMode(false);
    return _restoreOnCancel;
}

// An item that is not editable never counts as changed, so leaving it brings no question.
bool ToolEquipmentPanel::prv_HasUnsavedChanges() const { return !_undo->IsSaved() && _itemOps->IsEditable(); }

void ToolEquipmentPanel::prv_SaveCurrent() { prv_SaveItem(*_itemOps, prv_FileTexts()); }

bool ToolEquipmentPanel::prv_LoadListed(const void* listed) {
    return listed != nullptr && prv_LoadListedFile(_itemOps->GetListedFile(listed));
}

bool ToolEquipmentPanel::prv_LoadListedFile(const wxFileName& file) {
    // Checked before anything is read: without the model group the working copy and its undo steps
    // stay as they were.
    if (ModelControl::Instance()->GetModelGroup(_modelName) == nullptr) {
        return false;
    }
    _itemOps->LoadForEditing(file);
    // The steps recorded on another item would give this one that item's looks.
    _undo->Clear();
    return prv_ShowWorkingCopy();
}

void ToolEquipmentPanel::prv_LoadDefaultFile() {
    _itemOps->LoadForEditing(wxFileName(_itemOps->GetDefaultFile()));
    _itemOps->SetName(wxEmptyString);
}

void ToolEquipmentPanel::prv_ListItem(wxCommandEvent& event) {
    if (!prv_SettleUnsavedChanges()) {
        return;
    }
    wxBusyCursor busy;
    // The result is not needed, since the display is brought up to date whether or not an item was
    // loaded.
    prv_LoadListed(prv_ListedItem(event));
    UpdateToolDisplay();
    prv_RefreshViews();
}

bool ToolEquipmentPanel::prv_CancelNewItem() {
    // After Save As nothing has to be restored, so nothing can be missing and the answer stays
    // true.
    bool found = true;
    if (prv_EndNaming()) {
        wxFileName previous;
        // The item is looked up by name because the list may have changed since New was pressed.
        // When it is gone, the working copy remains the nameless default and the false result
        // tells the caller.
        found = _itemOps->FindListed(_previousName, &previous);
        if (found) {
            prv_LoadListedFile(previous);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
    return found;
}

// Once _undo is reset, prv_HasUnsavedChanges and the flows using _undo must not run, so questions
// about changes belong before this call. The working copy is unloaded last, after the undo steps
// and the studio body have gone.
void ToolEquipmentPanel::prv_CloseEditor() {
    _undo.reset();
    prv_DeletePreviewModel();
    prv_EndStudio();
    _itemOps->Unload();
}

wxString ToolEquipmentPanel::prv_ChooseImage(const wxString& folder, const wxString& wildcard) {
    return PromptOver(this)->ChooseFile(_("Choose an Image to Open"), folder, wxEmptyString, wildcard,
                                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

void ToolEquipmentPanel::prv_ShowUnreadablePicture(const wxString& path) {
    PromptService::Get().ShowMessage(
        wxString::Format(_("The picture '%s' could not be read."), wxFileName(path).GetFullName()), _("Cadenzia Error"),
        wxOK | wxICON_ERROR);
}

void ToolEquipmentPanel::OnButtonNew(wxCommandEvent&) {
    if (!prv_SettleUnsavedChanges()) {
        return;
    }
    _undo->Clear();
    // Taken before the default file replaces the working copy and its name; prv_CancelNewItem
    // finds the way back by it.
    _previousName = _itemOps->GetName();
    prv_LoadDefaultFile();
    prv_ShowWorkingCopy();
    UpdateToolDisplay();
    // Comes after UpdateToolDisplay so that the control states set by the naming mode are the ones
    // that last.
    prv_StartNaming(true);
    prv_RefreshViews();
}

void ToolEquipmentPanel::OnButtonDelete(wxCommandEvent&) { prv_DeleteItem(*_itemOps, prv_FileTexts()); }

void ToolEquipmentPanel::OnButtonImport(wxCommandEvent&) { prv_ImportItem(*_itemOps, prv_FileTexts()); }

void ToolEquipmentPanel::OnButtonExport(wxCommandEvent&) { prv_ExportItem(*_itemOps, prv_FileTexts()); }

void ToolEquipmentPanel::OnButtonSave(wxCommandEvent&) { prv_SaveItem(*_itemOps, prv_FileTexts()); }

// The working copy with its changes is what gets the new name, so there is no question about
// unsaved changes, and Cancel has nothing to load back.
void ToolEquipmentPanel::OnButtonSaveAs(wxCommandEvent&) { prv_StartNaming(false); }

void ToolEquipmentPanel::OnNewAccept(wxCommandEvent&) { prv_AcceptNewItem(*_itemOps, prv_FileTexts()); }

void ToolEquipmentPanel::OnTextName(wxCommandEvent&) { prv_CheckNameField(); }

void ToolEquipmentPanel::OnClose(wxCloseEvent& event) {
    // The question comes first, so the user can save even when the close cannot be stopped; in
    // that case Cancel no longer holds the panel open. Skip passes the event on to the handling
    // that really closes the window.
    if (prv_AskSaveChanges(nullptr) || !event.CanVeto()) {
        event.Skip();
    } else {
        event.Veto();
    }
}

void ToolEquipmentPanel::SetupCamera() {
    EquipmentStudio::SetupCamera(_gui, prv_ShowsTallEquipment());
    prv_RefreshViews();
}

void ToolEquipmentPanel::OpenStudio(wxWindow* parent) {
    if (Camera* camera = _gui->GetCamera()) {
        // The field view's state is pushed before SetupCamera changes the camera; the other way
        // round, the studio's view would be saved.
        camera->PushState();
    }
    SetupCamera();
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        frame->RefreshViews();
    }
}

void ToolEquipmentPanel::DrawStudio() { EquipmentStudio::Draw(_gui, _bannerProp.get(), _modelName, _modelInstance); }

void ToolEquipmentPanel::prv_CreateBannerProp() { _bannerProp = EquipmentStudio::MakeBannerBox(); }

void ToolEquipmentPanel::prv_DeleteBannerProp() { _bannerProp.reset(); }

int ToolEquipmentPanel::NewPreviewInstance() {
    ModelControl* models = ModelControl::Instance();
    _modelInstance = models->NewModelInstance(_modelName);
    ModelGroup* group = models->GetModelGroup(_modelName);
    // A missing group or instance gives serial 0 instead of a crash, so the panel can exist
    // without a studio body.
    const ModelSetInstance* made = group != nullptr ? group->GetInstance(_modelInstance) : nullptr;
    // The index moves when a body before it goes, the serial does not: a body made at index 5 sits
    // at 4 after the one at 2 is released, and is still found by its serial.
    _modelSerial = made != nullptr ? made->GetSerial() : 0;
    return _modelInstance;
}

void ToolEquipmentPanel::prv_DeletePreviewModel() {
    ModelControl* models = ModelControl::Instance();
    ModelGroup* group = models->GetModelGroup(_modelName);
    // Found by its serial: a drill read while the editor stayed open took it
    // with the old drill's bodies, and the index may now be a performer's.
    const int index = group != nullptr ? group->FindInstance(_modelSerial) : -1;
    if (index >= 0) {
        models->SetCurrentModel(_modelName, index);
        // Through the performer list, which moves the indices of the bodies after it.
        PerformerListSingleton::GetInstance()->ReleaseModelInstance(_modelName, index);
    }
    _modelInstance = -1;
    _modelSerial = 0;
}

void ToolEquipmentPanel::prv_AcceptNewItem(ItemOps& item, const FileTexts& texts) {
    wxBusyCursor busy;
    const wxString name = _textName->GetValue();
    // Only the form of the name is checked here. A taken name is kept out by prv_CheckNameField,
    // which disables Accept for it.
    if (!prv_CheckNewName(name)) {
        return;
    }
    // The new values must be in the item before WriteFile stores it, so the old ones are kept for
    // putting back if the write fails.
    const wxString previousName = item.GetName();
    const wxString previousCreator = item.GetCreator();
    const bool previousEditable = item.IsEditable();
    item.SetName(name);
    item.SetCreator(_textCreator->GetValue());
    // A copy made from an item that was not editable can be edited under its new name.
    item.SetEditable(true);
    if (!item.WriteFile(EquipmentFileIn(item.GetFolder(), name, item.GetExtension()))) {
        // Nothing was stored: the item stays as it was and the user may try another name.
        item.SetName(previousName);
        item.SetCreator(previousCreator);
        item.SetEditable(previousEditable);
        PromptService::Get().ShowMessage(texts.notSaved, _("Cadenzia Error"), wxOK | wxICON_ERROR);
        return;
    }
    _undo->Clear();
    item.ReloadListed();
    // The warning needs no hiding, as Accept is disabled while it stands.
    prv_SetNewMode(false);
    UpdateToolDisplay();
}

void ToolEquipmentPanel::prv_SaveItem(ItemOps& item, const FileTexts& texts) {
    // After a failed save _undo is not marked as saved. prv_PromptSaveChanges relies on this: it
    // sees the changes still there and stops its caller.
    if (!item.Save()) {
        PromptService::Get().ShowMessage(texts.notSaved, _("Cadenzia Error"), wxOK | wxICON_ERROR);
        return;
    }
    item.ListSaved();
    // The warning may still stand from an import whose name was taken. It goes before
    // UpdateToolDisplay so that the name field can be filled again.
    prv_HideNameWarning();
    _undo->SetSaved(true);
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolEquipmentPanel::prv_DeleteItem(ItemOps& item, const FileTexts& texts) {
    // No is the default button, so pressing Enter by habit deletes nothing.
    const int chosen =
        PromptOver(this)->ShowMessage(texts.deleteQuestion, cdz::misc::GetMessageCaption(),
                                      wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP);
    if (chosen != wxYES) {
        return;
    }
    wxBusyCursor busy;
    // Only an item of the kind's folder is removed from the disk: an imported item
    // whose name was taken still names the file the user imported it from, and
    // what goes is the listed item of that name.
    wxFileName file;
    if (!item.FindListed(item.GetName(), &file)) {
        file = item.GetFileName();
    }
    // When this fails, the item still leaves the list below while the file stays on the disk.
    if (EquipmentFileInFolder(file, item.GetFolder(), texts.deleteComparesPathText) && file.FileExists()) {
        wxRemoveFile(file.GetFullPath());
    }
    item.RemoveListed(item.GetName());
    // The working copy was the item just deleted, so the default one takes its place before the
    // display is updated.
    prv_LoadDefaultListed();
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolEquipmentPanel::prv_ImportItem(ItemOps& item, const FileTexts& texts) {
    const wxString path = PromptOver(this)->ChooseFile(texts.importCaption, item.GetFolder(), wxEmptyString,
                                                       texts.importFilter, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (path.empty()) {
        prv_RefreshViews();
        return;
    }
    wxBusyCursor busy;
    wxFileName chosen(path);
    if (texts.importAbsolutePath) {
        chosen.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    }
    // Passing false compares the folders themselves, even for a kind whose delete compares path
    // texts. A file already in the folder needs no copy, and the working copy is left alone.
    if (EquipmentFileInFolder(chosen, item.GetFolder(), false)) {
        PromptService::Get().ShowMessage(texts.alreadyInSystem, "Cadenzia", wxOK);
        return;
    }
    // Read into an item of its own first: a file that fails leaves the working copy as it was.
    if (!item.Probe(chosen)) {
        PromptService::Get().ShowMessage(
            texts.importFailed + "\n" + wxString::Format(texts.importDamaged, chosen.GetFullName()), "Cadenzia", wxOK);
        return;
    }
    // From here on the imported item is the working copy, and it stays so even if its name is
    // taken or it cannot be stored in the folder.
    item.LoadForEditing(chosen);
    _undo->Clear();
    prv_ShowWorkingCopy();
    if (item.FindListed(item.GetName(), nullptr)) {
        PromptService::Get().ShowMessage(texts.nameTaken, "Cadenzia", wxOK);
        // Must precede the warning: while that is shown, prv_ShowNameAndCreator leaves the name
        // field alone and the imported name would not appear in it.
        UpdateToolDisplay();
        prv_ShowNameWarning();
    } else if (!prv_NameIsUsable(item.GetName()) ||
               !item.WriteFile(EquipmentFileIn(item.GetFolder(), item.GetName(), item.GetExtension()))) {
        // Reached by an unusable name as well as by a failed write. The name comes from the file
        // rather than from the user's typing, so it is tested before it becomes part of a path,
        // and nothing is written for one like "a/b".
        PromptService::Get().ShowMessage(texts.importFailed, "Cadenzia", wxOK);
        UpdateToolDisplay();
        prv_ShowNameWarning();
    } else {
        PromptService::Get().ShowMessage(texts.importDone, "Cadenzia", wxOK);
        // The list is read again so that the stored copy appears in it, and the old warning goes
        // before the display is updated so that the name field takes the new name.
        item.ReloadListed();
        prv_HideNameWarning();
        UpdateToolDisplay();
    }
    prv_RefreshViews();
}

void ToolEquipmentPanel::prv_ExportItem(ItemOps& item, const FileTexts& texts) {
    const wxString folder = PromptOver(this)->ChooseFolder(texts.exportCaption, wxEmptyString);
    if (!folder.empty()) {
        wxBusyCursor busy;
        // The item's own file is remembered and put back after the write, whether it worked or
        // not, so that a later Save goes to that file and not to the exported copy.
        const wxFileName kept = item.GetFileName();
        if (item.WriteFile(EquipmentFileIn(folder, item.GetName(), item.GetExtension()))) {
            PromptService::Get().ShowMessage(texts.exportDone, "Cadenzia", wxOK);
        } else {
            PromptService::Get().ShowMessage(texts.exportFailed, _("Cadenzia Error"), wxOK | wxICON_ERROR);
        }
        item.SetFileName(kept);
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}
