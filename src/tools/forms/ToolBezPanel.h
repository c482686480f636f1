#pragma once

#include "tools/forms/ToolFormPanel.h"

#include <memory>

class FormBezier;
class myLockCheck;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrl;
class mySpinCtrlFloat;
class wxBoxSizer;
class wxComboBox;
class wxSpinEvent;

// The curve tool's panel: dot count and interval with their locks, the placing button,
// the curve's segments, and the ordering of the performers on the curve.
class ToolBezPanel : public ToolFormPanel {
public:
    // The ids of the panel's controls.
    enum ControlId : int {
        kDotsSpinId = 535,
        kIntervalSpinId = 536,
        kSegmentComboId = 526,
        kDeleteSegmentId = 542,
        kAutoAdjustId = 543,
        kSetToAllId = 1070,
        kFlipHorizontalId = 3003,
        kFlipVerticalId = 3004,
        kSplitSegmentId = 3005,
    };

    // What the panel asks of the curve tool, besides what every form panel asks.
    class Link : public ToolFormPanel::Link {
    public:
        // The current curve is in edit mode; the tool lets go of it otherwise.
        virtual bool HasEditableForm() = 0;
        virtual std::shared_ptr<FormBezier> GetCurrentForm() const = 0;
        // Clicks on the field are setting the curve's points.
        virtual bool IsPlacingForm() const = 0;
        virtual void FinishSettingPoints() = 0;
    };

    ToolBezPanel(wxWindow* parent, Link* link);
    ~ToolBezPanel() override;

    void UpdateToolDisplay() override;
    void EnableSections(bool enable);
    void SetLockCheck(myLockCheck* box, bool checked);
    void UpdateSegmentType();
    wxBoxSizer* BuildSegmentControls();

    myPropertiesButton* GetPlacingButton() const { return _createButton; }
    mySpinCtrl* GetDotsSpin() const { return _dotsSpin; }
    mySpinCtrlFloat* GetIntervalSpin() const { return _intervalSpin; }
    myLockCheck* GetDotsLock() const { return _dotsLock; }
    myLockCheck* GetIntervalLock() const { return _intervalLock; }
    wxComboBox* GetSegmentCombo() const { return _segmentCombo; }
    int GetSelectedSegment() const { return _selectedSegment; }

protected:
    void OnButtonCreateNewForm(wxCommandEvent& event) override;

private:
    void OnSpinDots(wxSpinEvent& event);
    void OnSpinInterval(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event);
    void OnCheckAutoAdjust(wxCommandEvent& event);
    void OnComboSegment(wxCommandEvent& event);
    void OnRadioSegmentType(wxCommandEvent& event);
    void OnButtonSetToAll(wxCommandEvent& event);
    void OnButtonSplitSegment(wxCommandEvent& event);
    void OnButtonDeleteSegment(wxCommandEvent& event);
    // One undo step, the change, the dots laid out again by the lock that holds, the
    // performers onto them, a redraw and a refresh.
    template <class Change>
    void prv_ApplyShapeChange(Change change);

    Link* _curveLink;
    mySpinCtrl* _dotsSpin = nullptr;
    mySpinCtrlFloat* _intervalSpin = nullptr;
    myLockCheck* _dotsLock = nullptr;
    myLockCheck* _intervalLock = nullptr;
    mySkinCheckBox* _autoAdjustCheck = nullptr;
    wxComboBox* _segmentCombo = nullptr;
    mySkinRadioButton* _lineRadio = nullptr;
    mySkinRadioButton* _curveRadio = nullptr;
    int _selectedSegment = 0;
};
