#pragma once

#include "tools/forms/ToolFormPanel.h"

class ToolFormArc;
class myLockCheck;
class mySpinCtrl;
class mySpinCtrlFloat;

// The arc tool's panel: dot count, interval and number of sides with the two locks,
// create, delete and flip, and the ordering of the performers on the arc.
class ToolFAPanel : public ToolFormPanel {
public:
    ToolFAPanel(wxWindow* parent, ToolFormArc* tool);
    ~ToolFAPanel() override;

    void UpdateToolDisplay() override;
    void EnableSections(bool enable);
    void SetLockCheck(myLockCheck* box, bool checked);

    mySpinCtrl* GetDotsSpin() const { return _dotsSpin; }
    mySpinCtrlFloat* GetIntervalSpin() const { return _intervalSpin; }
    mySpinCtrl* GetSidesSpin() const { return _sidesSpin; }
    myLockCheck* GetDotsLock() const { return _dotsLock; }
    myLockCheck* GetIntervalLock() const { return _intervalLock; }

private:
    void OnSpinDots(wxSpinEvent& event);
    void OnSpinInterval(wxSpinEvent& event);
    void OnSpinSides(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event);

    ToolFormArc* _tool;
    mySpinCtrl* _dotsSpin = nullptr;
    mySpinCtrlFloat* _intervalSpin = nullptr;
    mySpinCtrl* _sidesSpin = nullptr;
    myLockCheck* _dotsLock = nullptr;
    myLockCheck* _intervalLock = nullptr;
};
