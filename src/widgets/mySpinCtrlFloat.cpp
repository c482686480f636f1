/*
 * Keeps a float in _value and mirrors it in a text field beside two stacked buttons. Button and
 * wheel steps change _value at once, while typed text waits for Enter, for the field to lose focus
 * or for the one-shot timer, and then passes through prv_Commit and prv_Take. Each path stores the
 * value before prv_SendSpin hands the event to the parent, so a handler that calls GetValue reads
 * the new value. Writing the field by code also counts as a text change and starts the timer,
 * which CommitText has to allow for.
 */
#include "widgets/mySpinCtrlFloat.h"

#include "widgets/CdzTextCtrl.h"
#include "widgets/mySpinCtrl.h"
#include "widgets/wxSkinButton.h"
#include "view/InterfaceBitmaps.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <cmath>

// The id 2 is the one the constructor gives _timer; if the two differ, the pause in the typing
// ends without a commit.
wxBEGIN_EVENT_TABLE(mySpinCtrlFloat, wxPanel)
    EVT_TIMER(2, mySpinCtrlFloat::OnCommitTimer)
wxEND_EVENT_TABLE()

mySpinCtrlFloat::mySpinCtrlFloat(wxWindow* parent, wxWindowID id, const wxString& /*label*/, const wxPoint& pos,
                                 const wxSize& size, long style, float minValue, float maxValue, float initial,
                                 const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), _timer(this, 2) {
    SetFont(parent->GetFont());
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundColour(parent->GetBackgroundColour());
    // The buttons take 20 pixels and the field the rest: a width of 80 leaves it 60, while a
    // default or too narrow size counts as 60 and leaves it 40.
    const int width = size.x > 20 ? size.x : 60;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _text = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width - 20, 19),
                            wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    _text->SetNumberField(true);
    row->Add(_text, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    _up = new wxSkinButton(this, 0, wxEmptyString, wxDefaultPosition, wxSize(20, 9), 0, "wxSkinButton");
    _down = new wxSkinButton(this, 1, wxEmptyString, wxDefaultPosition, wxSize(20, 9), 0, "wxSkinButton");
    mySpinCtrl::SkinSpinButton(_up, InterfaceBitmaps::Instance()->spinUpImages);
    mySpinCtrl::SkinSpinButton(_down, InterfaceBitmaps::Instance()->spinDownImages);
    _up->SetMinSize(wxSize(20, 9));
    _down->SetMinSize(wxSize(20, 9));
    buttons->Add(_up, 0, wxALL, 0);
    buttons->Add(_down, 0, 0);
    row->Add(buttons, 0, wxFIXED_MINSIZE);
    SetSizer(row);
    Layout();
    _min = minValue;
    _max = maxValue;
    SetValue(initial);
    // Bound only after SetValue has written the first text, so that building the control does not
    // start the commit timer.
    _up->Bind(wxEVT_BUTTON, &mySpinCtrlFloat::OnButtonUp, this);
    _down->Bind(wxEVT_BUTTON, &mySpinCtrlFloat::OnButtonDown, this);
    _text->Bind(wxEVT_MOUSEWHEEL, &mySpinCtrlFloat::OnMouseWheel, this);
    _text->Bind(wxEVT_TEXT_ENTER, &mySpinCtrlFloat::OnTextEnter, this);
    _text->Bind(wxEVT_TEXT, &mySpinCtrlFloat::OnTextChanged, this);
    _text->Bind(wxEVT_KILL_FOCUS, &mySpinCtrlFloat::OnTextKillFocus, this);
}

// The child windows are deleted later, by the base class's destructor, so the handlers are taken
// off first: an event raised during that teardown, such as a loss of focus, must not reach an
// object already half destroyed.
mySpinCtrlFloat::~mySpinCtrlFloat() {
    _up->Unbind(wxEVT_BUTTON, &mySpinCtrlFloat::OnButtonUp, this);
    _down->Unbind(wxEVT_BUTTON, &mySpinCtrlFloat::OnButtonDown, this);
    _text->Unbind(wxEVT_MOUSEWHEEL, &mySpinCtrlFloat::OnMouseWheel, this);
    _text->Unbind(wxEVT_TEXT_ENTER, &mySpinCtrlFloat::OnTextEnter, this);
    _text->Unbind(wxEVT_TEXT, &mySpinCtrlFloat::OnTextChanged, this);
    _text->Unbind(wxEVT_KILL_FOCUS, &mySpinCtrlFloat::OnTextKillFocus, this);
    _timer.Stop();
}

void mySpinCtrlFloat::SetValue(float value) {
    _value = value;
    UpdateText();
}

