#pragma once

#include "tools/ToolPanelEditor.h"
#include "undo/UniformEditorTarget.h"

#include <cal3d/corematerial.h>
#include <wx/colour.h>
#include <wx/image.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class CdzTextCtrl;
class ModelGroup;
class Prop;
class Uniform;
class ToolUniformEditor;
class UAUniformTextureLoad;
class UniformRegion;
class mySkinCheckBox;
class myStaticText;
class wxButton;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxFileName;
class wxListBox;
class wxTimerEvent;
struct ModelPart;

// The uniform editor's panel and the editor's state: which body model shows the
// uniform on an instance of its own, which uniform is edited, which region
// (body part or attached accessory) is current and which accessories are worn.
// Every edit goes on the panel's own undo stack.
class ToolUEPanel : public ToolPanelEditor, public UniformEditorTarget {
public:
    explicit ToolUEPanel(wxWindow* parent);
    ~ToolUEPanel() override;

    void UpdateToolDisplay() override;

    // Accessories on the preview instance (one per slot).
    void AttachAccessory(ModelPart* accessory) override;
    void DetachAccessory(const wxString& slot) override;
    void DetachAllAccessories();
    ModelPart* FindAttachedAccessory(const wxString& slot, unsigned* index = nullptr) const;
    const std::vector<ModelPart*>& GetAttachedAccessories() const { return _attachedAccessories; }

    // Catalogue folders of the model's uniforms in the user's documents.
    wxString GetUserUniformsDir(bool withSlash) const;
    wxString GetTexturesDir(const wxString& partName, bool withSlash) const;
    wxString GetShapesDir(const wxString& partName, bool withSlash) const;
    wxString GetDefaultTextureFile(const ModelPart& part) const;
    wxString GetDefaultShapeFile(const ModelPart& part) const;
    CalCoreMaterial* GetCoreMaterial(int regionId, int materialId);
    Uniform* GetCurrentUniform() const { return _currentUniform; }
    wxImage CapturePreviewImage();

    // Region images.
    bool LoadTexture(const wxString& folder, const wxString& fileName, ModelPart* part, bool shape) override;
    void UnloadTexture(ModelPart* part, bool shape, bool dropMaterial) override;
    bool LoadDefaultMaterial(ModelPart& part);
    static void ApplyColourToMaterial(CalCoreMaterial* material, const wxColour& colour);
    static void SetMaterialColour(CalCoreMaterial* material, const CalCoreMaterial::Color& colour);
    std::unique_ptr<UAUniformTextureLoad> MakeTextureLoadAction(const wxString& folder, const wxString& fileName,
                                                                bool shape);
    void ChangeTexture(const wxString& profileName);
    void SetCurrentPart(ModelPart* part) override { _currentPart = part; }
    ModelPart* GetCurrentPart() const { return _currentPart; }

    // Region colours.
    void SetPartColour(ModelPart* part, const wxColour& colour, bool overlay) override;
    void RecordColourChange(const wxColour& colour, bool overlayOff);
    void ResetPartColours();

    // Accessories and equipment.
    void PopulateAccessoryChoices();
    void SelectAttachedAccessories();
    void RecordAccessoryChange(const wxString& slot, const wxString& name, ModelPart* part);

    // The preview model and the shown uniform.
    ModelGroup* GetCurrentModelGroup() const;
    const wxString& GetModelName() const { return _modelName; }
    int GetModelInstance() const { return _modelInstance; }
    void SetModel(const wxString& name);
    void ReleasePreviewInstance();
    void SetUniform(int instance, Uniform* uniform);
    bool LoadUniformFile(const wxFileName& file);
    void SetupPreviewCamera();
    void SetUniformEditorTool(ToolUniformEditor* tool) { _tool = tool; }
    Prop* GetLogoProp() const { return _logoProp.get(); }

    // Lists.
    void PopulateUniformListBox();
    void PopulateTextureChoice();
    void PopulateRegionChoice();
    void UpdateEditState();

    // Files.
    void SaveUniformAs(const wxString& name);
    // False, the failure logged, when the uniform or one of its material files was not written.
    bool SaveUniform(const std::string& folder, const wxString& fileName);
    // Captures the preview and writes it as a JPEG file at path.
    bool SavePreview(const wxString& path);
    void AttachUniformAccessories();
    bool ImportUniform(const wxFileName& archive, bool ask);

    // Choosing, creating and saving.
    bool HasUnsavedChanges() const;
    // False only when the user chose Cancel; answer gets wxYES or wxNO when the question was asked.
    bool PromptSaveChanges(bool useGivenMessage, const wxString& message, int* answer);
    void ShowNewUniformEntry(bool show);
    void ShowNameWarning();
    void HideNameWarning();
    bool IsNewUniformEntryShown() const;
    bool IsNameWarningShown() const;

