/*
 * Implements an integer field with up and down buttons, in which _value is the accepted number and
 * the text may run ahead of it while the user types. Typed text is taken by prv_Commit on Enter,
 * on loss of focus, or when the one-shot timer runs out; the buttons and the wheel change _value
 * directly. Listeners hear of changes through prv_SendSpin, which SetValue does not call.
 */
#include "widgets/mySpinCtrl.h"

#include "widgets/CdzTextCtrl.h"
#include "widgets/wxSkinButton.h"
#include "view/InterfaceBitmaps.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

wxBEGIN_EVENT_TABLE(mySpinCtrl, wxPanel)
    EVT_TIMER(2, mySpinCtrl::OnCommitTimer)
wxEND_EVENT_TABLE()

mySpinCtrl::mySpinCtrl(wxWindow* parent, wxWindowID id, const wxString& /*label*/, const wxPoint& pos,
                       const wxSize& size, long style, int minValue, int maxValue, int initial, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), _timer(this, 2) {
    SetFont(parent->GetFont());
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundColour(parent->GetBackgroundColour());
    // A width of 20 or less, including the default -1, becomes 60, which leaves 40 pixels for the
    // text beside the 20-pixel buttons.
    const int width = size.x > 20 ? size.x : 60;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _text = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width - 20, 19),
                            wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    _text->SetNumberField(true);
    row->Add(_text, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    _up = new wxSkinButton(this, 0, wxEmptyString, wxDefaultPosition, wxSize(20, 10), 0, "wxSkinButton");
    _down = new wxSkinButton(this, 1, wxEmptyString, wxDefaultPosition, wxSize(20, 10), 0, "wxSkinButton");
    SkinSpinButton(_up, InterfaceBitmaps::Instance()->spinUpImages);
    SkinSpinButton(_down, InterfaceBitmaps::Instance()->spinDownImages);
    _up->SetMinSize(wxSize(20, 10));
    _down->SetMinSize(wxSize(20, 10));
    buttons->Add(_up, 0, wxALL, 0);
    buttons->Add(_down, 0, 0);
    row->Add(buttons, 0, wxFIXED_MINSIZE);
    SetSizer(row);
    Layout();
    _min = minValue;
    _max = maxValue;
    // The text handler is not bound yet, so filling in the first value starts no timer.
    SetValue(initial);
    _up->Bind(wxEVT_BUTTON, &mySpinCtrl::OnButtonUp, this);
    _down->Bind(wxEVT_BUTTON, &mySpinCtrl::OnButtonDown, this);
    _text->Bind(wxEVT_MOUSEWHEEL, &mySpinCtrl::OnMouseWheel, this);
    _text->Bind(wxEVT_TEXT_ENTER, &mySpinCtrl::OnTextEnter, this);
    _text->Bind(wxEVT_TEXT, &mySpinCtrl::OnTextChanged, this);
    _text->Bind(wxEVT_KILL_FOCUS, &mySpinCtrl::OnTextKillFocus, this);
}

mySpinCtrl::~mySpinCtrl() {
    // The child windows are destroyed later, by the base destructor, so their handlers are cut
    // first; a late focus or text event would otherwise reach a control that is already partly
    // gone.
    _up->Unbind(wxEVT_BUTTON, &mySpinCtrl::OnButtonUp, this);
    _down->Unbind(wxEVT_BUTTON, &mySpinCtrl::OnButtonDown, this);
    _text->Unbind(wxEVT_MOUSEWHEEL, &mySpinCtrl::OnMouseWheel, this);
    _text->Unbind(wxEVT_TEXT_ENTER, &mySpinCtrl::OnTextEnter, this);
    _text->Unbind(wxEVT_TEXT, &mySpinCtrl::OnTextChanged, this);
    _text->Unbind(wxEVT_KILL_FOCUS, &mySpinCtrl::OnTextKillFocus, this);
    _timer.Stop();
}

void mySpinCtrl::SkinSpinButton(wxSkinButton* button, const wxImage* looks) {
    button->SetNormalState(looks[0]);
    button->SetPressedState(looks[1]);
    button->SetOverState(looks[2]);
    button->SetDisabledState(looks[3]);
    button->SetShape(looks[0]);
}

