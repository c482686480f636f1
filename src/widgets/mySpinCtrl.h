#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

class CdzTextCtrl;
class wxSkinButton;

// The skinned integer spin control: a text field and two small image buttons. The
// buttons and the wheel step by one (wrapping with wxSP_WRAP, else stopping at the
// bound without an event); typed text is committed by Enter, by leaving the field or
// after a pause in the typing, clamped to the range. Changes raise wxEVT_SPINCTRL on the control itself,
// from where it goes on to the parent as a command event.
class mySpinCtrl : public wxPanel {
public:
    // Long enough that a hesitation between two keys of one number does not apply the first.
    static constexpr int kCommitDelayMs = 1500;

    mySpinCtrl(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
               int minValue = 0, int maxValue = 100, int initial = 0, const wxString& name = "mySpinCtrl");
    ~mySpinCtrl() override;

    int GetValue() const { return _value; }
    // Stores the value as given (no clamping), rewrites the text, raises nothing.
    void SetValue(int value);
    void SetMin(int minValue) { _min = minValue; }
    void SetMax(int maxValue) { _max = maxValue; }
    void SetRange(int minValue, int maxValue);
    int GetMin() const { return _min; }
    int GetMax() const { return _max; }
    bool Enable(bool enable = true) override;
    bool Disable() { return Enable(false); }

    CdzTextCtrl* GetTextCtrl() const { return _text; }
    wxSkinButton* GetUpButton() const { return _up; }
    wxSkinButton* GetDownButton() const { return _down; }
    bool IsCommitPending() const { return _timer.IsRunning(); }
    // Takes the typed text now, so that a caller reads the value the field shows; text
    // that is no number gives way to the value in force.
    void CommitText();

    // The spin buttons' looks (off, click, over, disabled), shaped by the first.
    static void SkinSpinButton(wxSkinButton* button, const wxImage* looks);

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
    // The typed text as a new value; false when it does not parse or equals the value.
    bool prv_Commit();

    int _min = 0;
    int _max = 100;
    int _value = 0;
    CdzTextCtrl* _text = nullptr;
    wxSkinButton* _up = nullptr;
    wxSkinButton* _down = nullptr;
    wxTimer _timer;

    wxDECLARE_EVENT_TABLE();
};
