#pragma once

#include "tools/view/ToolEquipmentPanel.h"

#include <cal3d/corematerial.h>

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class Flag;
class FlagEditTarget;
class FlagSingleton;
class myPropertiesButton;
class mySkinCheckBox;
class mySkinSliderHorz;
class mySpinCtrl;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListBox;
class wxSpinEvent;

// The flag editor's panel. It edits a working copy of its own, never a listed flag;
// every change of the look goes on the panel's own undo stack.
class ToolFEPanel : public ToolEquipmentPanel {
public:
    explicit ToolFEPanel(wxWindow* parent);
    ~ToolFEPanel() override;

    void UpdateToolDisplay() override;

    void OnListFlags(wxCommandEvent& event);
    void OnTextCreator(wxCommandEvent& event);
    void OnNewCancel(wxCommandEvent& event);
    void OnChoiceShape(wxCommandEvent& event);
    void OnButtonLoadTexture(wxCommandEvent& event);
    void OnButtonRemoveTexture(wxCommandEvent& event);
    void OnSliderVerticalScale(wxCommandEvent& event);
    void OnSpinVerticalScale(wxSpinEvent& event);
    void OnSliderHorizontalScale(wxCommandEvent& event);
    void OnSpinHorizontalScale(wxSpinEvent& event);
    void OnCheckColourOverlay(wxCommandEvent& event);
    void OnColourFlag(wxColourPickerEvent& event);
    void OnSliderOpacity(wxCommandEvent& event);
    void OnColourPole(wxColourPickerEvent& event);

    // The unsaved-changes question; false: the caller stops.
    bool PromptSaveChanges(int* answer = nullptr);
    void PopulateFlagListBox();
    void PopulateShapeChoice();

    // The studio.
    bool SetFlagToModel(Flag* flag);
    static void SetMaterialColour(CalCoreMaterialPtr material, const unsigned char colour[4]);
    static void SetMaterialColour(CalCoreMaterialPtr material, const wxColour& colour, unsigned char alpha);
    // The working copy's colours on its materials while the studio draws; Restore gives the kept ones back.
    void ApplyPreviewColours();
    void RestorePreviewColours();

    // For the tests and the screenshots.
    Flag* GetCurrentFlag() const { return _currentFlag.get(); }
    wxListBox* GetFlagList() const { return _list; }
    wxChoice* GetShapeChoice() const { return _choiceShape; }
    mySkinSliderHorz* GetSlider(int which) const { return _sliders[which]; }
    mySpinCtrl* GetSpin(int which) const { return _spins[which]; }
    mySkinCheckBox* GetOverlayBox() const { return _checkOverlay; }
    wxColourPickerCtrl* GetFlagColourPicker() const { return _colourFlag; }
    wxColourPickerCtrl* GetPoleColourPicker() const { return _colourPole; }
    enum Slider { kVertical, kHorizontal, kOpacity };
    enum EditButton { kLoadTexture = kFirstEditButton, kRemoveTexture };
    wxWindow* GetButton(int which) const;
    // The one-shot timers that fold a burst of slider or spin changes into one step.
    enum Burst { kBurstSliderVertical, kBurstSpinVertical, kBurstSliderHorizontal, kBurstSpinHorizontal,
                 kBurstOpacity, kBurstCount };
    static constexpr int kBurstMs = 100;
    wxTimer& GetBurstTimer(int which) { return _bursts[which]; }

private:
    bool prv_AskSaveChanges(int* answer) override;
    bool prv_NameIsTaken(const wxString& name) const override;
    void prv_LoadDefaultListed() override;
    bool prv_ShowsTallEquipment() const override { return true; }
    bool prv_ShowWorkingCopy() override;
    FileTexts prv_FileTexts() const override;
    void prv_AddUndo();
    void prv_AddBurstUndo(int burst);
    void prv_LoadFlagShapes();
    void prv_CreatePreviewModel();
    void prv_ConnectControls(bool connect);
    void prv_SetScale(int axis, int percent);

    FlagSingleton* _flagSingleton = nullptr;
    std::unique_ptr<Flag> _currentFlag;
    std::unique_ptr<FlagEditTarget> _undoTarget;
    std::vector<wxString> _flagShapes;
    wxTimer _bursts[kBurstCount];
    // The flag and pole materials' colours kept while the studio draws.
    struct KeptColours {
        unsigned char ambient[4];
        unsigned char diffuse[4];
        unsigned char specular[4];
    };
    KeptColours _keptFlag{};
    KeptColours _keptPole{};
    bool _coloursApplied = false;

    wxChoice* _choiceShape = nullptr;
    myPropertiesButton* _buttonLoadTexture = nullptr;
    myPropertiesButton* _buttonRemoveTexture = nullptr;
    mySkinSliderHorz* _sliders[3] = {};
    mySpinCtrl* _spins[2] = {};
    mySkinCheckBox* _checkOverlay = nullptr;
    wxColourPickerCtrl* _colourFlag = nullptr;
    wxColourPickerCtrl* _colourPole = nullptr;
};
