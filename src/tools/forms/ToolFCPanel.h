#pragma once

#include "tools/forms/ToolDotsFormPanel.h"

class myLockCheck;
class mySpinCtrl;
class mySpinCtrlFloat;
class wxSpinEvent;

// The circle tool's panel: dot count, interval and radius with their locks, the number
// of sides, create, delete and flip, and the ordering of the performers on the circle.
class ToolFCPanel : public ToolDotsFormPanel {
public:
    // The ids of the panel's own controls.
    enum CircleControlId : int {
        kRadiusSpinId = 537,
        kSidesSpinId = 538,
        kFlipHorizontalId = 3003,
        kFlipVerticalId = 3004,
    };

    ToolFCPanel(wxWindow* parent, Link* link);
    ~ToolFCPanel() override;

    mySpinCtrlFloat* GetRadiusSpin() const { return _radiusSpin; }
    mySpinCtrl* GetSidesSpin() const { return _sidesSpin; }
    myLockCheck* GetLock(int lockId) const override;

private:
    void prv_ApplyDotCount(int count, float interval) override;
    void prv_ApplyInterval(int count, float interval) override;
    void prv_ShowForm() override;
    void OnSpinRadius(wxSpinEvent& event);
    void OnSpinSides(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event) override;

    mySpinCtrlFloat* _radiusSpin = nullptr;
    mySpinCtrl* _sidesSpin = nullptr;
    myLockCheck* _radiusLock = nullptr;
};
