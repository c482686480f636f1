#pragma once

#include "tools/view/ToolEquipmentPanel.h"

#include <wx/string.h>

#include <memory>

class DrumSet;
class DrumSetSingleton;
class DrumSetEditTarget;
class EquipmentTexture;
class myPropertiesButton;
class myStaticText;
class wxChoice;
class wxListBox;

// The drum editor's panel. It edits a working copy of its own, never a listed set;
// texture loads and instrument changes go on the panel's own undo stack.
class ToolDEPanel : public ToolEquipmentPanel {
public:
    explicit ToolDEPanel(wxWindow* parent);
    ~ToolDEPanel() override;

    void UpdateToolDisplay() override;

    void OnListDrumSets(wxCommandEvent& event);
    void OnListDrumSetsDClick(wxCommandEvent& event);
    void OnNewCancel(wxCommandEvent& event);
    void OnChoiceInstrument(wxCommandEvent& event);
    void OnButtonLoadTexture(wxCommandEvent& event);

    // The unsaved-changes question; false: the caller stops.
    bool PromptSaveChanges(bool useOwnMessage, const wxString& message, int* answer);
    void PopulateDrumSetListBox();
    void PopulateEquipmentChoice();

    // The studio.
    bool SetDrumSetToModel(DrumSet* drumSet);

    // For the tests and the screenshots.
    DrumSet* GetCurrentDrumSet() const { return _currentDrumSet.get(); }
    EquipmentTexture* GetCurrentEquipment() const { return _currentEquipment; }
    wxListBox* GetDrumSetList() const { return _list; }
    wxChoice* GetInstrumentChoice() const { return _choiceInstrument; }
    enum EditButton { kLoadTexture = kFirstEditButton };
    wxWindow* GetButton(int which) const;

private:
    bool prv_AskSaveChanges(int* answer) override;
    bool prv_NameIsTaken(const wxString& name) const override;
    void prv_LoadDefaultListed() override;
    bool prv_ShowWorkingCopy() override;
    FileTexts prv_FileTexts() const override;
    void prv_AddUndo();
    void prv_CreatePreviewModel();
    void prv_ConnectControls(bool connect);

    DrumSetSingleton* _drumSetSingleton = nullptr;
    std::unique_ptr<DrumSet> _currentDrumSet;
    // What the undo steps change: the working copy's drum textures.
    std::unique_ptr<DrumSetEditTarget> _undoTarget;
    EquipmentTexture* _currentEquipment = nullptr;

    myStaticText* _labelInstrument = nullptr;
    wxChoice* _choiceInstrument = nullptr;
    myPropertiesButton* _buttonLoadTexture = nullptr;
};