    // Handlers.
    void OnClose(wxCloseEvent& event);
    void OnButtonNew(wxCommandEvent& event);
    void OnDeleteUniform(wxCommandEvent& event);
    void OnImportUniform(wxCommandEvent& event);
    void OnExportUniform(wxCommandEvent& event);
    void OnButtonSave(wxCommandEvent& event);
    void OnButtonSaveAs(wxCommandEvent& event);
    void OnTextName(wxCommandEvent& event);
    void OnTextCreator(wxCommandEvent& event);
    void OnNewAccept(wxCommandEvent& event);
    void OnNewCancel(wxCommandEvent& event);
    void OnChoiceModel(wxCommandEvent& event);
    void OnChoiceAccessoryHead(wxCommandEvent& event) { OnAccessoryChosen(event, "Head"); }
    void OnChoiceAccessoryPlume(wxCommandEvent& event) { OnAccessoryChosen(event, "Plume"); }
    void OnChoiceAccessoryArms(wxCommandEvent& event) { OnAccessoryChosen(event, "Arms"); }
    void OnChoiceAccessoryBody(wxCommandEvent& event) { OnAccessoryChosen(event, "Body"); }
    void OnChoiceAccessoryNeck(wxCommandEvent& event) { OnAccessoryChosen(event, "Neck"); }
    void OnChoiceAccessoryShoulders(wxCommandEvent& event) { OnAccessoryChosen(event, "Shoulders"); }
    void OnChoiceAccessoryLegs(wxCommandEvent& event) { OnAccessoryChosen(event, "Legs"); }
    void OnChoiceAccessoryFeet(wxCommandEvent& event) { OnAccessoryChosen(event, "Feet"); }
    void OnAccessoryChosen(wxCommandEvent& event, const wxString& slot);
    void OnChoiceEquipment(wxCommandEvent& event);
    void OnChoiceRegion(wxCommandEvent& event);
    void OnChoiceTexture(wxCommandEvent& event);
    void OnButtonLoadTexture(wxCommandEvent& event);
    void OnCheckColourOverlay(wxCommandEvent& event);
    void OnColourPicker(wxColourPickerEvent& event);
    void OnButtonCopyColour(wxCommandEvent& event);
    void OnButtonPasteColour(wxCommandEvent& event);
    void OnListActiveUniform(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    // The controls, for the tests and the screenshots.
    enum Button { kNew, kDelete, kImport, kExport, kSave, kSaveAs, kAccept, kCancel, kCopyColour, kPasteColour,
                  kLoadTexture, kButtonCount };
    wxWindow* GetButton(Button which) const { return _buttons[which]; }
    // The accessory rows in their order on the panel ("Equip:" follows them).
    static constexpr int kSlotCount = 8;
    static const char* const kSlots[kSlotCount];
    wxChoice* GetAccessoryChoice(int row) const { return _accessoryChoices[row]; }
    wxChoice* GetEquipmentChoice() const { return _choiceEquip; }
    // The stored name of the part chosen in "Equip:" ("trumpet"), or "None".
    wxString GetSelectedEquipmentName() const;
    wxChoice* GetModelChoice() const { return _choiceModel; }
    wxChoice* GetRegionChoice() const { return _choiceRegion; }
    wxChoice* GetTextureChoice() const { return _choiceTexture; }
    wxListBox* GetUniformList() const { return _listUniforms; }
    CdzTextCtrl* GetNameText() const { return _textCtrlName; }
    CdzTextCtrl* GetCreatorText() const { return _textCtrlCreator; }
    mySkinCheckBox* GetOverlayBox() const { return _checkColourOverlay; }
    wxColourPickerCtrl* GetColourPicker() const { return _colourPicker; }
    const wxColour& GetCopiedColour() const { return _copiedColour; }

private:
    void prv_RefreshViews();
    // GL textures are made and deleted in the field canvas's context.
    void prv_MakeContextCurrent();
    // The parts of the preview model's group (null without the group).
    std::vector<std::unique_ptr<ModelPart>>* prv_Parts() const;
    void prv_Relayout(bool erase);
    // The core material the shown uniform gives the part's region (null when it has none).
    CalCoreMaterial* prv_RegionMaterial(const ModelPart& part, int* materialId = nullptr) const;
    // Asks about unsaved changes and clears the stack; false on Cancel.
    bool prv_LeaveShownUniform();
    // Saves the shown uniform and reads it back; false, with the edits kept, when it was not written.
    bool prv_SaveShownUniform();
    // The active uniform of that name, loaded from its profile on first use.
    Uniform* prv_GetUniform(const wxString& name);
    // Shows the default uniform (after the shown one could not be read back).
    void prv_ShowDefaultUniform();
    // Makes a uniform of the model group (or none) the shown one; the editor's own copy, shown until now, goes.
    void prv_SetCurrentUniform(Uniform* uniform);
    void prv_CreateLogoProp();
    // Selects the "Equip:" item of the part of that stored name; false when there is none.
    bool prv_SelectEquipment(const wxString& name);
    void prv_Connect(bool connect);

    ToolUniformEditor* _tool = nullptr;
    wxString _modelName;
    int _modelInstance = -1;
    int _modelSerial = 0;  // of the preview instance, which other instances' going moves
    // The shown uniform: the model group's, or the editor's own copy of a uniform
    // read back from its file that no group has taken (held by _ownUniform).
    Uniform* _currentUniform = nullptr;
    std::unique_ptr<Uniform> _ownUniform;
    wxColour _copiedColour{255, 255, 255, 255};
    ModelPart* _currentPart = nullptr;
    std::vector<ModelPart*> _attachedAccessories;
    std::unique_ptr<Prop> _logoProp;
    bool _savedPropTextures = false;
    bool _creatingNew = true;
    wxString _previousUniformName;
    wxString _imageFolder;
    bool _nameWarningShown = false;
    bool _entryShown = false;

    wxWindow* _buttons[kButtonCount] = {};
    myStaticText* _textNameWarning = nullptr;
    myStaticText* _textNewUniformHint = nullptr;
    CdzTextCtrl* _textCtrlName = nullptr;
    CdzTextCtrl* _textCtrlCreator = nullptr;
    wxChoice* _choiceModel = nullptr;
    wxChoice* _choiceRegion = nullptr;
    wxChoice* _choiceTexture = nullptr;
    wxChoice* _accessoryChoices[kSlotCount] = {};
    wxChoice* _choiceEquip = nullptr;
    mySkinCheckBox* _checkColourOverlay = nullptr;
    wxColourPickerCtrl* _colourPicker = nullptr;
    wxListBox* _listUniforms = nullptr;

    wxDECLARE_EVENT_TABLE();
};
