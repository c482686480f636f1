#pragma once

#include "tools/SubsetArrowIds.h"
#include "widgets/ToolPanel.h"

class DrillSetListSingleton;
class PerformerListSingleton;
class SetCountRange;
class myPropertiesButton;
class myPropertiesButtonHalf;
class mySpinCtrl;
class myStaticText;

// The switch tool's panel: the stretch from the current set and subset to the
// until position, the rotation, and the button that switches.
class ToolSwPPanel : public ToolPanel {
public:
    enum {
        ID_NEXT_SUBSET = cdz::kNextSubsetButtonId,
        ID_PREVIOUS_SUBSET = cdz::kPreviousSubsetButtonId,
        ID_ROTATION = 917,
        ID_PERFORM_SWITCH = 5100,
    };

    explicit ToolSwPPanel(wxWindow* parent);
    ~ToolSwPPanel() override;

    void UpdateToolDisplay() override;

    void OnPerformSwitch(wxCommandEvent& event);
    void OnNextSubset(wxCommandEvent& event);
    void OnPreviousSubset(wxCommandEvent& event);

    int GetUntilSet() const { return _untilSet; }
    int GetUntilSubset() const { return _untilSubset; }

private:
    // "Set <label>" and, past subset 0, " Subset <letter>".
    wxString prv_PositionLabel(int set, int subset) const;
    // The timeline's tool range, which shows the stretch; null without a timeline.
    SetCountRange* prv_ToolRange() const;
    void prv_SetRangeEnd();
    // Lets the timeline validate the tool range; true when that refreshed this panel.
    bool prv_ValidateRange();

    DrillSetListSingleton* _sets = nullptr;
    PerformerListSingleton* _performers = nullptr;
    int _untilSet = 1;
    int _untilSubset = 0;
    int _displayUpdates = 0;
    myStaticText* _from = nullptr;
    myStaticText* _until = nullptr;
    myPropertiesButtonHalf* _previous = nullptr;
    myPropertiesButtonHalf* _next = nullptr;
    mySpinCtrl* _rotation = nullptr;
    myPropertiesButton* _performSwitch = nullptr;

    wxDECLARE_EVENT_TABLE();
};
