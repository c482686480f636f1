#pragma once

#include "widgets/mySpinCtrl.h"

#include <wx/panel.h>
#include <wx/timer.h>

class CdzTextCtrl;
class wxSkinButton;

// The skinned spin control for decimal values, written "%4.2f": steps of 1.0 by the
// buttons and the wheel. Typed text is committed, as by the integer control, by Enter,
// by leaving the field or after a pause in the typing. Its wxEVT_SPINCTRL goes straight
// to the parent's event handler.
class mySpinCtrlFloat : public wxPanel {
public:
    static constexpr int kCommitDelayMs = mySpinCtrl::kCommitDelayMs;

    mySpinCtrlFloat(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    float minValue = 0, float maxValue = 100, float initial = 0,
                    const wxString& name = "mySpinCtrlFloat");
    ~mySpinCtrlFloat() override;

    float GetValue() const { return _value; }
    void SetValue(float value);
    void SetMin(float minValue) { _min = minValue; }
    void SetMax(float maxValue) { _max = maxValue; }
    float GetMin() const { return _min; }
    float GetMax() const { return _max; }
    bool Enable(bool enable = true) override;

    CdzTextCtrl* GetTextCtrl() const { return _text; }
    wxSkinButton* GetUpButton() const { return _up; }
    wxSkinButton* GetDownButton() const { return _down; }
    bool IsCommitPending() const { return _timer.IsRunning(); }
    // Takes the typed text now; text that is no number gives way to the value in force.
    void CommitText();

    void UpdateText();
    void OnButtonUp(wxCommandEvent& event);
    void OnButtonDown(wxCommandEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnCommitTimer(wxTimerEvent& event);
    void OnTextKillFocus(wxFocusEvent& event);

private:
    void prv_SendSpin();
    // Takes a parsed number as the value, clamped; false when it equals the value.
    bool prv_Take(double number);
    // The typed text as a new value; false when it is no finite number or equals the value.
    bool prv_Commit();

    float _min = 0;
    float _max = 100;
    float _value = 0;
    CdzTextCtrl* _text = nullptr;
    wxSkinButton* _up = nullptr;
    wxSkinButton* _down = nullptr;
    wxTimer _timer;

    wxDECLARE_EVENT_TABLE();
};
