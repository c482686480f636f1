#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class PerformerGroup;
class SetCountRange;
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
    // What the panel asks of the cascade tool that owns it.
    class Link {
    public:
        // Order codes (also the radio buttons' ids).
        enum {
            DEPART_SELECTION = 1110,
            DEPART_REVERSE = 1111,
            DEPART_DISTANCE = 1112,
            DEPART_RANDOM = 1113,
            ARRIVE_MATCH = 1114,
            ARRIVE_REVERSE_STEPOFF = 1115,
            ARRIVE_SELECTION = 1116,
            ARRIVE_REVERSE = 1117,
            ARRIVE_DISTANCE = 1118,
            ARRIVE_RANDOM = 1119,
        };
        // Change codes: the value changed last (also the spin controls' ids).
        enum {
            CHANGE_ARRIVAL_FIRST = 1120,
            CHANGE_DEPARTURE_FIRST = 1121,
            CHANGE_DEPARTURE_SIZE = 1122,
            CHANGE_DEPARTURE_GROUPS = 1123,
            CHANGE_ARRIVAL_SIZE = 1124,
            CHANGE_ARRIVAL_GROUPS = 1125,
            CHANGE_ARRIVAL_INTERVAL = 1126,
            CHANGE_DEPARTURE_INTERVAL = 1127,
            CHANGE_SELECTION = 1128,
            CHANGE_NONE = 1129,
        };
        // What the panel sets and the tool cascades by. Counts are offsets into the subset.
        struct Settings {
            bool cascadeArrival = false;
            bool cascadeDeparture = true;
            int departureOrder = DEPART_DISTANCE;
            int arrivalOrder = ARRIVE_MATCH;
            int departureFirstCount = 1;
            int departureInterval = 1;
            int departureGroupSize = 4;
            int departureGroupCount = 1;
            int arrivalFirstCount = 5;
            int arrivalInterval = 1;
            int arrivalGroupSize = 1;
            int arrivalGroupCount = 1;
            // The selection's size when the panel last looked.
            int lastSelectionCount = 0;
            // The change code of the value the user changed last; the others follow it.
            int pendingChange = CHANGE_NONE;
        };

        virtual ~Link() = default;
        virtual Settings& GetSettings() = 0;
        // The group's performers in the order they step off (arrive) in the subset.
        virtual void prv_BuildDepartureList(PerformerGroup& group, int set, int subset) = 0;
        virtual void prv_BuildArrivalList(PerformerGroup& group, int set, int subset) = 0;
        // Fits the group sizes, counts and intervals to each other after the pending change.
        virtual void AdjustGroups(int performerCount, int subsetCounts) = 0;
        // Gives the lists built last their holds in the subset.
        virtual void ApplyCascade(int set, int subset, int subsetCounts) = 0;
        // Takes the group's holds in the subset off.
        virtual void ClearCascade(int set, int subset, PerformerGroup& group) = 0;
    };

    // Without a link the panel shows its controls and changes nothing.
    explicit ToolCascadePanel(wxWindow* parent, Link* link = nullptr);
    ~ToolCascadePanel() override;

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

    Link* _link = nullptr;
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
