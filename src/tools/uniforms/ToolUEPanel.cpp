/*
 * Lets the user dress a preview model and edit its uniform: accessories, equipment, and a texture,
 * shape and colour per region. The preview is a model instance of the panel's own, and the edits
 * act on the current region (_currentPart) of the shown uniform (_currentUniform). Handlers record
 * an undo step, change the part or material, then refresh the lists and views. The shown uniform
 * belongs either to the model group or, until it is made active, to _ownUniform. Saving writes the
 * file and reads it back, and leaving a uniform first settles its unsaved changes.
 */
#include "tools/uniforms/ToolUEPanel.h"

#include "foundation/BodyPart.h"
#include "widgets/CdzTextCtrl.h"
#include "view/FrameAccess.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "documents/ExchangeExport.h"
#include "view/PromptOver.h"
#include "models/CalCoreModelLoader.h"
#include "view/Camera.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "models/CallyModel.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "props/Prop.h"
#include "view/MainView.h"
#include "widgets/myPropertiesButton.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/myStaticText.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAUniformAccessory.h"
#include "undo/UAUniformColour.h"
#include "undo/UAUniformTextureLoad.h"
#include "undo/UndoSingleton.h"
#include "uniforms/MaterialFile.h"
#include "uniforms/Uniform.h"
#include "uniforms/UniformArchive.h"
#include "uniforms/UniformFile.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <cal3d/cal3d.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// These are the untranslated keys found in ModelPart::_accessory. The order is shared with
// kSlotLabels, _accessoryChoices and the handler table in prv_Connect, so a slot added or moved
// here has to be added or moved in those too.
const char* const ToolUEPanel::kSlots[ToolUEPanel::kSlotCount] = {"Head", "Plume", "Arms",      "Body",
                                                                  "Neck", "Shoulders", "Legs", "Feet"};

namespace {

// The labels of the accessory rows, in the order of ToolUEPanel::kSlots.
const char* const kSlotLabels[ToolUEPanel::kSlotCount] = {
    wxTRANSLATE("Head:"), wxTRANSLATE("Plume:"),     wxTRANSLATE("Arms:"), wxTRANSLATE("Body:"),
    wxTRANSLATE("Neck:"), wxTRANSLATE("Shoulders:"), wxTRANSLATE("Legs:"), wxTRANSLATE("Feet:")};

// A part's _accessory holds "No" for a region of the body itself, "Equip" for something carried,
// and otherwise the slot from kSlots that it occupies.
bool IsBodyRegion(const ModelPart& part) { return part._accessory == "No"; }
bool IsEquipment(const ModelPart& part) { return part._accessory == "Equip"; }

}  // namespace

wxBEGIN_EVENT_TABLE(ToolUEPanel, ToolPanelEditor)
    EVT_TIMER(wxID_ANY, ToolUEPanel::OnTimer)
wxEND_EVENT_TABLE()

