/*
 * Shares one spin field between int and float: layout, stepping and timing are templates, while
 * parsing, formatting, button height and the order of work on Enter are specialised for each type.
 * The accepted number is _value, and typed text reaches it only through prv_Commit, called on
 * Enter, by CommitText when the focus leaves, and by the timer that OnTextChanged restarts. The
 * buttons and the wheel step _value without reading the text. These paths report through
 * prv_SendSpin and redraw through UpdateText, but the order of the two differs between them.
 */
#include "widgets/mySpinCtrlBase.h"

#include "widgets/CdzTextCtrl.h"
#include "widgets/wxSkinButton.h"
#include "view/InterfaceBitmaps.h"

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include <cmath>
#include <type_traits>

// The specialisations have to stand before the explicit instantiations at the end, which would
// otherwise already have used the general template. This one supplies the name for the log lines.
template <>
const char* mySpinCtrlBase<int>::prv_ClassName() {
    return "mySpinCtrl";
}
template <>
const char* mySpinCtrlBase<float>::prv_ClassName() {
    return "mySpinCtrlFloat";
}

// The decimal field's buttons are a pixel lower, as the panels that hold it are laid out for.
template <>
int mySpinCtrlBase<int>::prv_ButtonHeight() {
    return 10;
}
template <>
int mySpinCtrlBase<float>::prv_ButtonHeight() {
    return 9;
}

template <>
wxString mySpinCtrlBase<int>::prv_Text() const {
    return wxString::Format("%d", _value);
}
// Only two decimals are shown while _value keeps its precision, so 1.256 reads as "1.26".
template <>
wxString mySpinCtrlBase<float>::prv_Text() const {
    return wxString::Format("%4.2f", _value);
}

template <>
bool mySpinCtrlBase<int>::prv_Commit() {
    long number = 0;
    // The explicit base 10 makes "010" read as ten; automatic base detection would take it as
    // octal eight.
    if (!_text->GetValue().ToLong(&number, 10) || number == _value) {
        return false;
    }
    // With a range of 0 to 100, typing 250 stores 100. The result is true even if the value was
    // 100 before, so the caller still replaces the typed text.
    _value = number > _max ? _max : number < _min ? _min : int(number);
    return true;
}

// With 1.256 stored and "1.26" in the field, the texts match and the value stays 1.256. Other text
// is parsed as a double and narrowed before the comparison: "0.1" typed over a stored 0.1f counts
// as no change, whereas the double 0.1 would differ from it.
template <>
bool mySpinCtrlBase<float>::prv_Commit() {
    double number = 0;
    const wxString text = _text->GetValue().Strip(wxString::both);
    // The text the value itself shows is rounded: taking it back would change the value
    // nobody typed (a line's interval, and with it its dot count).
    if (text == prv_Text().Strip(wxString::both)) {
        return false;
    }
    // Text such as "inf" or "nan" is not a value a panel can use.
    if (!text.ToCDouble(&number) || !std::isfinite(number) || float(number) == _value) {
        return false;
    }
    _value = number > _max ? _max : number < _min ? _min : float(number);
    return true;
}

// The integer field reports first and takes the focus back, as its buttons do; the
// decimal field shows the clamped value before its listeners hear of it.
template <>
void mySpinCtrlBase<int>::OnTextEnter(wxCommandEvent&) {
    if (!prv_Commit()) {
        return;
    }
    prv_SendSpin();
    UpdateText();
    wxLogStatus("%s::OnTextEnter SetFocus()", prv_ClassName());
    _text->SetFocus();
}
template <>
void mySpinCtrlBase<float>::OnTextEnter(wxCommandEvent&) {
    if (!prv_Commit()) {
        return;
    }
    UpdateText();
    prv_SendSpin();
}

