/*
 * Declares the panel through which the user steps through the drill and edits the current set or
 * subset. Control events reach the On... handlers, which change the drill through _drillSetList
 * and mostly finish in UpdateToolDisplay, the one place that copies the drill's state into the
 * controls. The private helpers fill parts of that display, record undo state and attach the
 * handlers.
 */
#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class DrillSetListSingleton;
class ProductionInfo;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrl;
class myPropertiesButton;
class myPropertiesButtonHalf;
class myStaticText;
class wxChoice;
class wxSpinEvent;
class wxTextCtrl;

// The panel of the set-properties tool: everything it shows is read back from the
// drill at each refresh; only the production segment it edits is its own.
class ToolSPPanel : public ToolPanel {
public:
    // The first two ids tie the spin controls to the event table. ID_DELETE_SET has no handler in
    // this class; its event passes up to the frame, so the value must match what the frame listens
    // for.
    enum { ID_COUNTS = 900, ID_TEMPO = 918, ID_DELETE_SET = 301 };

    explicit ToolSPPanel(wxWindow* parent);
    ~ToolSPPanel() override;

    // May be called at any time after construction, and repeatedly; it reads the drill and changes
    // only controls.
    void UpdateToolDisplay() override;

    void OnButtonPrevious(wxCommandEvent& event);
    void OnButtonNext(wxCommandEvent& event);
    void OnChoiceRehearsalLetter(wxCommandEvent& event);
    void OnCheckRehearsalMark(wxCommandEvent& event);
    void OnTextOverride(wxCommandEvent& event);
    void OnCheckHalt(wxCommandEvent& event);
    void OnSpinCounts(wxSpinEvent& event);
    void OnSpinTempo(wxSpinEvent& event);
    void OnRadioSet(wxCommandEvent& event);
    void OnRadioSubset(wxCommandEvent& event);
    void OnChoicePrimaryFocus(wxCommandEvent& event);
    void OnChoiceSecondaryFocus(wxCommandEvent& event);
    void OnTextNotes(wxCommandEvent& event);

    // Read-outs and controls, for the tests that drive the panel.
    mySpinCtrl* GetCountsSpin() const { return _countsSpin; }
    mySpinCtrl* GetTempoSpin() const { return _tempoSpin; }
    myStaticText* GetSetLabel() const { return _setLabel; }
    mySkinRadioButton* GetSetRadio() const { return _setRadio; }
    mySkinRadioButton* GetSubsetRadio() const { return _subsetRadio; }
    wxChoice* GetPrimaryFocusChoice() const { return _primaryFocusChoice; }
    wxChoice* GetSecondaryFocusChoice() const { return _secondaryFocusChoice; }
    wxTextCtrl* GetOverrideText() const { return _overrideText; }
    mySkinCheckBox* GetRehearsalMarkCheck() const { return _rehearsalMarkCheck; }
    myPropertiesButtonHalf* GetPreviousButton() const { return _previousButton; }
    myPropertiesButtonHalf* GetNextButton() const { return _nextButton; }

private:
    // Call this before changing the counts, never after, as it captures the present state.
    void prv_CreateSubsetUndo();
    void prv_FillFocusChoices();
    void prv_UpdateHalt(int subset);
    // Call with true once the controls exist and with false while they still do.
    void prv_Connect(bool connect);

    DrillSetListSingleton* _drillSetList = nullptr;
    // Borrowed from the parent frame; null if the parent is not a FrameAccess, so check it before
    // use.
    ProductionInfo* _productionInfo = nullptr;
    int _segmentIndex = 0;
    // The controls below belong to the window and its sizers, which delete them; these pointers
    // must not be deleted here.
    myStaticText* _currentSetCaption = nullptr;
    myStaticText* _setLabel = nullptr;
    myPropertiesButtonHalf* _previousButton = nullptr;
    myPropertiesButtonHalf* _nextButton = nullptr;
    myStaticText* _letterCaption = nullptr;
    wxChoice* _letterChoice = nullptr;
    mySkinCheckBox* _rehearsalMarkCheck = nullptr;
    myStaticText* _overrideCaption = nullptr;
    wxTextCtrl* _overrideText = nullptr;
    myStaticText* _haltCaption = nullptr;
    mySkinCheckBox* _haltCheck = nullptr;
    myStaticText* _countsCaption = nullptr;
    mySpinCtrl* _countsSpin = nullptr;
    myStaticText* _tempoCaption = nullptr;
    mySpinCtrl* _tempoSpin = nullptr;
    myStaticText* _setTypeCaption = nullptr;
    mySkinRadioButton* _setRadio = nullptr;
    mySkinRadioButton* _subsetRadio = nullptr;
    myStaticText* _primaryFocusCaption = nullptr;
    wxChoice* _primaryFocusChoice = nullptr;
    myStaticText* _secondaryFocusCaption = nullptr;
    wxChoice* _secondaryFocusChoice = nullptr;
    myStaticText* _notesCaption = nullptr;
    wxTextCtrl* _notesText = nullptr;
    myPropertiesButton* _deleteButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};
