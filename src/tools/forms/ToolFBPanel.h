#pragma once

#include "tools/forms/ToolFormPanel.h"

#include <memory>

class FormBlock;
class mySkinCheckBox;
class mySkinRadioButton;
class mySpinCtrlFloat;
class myStaticText;
class wxBoxSizer;
class wxComboBox;
class wxSpinEvent;

// The block tool's panel: the two intervals, alignment, window and starting corner,
// the outline's segments, and the ordering of the performers in the block.
class ToolFBPanel : public ToolFormPanel {
public:
    // The ids of the panel's own controls.
    enum BlockControlId : int {
        kHorizontalSpinId = 16,
        kVerticalSpinId = 17,
        kWindowCheckId = 24,
        kSegmentComboId = 526,
        kDeleteSegmentId = 542,
        kFlipHorizontalId = 3003,
        kFlipVerticalId = 3004,
        kSplitSegmentId = 3005,
    };

    // What the panel asks of the block tool, besides what every form panel asks.
    class Link : public ToolFormPanel::Link {
    public:
        // The current block is in edit mode (it may still be being drawn); the tool lets go of it otherwise.
        virtual bool HasEditableForm() = 0;
        virtual std::shared_ptr<FormBlock> GetCurrentForm() const = 0;
        // A press and drag on the field are drawing a new block.
        virtual bool IsPlacingForm() const = 0;
    };

    ToolFBPanel(wxWindow* parent, Link* link);
    ~ToolFBPanel() override;

    void UpdateToolDisplay() override;
    void EnableSections(bool enable);
    void UpdateChoiceButtons();
    wxBoxSizer* BuildSegmentControls();

    mySpinCtrlFloat* GetIntervalSpin(int axis) const { return axis == 0 ? _horizontalSpin : _verticalSpin; }
    wxComboBox* GetSegmentCombo() const { return _segmentCombo; }
    int GetSelectedSegment() const { return _selectedSegment; }
    myStaticText* GetDotsLabel() const { return _dotsLabel; }

private:
    void OnSpinInterval(wxSpinEvent& event);
    void OnRadio(wxCommandEvent& event);
    void OnCheckWindow(wxCommandEvent& event);
    void OnComboSegment(wxCommandEvent& event);
    void OnButtonSplitSegment(wxCommandEvent& event);
    void OnButtonDeleteSegment(wxCommandEvent& event);
    // One undo step, the change, the performers onto the new dots, a redraw and a refresh.
    template <class Change>
    void prv_Apply(Change change);

    Link* _blockLink;
    myStaticText* _dotsLabel = nullptr;
    mySpinCtrlFloat* _horizontalSpin = nullptr;
    mySpinCtrlFloat* _verticalSpin = nullptr;
    mySkinRadioButton* _horizontalRadio = nullptr;
    mySkinRadioButton* _verticalRadio = nullptr;
    mySkinCheckBox* _windowCheck = nullptr;
    mySkinRadioButton* _leftRadio = nullptr;
    mySkinRadioButton* _rightRadio = nullptr;
    mySkinRadioButton* _topRadio = nullptr;
    mySkinRadioButton* _bottomRadio = nullptr;
    mySkinRadioButton* _zigZagRadio = nullptr;
    mySkinRadioButton* _weaveRadio = nullptr;
    wxComboBox* _segmentCombo = nullptr;
    int _selectedSegment = 0;
};