bool mySpinCtrlFloat::Enable(bool enable) {
    _text->Enable(enable);
    const bool changed = wxPanel::Enable(enable);
    // The buttons draw their disabled look from the control's state.
    _up->Refresh(false);
    _down->Refresh(false);
    return changed;
}

// Two decimals, so 5 shows as "5.00".
void mySpinCtrlFloat::UpdateText() { _text->SetValue(wxString::Format("%4.2f", _value)); }

// Handled before this returns. The event carries no value, so the receiver asks the control for
// it.
void mySpinCtrlFloat::prv_SendSpin() {
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    event.SetEventObject(this);
    if (wxWindow* parent = GetParent()) {
        parent->GetEventHandler()->ProcessEvent(event);
    }
}

// With a range of 0 to 10 and a value of 9.5, the step gives 10.5: with wxSP_WRAP the value
// becomes 0 and is announced, without it the value rests at 10 unannounced. The text is written
// after the event, so a value the handler sets is the one shown.
void mySpinCtrlFloat::OnButtonUp(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    _value += 1.0f;
    if (_value <= _max) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _min;
        prv_SendSpin();
    } else {
        _value = _max;
    }
    UpdateText();
    wxLogStatus("mySpinCtrlFloat::OnButtonUp SetFocus()");
    _text->SetFocus();
}

void mySpinCtrlFloat::OnButtonDown(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    _value -= 1.0f;
    if (_value >= _min) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _max;
        prv_SendSpin();
    } else {
        _value = _min;
    }
    UpdateText();
    wxLogStatus("mySpinCtrlFloat::OnButtonDown SetFocus()");
    _text->SetFocus();
}

void mySpinCtrlFloat::OnMouseWheel(wxMouseEvent& event) {
    const int rotation = event.GetWheelRotation();
    // Just the sign of the rotation counts, so a turn of 240 steps by 1.0 like one of 120.
    _value += rotation < 0 ? -1.0f : rotation > 0 ? 1.0f : 0.0f;
    const bool wrap = HasFlag(wxSP_WRAP);
    if (_value < _min) {
        _value = wrap ? _max : _min;
        if (wrap) prv_SendSpin();
    } else if (_value <= _max) {
        prv_SendSpin();
    } else {
        _value = wrap ? _min : _max;
        if (wrap) prv_SendSpin();
    }
    UpdateText();
    wxLogStatus("mySpinCtrlFloat::OnMouseWheel SetFocus()");
    _text->SetFocus();
}

bool mySpinCtrlFloat::prv_Take(double number) {
    // Compared before clamping: with a maximum of 100 and a value of 100, a typed 250 still counts
    // as a change, and so the callers rewrite the field to "100.00".
    if (float(number) == _value) {
        return false;
    }
    _value = number > _max ? _max : number < _min ? _min : float(number);
    return true;
}

bool mySpinCtrlFloat::prv_Commit() {
    double number = 0;
    // ToCDouble expects a decimal point whatever the locale and fails unless the whole text is a
    // number, so "12a" and an empty field are refused.
    const wxString text = _text->GetValue().Strip(wxString::both);
    // Text such as "inf" or "nan" is not a value a panel can use.
    return text.ToCDouble(&number) && std::isfinite(number) && prv_Take(number);
}

// Refused text stays in the field as typed; it is replaced when the focus leaves.
void mySpinCtrlFloat::OnTextEnter(wxCommandEvent&) {
    if (!prv_Commit()) {
        return;
    }
    UpdateText();
    prv_SendSpin();
}

// StartOnce restarts a running timer, so while "12.5" is typed the pause counts from the last key.
void mySpinCtrlFloat::OnTextChanged(wxCommandEvent&) { _timer.StartOnce(kCommitDelayMs); }

void mySpinCtrlFloat::OnCommitTimer(wxTimerEvent&) {
    if (!prv_Commit()) {
        return;
    }
    UpdateText();
    prv_SendSpin();
}

void mySpinCtrlFloat::CommitText() {
    _timer.Stop();
    const bool changed = prv_Commit();
    // Runs even when nothing was taken: "abc" gives way to the current value, and "7" typed over a
    // value of 7 becomes "7.00".
    if (_text->GetValue() != wxString::Format("%4.2f", _value)) {
        UpdateText();
        // Rewriting the text restarts the pause; nothing is left to take.
        _timer.Stop();
    }
    if (changed) {
        prv_SendSpin();
    }
}

void mySpinCtrlFloat::OnTextKillFocus(wxFocusEvent& event) {
    CommitText();
    // Skipped so that the text control still does its own focus handling.
    event.Skip();
}
