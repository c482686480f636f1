#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class PerformerGroup;
class SetCountRange;
class ToolCascade;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrl;
class myPropertiesButton;
class myPropertiesButtonHalf;
class myStaticText;
class wxSpinEvent;

// The panel of the cascade tool. The timeline's tool range is its window on the
// subset: the range's start is where the first group leaves, its end where the
// first group arrives.
class ToolCascadePanel : public ToolPanel {
public:
    explicit ToolCascadePanel(wxWindow* parent);
    ~ToolCascadePanel() override;

    // Keeps the owning tool, typed, besides the base panel's pointer.
    void SetTool(ToolCascade* tool);
    void UpdateToolDisplay() override;

    void OnPreviousSubset(wxCommandEvent& event);
    void OnNextSubset(wxCommandEvent& event);
    void OnClearCascade(wxCommandEvent& event);
    void OnCreateCascade(wxCommandEvent& event);
    void OnCascadeDeparture(wxCommandEvent& event);
    void OnCascadeArrival(wxCommandEvent& event);
    void OnDepartureInterval(wxSpinEvent& event);
    void OnDepartureFirstCount(wxSpinEvent& event);
    void OnDepartureGroupSize(wxSpinEvent& event);
    void OnDepartureGroupCount(wxSpinEvent& event);
    void OnArrivalInterval(wxSpinEvent& event);
    void OnArrivalFirstCount(wxSpinEvent& event);
    void OnArrivalGroupSize(wxSpinEvent& event);
    void OnArrivalGroupCount(wxSpinEvent& event);
    void OnDepartureOrder(wxCommandEvent& event);
    void OnArrivalOrder(wxCommandEvent& event);

    mySpinCtrl* GetSpin(int id) const;
    myPropertiesButton* GetCreateButton() const { return _createButton; }
    myPropertiesButton* GetClearButton() const { return _clearButton; }
    myPropertiesButtonHalf* GetNextButton() const { return _nextButton; }
    myPropertiesButtonHalf* GetPreviousButton() const { return _previousButton; }
    mySkinCheckBox* GetArrivalCheck() const { return _arrivalCheck; }
    mySkinCheckBox* GetDepartureCheck() const { return _departureCheck; }
    myStaticText* GetEndingText() const { return _endingValue; }
    myStaticText* GetCountsText() const { return _countsValue; }
    myStaticText* GetSelectedText() const { return _selectedValue; }

private:
    bool prv_SelectionHasHolds(PerformerGroup& group, int set, int subset);
    void prv_UpdateSpins();
    void prv_StoreSpin(int id, int value);
    SetCountRange* prv_Range() const;
    void prv_EnableSection(int section, bool enable);
    void prv_AfterStep();

    ToolCascade* _owner = nullptr;
    myStaticText* _startingValue = nullptr;
    myStaticText* _endingValue = nullptr;
    myStaticText* _selectedValue = nullptr;
    myStaticText* _countsValue = nullptr;
    myPropertiesButtonHalf* _previousButton = nullptr;
    myPropertiesButtonHalf* _nextButton = nullptr;
    myPropertiesButton* _clearButton = nullptr;
    myPropertiesButton* _createButton = nullptr;
    mySkinCheckBox* _departureCheck = nullptr;
    mySkinCheckBox* _arrivalCheck = nullptr;
    mySpinCtrl* _departureInterval = nullptr;
    mySpinCtrl* _departureFirst = nullptr;
    mySpinCtrl* _departureSize = nullptr;
    mySpinCtrl* _departureGroups = nullptr;
    mySpinCtrl* _arrivalInterval = nullptr;
    mySpinCtrl* _arrivalFirst = nullptr;
    mySpinCtrl* _arrivalSize = nullptr;
    mySpinCtrl* _arrivalGroups = nullptr;
    std::vector<mySkinRadioButton*> _departureRadios;
    std::vector<mySkinRadioButton*> _arrivalRadios;

    wxDECLARE_EVENT_TABLE();
};
