#pragma once

#include "tools/forms/ToolFormPanel.h"

class ToolFormCircle;
class myLockCheck;
class mySpinCtrl;
class mySpinCtrlFloat;
class wxSpinEvent;

// The circle tool's panel: dot count, interval and radius with their locks, the number
// of sides, create, delete and flip, and the ordering of the performers on the circle.
class ToolFCPanel : public ToolFormPanel {
public:
    ToolFCPanel(wxWindow* parent, ToolFormCircle* tool);
    ~ToolFCPanel() override;

    void UpdateToolDisplay() override;

    mySpinCtrl* GetDotsSpin() const { return _dotsSpin; }
    mySpinCtrlFloat* GetIntervalSpin() const { return _intervalSpin; }
    mySpinCtrlFloat* GetRadiusSpin() const { return _radiusSpin; }
    mySpinCtrl* GetSidesSpin() const { return _sidesSpin; }
    myLockCheck* GetLock(int lockId) const;

private:
    void prv_SetLockCheck(myLockCheck* box, bool checked);
    void OnSpinDots(wxSpinEvent& event);
    void OnSpinInterval(wxSpinEvent& event);
    void OnSpinRadius(wxSpinEvent& event);
    void OnSpinSides(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event);

    ToolFormCircle* _tool;
    mySpinCtrl* _dotsSpin = nullptr;
    mySpinCtrlFloat* _intervalSpin = nullptr;
    mySpinCtrlFloat* _radiusSpin = nullptr;
    mySpinCtrl* _sidesSpin = nullptr;
    myLockCheck* _dotsLock = nullptr;
    myLockCheck* _intervalLock = nullptr;
    myLockCheck* _radiusLock = nullptr;
};
