#pragma once

#include "tools/forms/ToolFormPanel.h"

class mySpinCtrl;
class mySpinCtrlFloat;
class myStaticText;
class wxChoice;
class wxSpinEvent;

// The clone tool's panel: number of copies, their offset and turn, the pattern's
// control points, and the ordering of the performers on the clone.
class ToolFClPanel : public ToolFormPanel {
public:
    // The ids of the panel's own controls.
    enum CloneControlId : int {
        kOffsetXSpinId = 3011,
        kOffsetYSpinId = 3012,
        kRotationalOffsetSpinId = 3013,
        kCloneCountSpinId = 3014,
    };

    // What the panel asks of the clone tool, besides what every form panel asks.
    class Link : public ToolFormPanel::Link {
    public:
        // The pattern's control points are being set by clicks on the field.
        virtual bool IsPlacingForm() const = 0;
        virtual void FinishSettingPoints() = 0;
        // Further presses append control points to the current clone.
        virtual void AddNewDots() = 0;
    };

    ToolFClPanel(wxWindow* parent, Link* link);
    ~ToolFClPanel() override;

    void UpdateToolDisplay() override;

    myPropertiesButton* GetFinishButton() const { return _createButton; }
    mySpinCtrl* GetCloneCountSpin() const { return _cloneCountSpin; }
    mySpinCtrl* GetOffsetSpin(int axis) const { return axis == 0 ? _offsetXSpin : _offsetYSpin; }
    mySpinCtrlFloat* GetRotationSpin() const { return _rotationSpin; }
    wxChoice* GetDotChoice() const { return _dotChoice; }
    myStaticText* GetDotsLabel() const { return _dotsLabel; }
    int GetCurrentDot() const { return _currentDot; }

protected:
    void OnButtonCreateNewForm(wxCommandEvent& event) override;

private:
    void prv_EnableFormControls(bool enable);
    // One undo step, the change, a refresh of the panel and a redraw.
    template <class Change>
    void prv_Apply(Change change);
    void OnSpinCloneCount(wxSpinEvent& event);
    void OnSpinOffset(wxSpinEvent& event);
    void OnSpinRotationalOffset(wxSpinEvent& event);
    void OnChoiceCurrentDot(wxCommandEvent& event);
    void OnButtonAddNewDots(wxCommandEvent& event);
    void OnButtonDeleteDot(wxCommandEvent& event);

    Link* _cloneLink;
    int _currentDot = 0;
    myStaticText* _dotsLabel = nullptr;
    mySpinCtrl* _cloneCountSpin = nullptr;
    mySpinCtrl* _offsetXSpin = nullptr;
    mySpinCtrl* _offsetYSpin = nullptr;
    mySpinCtrlFloat* _rotationSpin = nullptr;
    wxChoice* _dotChoice = nullptr;
    myPropertiesButton* _addDotsButton = nullptr;
    myPropertiesButton* _deleteDotButton = nullptr;
};