// Stores the value as given, without clamping it to the range.
void mySpinCtrl::SetValue(int value) {
    _value = value;
    UpdateText();
}

void mySpinCtrl::SetRange(int minValue, int maxValue) {
    _min = minValue;
    _max = maxValue;
}

bool mySpinCtrl::Enable(bool enable) {
    _text->Enable(enable);
    const bool changed = wxPanel::Enable(enable);
    // The buttons draw their disabled look from the control's state.
    _up->Refresh(false);
    _down->Refresh(false);
    return changed;
}

// Setting the text this way raises a text event and so restarts the pause; when it ends,
// prv_Commit finds the number equal to _value and does nothing.
void mySpinCtrl::UpdateText() { _text->SetValue(wxString::Format("%d", _value)); }

void mySpinCtrl::prv_SendSpin() {
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    event.SetEventObject(this);
    event.SetInt(_value);
    GetEventHandler()->ProcessEvent(event);
}

// With a range of 0 to 100 and a value of 100, Up makes 101: with wxSP_WRAP that becomes 0 and is
// reported, without it the value returns to 100 and no event goes out.
void mySpinCtrl::OnButtonUp(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    _value += 1;
    if (_value <= _max) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _min;
        prv_SendSpin();
    } else {
        _value = _max;
    }
    UpdateText();
    wxLogStatus("mySpinCtrl::OnButtonUp SetFocus()");
    _text->SetFocus();
}

void mySpinCtrl::OnButtonDown(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    _value -= 1;
    if (_value >= _min) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _max;
        prv_SendSpin();
    } else {
        _value = _min;
    }
    // Listeners have already run by now, so a SetValue made by one of them is what the field ends
    // up showing.
    UpdateText();
    wxLogStatus("mySpinCtrl::OnButtonDown SetFocus()");
    _text->SetFocus();
}

void mySpinCtrl::OnMouseWheel(wxMouseEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    const int rotation = event.GetWheelRotation();
    // One wheel event moves the value by one at most, however large the rotation: 120 and 360 both
    // add 1.
    _value += rotation < 0 ? -1 : rotation > 0 ? 1 : 0;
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
    wxLogStatus("mySpinCtrl::OnMouseWheel SetFocus()");
    _text->SetFocus();
}

bool mySpinCtrl::prv_Commit() {
    long number = 0;
    if (!_text->GetValue().ToLong(&number, 10) || number == _value) {
        return false;
    }
    // The limits are compared while the number is still a long, so one too big for an int is
    // clamped before it is narrowed.
    _value = number > _max ? _max : number < _min ? _min : int(number);
    return true;
}

void mySpinCtrl::OnTextEnter(wxCommandEvent&) {
    if (!prv_Commit()) {
        return;
    }
    prv_SendSpin();
    UpdateText();
    wxLogStatus("mySpinCtrl::OnTextEnter SetFocus()");
    _text->SetFocus();
}

// Every edit restarts the one-shot timer, so the text is taken only after typing has paused for
// kCommitDelayMs.
void mySpinCtrl::OnTextChanged(wxCommandEvent&) { _timer.StartOnce(kCommitDelayMs); }

// Unlike Enter and the timer, this also replaces text that gave no new number: "abc" turns back
// into the current value, and "007" becomes "7" when the value is 7.
void mySpinCtrl::CommitText() {
    _timer.Stop();
    const bool changed = prv_Commit();
    if (_text->GetValue() != wxString::Format("%d", _value)) {
        UpdateText();
        // Rewriting the text restarts the pause; nothing is left to take.
        _timer.Stop();
    }
    if (changed) {
        prv_SendSpin();
    }
}

void mySpinCtrl::OnTextKillFocus(wxFocusEvent& event) {
    CommitText();
    // The native control needs the focus event too, so it must be skipped.
    event.Skip();
}

void mySpinCtrl::OnCommitTimer(wxTimerEvent&) {
    // Text that cannot be read yet, such as a lone minus sign, stays in the field so the user can
    // go on typing.
    if (!prv_Commit()) {
        return;
    }
    UpdateText();
    prv_SendSpin();
}
