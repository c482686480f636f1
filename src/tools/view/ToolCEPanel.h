/*
 * Declares the canvas editor's panel, whose handlers turn events from spin controls, choices,
 * pickers, radios and buttons into canvas edits. The spin, picker and radio arrays are indexed by
 * the enums or by an axis number, so enum order, array size and getters have to stay in step.
 * Lengths pass through the methods as one float in feet but appear on the panel as a feet control
 * and an inches control. Undo, redo and the display refresh override the base panel, so a caller
 * can drive the panel through ToolPanelEditor.
 */
#pragma once

#include "tools/ToolPanelEditor.h"

class CanvasGridNumbering;
class FrameAccess;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrl;
class myStaticText;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxSpinEvent;

// The canvas editor's panel: the field's preset or size, colours, grid, numbering and floor image.
class ToolCEPanel : public ToolPanelEditor {
public:
    // Spin control ids (feet, inches pairs first).
    enum SpinId {
        // Each id is also the index of its control in _spins. The feet and inches helpers are
        // handed only the feet id, so an inches id has to stay directly after its feet id:
        // kIdMajorWidthFeet is 7 and its inches are 8.
        kIdDepthFeet = 0,
        kIdDepthInches = 1,
        kIdWidthFeet = 2,
        kIdWidthInches = 3,
        kIdMajorDepthFeet = 4,
        kIdMajorDepthInches = 5,
        kIdMajorDepthDivisions = 6,
        kIdMajorWidthFeet = 7,
        kIdMajorWidthInches = 8,
        kIdMajorWidthDivisions = 9,
        kIdMinorDepth = 10,
        kIdMinorWidth = 11,
        kIdAlignDepthFeet = 12,
        kIdAlignDepthInches = 13,
        kIdAlignWidthFeet = 14,
        kIdAlignWidthInches = 15,
        kIdNumberingStart = 16,
        kIdNumberingIncrement = 17,
        // Sizes _spins, so it must stay one above the highest id; a new spin control takes the
        // next number and moves this one up.
        kSpinCount = 18
    };
    // The colour pickers, in their order on the panel, and the field's colour ids.
    enum Picker { kCanvas, kYardline, kHash, kMajorGrid, kMinorGrid, kPickerCount };
    // Matched to Picker by position: kHash is 2, so its colour id is entry 2, which is 402.
    // Reordering one list without the other would tie a picker to the wrong colour.
    static constexpr int kColourIds[kPickerCount] = {409, 401, 402, 403, 404};

    explicit ToolCEPanel(wxWindow* parent);
    ~ToolCEPanel() override;

    void UpdateToolDisplay() override;
    // A step of the editor's own stack changes the drill's canvas as an edit does.
    bool Undo() override;
    bool Redo() override;
    // Asks whether to save an edited canvas file first; false: give up what was about to happen.
    bool PromptSaveChanges(int* answer = nullptr);
    bool HasUnsavedCanvas() const;
    void UpdateFieldDimensions(int axis, float feet);
    void UpdateMinorGridDimensions(int axis, float feet);

    // Both conversions are static and need no panel. With 12 inches to the foot, 5 feet 6 inches
    // corresponds to 5.5.
    static float FeetAndInchesToFeet(int feet, int inches);
    static void FeetToFeetAndInches(float value, int& feet, int& inches);

    // The controls, for the tests and the screenshots.
    wxChoice* GetPresetChoice() const { return _presetChoice; }
    // Axis 0 is the width and any other value gives the depth, as in the radio arrays. The spin
    // ids run the other way, with depth before width, so an axis can't be used to count through
    // them.
    wxChoice* GetAlignChoice(int axis) const { return axis == 0 ? _alignWidthChoice : _alignDepthChoice; }
    wxChoice* GetNumberingTypeChoice() const { return _numberingType; }
    // The id must lie between 0 and kSpinCount - 1, since the index is used as it comes.
    mySpinCtrl* GetSpin(int id) const { return _spins[id]; }
    wxColourPickerCtrl* GetPicker(int which) const { return _pickers[which]; }
    mySkinCheckBox* GetImageMapBox() const { return _useImageMap; }
    mySkinCheckBox* GetCenteredBox() const { return _numberingCentered; }
    mySkinRadioButton* GetByDivisionsRadio(int axis) const { return _byDivisions[axis]; }
    mySkinRadioButton* GetByMeasurementRadio(int axis) const { return _byMeasurement[axis]; }
    // Index 0 is the side radio; any other index gives the front one.
    mySkinRadioButton* GetSideRadio(int index) const { return index == 0 ? _sideRadio : _frontRadio; }
    myStaticText* GetImageName() const { return _imageName; }
    bool AreNumberRowsShown() const;
    // These values select a button in GetButton.
    enum Button { kLoadCanvas, kSaveCanvas, kClearImage, kLoadImage, kResetColours };
    wxWindow* GetButton(int which) const;

