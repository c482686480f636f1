#pragma once

#include "tools/SubsetArrowIds.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>

class DrillSetListSingleton;
class PerformerListSingleton;
class SetCountRange;
class mySkinRadioButton;
class myPropertiesButton;
class myPropertiesButtonHalf;
class myStaticText;

// The panel of the revert tool. The timeline's tool range shows the revert: its
// start is the target subset, its locked end the start of the current subset.
class ToolRPanel : public ToolPanel {
public:
    enum {
        ID_PREVIOUS = cdz::kPreviousSubsetButtonId,
        ID_NEXT = cdz::kNextSubsetButtonId,
        ID_SKIP_OVER = 30,
        ID_STEP_THROUGH = 31,
        ID_PERFORM = 5100,
    };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // Closes the tool once its work is done: the default tool takes over.
        virtual void LeaveTool() = 0;
    };

    // Without a link the panel stays open after a revert.
    explicit ToolRPanel(wxWindow* parent, Link* link = nullptr);
    ~ToolRPanel() override;

    void UpdateToolDisplay() override;

    void OnButtonRevertOk(wxCommandEvent& event);
    void OnButtonPreviousSubset(wxCommandEvent& event);
    void OnButtonNextSubset(wxCommandEvent& event);

    int GetRevertSet() const { return _revertSet; }
    int GetRevertSubset() const { return _revertSubset; }
    myStaticText* GetTargetText() const { return _targetText; }
    myPropertiesButton* GetPerformButton() const { return _performButton; }
    mySkinRadioButton* GetStepThroughRadio() const { return _stepThroughRadio; }
    mySkinRadioButton* GetSkipOverRadio() const { return _skipOverRadio; }

private:
    // The timeline's tool range, or null without a timeline.
    SetCountRange* prv_Range() const;
    void prv_SetTargetStart();
    void prv_ValidateRange();

    Link* _link = nullptr;
    myStaticText* _captionText = nullptr;
    myStaticText* _targetText = nullptr;
    myPropertiesButtonHalf* _previousButton = nullptr;
    myPropertiesButtonHalf* _nextButton = nullptr;
    myStaticText* _typeText = nullptr;
    mySkinRadioButton* _skipOverRadio = nullptr;
    mySkinRadioButton* _stepThroughRadio = nullptr;
    myPropertiesButton* _performButton = nullptr;
    int _revertSet = 1;
    int _revertSubset = 0;
    DrillSetListSingleton* _drillSetList = nullptr;
    PerformerListSingleton* _performerList = nullptr;

    wxDECLARE_EVENT_TABLE();
};
