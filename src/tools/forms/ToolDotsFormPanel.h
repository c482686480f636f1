#pragma once

#include "tools/forms/ToolFormPanel.h"

class myLockCheck;
class mySpinCtrl;
class mySpinCtrlFloat;
class wxSpinEvent;

// The panel base of the form tools whose first two rows are the dot count and the
// interval, each with its lock box: those rows, their handlers and the panel's refresh.
// Each kind adds its own third row and says how its form takes the new values.
class ToolDotsFormPanel : public ToolFormPanel {
public:
    // The ids of the dot-count and interval spins.
    enum DotsControlId : int {
        kDotsSpinId = 535,
        kIntervalSpinId = 536,
    };

    // How a kind's panel differs in the shared rows.
    struct Rules {
        // The dot-count spin's minimum and first value.
        int minDots = 1;
        // A new interval forgets the groups of the last selection.
        bool intervalRegroups = false;
        // The reverse-last-selection button is set only when the panel comes back to a form.
        bool reverseOnlyOnEnable = false;
    };

    ToolDotsFormPanel(wxWindow* parent, Link* link, const Rules& rules);
    ~ToolDotsFormPanel() override;

    void UpdateToolDisplay() override;

    mySpinCtrl* GetDotsSpin() const { return _dotsSpin; }
    mySpinCtrlFloat* GetIntervalSpin() const { return _intervalSpin; }
    myLockCheck* GetDotsLock() const { return _dotsLock; }
    myLockCheck* GetIntervalLock() const { return _intervalLock; }
    // The box of the lock lockId (Form::LOCK_*); null where the panel has none.
    virtual myLockCheck* GetLock(int lockId) const;

protected:
    // The two sections, then "Number of Dots:" and "Interval Paces:" with their
    // locks; returns the first section's sizer for the kind's own rows.
    wxSizer* prv_AddDotsRows();
    // Binds the dot-count and interval spins and the lock boxes.
    void prv_BindDotsHandlers();
    void prv_SetLockCheck(myLockCheck* box, bool checked);

    // Shows the values and locks of the two rows.
    template <class Kind>
    void prv_ShowDotsRows(const Kind& form) {
        prv_ShowDotsValues(form.GetInterval(), form.GetDotCount());
        prv_ShowDotsLocks(form);
    }
    template <class Kind>
    void prv_ShowDotsLocks(const Kind& form) {
        prv_SetLockCheck(_dotsLock, form.GetLock());
        prv_SetLockCheck(_intervalLock, form.GetIntervalLock());
    }

    // What a kind does with the panel's new dot count or interval (both rows' values given).
    virtual void prv_ApplyDotCount(int count, float interval) = 0;
    virtual void prv_ApplyInterval(int count, float interval) = 0;
    // Shows the kind's form in the two rows and its own; called with a form to edit.
    virtual void prv_ShowForm() = 0;

    void OnSpinDots(wxSpinEvent& event);
    void OnSpinInterval(wxSpinEvent& event);
    virtual void OnCheckLock(wxCommandEvent& event) = 0;

    mySpinCtrl* _dotsSpin = nullptr;
    mySpinCtrlFloat* _intervalSpin = nullptr;
    myLockCheck* _dotsLock = nullptr;
    myLockCheck* _intervalLock = nullptr;

private:
    void prv_ShowDotsValues(float interval, int dotCount);

    Rules _rules;
};
