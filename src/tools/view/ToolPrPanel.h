#pragma once

#include "undo/UndoSingleton.h"
#include "widgets/ToolPanel.h"

#include <wx/clntdata.h>

#include <memory>
#include <string>
#include <vector>

class CdzTextCtrl;
class FrameAccess;
class Performer;
class PerformerGroup;
class Prop;
class PropBase;
class UndoAction;
class mySkinCheckBox;
class mySpinCtrlFloat;
class myStaticText;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxListBox;
class wxSkinButton;
class wxSpinEvent;

// The performer a props list entry stands for.
class PerformerProp : public wxClientData {
public:
    explicit PerformerProp(std::shared_ptr<Performer> performer) : _performer(std::move(performer)) {}
    std::shared_ptr<Performer> GetPerformer() const { return _performer; }

private:
    std::shared_ptr<Performer> _performer;
};

// The model a 3D model choice entry stands for.
class ModelName3D : public wxClientData {
public:
    explicit ModelName3D(const wxString& name) : _modelName(name) {}
    wxString _modelName;
};

// One face picture row: title, check box, Load button, file name.
struct PropFaceRow {
    myStaticText* _title = nullptr;
    wxSkinButton* _buttonLoadImage = nullptr;
    mySkinCheckBox* _checkFace = nullptr;
    myStaticText* _fileName = nullptr;
    void Enable(bool enable);
};

// The props panel: makes, shapes, combines, loads and saves the selected props.
class ToolPrPanel : public ToolPanel {
public:
    enum Id {
        kIdWidth = 10,
        kIdHeight = 11,
        kIdDepth = 12,
        kIdLabel = 1000,
        kIdList = 1001,
        kIdReplace = 1002,
        kIdDuplicate = 1003,
        kIdCombine = 1004,
        kIdEditCombined = 1005,
        kIdFirstFaceLoad = 1282,
        kIdFirstFaceCheck = 1292,
        kIdLoad = 5000,
        kIdNew = 5002,
        kIdSave = 5003,
        kIdDelete = 5038,
    };
    // The kinds of edit whose runs make one undo step.
    enum UndoKind { kUndoNone = 0, kUndoWidth = 1, kUndoHeight = 2, kUndoDepth = 3, kUndoLabel = 4 };

    // What the panel asks of the props tool while a combined prop is edited part by part.
    class Link {
    public:
        virtual ~Link() = default;
        // The field's mouse goes to the tool (on) or back to the field (off).
        virtual void CapturePartMouse(bool capture) = 0;
        // The turning widget onto the current part.
        virtual void PlacePartWidget() = 0;
    };

    // Without a link the panel edits the props but cannot hand the field's mouse over.
    explicit ToolPrPanel(wxWindow* parent, Link* link = nullptr);
    ~ToolPrPanel() override;

    void UpdateToolDisplay() override;

    std::shared_ptr<Performer> GetCurrentPerformer() const;
    const std::string& GetCurrentPerformerName() const;
    PropBase* GetCurrentProp(bool whole) const;
    Prop* GetCurrentSingleProp(bool whole) const;
    Prop* GetDisplayedProp() const;
    std::vector<PropBase*> GetEditedProps() const;
    std::vector<Prop*> GetEditedSingleProps() const;
    bool AreEditedPropsModels() const;
    bool AreSelectedPropsCombined() const;
    void RefreshSelectedProps();
    // Gives the selected props to the performer list to draw and pick (true), or
    // takes them from it while the tool draws them itself (false).
    void SetSelectedPropsDisplayed(bool shown);
    void SetCurrentPart(int index) { _currentPart = index; }
    int GetCurrentPart() const { return _currentPart; }
    int GetCurrentIndex() const { return _currentIndex; }
    bool IsMultiMode() const { return _multiMode; }
    PerformerGroup* GetSelectedProps() const { return _selectedProps.get(); }

    UndoAction* BuildPropUndo(bool all) const;
    void RecordPropUndo(bool all, bool coalesce, int kind);
    void CreateProp(bool duplicate);
    bool ConfirmCombine();
    static void ApplyPitInstrumentSize(Prop* prop, const wxString& name);