template <class T>
mySpinCtrlBase<T>::mySpinCtrlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  T minValue, T maxValue, T initial, const wxString& name)
    : wxPanel(parent, id, pos, size, style, name), _timer(this, 2) {
    // The parent is used without a test here, so it must not be null.
    SetFont(parent->GetFont());
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundColour(parent->GetBackgroundColour());
    const int width = size.x > 20 ? size.x : 60;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    _text = new CdzTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(width - 20, 19),
                            wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    _text->SetNumberField(true);
    row->Add(_text, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // Two buttons stack to 20 pixels for int and 18 for float, next to a text field created 19
    // high.
    const wxSize buttonSize(20, prv_ButtonHeight());
    _up = new wxSkinButton(this, 0, wxEmptyString, wxDefaultPosition, buttonSize, 0, "wxSkinButton");
    _down = new wxSkinButton(this, 1, wxEmptyString, wxDefaultPosition, buttonSize, 0, "wxSkinButton");
    SkinSpinButton(_up, InterfaceBitmaps::Instance()->spinUpImages);
    SkinSpinButton(_down, InterfaceBitmaps::Instance()->spinDownImages);
    _up->SetMinSize(buttonSize);
    _down->SetMinSize(buttonSize);
    buttons->Add(_up, 0, wxALL, 0);
    buttons->Add(_down, 0, 0);
    row->Add(buttons, 0, wxFIXED_MINSIZE);
    SetSizer(row);
    Layout();
    _min = minValue;
    _max = maxValue;
    SetValue(initial);
    // The id 2 has to match the one given to _timer in the initialiser list, or the pause would
    // end without a commit.
    Bind(wxEVT_TIMER, &mySpinCtrlBase::OnCommitTimer, this, 2);
    _up->Bind(wxEVT_BUTTON, &mySpinCtrlBase::OnButtonUp, this);
    _down->Bind(wxEVT_BUTTON, &mySpinCtrlBase::OnButtonDown, this);
    _text->Bind(wxEVT_MOUSEWHEEL, &mySpinCtrlBase::OnMouseWheel, this);
    _text->Bind(wxEVT_TEXT_ENTER, &mySpinCtrlBase::OnTextEnter, this);
    _text->Bind(wxEVT_TEXT, &mySpinCtrlBase::OnTextChanged, this);
    _text->Bind(wxEVT_KILL_FOCUS, &mySpinCtrlBase::OnTextKillFocus, this);
}

template <class T>
mySpinCtrlBase<T>::~mySpinCtrlBase() {
    // Each Unbind repeats the method and object of its Bind, which is how wxWidgets finds the
    // entry to remove. It happens here because the children live on until the base destructor
    // deletes them.
    _up->Unbind(wxEVT_BUTTON, &mySpinCtrlBase::OnButtonUp, this);
    _down->Unbind(wxEVT_BUTTON, &mySpinCtrlBase::OnButtonDown, this);
    _text->Unbind(wxEVT_MOUSEWHEEL, &mySpinCtrlBase::OnMouseWheel, this);
    _text->Unbind(wxEVT_TEXT_ENTER, &mySpinCtrlBase::OnTextEnter, this);
    _text->Unbind(wxEVT_TEXT, &mySpinCtrlBase::OnTextChanged, this);
    _text->Unbind(wxEVT_KILL_FOCUS, &mySpinCtrlBase::OnTextKillFocus, this);
    _timer.Stop();
}

template <class T>
void mySpinCtrlBase<T>::SkinSpinButton(wxSkinButton* button, const wxImage* looks) {
    button->SetNormalState(looks[0]);
    button->SetPressedState(looks[1]);
    button->SetOverState(looks[2]);
    button->SetDisabledState(looks[3]);
    button->SetShape(looks[0]);
}

template <class T>
void mySpinCtrlBase<T>::SetValue(T value) {
    // Neither the range nor the listeners are involved: the caller's value is kept as it is and no
    // spin event is sent.
    _value = value;
    UpdateText();
}

// Changes the limits only; the current value and the text stay as they are.
template <class T>
void mySpinCtrlBase<T>::SetRange(T minValue, T maxValue) {
    _min = minValue;
    _max = maxValue;
}

template <class T>
bool mySpinCtrlBase<T>::Enable(bool enable) {
    _text->Enable(enable);
    const bool changed = wxPanel::Enable(enable);
    // The buttons draw their disabled look from the control's state.
    _up->Refresh(false);
    _down->Refresh(false);
    return changed;
}

// Showing a value is no typing: no text event, so no pause starts that would take it back.
template <class T>
void mySpinCtrlBase<T>::UpdateText() {
    _text->ChangeValue(prv_Text());
}

template <class T>
void mySpinCtrlBase<T>::prv_SendSpin() {
    wxSpinEvent event(wxEVT_SPINCTRL, GetId());
    event.SetEventObject(this);
    // wxSpinEvent carries an int, so the float version sends no number and its listeners have to
    // ask the control for the value.
    if constexpr (std::is_integral_v<T>) {
        event.SetInt(_value);
    }
    GetEventHandler()->ProcessEvent(event);
}

template <class T>
void mySpinCtrlBase<T>::OnButtonUp(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    // The step is a whole 1 for float as well: 1.25 becomes 2.25.
    _value += T(1);
    if (_value <= _max) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _min;
        prv_SendSpin();
    } else {
        _value = _max;
    }
    UpdateText();
    wxLogStatus("%s::OnButtonUp SetFocus()", prv_ClassName());
    _text->SetFocus();
}

