#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

class CdzTextCtrl;
class wxSkinButton;

// The skinned spin control over its value type (int or float): a text field and two
// small image buttons. The buttons and the wheel step by one (wrapping with wxSP_WRAP,
// else stopping at the bound without an event); typed text is committed by Enter, by
// leaving the field or after a pause in the typing, clamped to the range. Changes raise
// wxEVT_SPINCTRL on the control itself, from where it goes on to the parent as a command event.
template <class T>
class mySpinCtrlBase : public wxPanel {
public:
    // Long enough that a hesitation between two keys of one number does not apply the first.
    static constexpr int kCommitDelayMs = 1500;

    mySpinCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, T minValue,
                   T maxValue, T initial, const wxString& name);
    ~mySpinCtrlBase() override;

    T GetValue() const { return _value; }
    // Stores the value as given (no clamping), rewrites the text, raises nothing.
    void SetValue(T value);
    void SetMin(T minValue) { _min = minValue; }
    void SetMax(T maxValue) { _max = maxValue; }
    void SetRange(T minValue, T maxValue);
    T GetMin() const { return _min; }
    T GetMax() const { return _max; }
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
    // What differs with the value type: the log lines' class, the buttons' height and the text.
    static const char* prv_ClassName();
    static int prv_ButtonHeight();
    wxString prv_Text() const;
    void prv_SendSpin();
    // The typed text as a new value, clamped; false when it is no number or equals the value.
    bool prv_Commit();

    T _min = 0;
    T _max = 100;
    T _value = 0;
    CdzTextCtrl* _text = nullptr;
    wxSkinButton* _up = nullptr;
    wxSkinButton* _down = nullptr;
    wxTimer _timer;
};

// Where the two kinds differ; defined beside the shared body.
template <> const char* mySpinCtrlBase<int>::prv_ClassName();
template <> const char* mySpinCtrlBase<float>::prv_ClassName();
template <> int mySpinCtrlBase<int>::prv_ButtonHeight();
template <> int mySpinCtrlBase<float>::prv_ButtonHeight();
template <> wxString mySpinCtrlBase<int>::prv_Text() const;
template <> wxString mySpinCtrlBase<float>::prv_Text() const;
template <> bool mySpinCtrlBase<int>::prv_Commit();
template <> bool mySpinCtrlBase<float>::prv_Commit();
template <> void mySpinCtrlBase<int>::OnTextEnter(wxCommandEvent& event);
template <> void mySpinCtrlBase<float>::OnTextEnter(wxCommandEvent& event);

extern template class mySpinCtrlBase<int>;
extern template class mySpinCtrlBase<float>;