    void OnChoicePreset(wxCommandEvent& event);
    void OnButtonLoadCanvas(wxCommandEvent& event);
    void OnButtonSaveCanvas(wxCommandEvent& event);
    void OnCheckImageMap(wxCommandEvent& event);
    void OnButtonClearImageMap(wxCommandEvent& event);
    void OnButtonLoadImageMap(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    void OnSpinCanvasWidth(wxSpinEvent& event);
    void OnSpinCanvasDepth(wxSpinEvent& event);
    void OnColour(wxColourPickerEvent& event);
    void OnButtonResetColours(wxCommandEvent& event);
    void OnChoiceAlignWidth(wxCommandEvent& event);
    void OnChoiceAlignDepth(wxCommandEvent& event);
    void OnSpinAlignWidth(wxSpinEvent& event);
    void OnSpinAlignDepth(wxSpinEvent& event);
    void OnRadioMajorMode(wxCommandEvent& event);
    void OnSpinMajorWidthMeasurement(wxSpinEvent& event);
    void OnSpinMajorDepthMeasurement(wxSpinEvent& event);
    void OnSpinMajorWidthDivisions(wxSpinEvent& event);
    void OnSpinMajorDepthDivisions(wxSpinEvent& event);
    void OnSpinMinorWidthDivisions(wxSpinEvent& event);
    void OnSpinMinorDepthDivisions(wxSpinEvent& event);

    void OnRadioNumberingSide(wxCommandEvent& event);
    void OnChoiceNumberingType(wxCommandEvent& event);
    void OnCheckNumberingCentered(wxCommandEvent& event);
    void OnSpinNumberingStart(wxSpinEvent& event);
    void OnSpinNumberingIncrement(wxSpinEvent& event);
    void OnRadioNumberingOrder(wxCommandEvent& event);

private:
    FrameAccess* prv_Frame() const;
    void prv_RefreshViews();
    // After an edit of the canvas: the drill is unsaved, and the views show the edit.
    void prv_CanvasEdited();
    void prv_RebuildGrid();
    void prv_UpdatePresetChoice();
    void prv_FillWidthAlignChoice();
    void prv_FillDepthAlignChoice();
    void prv_UpdateAlignControls(int axis);
    void prv_ShowNumberRows(bool show);
    // Takes the length as a single value in feet and the id of the feet control alone;
    // prv_GetFeetAndInches is its counterpart for reading.
    void prv_SetFeetAndInches(int feetId, float value);
    float prv_GetFeetAndInches(int feetId) const;
    void prv_MajorMode(int axis, bool byDivisions);
    void prv_AfterNumberingChange();
    void prv_ConnectRunTime(bool connect);

    CanvasGridNumbering* _numbering = nullptr;
    int _numberingSide = 1;

    wxChoice* _presetChoice = nullptr;
    mySkinCheckBox* _useImageMap = nullptr;
    myStaticText* _imageName = nullptr;
    // The empty braces null every entry, so GetSpin returns null for a control that has not been
    // created yet.
    mySpinCtrl* _spins[kSpinCount] = {};
    wxColourPickerCtrl* _pickers[kPickerCount] = {};
    wxChoice* _alignWidthChoice = nullptr;
    wxChoice* _alignDepthChoice = nullptr;
    // Index 0 width, 1 depth.
    mySkinRadioButton* _byMeasurement[2] = {};
    mySkinRadioButton* _byDivisions[2] = {};
    mySkinRadioButton* _frontRadio = nullptr;
    mySkinRadioButton* _sideRadio = nullptr;
    wxChoice* _numberingType = nullptr;
    mySkinCheckBox* _numberingCentered = nullptr;
    wxBoxSizer* _numberRows = nullptr;
    mySkinRadioButton* _ascending = nullptr;
    mySkinRadioButton* _descending = nullptr;
    // Writing the keyword class here declares wxSkinButton on the spot, which is why it is absent
    // from the forward declarations above. A pointer needs no more than that.
    class wxSkinButton* _loadCanvas = nullptr;
    class wxSkinButton* _saveCanvas = nullptr;
    class wxSkinButton* _clearImage = nullptr;
    class wxSkinButton* _loadImage = nullptr;
    class wxSkinButton* _resetColours = nullptr;

    // The macro changes the access level for whatever follows it, so it stays last in the class.
    // It also needs one matching event table in a source file.
    wxDECLARE_EVENT_TABLE();
};