template <class T>
void mySpinCtrlBase<T>::OnButtonDown(wxCommandEvent&) {
    const bool wrap = HasFlag(wxSP_WRAP);
    _value -= T(1);
    // With a range of 0 to 100 and a value of 0, Down makes -1: wrapping turns it into 100 and
    // reports it, otherwise it goes back to 0 silently.
    if (_value >= _min) {
        prv_SendSpin();
    } else if (wrap) {
        _value = _max;
        prv_SendSpin();
    } else {
        _value = _min;
    }
    // Runs after the event, so the field shows whatever value the listeners left behind.
    UpdateText();
    wxLogStatus("%s::OnButtonDown SetFocus()", prv_ClassName());
    _text->SetFocus();
}

template <class T>
void mySpinCtrlBase<T>::OnMouseWheel(wxMouseEvent& event) {
    if (!IsEnabled()) {
        return;
    }
    const int rotation = event.GetWheelRotation();
    _value += T(rotation < 0 ? -1 : rotation > 0 ? 1 : 0);
    const bool wrap = HasFlag(wxSP_WRAP);
    // A result inside the range or wrapped round is reported; one held at a limit only has its
    // text refreshed.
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
    wxLogStatus("%s::OnMouseWheel SetFocus()", prv_ClassName());
    _text->SetFocus();
}

template <class T>
void mySpinCtrlBase<T>::OnTextChanged(wxCommandEvent&) {
    _timer.StartOnce(kCommitDelayMs);
}

template <class T>
void mySpinCtrlBase<T>::CommitText() {
    // The text is taken right now, so a pause still running has no more work to do.
    _timer.Stop();
    const bool changed = prv_Commit();
    // Puts the text into its standard form: "1.5" typed into a float field becomes "1.50", and
    // unreadable text gives way to the current value.
    if (_text->GetValue() != prv_Text()) {
        UpdateText();
    }
    if (changed) {
        prv_SendSpin();
    }
}

template <class T>
void mySpinCtrlBase<T>::OnTextKillFocus(wxFocusEvent& event) {
    CommitText();
    event.Skip();
}

template <class T>
void mySpinCtrlBase<T>::OnCommitTimer(wxTimerEvent&) {
    // Returning here leaves half-typed text alone; only CommitText replaces it.
    if (!prv_Commit()) {
        return;
    }
    UpdateText();
    prv_SendSpin();
}

// The member bodies live in this source file, so other files can link only against the types
// instantiated here; a further type needs its own line and its own specialisations.
template class mySpinCtrlBase<int>;
template class mySpinCtrlBase<float>;