ToolUEPanel::ToolUEPanel(wxWindow* parent) : ToolPanelEditor(parent) {
    // This starting folder doubles as a marker: while _imageFolder still equals it,
    // OnButtonLoadTexture opens in the current region's own texture folder instead.
    _imageFolder = cdz::misc::GetUniformsDir(false);
    GlobalSettings* settings = GlobalSettings::Instance();
    // Prop textures are switched on for as long as the panel lives, and the destructor puts this
    // saved value back.
    _savedPropTextures = settings->IsPropTexturesEnabled();
    settings->SetPropTexturesEnabled(true);
    prv_CreateLogoProp();

    CreateSection0(_("General"));
    CreateSection1(_("Edit Uniform"));
    wxBoxSizer* general = GetSectionSizer(0);
    wxBoxSizer* edit = GetSectionSizer(1);
    // Creates a button and files it under its enum value; adding it to a sizer is left to the
    // caller. prv_Connect later finds the buttons through this array.
    auto half = [this](Button which, const wxString& text) {
        _buttons[which] = new myPropertiesButtonHalf(this, wxID_ANY, text);
        return _buttons[which];
    };
    auto label = [this](wxSizer* sizer, const wxString& text, long style = 0) {
        auto* control = new myStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, "staticText");
        sizer->Add(control, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
        return control;
    };

    general->Add(half(kNew, _("New")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(half(kDelete, _("Delete")), 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(half(kImport, _("Import")), 0, wxALIGN_CENTER_HORIZONTAL);
    general->Add(half(kExport, _("Export")), 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(half(kSave, _("Save")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(half(kSaveAs, _("Save As")), 0, wxALIGN_CENTER_HORIZONTAL);
    label(general, _("Performer Model:"));
    _choiceModel = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    // The order matters: OnChoiceModel takes entry 0 as the male model and anything else as the
    // female one, and ImportUniform selects by the same numbers.
    _choiceModel->Append(wxGetTranslation(PerformerModels::kMaleModelName));
    _choiceModel->Append(wxGetTranslation(PerformerModels::kFemaleModelName));
    _choiceModel->SetSelection(0);
    general->Add(_choiceModel, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    label(general, _("Uniforms:"));
    _listUniforms = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(112, 87), 0, nullptr, wxLB_SINGLE,
                                  wxDefaultValidator, "listBox");
    general->Add(_listUniforms, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    label(general, _("Uniform Name:"), wxST_ELLIPSIZE_END);
    _textNewUniformHint = new myStaticText(this, wxID_ANY,
                                           "*" + wxString(_("Please set the")) + "\n" + _("Name and Creator") + "\n" +
                                               _("of the Uniform"),
                                           wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    wxFont bold = _textNewUniformHint->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    _textNewUniformHint->SetFont(bold);
    general->Add(_textNewUniformHint, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    // The hint, Accept and Cancel start hidden and appear only through ShowNewUniformEntry; the
    // name warning below has its own pair of methods.
    general->Hide(_textNewUniformHint);
    _textNameWarning = new myStaticText(this, wxID_ANY,
                                        wxString(_("Warning: That Uniform")) + "\n" + _("Name already exists,") + "\n" +
                                            _("please change"),
                                        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    _textNameWarning->SetForegroundColour(wxColour(251, 26, 31));
    general->Add(_textNameWarning, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Hide(_textNameWarning);
    _textCtrlName = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20));
    general->Add(_textCtrlName, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    label(general, _("Uniform Creator:"), wxST_ELLIPSIZE_END);
    _textCtrlCreator = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(112, 20));
    general->Add(_textCtrlCreator, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    general->Add(half(kAccept, _("Accept")), 0, wxALIGN_CENTER_HORIZONTAL);
    static_cast<myPropertiesButtonHalf*>(_buttons[kAccept])->SetHighlight(true);
    general->Hide(_buttons[kAccept]);
    general->Add(half(kCancel, _("Cancel")), 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    static_cast<myPropertiesButtonHalf*>(_buttons[kCancel])->SetHighlight(true);
    general->Hide(_buttons[kCancel]);

    // A heading over the accessories, each caption over its list, which takes the column's
    // width: the accessories' and the equipment's names run long in some languages.
    label(edit, _("Accessories"));
    auto row = [&](const wxString& text) {
        label(edit, text);
        auto* choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0,
                                    wxDefaultValidator, "choice");
        edit->Add(choice, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);
        return choice;
    };
    // Rows are made in kSlots order, so _accessoryChoices[i] is the list for kSlots[i].
    for (int i = 0; i < kSlotCount; ++i) {
        _accessoryChoices[i] = row(wxGetTranslation(kSlotLabels[i]));
    }
    _choiceEquip = row(_("Equip:"));
    label(edit, _("Current Region:"));
    _choiceRegion = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0,
                                 wxDefaultValidator, "choice");
    edit->Add(_choiceRegion, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    label(edit, _("Change Texture:"));
    _choiceTexture = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(112, -1), 0, nullptr, 0,
                                  wxDefaultValidator, "choice");
    edit->Add(_choiceTexture, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _buttons[kLoadTexture] = new myPropertiesButton(this, wxID_ANY, _("Load Texture"));
    edit->Add(_buttons[kLoadTexture], 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_CENTER_HORIZONTAL, 5);
    label(edit, _("Change Color:"));
    _checkColourOverlay = new mySkinCheckBox(this, wxID_ANY, _("Color Overlay"));
    edit->Add(_checkColourOverlay, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    _colourPicker = new wxColourPickerCtrl(this, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize,
                                           wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colourpicker");
    edit->Add(_colourPicker, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    edit->Add(half(kCopyColour, _("Copy Color")), 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 5);
    edit->Add(half(kPasteColour, _("Paste Color")), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // The controls have to exist by now: SetModel puts a uniform on the preview, and SetUniform
    // asks the equipment list for its selection.
    SetModel(PerformerModels::kMaleModelName);
    ModelControl::Instance()->SetEquipment("trumpet");
    if (ModelGroup* group = GetCurrentModelGroup(); group != nullptr && _currentUniform != nullptr) {
        group->SetUniform(_modelInstance, _currentUniform);
    }
    _copiedColour = wxColour(255, 255, 255, 255);
    // Editing starts at the shirt front, which is also where PopulateRegionChoice falls back to
    // when the current region is not listed.
    _currentPart = GetCurrentModelGroup() != nullptr ? GetCurrentModelGroup()->FindPartByName("ShirtFront") : nullptr;
    PopulateRegionChoice();
    PopulateAccessoryChoices();
    AddSectionsToSizer();
    // Binding comes after the last control is made, because prv_Connect dereferences each of them.
    prv_Connect(true);
    SetUniform(_modelInstance, _currentUniform);
    UpdateToolDisplay();
}

ToolUEPanel::~ToolUEPanel() {
    // The preview body goes first, while _modelName still names its group and before the uniforms
    // it may wear are deleted.
    ReleasePreviewInstance();
    _logoProp.reset();
    GlobalSettings::Instance()->SetPropTexturesEnabled(_savedPropTextures);
    ModelControl* control = ModelControl::Instance();
    ModelGroup* group = GetCurrentModelGroup();
    // An own uniform that was never made active is removed from the group by its id. The id is
    // read from the object, so this has to happen before prv_SetCurrentUniform(nullptr) destroys
    // it.
    if (group != nullptr && _ownUniform != nullptr && !group->IsUniformActive(_ownUniform->GetName())) {
        group->DeleteUniform(_ownUniform->GetId());
    }
    prv_SetCurrentUniform(nullptr);
    const auto used = PerformerListSingleton::GetInstance()->FindAllUsedUniforms();
    for (const wxString& model : {PerformerModels::kMaleModelName, PerformerModels::kFemaleModelName}) {
        if (!control->HasModelGroup(model)) {
            continue;
        }
        ModelGroup* modelGroup = control->GetModelGroup(model);
        const auto& active = modelGroup->GetActiveUniforms();
        // The list is the group's own, held by reference, and the loop deletes from it; counting
        // down keeps the indices still to be visited unchanged.
        for (int i = static_cast<int>(active.size()) - 1; i >= 0; --i) {
            Uniform* uniform = active[i].get();
            // "Cadenzia" is the uniform the editor falls back to by name, so it stays active even
            // when nobody wears it.
            if (uniform->GetName() == "Cadenzia") {
                continue;
            }
            bool worn = false;
            // A performer's uniform may be recorded by file name or by uniform name, so either
            // counts as worn, but only for a performer of the same model: both models may have a
            // uniform of one name.
            for (const auto& [folder, wornModel] : *used) {
                worn = worn || (wxString::FromUTF8(wornModel) == model &&
                                (wxString::FromUTF8(folder) == uniform->GetFileNameText() ||
                                 wxString::FromUTF8(folder) == uniform->GetName()));
            }
            if (!worn) {
                modelGroup->DeleteUniform(modelGroup->FindActiveUniformId(uniform->GetName()));
            }
        }
    }
    prv_Connect(false);
}

// One body serves both for binding and unbinding, so that each Unbind repeats exactly the
// arguments of its Bind. A new control needs its line here once; the constructor calls this with
// true and the destructor with false.
void ToolUEPanel::prv_Connect(bool connect) {
    auto bind = [this, connect](wxEvtHandler* source, const wxEventTypeTag<wxCommandEvent>& type,
                                void (ToolUEPanel::*handler)(wxCommandEvent&)) {
        if (connect) {
            source->Bind(type, handler, this);
        } else {
            source->Unbind(type, handler, this);
        }
    };
    if (connect) {
        Bind(wxEVT_CLOSE_WINDOW, &ToolUEPanel::OnClose, this);
    } else {
        Unbind(wxEVT_CLOSE_WINDOW, &ToolUEPanel::OnClose, this);
    }
    bind(_buttons[kNew], wxEVT_BUTTON, &ToolUEPanel::OnButtonNew);
    bind(_buttons[kDelete], wxEVT_BUTTON, &ToolUEPanel::OnDeleteUniform);
    bind(_buttons[kImport], wxEVT_BUTTON, &ToolUEPanel::OnImportUniform);
    bind(_buttons[kExport], wxEVT_BUTTON, &ToolUEPanel::OnExportUniform);
    bind(_buttons[kSave], wxEVT_BUTTON, &ToolUEPanel::OnButtonSave);
    bind(_buttons[kSaveAs], wxEVT_BUTTON, &ToolUEPanel::OnButtonSaveAs);
    bind(_textCtrlName, wxEVT_TEXT, &ToolUEPanel::OnTextName);
    bind(_textCtrlCreator, wxEVT_TEXT, &ToolUEPanel::OnTextCreator);
    bind(_buttons[kAccept], wxEVT_BUTTON, &ToolUEPanel::OnNewAccept);
    bind(_buttons[kCancel], wxEVT_BUTTON, &ToolUEPanel::OnNewCancel);
    bind(_choiceModel, wxEVT_CHOICE, &ToolUEPanel::OnChoiceModel);
    // Indexed like kSlots: entry i handles the list of slot i, and a handler out of place would
    // change another slot's accessory.
    void (ToolUEPanel::*slotHandlers[kSlotCount])(wxCommandEvent&) = {
        &ToolUEPanel::OnChoiceAccessoryHead, &ToolUEPanel::OnChoiceAccessoryPlume,
        &ToolUEPanel::OnChoiceAccessoryArms, &ToolUEPanel::OnChoiceAccessoryBody,
        &ToolUEPanel::OnChoiceAccessoryNeck, &ToolUEPanel::OnChoiceAccessoryShoulders,
        &ToolUEPanel::OnChoiceAccessoryLegs, &ToolUEPanel::OnChoiceAccessoryFeet};
    for (int i = 0; i < kSlotCount; ++i) {
        bind(_accessoryChoices[i], wxEVT_CHOICE, slotHandlers[i]);
    }
    bind(_choiceEquip, wxEVT_CHOICE, &ToolUEPanel::OnChoiceEquipment);
    bind(_choiceRegion, wxEVT_CHOICE, &ToolUEPanel::OnChoiceRegion);
    bind(_choiceTexture, wxEVT_CHOICE, &ToolUEPanel::OnChoiceTexture);
    bind(_buttons[kLoadTexture], wxEVT_BUTTON, &ToolUEPanel::OnButtonLoadTexture);
    if (connect) {
        // This one is attached with Connect and therefore has to be taken off with Disconnect,
        // given the same handler macro and sink; Unbind would not match it.
        _checkColourOverlay->Connect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolUEPanel::OnCheckColourOverlay),
                                     nullptr, this);
        _colourPicker->Bind(wxEVT_COLOURPICKER_CHANGED, &ToolUEPanel::OnColourPicker, this);
    } else {
        _checkColourOverlay->Disconnect(wxEVT_CHECKBOX, wxCommandEventHandler(ToolUEPanel::OnCheckColourOverlay),
                                        nullptr, this);
        _colourPicker->Unbind(wxEVT_COLOURPICKER_CHANGED, &ToolUEPanel::OnColourPicker, this);
    }
    bind(_buttons[kCopyColour], wxEVT_BUTTON, &ToolUEPanel::OnButtonCopyColour);
    bind(_buttons[kPasteColour], wxEVT_BUTTON, &ToolUEPanel::OnButtonPasteColour);
    bind(_listUniforms, wxEVT_LISTBOX, &ToolUEPanel::OnListActiveUniform);
}

void ToolUEPanel::prv_RefreshViews() {
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->RefreshViews();
    }
}

// Makes the field canvas's GL context current, since texture names are created and deleted in
// whichever context is current. Without a canvas it does nothing and callers go on.
void ToolUEPanel::prv_MakeContextCurrent() {
    if (GL_Window* canvas = FrameAccess::GetCanvas()) {
        canvas->SetCurrentContext();
    }
}

// Null when the model's group is not loaded; callers test for that before walking the parts.
std::vector<std::unique_ptr<ModelPart>>* ToolUEPanel::prv_Parts() const {
    ModelGroup* group = GetCurrentModelGroup();
    return group != nullptr ? &group->GetParts() : nullptr;
}

// Lays the controls out with the scrolling undone and then scrolls back, so showing or hiding a
// row doesn't move the user's place. With an offset of 120 it scrolls by -120, lays out, and
// scrolls by 120 again.
void ToolUEPanel::prv_Relayout(bool erase) {
    const int remembered = GetScrollOffset();
    ScrollBy(-remembered);
    GetContentSizer()->Layout();
    Layout();
    ScrollBy(remembered);
    Refresh(erase);
}

// --- Accessories ---

void ToolUEPanel::AttachAccessory(ModelPart* accessory) {
    if (accessory == nullptr) {
        wxLogError("ToolUEPanel::AttachAccessory accessory is NULL.  Type: %s", "");
        return;
    }
    // Whatever holds the slot is taken off first, which keeps the rule that a slot has at most one
    // attached part. Choosing the part already worn therefore detaches it and attaches it again.
    DetachAccessory(accessory->_accessory);
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(_modelName, _modelInstance);
    // The part gets the uniform's id as its material set before it is attached, because materials
    // are looked up by region and uniform id.
    if (_currentUniform != nullptr) {
        accessory->_materialSet = _currentUniform->GetId();
    }
    control->AttachPart(accessory);
    _attachedAccessories.push_back(accessory);
    // The new accessory becomes the current region, so that texture and colour changes go to it
    // next. AttachUniformAccessories saves and restores _currentPart around its calls for this
    // reason.
    _currentPart = accessory;
}

void ToolUEPanel::DetachAccessory(const wxString& slot) {
    // An empty slot is not an error and changes nothing. _currentPart is left alone even if it was
    // the detached part; PopulateRegionChoice moves it to the shirt front once the part is no
    // longer listed.
    unsigned index = 0;
    ModelPart* part = FindAttachedAccessory(slot, &index);
    if (part == nullptr) {
        return;
    }
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(_modelName, _modelInstance);
    control->DetachPart(part);
    _attachedAccessories.erase(_attachedAccessories.begin() + index);
}

void ToolUEPanel::DetachAllAccessories() {
    // Runs from the end because each DetachAccessory erases an entry. The second test covers a
    // list that shrank by more than the entry expected.
    for (int i = static_cast<int>(_attachedAccessories.size()) - 1; i >= 0; --i) {
        if (i < static_cast<int>(_attachedAccessories.size())) {
            DetachAccessory(_attachedAccessories[i]->_accessory);
        }
    }
}

ModelPart* ToolUEPanel::FindAttachedAccessory(const wxString& slot, unsigned* index) const {
    // Returns the first part on the slot, or null. The index is written only on success, so a
    // caller must look at the pointer before using it.
    for (unsigned i = 0; i < _attachedAccessories.size(); ++i) {
        if (_attachedAccessories[i]->_accessory == slot) {
            if (index != nullptr) {
                *index = i;
            }
            return _attachedAccessories[i];
        }
    }
    return nullptr;
}

// --- Folders ---

wxString ToolUEPanel::GetUserUniformsDir(bool withSlash) const {
    // The folder is the documents' uniform folder with the model's name added; the slash is
    // optional because directory tests and paths with a file name want different forms.
    return cdz::misc::GetUniformsDir(true) + _modelName + (withSlash ? "/" : "");
}

wxString ToolUEPanel::GetTexturesDir(const wxString& partName, bool withSlash) const {
    // Parts whose names begin with "Sash" share one folder: a part called SashLeft would look in
    // Basics/Sash/, while ShirtFront looks in Basics/ShirtFront/. GetShapesDir applies the same
    // rule under Shapes/.
    const wxString folder = partName.StartsWith("Sash") ? wxString("Sash") : partName;
    return GetUserUniformsDir(true) + "Basics/" + folder + (withSlash ? "/" : "");
}

wxString ToolUEPanel::GetShapesDir(const wxString& partName, bool withSlash) const {
    const wxString folder = partName.StartsWith("Sash") ? wxString("Sash") : partName;
    return GetUserUniformsDir(true) + "Shapes/" + folder + (withSlash ? "/" : "");
}

wxString ToolUEPanel::GetDefaultTextureFile(const ModelPart& part) const {
    return GetTexturesDir(part._name, true) + part._defaultTexture;
}

wxString ToolUEPanel::GetDefaultShapeFile(const ModelPart& part) const {
    // The folder may be a shared one but the file name keeps the full part name: ShirtFront gives
    // Shapes/ShirtFront/ShirtFront_Default.tga.
    return GetShapesDir(part._name, true) + part._name + "_Default.tga";
}

CalCoreMaterial* ToolUEPanel::GetCoreMaterial(int regionId, int materialId) {
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(_modelName, _modelInstance);
    ModelGroup* group = control->GetModelGroup(_modelName);
    // A negative material id stands for a region without a material and gives null, as an unloaded
    // group does.
    if (group == nullptr || materialId < 0) {
        return nullptr;
    }
    // Region ids from 4000 up belong to the lower body's core model and smaller ones to the upper
    // body's: 3999 is looked up in the top, 4000 in the bottom. The same limit is used wherever a
    // region's model is chosen, and material ids are valid only within their own core model.
    CalCoreModel* core = regionId >= 4000 ? group->GetCoreModelBottom() : group->GetCoreModelTop();
    return core != nullptr ? core->getCoreMaterial(materialId) : nullptr;
}

wxImage ToolUEPanel::CapturePreviewImage() {
    // Drawing has to be finished before pixels are read. The caller must have made the canvas's
    // context current and drawn into it.
    glFinish();
    FrameAccess* frame = FrameAccess::Get();
    MainView* main = frame != nullptr ? frame->GetMainView() : nullptr;
    if (main == nullptr) {
        return wxImage();
    }
    const wxSize size = main->GetViewWindow()->GetClientSize();
    // The picture is a 4:9 upright strip, centred, from the top 80 percent of the window. A window
    // of 1000 by 800 gives h = 640, w = 284, x = 358 and y = 160; GL counts y from the bottom, so
    // the strip runs from 160 up to the upper edge.
    const int h = static_cast<int>(size.GetHeight() * 0.8);
    const int w = h * 4 / 9;
    if (w <= 0 || h <= 0) {
        return wxImage();
    }
    const int x = size.GetWidth() / 2 - w / 2;
    const int y = size.GetHeight() - h;
    // Allocated with malloc because wxImage takes the buffer over at the end and releases it with
    // free.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(w) * h * 3));
    // GL pads rows to four bytes by default. At a width of 285 a row has 855 bytes and would be
    // written as 856, shearing the picture and running past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, buffer);
    const size_t row = static_cast<size_t>(w) * 3;
    std::vector<unsigned char> swap(row);
    // GL delivers the bottom row first and wxImage expects the top row first, so rows are swapped
    // in pairs. With 5 rows, 0 and 4 then 1 and 3 change places and row 2 stays.
    for (int i = 0; i < h / 2; ++i) {
        unsigned char* a = buffer + i * row;
        unsigned char* b = buffer + (h - 1 - i) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    return wxImage(w, h, buffer);
}

// --- Region images ---

bool ToolUEPanel::LoadTexture(const wxString& folder, const wxString& fileName, ModelPart* part, bool shape) {
    // Puts an image file on a region, as its texture (map 0) or its shape (map 1). The checks and
    // the reading of the file come before the first change to a material or region, so false means
    // that the uniform is as it was. An empty file name also ends here, which ChangeTexture uses
    // for a profile that has no such image.
    const wxString path = folder + fileName;
    if (part == nullptr || fileName.empty() || !wxFileExists(path)) {
        wxLogWarning("ToolUEPanel::LoadTexture: file '%s' doesn't exist.", path);
        return false;
    }
    wxBusyCursor busy;
    // Undo and redo come here too: the GL textures belong to the field canvas's context.
    prv_MakeContextCurrent();
    ModelGroup* group = GetCurrentModelGroup();
    ModelSetInstance* instance = group != nullptr ? group->GetInstance(_modelInstance) : nullptr;
    if (group == nullptr || !group->HasCoreModels() || instance == nullptr || instance->GetTop() == nullptr ||
        _currentUniform == nullptr) {
        wxLogWarning("ToolUEPanel::LoadTexture: the preview model is not loaded.");
        return false;
    }
    const bool bottom = part->_id >= 4000;
    CalCoreModel* core = bottom ? group->GetCoreModelBottom() : group->GetCoreModelTop();
    CallyModel* model = bottom ? instance->GetBottom() : instance->GetTop();
    const int map = shape ? 1 : 0;
    const int set = _currentUniform->GetId();
    // A material is found by two keys, the region's id as the thread and the uniform's id as the
    // set, so one region can have a different material in each loaded uniform.
    int materialId = core->getCoreMaterialId(part->_id, set);
    CalCoreMaterial* material = materialId >= 0 ? core->getCoreMaterial(materialId) : nullptr;
    // Only a texture may create the material. A shape on a region without one is refused, so
    // callers loading both have to load the texture first.
    if (material == nullptr) {
        if (shape) {
            wxLogError("ToolUEPanel::LoadTexture: Could not load Shape because a texture has not been loaded yet.");
            PromptOver(this)->ShowMessage(_("You must choose a texture image before changing the shape."), "Cadenzia",
                                          wxOK);
            return false;
        }
    }
    CalCoreModelLoader loader;
    const unsigned int textureName = shape ? loader.LoadTextureAlpha(path.utf8_string())
                                           : loader.LoadTexture(path.utf8_string());
    // Texture name 0 means the file could not be decoded. The old image is still in place at this
    // point, as it is released only further down.
    if (textureName == 0) {
        wxLogWarning("ToolUEPanel::LoadTexture: file '%s' is not a picture that can be read.", path);
        return false;
    }
    if (material == nullptr) {
        CalCoreMaterialPtr created(new CalCoreMaterial());
        // One map is reserved for the texture, since the end of the method writes to
        // getVectorMap()[map]; a later shape adds the second.
        created->reserve(1);
        created->setMapUserData(0, nullptr);
        const CalCoreMaterial::Color white{255, 255, 255, 255};
        created->setAmbientColor(white);
        created->setDiffuseColor(white);
        created->setSpecularColor(white);
        created->setShininess(5.0f);
        materialId = core->addCoreMaterial(created.get());
        material = core->getCoreMaterial(materialId);
        part->_materialId = materialId;
        // Cal3D stores a material id only in a thread that exists, so the region's thread is
        // created before its entry for this uniform's set is written.
        core->createCoreMaterialThread(part->_id);
        core->setCoreMaterialId(part->_id, set, materialId);
        CalModel* calModel = model->getCalModel();
        // The preview model already exists and has to be told of the new material. A body region
        // is one submesh of a mesh and gets the id directly; an accessory has a mesh of its own,
        // which looks its materials up again through the set.
        if (IsBodyRegion(*part)) {
            if (CalMesh* mesh = calModel->getMesh(part->_meshId)) {
                if (CalSubmesh* submesh = mesh->getSubmesh(part->_submeshId)) {
                    submesh->setCoreMaterialId(materialId);
                }
            }
        } else if (CalMesh* mesh = ModelGroup::FindShownMesh(*calModel, *part)) {
            mesh->setMaterialSet(set);
        }
    } else if (material->getMapCount() <= map) {
        // A shape makes room for its map; so does a texture in a material read without any.
        std::vector<CalCoreMaterial::Map>& maps = material->getVectorMap();
        // A shape on a material with one map grows the list from 1 to 2 and initialises entry 1
        // only; the existing texture entry is left untouched.
        const int before = material->getMapCount();
        maps.resize(map + 1);
        for (int i = before; i <= map; ++i) {
            material->setMapUserData(i, nullptr);
        }
    }
    // The optional is empty when the map held no texture, and then nothing is released.
    if (const std::optional<unsigned int> old = CalCoreModelLoader::TakeMapTexture(material, map)) {
        wxLogDebug("ToolUEPanel::LoadTexture: glDeleteTextures=%u", *old);
        // Textures are shared by the materials naming one file: the last user deletes it.
        CalCoreModelLoader::ReleaseTexture(*old);
    }
    // The region's record names the file, which is what MakeTextureLoadAction later reads as the
    // previous image.
    UniformRegion& region = _currentUniform->GetRegion(part->_id);
    if (shape) {
        region.SetShapeFile(wxFileName(path));
    } else {
        wxLogDebug("ToolUEPanel::LoadTexture: textureId=%u", textureName);
        region.SetTextureFile(wxFileName(path));
    }
    region.SetMaterial(region.GetMaterialName(), materialId, false);
    CalCoreModelLoader::HangMapTexture(material, map, textureName);
    // The path is kept in two pieces: the folder with the material and the bare file name with the
    // map.
    material->setFilename(folder.utf8_string());
    material->getVectorMap()[map].strFilename = fileName.utf8_string();
    return true;
}

// Finds the material of a region in the shown uniform, in the core model its id points to. The
// optional materialId is set to -1 first and filled only along with a material, so the two results
// agree.
CalCoreMaterial* ToolUEPanel::prv_RegionMaterial(const ModelPart& part, int* materialId) const {
    ModelGroup* group = GetCurrentModelGroup();
    if (materialId != nullptr) {
        *materialId = -1;
    }
    if (group == nullptr || !group->HasCoreModels() || _currentUniform == nullptr) {
        return nullptr;
    }
    CalCoreModel* core = part._id >= 4000 ? group->GetCoreModelBottom() : group->GetCoreModelTop();
    const int id = core->getCoreMaterialId(part._id, _currentUniform->GetId());
    CalCoreMaterial* material = id >= 0 ? core->getCoreMaterial(id) : nullptr;
    if (materialId != nullptr && material != nullptr) {
        *materialId = id;
    }
    return material;
}

void ToolUEPanel::UnloadTexture(ModelPart* part, bool shape, bool dropMaterial) {
    // The reverse of LoadTexture: takes the image off the map and clears the file in the region's
    // record. dropMaterial also removes the material itself, for a texture that had been the
    // region's first; it has no effect for a shape. A region without a material is left alone.
    int materialId = -1;
    CalCoreMaterial* material = part != nullptr ? prv_RegionMaterial(*part, &materialId) : nullptr;
    if (material == nullptr) {
        return;
    }
    prv_MakeContextCurrent();
    const int map = shape ? 1 : 0;
    if (map < material->getMapCount()) {
        if (const std::optional<unsigned int> old = CalCoreModelLoader::TakeMapTexture(material, map)) {
            CalCoreModelLoader::ReleaseTexture(*old);
        }
        // The last map goes with its image: the material has the maps it had before.
        std::vector<CalCoreMaterial::Map>& maps = material->getVectorMap();
        // Only the last map can be cut off. With a texture and a shape present, removing the shape
        // shrinks the list from 2 to 1, but removing the texture just clears entry 0, because the
        // shape has to stay at index 1.
        if (map == material->getMapCount() - 1) {
            maps.resize(map);
        } else {
            maps[map].strFilename.clear();
        }
    }
    std::map<int, UniformRegion>& regions = _currentUniform->GetRegions();
    // Uses find, so that unloading doesn't create a record for a region that had none.
    const auto record = regions.find(part->_id);
    if (record != regions.end()) {
        if (shape) {
            record->second.SetShapeFile(wxFileName());
        } else {
            record->second.SetTextureFile(wxFileName());
        }
    }
    if (shape || !dropMaterial) {
        return;
    }
    // The material was made for the region's first texture: it goes, and the
    // region and the preview model are without one again.
    ModelGroup* group = GetCurrentModelGroup();
    const bool bottom = part->_id >= 4000;
    CalCoreModel* core = bottom ? group->GetCoreModelBottom() : group->GetCoreModelTop();
    const int set = _currentUniform->GetId();
    // The holders are freed while the material still exists, and the region's entry is set to -1
    // before the core model unloads the id, so that no lookup leads to a material that is gone.
    // The material pointer must not be used after this.
    CalCoreModelLoader::FreeMaterialHolders(material);
    core->setCoreMaterialId(part->_id, set, -1);
    core->unloadCoreMaterial(materialId);
    if (part->_materialId == materialId) {
        part->_materialId = -1;
    }
    ModelSetInstance* instance = group->GetInstance(_modelInstance);
    CallyModel* model = instance == nullptr ? nullptr : bottom ? instance->GetBottom() : instance->GetTop();
    CalMesh* mesh = model != nullptr ? ModelGroup::FindShownMesh(*model->getCalModel(), *part) : nullptr;
    // Mirrors LoadTexture: a body region's submesh is given -1, while an accessory's mesh reads
    // its set again and finds the -1 stored above.
    if (mesh != nullptr && IsBodyRegion(*part)) {
        if (CalSubmesh* submesh = mesh->getSubmesh(part->_submeshId)) {
            submesh->setCoreMaterialId(-1);
        }
    } else if (mesh != nullptr) {
        mesh->setMaterialSet(set);
    }
    if (record != regions.end()) {
        const UniformRegion& region = record->second;
        // A record that holds no file, name or default material says nothing any more and is
        // erased, which leaves the region as it was before its first texture. Otherwise the record
        // stays and only its material id becomes -1.
        const bool bare = !region.GetTextureFile().IsOk() && !region.GetShapeFile().IsOk() &&
                          region.GetMaterialName().empty() && region.GetDefaultMaterialId() == -1;
        if (bare) {
            regions.erase(record);
        } else {
            record->second.SetMaterial(region.GetMaterialName(), -1, false);
        }
    }
}

bool ToolUEPanel::LoadDefaultMaterial(ModelPart& part) {
    // Gives a region its standard look, texture first and then shape, because LoadTexture refuses
    // a shape on a region without a material. Only the texture decides the result: an absent or
    // unreadable shape still returns true.
    wxString texture = GetDefaultTextureFile(part);
    if (!wxFileExists(texture)) {
        // The catalogue in the user's documents may not exist yet: the model's own picture serves.
        const ModelControl::ModelDescriptor* model = ModelControl::Instance()->FindModelDescriptor(_modelName);
        const wxString installed = model != nullptr ? wxGetCwd() + "/data/" + model->_folder + "/" + part._defaultTexture
                                                    : wxString();
        if (part._defaultTexture.empty() || !wxFileExists(installed)) {
            wxLogError("ToolUEPanel::LoadDefaultMaterial(%s) texture doesn't exist.", part._name);
            return false;
        }
        texture = installed;
    }
    const wxFileName file(texture);
    if (!LoadTexture(file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR), file.GetFullName(), &part, false)) {
        wxLogError("ToolUEPanel::LoadDefaultMaterial(%s) texture couldn't be loaded.", part._name);
        return false;
    }
    const wxFileName shape(GetDefaultShapeFile(part));
    if (!shape.FileExists()) {
        wxLogStatus("ToolUEPanel::LoadDefaultMaterial(%s) shape doesn't exist.", part._name);
        return true;
    }
    if (!LoadTexture(shape.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR), shape.GetFullName(), &part, true)) {
        wxLogError("ToolUEPanel::LoadDefaultMaterial(%s) texture couldn't be loaded.", part._name);
    }
    return true;
}

// Ambient, diffuse and specular get one colour together. SaveUniform uses this to put back a
// colour for which it kept just the diffuse value.
void ToolUEPanel::SetMaterialColour(CalCoreMaterial* material, const CalCoreMaterial::Color& colour) {
    if (material == nullptr) {
        return;
    }
    material->setAmbientColor(colour);
    material->setDiffuseColor(colour);
    material->setSpecularColor(colour);
}

void ToolUEPanel::ApplyColourToMaterial(CalCoreMaterial* material, const wxColour& colour) {
    // The alpha is always full, whatever the picker gives: (200, 30, 40, 128) becomes (200, 30,
    // 40, 255).
    const CalCoreMaterial::Color value{colour.Red(), colour.Green(), colour.Blue(), 255};
    SetMaterialColour(material, value);
}

std::unique_ptr<UAUniformTextureLoad> ToolUEPanel::MakeTextureLoadAction(const wxString& folder,
                                                                        const wxString& fileName, bool shape) {
    // Has to be called before LoadTexture, since it reads the region's present file and whether it
    // has a material, and the load changes both. The step is only built here; the caller adds it
    // to the undo list once the load has succeeded. Null without a region or a uniform.
    if (_currentPart == nullptr || _currentUniform == nullptr) {
        return nullptr;
    }
    // Looked up without adding a record: the region may have none yet.
    const std::map<int, UniformRegion>& regions = _currentUniform->GetRegions();
    const auto record = regions.find(_currentPart->_id);
    const UniformRegion empty;
    const UniformRegion& region = record != regions.end() ? record->second : empty;
    const wxFileName& previous = shape ? region.GetShapeFile() : region.GetTextureFile();
    const bool hadNoMaterial = prv_RegionMaterial(*_currentPart) == nullptr;
    return std::make_unique<UAUniformTextureLoad>(this, _currentPart,
                                                  previous.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR), folder,
                                                  previous.GetFullName(), fileName, shape, hadNoMaterial);
}

void ToolUEPanel::ChangeTexture(const wxString& profileName) {
    // Copies another uniform's texture and shape for the current region onto the shown uniform.
    // The images are loaded again from the profile's files, and the profile itself is not changed.
    ModelGroup* group = GetCurrentModelGroup();
    Uniform* profile = group != nullptr ? group->GetUniformProfile(profileName) : nullptr;
    if (profile == nullptr || _currentPart == nullptr) {
        PromptOver(this)->ShowMessage(_("The Uniform you have selected could not be found"), "Cadenzia", wxOK);
        return;
    }
    prv_MakeContextCurrent();
    // The profile stays as it was read: a region it lacks gives empty file names.
    const auto found = profile->GetRegions().find(_currentPart->_id);
    const UniformRegion source = found != profile->GetRegions().end() ? found->second : UniformRegion();
    const wxString textureFolder = source.GetTextureFile().GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    const wxString shapeFolder = source.GetShapeFile().GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    // Both steps see the region as it was before either image is loaded.
    std::unique_ptr<UAUniformTextureLoad> textureStep =
        MakeTextureLoadAction(textureFolder, source.GetTextureFile().GetFullName(), false);
    std::unique_ptr<UAUniformTextureLoad> shapeStep =
        MakeTextureLoadAction(shapeFolder, source.GetShapeFile().GetFullName(), true);
    // The texture goes first, as it may have to create the material that the shape needs. Either
    // may fail by itself: a profile with a texture but no shape changes the texture and records a
    // single action.
    const bool texture = LoadTexture(textureFolder, source.GetTextureFile().GetFullName(), _currentPart, false);
    const bool shape = LoadTexture(shapeFolder, source.GetShapeFile().GetFullName(), _currentPart, true);
    // Only an image that was loaded is part of the step: redoing one that was
    // not would take the region's own image away.
    if (texture || shape) {
        auto action = std::make_unique<UAMultipleUndos>();
        if (texture) {
            action->AddAction(std::move(textureStep));
        }
        if (shape) {
            action->AddAction(std::move(shapeStep));
        }
        _undo->AddAction(std::move(action));
    }
    prv_RefreshViews();
}

// --- Colours ---

void ToolUEPanel::SetPartColour(ModelPart* part, const wxColour& colour, bool overlay) {
    if (part != nullptr) {
        // The flag goes into _overlayOff as it is, so true means that the part's colour is not
        // laid over its texture.
        part->_colour = colour;
        part->_overlayOff = overlay;
    }
}

void ToolUEPanel::RecordColourChange(const wxColour& colour, bool overlayOff) {
    // Call this before changing the part: its present colour and flag are taken as the old state.
    // Called afterwards, old and new would be the same and undo would have nothing to go back to.
    if (_currentPart == nullptr) {
        return;
    }
    _undo->AddAction(std::make_unique<UAUniformColour>(this, _currentPart, _currentPart->_colour,
                                                       _currentPart->_overlayOff, colour, overlayOff));
}

void ToolUEPanel::ResetPartColours() {
    // Puts each part back to white with the overlay off. No undo step is recorded, so it belongs
    // where the edits are being given up or a uniform is started afresh.
    if (auto* parts = prv_Parts()) {
        for (auto& part : *parts) {
            part->_colour = wxColour(255, 255, 255);
            part->_overlayOff = true;
        }
    }
}

void ToolUEPanel::OnCheckColourOverlay(wxCommandEvent& /*event*/) {
    if (_currentPart == nullptr) {
        return;
    }
    // The box shows the overlay as on and the part stores it as off, hence the negation here and
    // in UpdateToolDisplay.
    const bool overlayOff = !_checkColourOverlay->GetValue();
    RecordColourChange(_currentPart->_colour, overlayOff);
    _currentPart->_overlayOff = overlayOff;
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnColourPicker(wxColourPickerEvent& event) {
    if (_currentPart == nullptr) {
        return;
    }
    // Picking a colour also turns the overlay on, since the colour would not show otherwise. Both
    // changes are in one undo step.
    RecordColourChange(event.GetColour(), false);
    _currentPart->_colour = event.GetColour();
    _currentPart->_overlayOff = false;
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnButtonCopyColour(wxCommandEvent& /*event*/) {
    if (_currentPart != nullptr) {
        // Only the colour is copied, not whether its overlay was on. Pasting before anything was
        // copied gives the opaque white set in the constructor.
        _copiedColour = _currentPart->_colour;
    }
}

void ToolUEPanel::OnButtonPasteColour(wxCommandEvent& /*event*/) {
    if (_currentPart == nullptr) {
        return;
    }
    // As with the picker, a pasted colour switches the overlay on, even if the region it was
    // copied from had it off.
    RecordColourChange(_copiedColour, false);
    _currentPart->_colour = _copiedColour;
    _currentPart->_overlayOff = false;
    UpdateToolDisplay();
    prv_RefreshViews();
}

// --- Accessories and equipment ---

void ToolUEPanel::PopulateAccessoryChoices() {
    // Each list starts with a "None" entry that carries no part, and the others carry their
    // ModelPart as client data. Handlers go by that data and not by the text, which is translated
    // or made readable and so differs from the part's name.
    std::vector<wxChoice*> all(_accessoryChoices, _accessoryChoices + kSlotCount);
    all.push_back(_choiceEquip);
    for (wxChoice* choice : all) {
        choice->Clear();
        choice->Append(_("None"));
        choice->SetSelection(0);
    }
    if (auto* parts = prv_Parts()) {
        for (auto& part : *parts) {
            if (IsBodyRegion(*part)) {
                continue;
            }
            if (IsEquipment(*part)) {
                _choiceEquip->Append(cdz::misc::ReadableName(part->_name), part.get());
                continue;
            }
            for (int i = 0; i < kSlotCount; ++i) {
                if (part->_accessory == kSlots[i]) {
                    _accessoryChoices[i]->Append(wxGetTranslation(part->_name), part.get());
                }
            }
        }
    }
    // Selects the same standard equipment that SetModel gives the preview, so that list and model
    // agree after a change of model.
    prv_SelectEquipment(_modelName == PerformerModels::kMaleModelName ? "trumpet" : "Saber");
    FitListsToTheirEntries();
}

bool ToolUEPanel::prv_SelectEquipment(const wxString& name) {
    // Starts at 1 to pass over "None". The comparison uses the part's own name, because the list
    // shows a readable form of it. If nothing matches, the selection stays as it was.
    for (unsigned int i = 1; i < _choiceEquip->GetCount(); ++i) {
        const auto* part = static_cast<const ModelPart*>(prv_ItemData(_choiceEquip, static_cast<int>(i)));
        if (part != nullptr && part->_name == name) {
            return prv_SelectItemWithData(_choiceEquip, part);
        }
    }
    return false;
}

wxString ToolUEPanel::GetSelectedEquipmentName() const {
    // Answers with the part's internal name, or the untranslated "None" when nothing or the first
    // entry is selected, so the result can be compared with fixed names such as "cymbal".
    const int item = _choiceEquip != nullptr ? _choiceEquip->GetSelection() : wxNOT_FOUND;
    const auto* part = static_cast<const ModelPart*>(prv_ItemData(_choiceEquip, item));
    return part != nullptr ? part->_name : wxString("None");
}

void ToolUEPanel::SelectAttachedAccessories() {
    // Each list is first set to "None", because a slot that has become empty has no attached part
    // that would reset it in the second loop.
    for (int i = 0; i < kSlotCount; ++i) {
        _accessoryChoices[i]->SetStringSelection(_("None"));
    }
    for (ModelPart* part : _attachedAccessories) {
        for (int i = 0; i < kSlotCount; ++i) {
            if (part->_accessory == kSlots[i]) {
                _accessoryChoices[i]->SetStringSelection(wxGetTranslation(part->_name));
            }
        }
    }
}

void ToolUEPanel::RecordAccessoryChange(const wxString& slot, const wxString& name, ModelPart* part) {
    // Looks up the part now on the slot, so it has to run before AttachAccessory or
    // DetachAccessory. An empty slot is recorded as "None" with a null part, in the same way as a
    // choice of "None".
    ModelPart* old = FindAttachedAccessory(slot);
    const wxString oldName = old != nullptr ? old->_name : wxString("None");
    _undo->AddAction(std::make_unique<UAUniformAccessory>(this, slot, oldName, old, name, part));
}

void ToolUEPanel::OnAccessoryChosen(wxCommandEvent& event, const wxString& slot) {
    auto* choice = wxDynamicCast(event.GetEventObject(), wxChoice);
    auto* part = static_cast<ModelPart*>(prv_ItemData(choice, event.GetSelection()));
    RecordAccessoryChange(slot, part != nullptr ? part->_name : wxString("None"), part);
    if (part != nullptr) {
        AttachAccessory(part);
        // The default material is loaded only if the uniform has none for this part, so an
        // accessory that was already textured keeps its look when it is chosen again.
        // AttachAccessory has made the part current by this time.
        if (_currentUniform != nullptr && !_currentUniform->HasMaterial(part->_id)) {
            prv_MakeContextCurrent();
            LoadDefaultMaterial(*part);
        }
    } else {
        DetachAccessory(slot);
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnChoiceEquipment(wxCommandEvent& event) {
    // Reads the part from the event itself, so code that calls this handler directly has to set
    // the client data, as SetUniform does.
    auto* part = static_cast<ModelPart*>(event.GetClientData());
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(_modelName, _modelInstance);
    control->SetEquipment(part != nullptr ? part->_name : wxString("None"));
    _gui->UpdateModelAnimation(0.1, cdz::kBodyTop);
    UpdateToolDisplay();
    prv_RefreshViews();
}

// --- Regions ---

void ToolUEPanel::OnChoiceRegion(wxCommandEvent& event) {
    _currentPart = static_cast<ModelPart*>(prv_ItemData(_choiceRegion, event.GetSelection()));
    UpdateToolDisplay();
}

void ToolUEPanel::OnButtonLoadTexture(wxCommandEvent& /*event*/) {
    if (_currentPart == nullptr) {
        return;
    }
    // Applies only until a folder has been chosen. Afterwards the dialog opens where the last
    // image came from, even for another region.
    if (_imageFolder == cdz::misc::GetUniformsDir(false)) {
        _imageFolder = GetTexturesDir(_currentPart->_name, true);
    }
    const wxString wildcard = wxString(_("Image Files")) + " " + wxImage::GetImageExtWildcard() + "|" +
                              _("All Files (*.*)") + "|*.*";
    const wxString chosen = PromptOver(this)->ChooseFile(_("Choose an Image to Open"), _imageFolder, wxEmptyString,
                                                         wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chosen.empty()) {
        return;
    }
    const wxFileName file(chosen);
    const wxString folder = file.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    _imageFolder = folder;
    prv_MakeContextCurrent();
    // Built before the load, while the region still names its old file. If the load fails, the
    // unused step is destroyed with the local pointer.
    std::unique_ptr<UAUniformTextureLoad> action = MakeTextureLoadAction(folder, file.GetFullName(), false);
    if (LoadTexture(folder, file.GetFullName(), _currentPart, false)) {
        _undo->AddAction(std::move(action));
    } else {
        PromptOver(this)->ShowMessage(wxString::Format(_("The image '%s' could not be loaded."), chosen), "Cadenzia",
                                      wxOK | wxICON_ERROR);
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnChoiceTexture(wxCommandEvent& event) {
    const int item = event.GetSelection();
    // Guards against an event without a selection or with a blank entry, which would make
    // ChangeTexture report an unknown uniform.
    if (item < 0 || item >= static_cast<int>(_choiceTexture->GetCount()) || _choiceTexture->GetString(item).empty()) {
        return;
    }
    auto* profile = static_cast<Uniform*>(prv_ItemData(_choiceTexture, item));
    ChangeTexture(profile != nullptr ? profile->GetName() : _choiceTexture->GetString(item));
    UpdateToolDisplay();
}

// --- The preview model and the shown uniform ---

ModelGroup* ToolUEPanel::GetCurrentModelGroup() const {
    // HasModelGroup is asked first, so a model that is not loaded gives null; callers have to
    // allow for that.
    ModelControl* control = ModelControl::Instance();
    return control->HasModelGroup(_modelName) ? control->GetModelGroup(_modelName) : nullptr;
}

Uniform* ToolUEPanel::prv_GetUniform(const wxString& name) {
    // Finds a uniform by name, first among the active ones and then among the profiles, whose file
    // is loaded and made active. A lookup can therefore add to the active list. Null if the name
    // is unknown or its file can't be read.
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        return nullptr;
    }
    if (Uniform* active = group->GetActiveUniform(group->FindActiveUniformId(name))) {
        return active;
    }
    for (const auto& profile : group->GetUniformProfiles()) {
        if (profile->GetName() != name) {
            continue;
        }
        // The group becomes the owner in AddActiveUniform, and the raw pointer kept here stays
        // good because the object itself is not moved.
        if (Uniform* loaded = group->LoadUniform(profile->GetFileName()).release()) {
            // A profile renamed for being a duplicate keeps that name when worn.
            loaded->SetName(name);
            group->AddActiveUniform(std::unique_ptr<Uniform>(loaded));
            return loaded;
        }
    }
    return nullptr;
}

void ToolUEPanel::SetModel(const wxString& name) {
    // Switches the panel to a model and makes a new preview body for it. _modelInstance is
    // overwritten, so an earlier body has to be released first with ReleasePreviewInstance, which
    // also still needs the old _modelName.
    _modelName = name;
    ModelControl* control = ModelControl::Instance();
    control->LoadBodies();
    ModelGroup* group = control->GetModelGroup(name);
    // The shown uniform belonged to the former model's group and is dropped before one of this
    // group is chosen.
    prv_SetCurrentUniform(nullptr);
    if (group != nullptr) {
        if (group->GetUniformProfiles().empty()) {
            group->LoadUniformProfiles();
        }
        // Takes the first uniform already active for this model, and only without one loads
        // "Cadenzia".
        prv_SetCurrentUniform(!group->GetActiveUniforms().empty() ? group->GetActiveUniforms().front().get()
                                                                  : prv_GetUniform("Cadenzia"));
    }
    _modelInstance = control->NewModelInstance(name);
    const ModelSetInstance* made = group != nullptr ? group->GetInstance(_modelInstance) : nullptr;
    // The serial identifies this body later, when its index may have changed; 0 stands for none.
    _modelSerial = made != nullptr ? made->GetSerial() : 0;
    control->SetEquipment(name == PerformerModels::kMaleModelName ? "trumpet" : "Saber");
    control->SetCurrentModel(_modelName, _modelInstance);
    SetUniform(_modelInstance, _currentUniform);
}

void ToolUEPanel::ReleasePreviewInstance() {
    ModelControl* control = ModelControl::Instance();
    // Does nothing without an instance, so a second call is harmless: the index is -1 after the
    // first.
    if (_modelInstance < 0 || !control->HasModelGroup(_modelName)) {
        return;
    }
    // Found by its serial: a drill read while the editor stayed open took it
    // with the old drill's bodies, and the index may now be a performer's.
    const int index = control->GetModelGroup(_modelName)->FindInstance(_modelSerial);
    if (index >= 0) {
        control->SetCurrentModel(_modelName, index);
        // Through the performer list, which moves the indices of the bodies after it.
        PerformerListSingleton::GetInstance()->ReleaseModelInstance(_modelName, index);
    }
    // The parts went with the body, so the list is simply emptied; detaching them one by one would
    // address a body that no longer exists.
    _attachedAccessories.clear();
    _modelInstance = -1;
    _modelSerial = 0;
}

void ToolUEPanel::SetUniform(int instance, Uniform* uniform) {
    // Dresses the instance: the group puts the uniform on, each part is pointed at its material
    // set, and then the accessories are attached. AttachUniformAccessories reads _currentUniform
    // and not the argument, so callers set _currentUniform to the same uniform first.
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr || uniform == nullptr) {
        return;
    }
    group->SetUniform(instance, uniform);
    if (auto* parts = prv_Parts()) {
        for (auto& part : *parts) {
            part->_materialSet = uniform->GetId();
        }
    }
    AttachUniformAccessories();
    // The logo is looked for in a folder with the uniform's name. If it has none or the file is
    // absent, both faces of the logo board are hidden, so that the previous uniform's logo doesn't
    // remain.
    const wxString logo = GetUserUniformsDir(true) + uniform->GetName() + "/" + uniform->GetLogo();
    if (_logoProp != nullptr) {
        if (uniform->GetLogo().empty() || !wxFileExists(logo)) {
            wxLogDebug("ToolUEPanel::SetUniform: Logo does not Exist: %s", logo);
            _logoProp->SetFaceShow(0, false);
            _logoProp->SetFaceShow(1, false);
        } else {
            wxLogDebug("ToolUEPanel::SetUniform: Logo Exists: %s", logo);
            wxLogNull quiet;
            if (!_logoProp->LoadFaceImage(logo, 0, true)) {
                wxLogDebug("ToolUEPanel::SetUniform: Loading Logo 0 Failed");
            }
            if (!_logoProp->LoadFaceImage(logo, 1, true)) {
                wxLogDebug("ToolUEPanel::SetUniform: Loading Logo 1 Failed");
            }
            _logoProp->SetFaceShow(0, true);
            _logoProp->SetFaceShow(1, true);
        }
    }
    // For the cymbal the choice is sent again: the first entry after "None", then the selected
    // one. If entry 3 is selected the preview goes to 1 and back to 3. Both numbers are fixed
    // before the first call, and the events are filled with the client data that OnChoiceEquipment
    // reads.
    if (GetSelectedEquipmentName() == "cymbal" && _choiceEquip->GetCount() > 1) {
        for (int item : {1, _choiceEquip->GetSelection()}) {
            wxCommandEvent resend(wxEVT_CHOICE, _choiceEquip->GetId());
            resend.SetEventObject(_choiceEquip);
            resend.SetInt(item);
            resend.SetString(_choiceEquip->GetString(item));
            resend.SetClientData(prv_ItemData(_choiceEquip, item));
            OnChoiceEquipment(resend);
        }
    }
}

bool ToolUEPanel::LoadUniformFile(const wxFileName& file) {
    // Reads a uniform file and shows it. On failure nothing shown has changed. On success the
    // assignment to _ownUniform destroys the copy held before, so a caller that still needs that
    // one moves it out first, as OnNewAccept and prv_SaveShownUniform do.
    ModelControl::Instance()->SetCurrentModel(_modelName, _modelInstance);
    ModelGroup* group = GetCurrentModelGroup();
    std::unique_ptr<Uniform> uniform = group != nullptr ? group->LoadUniform(file) : nullptr;
    if (uniform == nullptr) {
        return false;
    }
    // Until it is made active, the uniform read is the editor's own.
    _ownUniform = std::move(uniform);
    _currentUniform = _ownUniform.get();
    SetUniform(_modelInstance, _currentUniform);
    return true;
}

void ToolUEPanel::SetupPreviewCamera() {
    // Gives preview pictures one viewpoint, wherever the user had turned the camera. The former
    // view is not restored here.
    Camera* camera = _gui->GetCamera();
    if (camera == nullptr) {
        return;
    }
    camera->SetMode(701);
    camera->SetMaxZoom(3.0f, 701);
    camera->SetMode(704);
    camera->SetModeLocked(true);
    camera->SetPanMode(false);
    camera->LookAt(VECTOR3(-0.45f, -0.5f, 0.5f), VECTOR3(0.0f, 0.0f, 0.0f));
    prv_RefreshViews();
}

void ToolUEPanel::prv_CreateLogoProp() {
    _logoProp = std::make_unique<Prop>();
    // A prop's size holds half its width and depth and half its height: the board is 0.35 by 0.1 by 0.1.
    _logoProp->SetSize(VECTOR3(0.175f, 0.05f, 0.05f));
    _logoProp->SetColor(VECTOR3(0.85f, 0.85f, 0.88f));
    _logoProp->SetPosition(VECTOR3(0.0f, 0.0f, 0.0f));
}

void ToolUEPanel::OnChoiceModel(wxCommandEvent& event) {
    // The answer stays 0 when there was nothing to ask. Only an explicit No takes the unsaved
    // steps back; after Yes the edits are already written.
    int answer = 0;
    if (!PromptSaveChanges(false, "", &answer)) {
        return;
    }
    if (answer == wxNO) {
        _undo->RevertToSaved();
        ResetPartColours();
    }
    _undo->Clear();
    const wxString name = event.GetSelection() == 0 ? PerformerModels::kMaleModelName : PerformerModels::kFemaleModelName;
    // Choosing the model already shown ends here, with its unsaved changes settled but the preview
    // kept.
    if (name == _modelName) {
        return;
    }
    ModelGroup* old = GetCurrentModelGroup();
    // The order from here on matters: the own uniform's id is read before the object is dropped,
    // and the body is released before SetModel overwrites the model name and instance that lead to
    // it.
    if (old != nullptr && _ownUniform != nullptr && !old->IsUniformActive(_ownUniform->GetName())) {
        old->DeleteUniform(_ownUniform->GetId());
    }
    prv_SetCurrentUniform(nullptr);
    ReleasePreviewInstance();
    SetModel(name);
    // The old region belongs to the other model's group. It is cleared after SetModel, whose
    // accessory step restores _currentPart as it found it, and PopulateRegionChoice then picks the
    // new model's shirt front.
    _currentPart = nullptr;
    PopulateAccessoryChoices();
    UpdateToolDisplay();
    prv_RefreshViews();
}

// --- Lists ---

void ToolUEPanel::UpdateToolDisplay() {
    wxWindowUpdateLocker freeze(this);
    // While a name is being entered the display is left as it is, since a refresh would overwrite
    // what the user has typed. Callers closing the entry therefore hide it first and update
    // afterwards.
    if (_entryShown) {
        return;
    }
    if (_currentUniform != nullptr) {
        if (!_nameWarningShown) {
            // ChangeValue sends no text event, unlike SetValue; with one, OnTextName would find
            // the uniform's own name taken and show the warning.
            _textCtrlName->ChangeValue(_currentUniform->GetName());
        }
        _textCtrlCreator->ChangeValue(_currentUniform->GetCreator());
    }
    if (_currentPart != nullptr) {
        _colourPicker->SetColour(_currentPart->_colour);
        _checkColourOverlay->SetValue(!_currentPart->_overlayOff);
    }
    PopulateUniformListBox();
    PopulateTextureChoice();
    PopulateRegionChoice();
    // Done a second time because PopulateRegionChoice may have moved _currentPart to another
    // region.
    if (_currentPart != nullptr) {
        _colourPicker->SetColour(_currentPart->_colour);
        _checkColourOverlay->SetValue(!_currentPart->_overlayOff);
    }
    SelectAttachedAccessories();
    UpdateEditState();
    Refresh(false);
    Update();
}

void ToolUEPanel::PopulateUniformListBox() {
    _listUniforms->Clear();
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        return;
    }
    // The entries carry raw pointers to the group's profiles, so they are good only as long as
    // those profiles live; the list is filled anew on each display update.
    for (const auto& profile : group->GetUniformProfiles()) {
        _listUniforms->Append(profile->GetName(), profile.get());
    }
    if (_currentUniform != nullptr) {
        _listUniforms->SetStringSelection(_currentUniform->GetName());
    }
    const int selected = _listUniforms->GetSelection();
    if (selected != wxNOT_FOUND) {
        _listUniforms->EnsureVisible(selected);
    }
}

void ToolUEPanel::PopulateTextureChoice() {
    // Offers only the uniforms that have a material for the current region. The earlier selection
    // is found again by its text, and if it is no longer offered the first entry is taken.
    const wxString remembered = _choiceTexture->GetStringSelection();
    _choiceTexture->Clear();
    ModelGroup* group = GetCurrentModelGroup();
    if (group != nullptr && _currentPart != nullptr) {
        for (const auto& profile : group->GetUniformProfiles()) {
            if (profile->HasMaterial(_currentPart->_id)) {
                _choiceTexture->Append(profile->GetName(), profile.get());
            }
        }
    }
    if (!_choiceTexture->SetStringSelection(remembered) && _choiceTexture->GetCount() > 0) {
        _choiceTexture->SetSelection(0);
    }
    FitListsToTheirEntries();
}

void ToolUEPanel::PopulateRegionChoice() {
    // Lists the body's regions and those accessories that are attached; an accessory not worn
    // can't be edited. The current region is kept if it is still listed, otherwise the shirt front
    // is taken, or null if the model has no such part.
    const wxString remembered = _currentPart != nullptr ? _currentPart->_name : wxString();
    _choiceRegion->Clear();
    ModelPart* shirtFront = nullptr;
    ModelPart* match = nullptr;
    if (auto* parts = prv_Parts()) {
        for (auto& part : *parts) {
            bool listed = IsBodyRegion(*part);
            for (ModelPart* attached : _attachedAccessories) {
                listed = listed || attached->_name == part->_name;
            }
            if (!listed) {
                continue;
            }
            _choiceRegion->Append(wxGetTranslation(part->_name), part.get());
            if (part->_name == "ShirtFront") {
                shirtFront = part.get();
            }
            if (part->_name == remembered) {
                match = part.get();
            }
        }
    }
    if (match != nullptr && _choiceRegion->SetStringSelection(wxGetTranslation(remembered))) {
        _currentPart = match;
    } else {
        _choiceRegion->SetStringSelection(wxGetTranslation("ShirtFront"));
        _currentPart = shirtFront;
    }
    FitListsToTheirEntries();
}

void ToolUEPanel::UpdateEditState() {
    if (_entryShown) {
        return;
    }
    // The name and creator fields are read-only even for an editable uniform: they can be typed
    // into only while ShowNewUniformEntry has them open.
    if (_currentUniform == nullptr || _currentUniform->IsEditable()) {
        EnableSection(0, true);
        EnableSection(1, true);
        _textCtrlName->SetEditable(false);
        _textCtrlCreator->SetEditable(false);
        return;
    }
    EnableSection(0, false);
    // A uniform delivered with the program cannot be changed: it can be copied.
    EnableSection(1, false);
    // These controls lead away from the fixed uniform or copy it, so they are enabled again after
    // their section was disabled; before that, the section would switch them off.
    for (wxWindow* window : {static_cast<wxWindow*>(_listUniforms), _buttons[kNew], _buttons[kImport],
                             _buttons[kSaveAs], static_cast<wxWindow*>(_choiceModel)}) {
        window->Enable(true);
    }
}

void ToolUEPanel::OnTimer(wxTimerEvent& /*event*/) { UpdateToolDisplay(); }

// --- Files ---

void ToolUEPanel::AttachUniformAccessories() {
    // Replaces the attached parts by those the current uniform names. Meshes the model has no part
    // for are skipped.
    DetachAllAccessories();
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr || _currentUniform == nullptr) {
        return;
    }
    // The group put the uniform's accessories on the instance; the editor takes them over.
    ModelPart* current = _currentPart;
    for (const wxString& mesh : _currentUniform->GetAccessories()) {
        if (ModelPart* part = group->FindPartByMesh(mesh)) {
            AttachAccessory(part);
        }
    }
    // AttachAccessory made each part current in turn; the user's region is put back.
    _currentPart = current;
}

bool ToolUEPanel::SavePreview(const wxString& path) {
    if (_currentUniform == nullptr) {
        return false;
    }
    // The uniform is told the picture's name before the picture exists, and the name is the fixed
    // one whatever the path.
    _currentUniform->SetPreview("Preview.jpg");
    SetupPreviewCamera();
    GL_Window* canvas = FrameAccess::GetCanvas();
    // Context, drawing and capture follow in this order, as CapturePreviewImage reads what
    // display() has just drawn in the current context. Any failure returns false without a file.
    if (canvas == nullptr || !canvas->SetCurrentContext()) {
        return false;
    }
    canvas->display();
    wxImage image = CapturePreviewImage();
    if (!image.IsOk()) {
        return false;
    }
    wxLogNull quiet;
    return image.SaveFile(path, wxBITMAP_TYPE_JPEG);
}

bool ToolUEPanel::SaveUniform(const std::string& folder, const wxString& fileName) {
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr || _currentUniform == nullptr) {
        return false;
    }
    std::vector<wxString> accessories;
    // Accessories are stored by mesh, the same key that AttachUniformAccessories uses to find the
    // parts again.
    for (ModelPart* part : _attachedAccessories) {
        accessories.push_back(part->_mesh);
    }
    std::vector<UniformFile::DressedRegion> regions;
    // Remembers a material's own colour while it wears the part's overlay colour for the writing.
    struct Lent {
        CalCoreMaterial* material;
        CalCoreMaterial::Color kept;
    };
    std::vector<Lent> lent;
    for (auto& part : group->GetParts()) {
        if (IsEquipment(*part)) {
            continue;
        }
        // An accessory is written only if it is the very part attached on its slot; others of the
        // same slot may have materials from earlier choices and are left out.
        if (!IsBodyRegion(*part) && FindAttachedAccessory(part->_accessory) != part.get()) {
            continue;
        }
        CalCoreMaterial* material = GetCoreMaterial(part->_id, _currentUniform->GetRegionMaterialId(part->_id));
        if (material == nullptr) {
            continue;
        }
        // The overlay is kept with the part and not in the material, so it is put on the material
        // for the time of writing, which lets the writer and the preview picture see it.
        if (!part->_overlayOff) {
            lent.push_back({material, material->getDiffuseColor()});
            ApplyColourToMaterial(material, part->_colour);
        }
        regions.push_back({part.get(), material});
    }
    // Written into the uniform's file set, so that it changes with the rest; the
    // second capture is the one kept.
    const auto writePreview = [this](const wxString& path) { return SavePreview(path) && SavePreview(path); };
    const bool written =
        UniformFile::Write(folder, fileName, _modelName, *_currentUniform, accessories, regions, writePreview);
    // Undone whether the writing succeeded or not. The materials in memory then have their own
    // colours again, and the overlay remains a separate setting.
    for (const Lent& entry : lent) {
        SetMaterialColour(entry.material, entry.kept);
    }
    return written;
}

void ToolUEPanel::SaveUniformAs(const wxString& name) {
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        wxLogError("ToolUEPanel::SaveUniformAs: ModelGroup %s does not exist", _modelName);
        return;
    }
    // Writes the shown uniform as a new file and then shows what can be read back from it. The
    // file name comes from FreeFileName and may differ from the uniform's name, as with Blue(1)
    // for a second Blue.
    const wxString folder = group->GetUniformsDirectory(false);
    if (!wxDirExists(folder)) {
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    const wxString fileName = UniformFile::FreeFileName(folder, name);
    SaveUniform(folder.utf8_string(), fileName);
    if (!LoadUniformFile(wxFileName(group->GetUniformsDirectory(true) + fileName))) {
        prv_ShowDefaultUniform();
    }
}

void ToolUEPanel::prv_ShowDefaultUniform() {
    PromptOver(this)->ShowMessage(_("The uniform could not be read back; the default uniform is shown."), "Cadenzia",
                                  wxOK | wxICON_ERROR);
    // prv_SetCurrentUniform comes first because it discards the editor's own copy, and SetUniform
    // relies on _currentUniform being set already.
    prv_SetCurrentUniform(prv_GetUniform("Cadenzia"));
    SetUniform(_modelInstance, _currentUniform);
}

void ToolUEPanel::prv_SetCurrentUniform(Uniform* uniform) {
    // Keeps the rule that an own copy exists only while it is the uniform shown: any other
    // pointer, null included, destroys it. Whatever is needed from the old uniform has to be read
    // before this call.
    _currentUniform = uniform;
    if (_ownUniform != nullptr && _ownUniform.get() != uniform) {
        _ownUniform.reset();
    }
}

bool ToolUEPanel::ImportUniform(const wxFileName& archive, bool ask) {
    wxLogDebug("ToolUEPanel::ImportUniform: filename=%s", archive.GetFullPath());
    wxString uniFile;
    wxString reason;
    std::vector<wxString> warnings;
    const bool written = UniformArchive::Import(
        archive.GetFullPath(), cdz::misc::GetCdzDocumentsDir(true), ask,
        [this](const wxString& path) { return UniformArchive::AskOverwrite(this, path); }, uniFile, &reason, &warnings);
    // Without a reason the import ends quietly; the caller still gets false.
    if (!written) {
        if (!reason.empty()) {
            PromptOver(this)->ShowMessage(reason, "Cadenzia", wxOK | wxICON_ERROR);
        }
        return false;
    }
    // An archive that was unpacked but gave no uniform file to show counts as a success, and the
    // panel stays as it is.
    if (uniFile.empty() || !wxFileExists(uniFile)) {
        return true;
    }
    const wxFileName file(uniFile);
    // The folder holding the file tells the model. Any name other than the male model's selects
    // the female entry.
    const wxString model = file.GetDirs().empty() ? wxString() : file.GetDirs().Last();
    const int item = model == PerformerModels::kMaleModelName ? 0 : 1;
    // Setting a wxChoice from code sends no event, so the handler is called directly. It asks
    // about unsaved changes and switches the model if needed.
    wxCommandEvent choose(wxEVT_CHOICE, _choiceModel->GetId());
    choose.SetInt(item);
    choose.SetString(model);
    _choiceModel->SetSelection(item);
    OnChoiceModel(choose);
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        return false;
    }
    group->LoadUniformProfiles();
    Uniform* profile = nullptr;
    for (const auto& candidate : group->GetUniformProfiles()) {
        // Compared by file and not by name, because a profile with a duplicate name is renamed
        // when it is listed.
        if (profile == nullptr && candidate->GetFileName().SameAs(file)) {
            profile = candidate.get();
        }
    }
    Uniform* uniform = profile != nullptr ? prv_GetUniform(profile->GetName()) : nullptr;
    if (uniform == nullptr) {
        PromptOver(this)->ShowMessage(_("The Uniform has failed to import properly"), "Cadenzia", wxOK);
        return false;
    }
    // The recorded steps belong to the uniform shown before and can't be applied to the imported
    // one.
    _undo->Clear();
    prv_SetCurrentUniform(uniform);
    SetUniform(_modelInstance, uniform);
    return true;
}

void ToolUEPanel::OnExportUniform(wxCommandEvent& /*event*/) {
    int answer = 0;
    const bool go = PromptSaveChanges(
        true, _("Warning:\nYou must save this Uniform before exporting it,\n would you like to save it now?"), &answer);
    // Goes on if nothing was unsaved (0) or the changes were saved. A No also returns true from
    // the prompt, but it ends the export, because the message says that the uniform must be saved
    // first.
    if (go && (answer == 0 || answer == wxYES) && _currentUniform != nullptr) {
        // The user's folder for this model may not exist yet; the general uniform folder is
        // offered then.
        const wxString folder = wxDirExists(GetUserUniformsDir(false)) ? GetUserUniformsDir(false)
                                                                        : cdz::misc::GetUniformsDir(false);
        const wxString chosen = PromptOver(this)->ChooseFile(
            _("Export Uniform"), folder, _currentUniform->GetName() + ".uniform",
            _("Cadenzia Uniform File (*.uniform)|*.uniform|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (!chosen.empty()) {
            wxBusyCursor busy;
            wxString error;
            if (!_currentUniform->ExportUniform(wxFileName(chosen), _modelName, error)) {
                PromptOver(this)->ShowMessage(ExchangeExport::NotWrittenMessage(chosen, error), _("Cadenzia Error"),
                                              wxOK | wxICON_ERROR | wxCENTRE);
            }
        }
    }
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolUEPanel::OnImportUniform(wxCommandEvent& /*event*/) {
    const wxString folder = wxDirExists(GetUserUniformsDir(false)) ? GetUserUniformsDir(false)
                                                                    : cdz::misc::GetUniformsDir(false);
    const wxString chosen = PromptOver(this)->ChooseFile(_("Choose a Uniform to Import"), folder, wxEmptyString,
                                                         _("Uniform (*.uniform)|*.uniform|All Files (*.*)|*.*"),
                                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (!chosen.empty()) {
        wxBusyCursor busy;
        if (!ImportUniform(wxFileName(chosen), true)) {
            wxLogError("ToolUEPanel::OnImportUniform: Importing Uniform Failed!");
            return;
        }
    }
    HideNameWarning();
    prv_RefreshViews();
    UpdateToolDisplay();
}

void ToolUEPanel::OnDeleteUniform(wxCommandEvent& /*event*/) {
    // A uniform that can't be edited can't be deleted either, whatever the state of the button.
    if (_currentUniform == nullptr || !_currentUniform->IsEditable()) {
        return;
    }
    const int answer = PromptOver(this)->ShowMessage(
        _("If you continue this Uniform will be permanently Deleted.\n Do you wish to continue?"),
        wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString("Cadenzia"),
        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE | wxSTAY_ON_TOP);
    if (answer != wxYES) {
        return;
    }
    wxBusyCursor busy;
    ModelGroup* group = GetCurrentModelGroup();
    const wxString modelFolder = GetUserUniformsDir(true);
    wxRemoveFile(modelFolder + _currentUniform->GetFileNameText());
    // BeforeLast gives an empty string for a name without a dot, and then the uniform's own name
    // is used for the folder.
    const wxString stem = _currentUniform->GetFileNameText().BeforeLast('.');
    // The asset folder is the file's own (a uniform saved as Blue(1) keeps its files in Blue(1)/).
    const wxString assets = modelFolder + (stem.empty() ? _currentUniform->GetName() : stem);
    if (wxDirExists(assets)) {
        wxFileName::Rmdir(assets, wxPATH_RMDIR_RECURSIVE);
    }
    _undo->Clear();
    if (group != nullptr) {
        // The id and the comparison are taken first, since the next call may destroy the uniform.
        // _currentUniform is null by the time the group deletes its object, so it doesn't point at
        // a deleted one.
        const int id = _currentUniform->GetId();
        const bool active = group->GetActiveUniform(id) == _currentUniform;
        prv_SetCurrentUniform(nullptr);
        if (active) {
            group->DeleteUniform(id);
        }
        // Reads the profiles again so that the deleted file leaves the list.
        group->LoadUniformProfiles();
    }
    prv_SetCurrentUniform(prv_GetUniform("Cadenzia"));
    SetUniform(_modelInstance, _currentUniform);
    prv_RefreshViews();
    UpdateToolDisplay();
}

// --- Choosing, creating and saving ---

bool ToolUEPanel::HasUnsavedChanges() const {
    // Changes count only for an editable uniform; steps on one that can't be saved never raise the
    // question.
    return !_undo->IsSaved() && _currentUniform != nullptr && _currentUniform->IsEditable();
}

// True means the caller may go on: nothing was unsaved, the changes were saved, or the user said
// No. False means Cancel or a failed save. The answer is written only if the question was asked,
// so callers set it to 0 beforehand to tell the first case apart.
bool ToolUEPanel::PromptSaveChanges(bool useGivenMessage, const wxString& message, int* answer) {
    const wxString text = useGivenMessage ? message
                                          : wxString(_("Warning:\nChanges to this Uniform have not been saved,\nwould "
                                                       "you like to save the changes now?"));
    if (!HasUnsavedChanges()) {
        return true;
    }
    const int reply =
        PromptOver(this)->ShowMessage(text, wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString("Cadenzia"),
                                      wxYES_NO | wxCANCEL | wxICON_EXCLAMATION | wxCENTRE | wxSTAY_ON_TOP);
    if (answer != nullptr) {
        *answer = reply;
    }
    if (reply == wxYES) {
        return prv_SaveShownUniform();
    }
    return reply == wxNO;
}

// Settles the unsaved changes before another uniform is shown. No reverts them and whitens the
// part colours; on false nothing is reverted and the undo list is kept.
bool ToolUEPanel::prv_LeaveShownUniform() {
    int answer = 0;
    if (!PromptSaveChanges(false, "", &answer)) {
        return false;
    }
    if (answer == wxNO) {
        _undo->RevertToSaved();
        ResetPartColours();
    }
    _undo->Clear();
    return true;
}

void ToolUEPanel::OnListActiveUniform(wxCommandEvent& event) {
    auto* profile = static_cast<Uniform*>(prv_ItemData(_listUniforms, event.GetSelection()));
    if (profile == nullptr) {
        return;
    }
    const wxString name = profile->GetName();
    if (!prv_LeaveShownUniform()) {
        // The list box has already moved to the clicked entry; the update puts its selection back
        // on the uniform still shown.
        UpdateToolDisplay();
        return;
    }
    wxBusyCursor busy;
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        return;
    }
    if (_ownUniform != nullptr && _ownUniform->GetName() != "Cadenzia" &&
        !group->IsUniformActive(_ownUniform->GetName())) {
        group->DeleteUniform(_ownUniform->GetId());
        prv_SetCurrentUniform(nullptr);
    }
    Uniform* chosen = prv_GetUniform(name);
    if (chosen == nullptr) {
        wxLogError("ToolUEPanel::ListActiveUniform: Uniform '%s' would not Load",
                   profile->GetFileName().GetFullPath());
        // After a failed load the former uniform normally stays on show. Only if it was the own
        // copy dropped above is there none left, and the default takes its place.
        if (_currentUniform == nullptr) {
            prv_ShowDefaultUniform();
            UpdateToolDisplay();
        }
        return;
    }
    prv_SetCurrentUniform(chosen);
    SetUniform(_modelInstance, _currentUniform);
    HideNameWarning();
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnButtonNew(wxCommandEvent& /*event*/) {
    if (!prv_LeaveShownUniform()) {
        return;
    }
    _creatingNew = true;
    // Kept by name so that OnNewCancel can find the uniform again through prv_GetUniform.
    _previousUniformName = _currentUniform != nullptr ? _currentUniform->GetName() : wxString();
    if (Uniform* standard = prv_GetUniform("Cadenzia")) {
        prv_SetCurrentUniform(standard);
        SetUniform(_modelInstance, standard);
    }
    // The update has to come before the entry is shown, because UpdateToolDisplay does nothing
    // while it is open. It fills the name field with the standard uniform's name, which is taken,
    // so the warning is shown at once and Accept stays off until another name is typed.
    UpdateToolDisplay();
    ShowNewUniformEntry(true);
    ShowNameWarning();
    prv_RefreshViews();
}

void ToolUEPanel::OnButtonSaveAs(wxCommandEvent& /*event*/) {
    // Unlike New, this doesn't ask about unsaved changes or change the preview: the edits are
    // meant for the copy. The field still has the present name, hence the warning from the start.
    _creatingNew = false;
    ShowNewUniformEntry(true);
    ShowNameWarning();
}

void ToolUEPanel::OnTextName(wxCommandEvent& /*event*/) {
    const wxString name = _textCtrlName->GetValue();
    ModelGroup* group = GetCurrentModelGroup();
    // A name is taken if a listed uniform has it or if its asset folder or file exists: for "Blue"
    // both Blue and Blue.uni are looked for. Without a group nothing could be saved, so that
    // counts as taken too.
    const bool taken = group == nullptr || group->GetUniformProfile(name) != nullptr ||
                       wxFileName::Exists(group->GetUniformsDirectory(true) + name) ||
                       wxFileExists(group->GetUniformsDirectory(true) + name + ".uni");
    if (taken) {
        ShowNameWarning();
    } else {
        HideNameWarning();
    }
}

void ToolUEPanel::OnTextCreator(wxCommandEvent& /*event*/) {}

void ToolUEPanel::OnNewAccept(wxCommandEvent& /*event*/) {
    _undo->Clear();
    // The name becomes a file and a folder name. Blanks at both ends go, and characters with a
    // meaning in paths are refused, as are "." and "..", which would name existing folders.
    const wxString name = _textCtrlName->GetValue().Strip(wxString::both);
    const bool unsafe = name.find_first_of("/\\:*?\"<>|") != wxString::npos || name == "." || name == "..";
    if (name.empty() || unsafe) {
        PromptOver(this)->ShowMessage(_("The name you have chosen is not valid, please try again."), "Cadenzia", wxOK);
        return;
    }
    wxBusyCursor busy;
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr) {
        return;
    }
    Uniform* old = _currentUniform;
    // The editor's own copy, if shown, lives until the uniform written takes its place.
    std::unique_ptr<Uniform> oldOwn = std::move(_ownUniform);
    auto scratch = std::make_unique<Uniform>();
    // Save As starts from the uniform shown and keeps its part colours; New starts from "Cadenzia"
    // with the colours reset.
    if (!_creatingNew && old != nullptr) {
        scratch->CopyFrom(*old);
    } else {
        Uniform* standard = prv_GetUniform("Cadenzia");
        if (standard != nullptr) {
            scratch->CopyFrom(*standard);
        } else {
            wxLogError("Cadenzia uniform doesn't exist");
        }
        ResetPartColours();
    }
    scratch->SetName(name);
    scratch->SetCreator(_textCtrlCreator->GetValue());
    scratch->SetLogo("");
    scratch->SetEditable(true);
    // The scratch shares the shown uniform's material set while it is written.
    _currentUniform = scratch.get();
    SaveUniformAs(name);
    // Still the scratch only if SaveUniformAs stopped before it showed anything. The scratch ends
    // with this method, so the old uniform and its owner are put back.
    if (_currentUniform == scratch.get()) {
        _currentUniform = old;
        _ownUniform = std::move(oldOwn);
    }
    group->LoadUniformProfiles();
    // The former uniform leaves the group, since the one just written has replaced it on show.
    // "Cadenzia" is kept as the default.
    if (old != nullptr && old != _currentUniform && old->GetName() != "Cadenzia") {
        group->DeleteUniform(old->GetId());
    }
    // The group takes the editor's own copy (the uniform read back): it is no longer the editor's.
    if (_ownUniform != nullptr) {
        group->AddActiveUniform(std::move(_ownUniform));
    }
    // Closing the entry clears _entryShown, which HideNameWarning needs to leave Accept disabled
    // and UpdateToolDisplay needs to run at all.
    ShowNewUniformEntry(false);
    HideNameWarning();
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnNewCancel(wxCommandEvent& /*event*/) {
    HideNameWarning();
    ShowNewUniformEntry(false);
    // Only New had put the standard uniform on the preview; cancelling Save As has nothing to
    // bring back.
    if (_creatingNew) {
        if (Uniform* previous = prv_GetUniform(_previousUniformName)) {
            prv_SetCurrentUniform(previous);
            SetUniform(_modelInstance, previous);
        }
    }
    UpdateToolDisplay();
    prv_RefreshViews();
}

void ToolUEPanel::OnButtonSave(wxCommandEvent& /*event*/) { prv_SaveShownUniform(); }

bool ToolUEPanel::prv_SaveShownUniform() {
    ModelGroup* group = GetCurrentModelGroup();
    if (group == nullptr || _currentUniform == nullptr || !_currentUniform->IsEditable()) {
        // With nothing that could be saved the result is true, so PromptSaveChanges lets its
        // caller go on.
        return true;
    }
    wxBusyCursor busy;
    const wxFileName file = _currentUniform->GetFileName();
    if (!SaveUniform(file.GetPath().utf8_string(), file.GetFullName())) {
        // Nothing is read back over the edits: they stay, unsaved, with their undo steps.
        return false;
    }
    Uniform* old = _currentUniform;
    // Tested before the file is read back, as it decides who owns the new object: an active
    // uniform is replaced in the group, one that was the editor's own stays so.
    const bool active = group->GetActiveUniform(old->GetId()) == old;
    // The editor's own copy, if shown, stays until the uniform read back (or the default) has replaced it.
    std::unique_ptr<Uniform> replaced = std::move(_ownUniform);
    if (!LoadUniformFile(file)) {
        prv_ShowDefaultUniform();
    } else if (active) {
        // The old one goes before the new one is added, so the group doesn't hold two of the same
        // name. _currentUniform already points at the object handed over.
        group->DeleteUniform(old->GetId());
        group->AddActiveUniform(std::move(_ownUniform));
    }
    replaced.reset();
    group->LoadUniformProfiles();
    HideNameWarning();
    // The steps refer to the uniform that was replaced; an empty list also counts as saved.
    _undo->Clear();
    prv_RefreshViews();
    UpdateToolDisplay();
    return true;
}

void ToolUEPanel::ShowNewUniformEntry(bool show) {
    wxWindowUpdateLocker freeze(this);
    // Set before anything else, because UpdateEditState, called below when hiding, returns early
    // while the flag is on.
    _entryShown = show;
    EnableSection(0, !show);
    EnableSection(1, !show);
    wxBoxSizer* general = GetSectionSizer(0);
    // Both sections were just disabled as a whole, so the entry's own controls are enabled after
    // that.
    for (wxWindow* window : {static_cast<wxWindow*>(_textNewUniformHint), _buttons[kAccept], _buttons[kCancel]}) {
        general->Show(window, show);
        window->Enable(show);
    }
    for (CdzTextCtrl* text : {_textCtrlName, _textCtrlCreator}) {
        text->Enable(show);
        text->SetEditable(show);
    }
    // Brings back the state that suits the uniform, which may be one that can't be edited;
    // enabling both sections above would be too much for it.
    if (!show) {
        UpdateEditState();
    }
    prv_Relayout(true);
}

void ToolUEPanel::ShowNameWarning() {
    // Called for each typed character, so the flag spares a new layout when the warning is already
    // there.
    if (_nameWarningShown) {
        return;
    }
    _nameWarningShown = true;
    GetSectionSizer(0)->Show(_textNameWarning, true);
    _textNameWarning->Enable(true);
    _buttons[kAccept]->Enable(false);
    prv_Relayout(false);
}

void ToolUEPanel::HideNameWarning() {
    if (!_nameWarningShown) {
        return;
    }
    _nameWarningShown = false;
    GetSectionSizer(0)->Show(_textNameWarning, false);
    // Accept comes back only while the entry is open. If the entry was closed first, as
    // OnNewAccept does, the button stays disabled.
    _buttons[kAccept]->Enable(_entryShown);
    prv_Relayout(true);
}

bool ToolUEPanel::IsNewUniformEntryShown() const { return _entryShown; }
bool ToolUEPanel::IsNameWarningShown() const { return _nameWarningShown; }

void ToolUEPanel::OnClose(wxCloseEvent& event) {
    // Cancel or a failed save keeps the window open, provided the close can be refused. Otherwise
    // Skip passes the event on, so that the default handling closes the window.
    if (!PromptSaveChanges(false, "", nullptr) && event.CanVeto()) {
        event.Veto();
        return;
    }
    event.Skip();
}
