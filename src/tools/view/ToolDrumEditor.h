#pragma once

#include "tools/Tool.h"
#include "tools/ToolPanelEditor.h"

#include <wx/string.h>

#include <memory>

class CdzTextCtrl;
class DrumSet;
class DrumSetSingleton;
class DrumSetEditTarget;
class EquipmentTexture;
class Gui;
class Prop;
class ToolDEPanel;
class myPropertiesButtonHalf;
class myPropertiesButton;
class myStaticText;
class wxChoice;
class wxListBox;

// The drum editor: the field view becomes a studio where the male model carries
// the drum set being edited; the panel manages the sets of the Drums folder.
class ToolDrumEditor : public Tool {
public:
    ToolDrumEditor();
    ~ToolDrumEditor() override;
    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;

    ToolDEPanel* GetDrumPanel() const { return _drumPanel; }

private:
    Gui* _gui = nullptr;
    ToolDEPanel* _drumPanel = nullptr;
};

// The drum editor's panel. It edits a working copy of its own, never a listed set;
// texture loads and instrument changes go on the panel's own undo stack.
class ToolDEPanel : public ToolPanelEditor {
public:
    ToolDEPanel(wxWindow* parent, ToolDrumEditor* drumEditor);
    ~ToolDEPanel() override;

    void UpdateToolDisplay() override;

    void OnButtonNew(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonImport(wxCommandEvent& event);
    void OnButtonExport(wxCommandEvent& event);
    void OnButtonSave(wxCommandEvent& event);
    void OnButtonSaveAs(wxCommandEvent& event);
    void OnListDrumSets(wxCommandEvent& event);
    void OnListDrumSetsDClick(wxCommandEvent& event);
    void OnTextName(wxCommandEvent& event);
    void OnNewAccept(wxCommandEvent& event);
    void OnNewCancel(wxCommandEvent& event);
    void OnChoiceInstrument(wxCommandEvent& event);
    void OnButtonLoadTexture(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    // The unsaved-changes question; false: the caller stops.
    bool PromptSaveChanges(bool useOwnMessage, const wxString& message, int* answer);
    void PopulateDrumSetListBox();
    void PopulateEquipmentChoice();

    // The studio.
    void SetupCamera();
    bool SetDrumSetToModel(DrumSet* drumSet);

    // For the tests and the screenshots.
    DrumSet* GetCurrentDrumSet() const { return _currentDrumSet.get(); }
    EquipmentTexture* GetCurrentEquipment() const { return _currentEquipment; }
    int GetModelInstance() const { return _modelInstance; }
    Prop* GetBannerProp() const { return _bannerProp.get(); }
    wxListBox* GetDrumSetList() const { return _listDrumSets; }
    wxChoice* GetInstrumentChoice() const { return _choiceInstrument; }
    CdzTextCtrl* GetNameField() const { return _textName; }
    CdzTextCtrl* GetCreatorField() const { return _textCreator; }
    myStaticText* GetNamePrompt() const { return _textNamePrompt; }
    myStaticText* GetNameWarning() const { return _textNameWarning; }
    enum Button { kNew, kDelete, kImport, kExport, kSave, kSaveAs, kAccept, kCancel, kLoadTexture };
    wxWindow* GetButton(int which) const;

private:
    bool prv_HasUnsavedChanges() const;
    void prv_AddUndo();
    bool prv_LoadDrumSet(DrumSet* drumSet);
    void prv_LoadDefaultDrumSet();
    void prv_SetNewMode(bool on);
    void prv_ShowNameWarning();
    void prv_HideNameWarning();
    void prv_Relayout();
    void prv_UpdateEditableState();
    void prv_CreatePreviewModel();
    void prv_DeletePreviewModel();
    void prv_CreateBannerProp();
    void prv_DeleteBannerProp();
    void prv_RefreshViews();
    void prv_ConnectControls(bool connect);

    ToolDrumEditor* _drumEditor = nullptr;
    DrumSetSingleton* _drumSetSingleton = nullptr;
    std::unique_ptr<DrumSet> _currentDrumSet;
    // What the undo steps change: the working copy's drum textures.
    std::unique_ptr<DrumSetEditTarget> _undoTarget;
    EquipmentTexture* _currentEquipment = nullptr;
    std::unique_ptr<Prop> _bannerProp;
    bool _savedPropTextures = false;
    int _modelInstance = -1;
    bool _restoreOnCancel = true;
    wxString _previousName;

    myPropertiesButtonHalf* _buttonNew = nullptr;
    myPropertiesButtonHalf* _buttonDelete = nullptr;
    myPropertiesButtonHalf* _buttonImport = nullptr;
    myPropertiesButtonHalf* _buttonExport = nullptr;
    myPropertiesButtonHalf* _buttonSave = nullptr;
    myPropertiesButtonHalf* _buttonSaveAs = nullptr;
    myStaticText* _labelDrumSets = nullptr;
    wxListBox* _listDrumSets = nullptr;
    myStaticText* _labelName = nullptr;
    myStaticText* _textNamePrompt = nullptr;
    myStaticText* _textNameWarning = nullptr;
    CdzTextCtrl* _textName = nullptr;
    myStaticText* _labelCreator = nullptr;
    CdzTextCtrl* _textCreator = nullptr;
    myPropertiesButtonHalf* _buttonAccept = nullptr;
    myPropertiesButtonHalf* _buttonCancel = nullptr;
    myStaticText* _labelInstrument = nullptr;
    wxChoice* _choiceInstrument = nullptr;
    myPropertiesButton* _buttonLoadTexture = nullptr;
};