    // The controls, for the tests and the screenshots.
    wxChoice* GetTypeChoice() const { return _choicePropType; }
    wxChoice* GetModelChoice() const { return _choiceModel; }
    mySpinCtrlFloat* GetSpin(int id) const;
    wxColourPickerCtrl* GetColourPicker() const { return _colourPicker; }
    mySkinCheckBox* GetStandingBox() const { return _checkStanding; }
    CdzTextCtrl* GetLabelText() const { return _textPropLabel; }
    wxListBox* GetPropsList() const { return _listProps; }
    const PropFaceRow& GetFaceRow(int face) const { return _faceRows[face]; }
    wxSkinButton* GetButton(int id) const;

    void OnButtonNew(wxCommandEvent& event);
    void OnButtonCombine(wxCommandEvent& event);
    void OnButtonMultiMode(wxCommandEvent& event);
    void OnButtonPrevious(wxCommandEvent& event);
    void OnButtonNext(wxCommandEvent& event);
    void OnButtonDuplicate(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);
    void OnButtonLoadProp(wxCommandEvent& event);
    void OnButtonReplace(wxCommandEvent& event);
    void OnButtonSaveProp(wxCommandEvent& event);
    void OnButtonLoadtexture(wxCommandEvent& event);
    void OnCheckFace(wxCommandEvent& event);
    void OnCheckStanding(wxCommandEvent& event);
    void OnChoicePropType(wxCommandEvent& event);
    void OnChoiceModel(wxCommandEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);
    void OnSpinWidth(wxSpinEvent& event);
    void OnSpinHeight(wxSpinEvent& event);
    void OnSpinDepth(wxSpinEvent& event);
    void OnTextPropLabel(wxCommandEvent& event);
    void OnListBoxProps(wxCommandEvent& event);

private:
    FrameAccess* prv_Frame() const;
    void prv_RefreshViews();
    Link* prv_Tool() const { return _link; }
    void prv_CreateFaceRow(int face, wxBoxSizer* sizer);
    void prv_FillModelChoice();
    void prv_EnableFaceRows(bool enable, bool includeBottom);
    void prv_EnableStanding(bool enable);
    void prv_ReleaseCamera();
    void prv_SpinSize(int axis, int kind, float value);

    Link* _link = nullptr;
    std::unique_ptr<PerformerGroup> _selectedProps;
    int _currentIndex = 0;
    int _currentPart = 0;
    myStaticText* _labelPropType = nullptr;
    wxChoice* _choicePropType = nullptr;
    myStaticText* _labelChooseModel = nullptr;
    wxChoice* _choiceModel = nullptr;
    wxSkinButton* _buttonNew = nullptr;
    wxSkinButton* _buttonCombine = nullptr;
    wxSkinButton* _buttonEditCombined = nullptr;
    wxSkinButton* _buttonPrevious = nullptr;
    wxSkinButton* _buttonNext = nullptr;
    myStaticText* _labelStanding = nullptr;
    mySkinCheckBox* _checkStanding = nullptr;
    CdzTextCtrl* _textPropLabel = nullptr;
    mySpinCtrlFloat* _spinWidth = nullptr;
    mySpinCtrlFloat* _spinHeight = nullptr;
    mySpinCtrlFloat* _spinDepth = nullptr;
    wxColourPickerCtrl* _colourPicker = nullptr;
    wxListBox* _listProps = nullptr;
    wxSkinButton* _buttonLoad = nullptr;
    wxSkinButton* _buttonSave = nullptr;
    wxSkinButton* _buttonReplace = nullptr;
    wxSkinButton* _buttonDuplicate = nullptr;
    wxSkinButton* _buttonDelete = nullptr;
    PropFaceRow _faceRows[6];
    bool _cameraPushed = false;
    UndoSingleton::Serial _lastUndo = 0;
    int _lastUndoKind = 0;
    bool _multiMode = false;
    // Set while the panel writes into its own controls.
    bool _filling = false;

    wxDECLARE_EVENT_TABLE();
};
