#pragma once

#include "tools/forms/ToolDotsFormPanel.h"

class myLockCheck;
class mySpinCtrl;

// The arc tool's panel: dot count, interval and number of sides with the two locks,
// create, delete and flip, and the ordering of the performers on the arc.
class ToolFAPanel : public ToolDotsFormPanel {
public:
    // The ids of the panel's own controls (the arc's flip buttons sit one id above the other kinds').
    enum ArcControlId : int {
        kSidesSpinId = 538,
        kFlipHorizontalId = 3004,
        kFlipVerticalId = 3005,
    };

    ToolFAPanel(wxWindow* parent, Link* link);
    ~ToolFAPanel() override;

    void EnableSections(bool enable);
    void SetLockCheck(myLockCheck* box, bool checked);

    mySpinCtrl* GetSidesSpin() const { return _sidesSpin; }

private:
    void prv_ApplyDotCount(int count, float interval) override;
    void prv_ApplyInterval(int count, float interval) override;
    void prv_ShowForm() override;
    void OnSpinSides(wxSpinEvent& event);
    void OnCheckLock(wxCommandEvent& event) override;

    mySpinCtrl* _sidesSpin = nullptr;
};
