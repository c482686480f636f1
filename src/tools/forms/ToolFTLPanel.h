#pragma once

#include "widgets/ToolPanel.h"

#include <wx/event.h>

class Bezier;
class mySkinCheckBox;
class mySkinRadioButton;
class myPropertiesButton;
class wxBoxSizer;
class wxComboBox;

// The panel of the follow-the-leader tool: the file's order, the leader path's
// segments, and accepting or cancelling the result.
class ToolFTLPanel : public ToolPanel {
public:
    enum {
        ID_REVERSE = 534,
        ID_AUTO_ADJUST = 543,
        ID_FINISH = 1072,
        ID_CANCEL = 16,
        ID_SEGMENT = 526,
        ID_LINE = 2,
        ID_CURVE = 3,
        ID_SET_TO_ALL = 1070,
        ID_SPLIT = 3005,
        ID_DELETE = 542,
    };

    // What the panel asks of the tool that owns it.
    class Link {
    public:
        virtual ~Link() = default;
        // The head's path; null before the tool has followers.
        virtual Bezier* GetLeaderPath() const = 0;
        // Clicks on the field are setting the path's points.
        virtual bool IsPlacingForm() const = 0;
        // Lays the followers along the path as it now is.
        virtual void ApplyPath() = 0;
        virtual void FinishSettingPoints() = 0;
        virtual void AcceptPath() = 0;
        virtual void ReverseStartPositions() = 0;
        // Closes the tool without keeping the path.
        virtual void LeaveTool() = 0;
    };

    // Without a link the panel stays disabled.
    explicit ToolFTLPanel(wxWindow* parent, Link* link = nullptr);

    void UpdateToolDisplay() override;
    void UpdateSegmentType();
    wxBoxSizer* BuildSegmentControls();

    void OnReverse(wxCommandEvent& event);
    void OnAutoAdjust(wxCommandEvent& event);
    void OnFinishOrAccept(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnComboSegment(wxCommandEvent& event);
    void OnRadioLine(wxCommandEvent& event);
    void OnRadioCurve(wxCommandEvent& event);
    void OnSetToAll(wxCommandEvent& event);
    void OnSplitSegment(wxCommandEvent& event);
    void OnDeleteSegment(wxCommandEvent& event);

    myPropertiesButton* GetFinishButton() const { return _finishButton; }
    wxComboBox* GetSegmentCombo() const { return _segmentCombo; }

private:
    void prv_SetSegmentType(int type);

    Link* _link = nullptr;
    int _selectedSegment = 0;
    myPropertiesButton* _reverseButton = nullptr;
    mySkinCheckBox* _autoAdjustCheck = nullptr;
    myPropertiesButton* _finishButton = nullptr;
    myPropertiesButton* _cancelButton = nullptr;
    wxComboBox* _segmentCombo = nullptr;
    mySkinRadioButton* _lineRadio = nullptr;
    mySkinRadioButton* _curveRadio = nullptr;

    wxDECLARE_EVENT_TABLE();
};
