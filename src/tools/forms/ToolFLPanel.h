#pragma once

#include "tools/forms/ToolDotsFormPanel.h"

class myLockCheck;
class mySpinCtrlFloat;
class wxSpinEvent;

// The line tool's panel: dot count, interval and length with their locks, create,
// delete and flip, and the ordering of the performers on the line.
class ToolFLPanel : public ToolDotsFormPanel {
public:
    // The ids of the panel's own controls.
    enum LineControlId : int {
        kLengthSpinId = 537,
        kFlipHorizontalId = 3003,
        kFlipVerticalId = 3004,
    };

    ToolFLPanel(wxWindow* parent, Link* link);
    ~ToolFLPanel() override;

    mySpinCtrlFloat* GetLengthSpin() const { return _lengthSpin; }
    myLockCheck* GetLock(int lockId) const override;

private:
    void prv_ApplyDotCount(int count, float interval) override;
    void prv_ApplyInterval(int count, float interval) override;
    void prv_ShowForm() override;
    void OnSpinLength(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event) override;

    mySpinCtrlFloat* _lengthSpin = nullptr;
    myLockCheck* _lengthLock = nullptr;
};
