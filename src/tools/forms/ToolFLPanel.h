#pragma once

#include "tools/forms/ToolFormPanel.h"

class ToolFormLine;
class myLockCheck;
class mySpinCtrl;
class mySpinCtrlFloat;
class wxSpinEvent;

// The line tool's panel: dot count, interval and length with their locks, create,
// delete and flip, and the ordering of the performers on the line.
class ToolFLPanel : public ToolFormPanel {
public:
    ToolFLPanel(wxWindow* parent, ToolFormLine* tool);
    ~ToolFLPanel() override;

    void UpdateToolDisplay() override;

    mySpinCtrl* GetDotsSpin() const { return _dotsSpin; }
    mySpinCtrlFloat* GetIntervalSpin() const { return _intervalSpin; }
    mySpinCtrlFloat* GetLengthSpin() const { return _lengthSpin; }
    myLockCheck* GetLock(int lockId) const;

private:
    void prv_SetLockCheck(myLockCheck* box, bool checked);
    void OnSpinDots(wxSpinEvent& event);
    void OnSpinInterval(wxSpinEvent& event);
    void OnSpinLength(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event);

    ToolFormLine* _tool;
    mySpinCtrl* _dotsSpin = nullptr;
    mySpinCtrlFloat* _intervalSpin = nullptr;
    mySpinCtrlFloat* _lengthSpin = nullptr;
    myLockCheck* _dotsLock = nullptr;
    myLockCheck* _intervalLock = nullptr;
    myLockCheck* _lengthLock = nullptr;
};
