/*
 * Joins a picture-only radio box and a separate text control in one horizontal sizer, so that a
 * panel can place them as a unit. Value, connect and disconnect calls are passed to the box alone,
 * label changes to the text alone, and enabling to both.
 */
#include "tools/mySkinRadioButton.h"

#include "tools/myStaticText.h"
#include "tools/wxSkinRadiobutton.h"
#include "view/InterfaceBitmaps.h"

mySkinRadioButton::mySkinRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxBoxSizer(wxHORIZONTAL) {
    // The box gets an empty label because the text is shown by _label beside it.
    _box = new wxSkinRadiobutton(parent, id, wxEmptyString, pos, size, style, name);
    // Indexed below without a check, so it must hold at least three images in this order.
    const wxImage* images = InterfaceBitmaps::Instance()->radioImages;  // off, on, disabled
    _box->SetNormalState(images[0]);
    _box->SetPressedState(images[1]);
    _box->SetDisabledState(images[2]);
    _box->SetScaleFill(false);
    // SetInitialSize with the default size falls back on the box's best size, so it comes after
    // the images are set; a size given by the caller is left as it is.
    if (size == wxDefaultSize) {
        _box->SetInitialSize(wxDefaultSize);
    }
    _label = new myStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW,
                              "staticText");
    Add(_box, 0, wxALIGN_CENTER_VERTICAL);
    AddSpacer(5);
    Add(_label, 0, wxALIGN_CENTER_VERTICAL);
}

bool mySkinRadioButton::GetValue() const { return _box->GetValue(); }

void mySkinRadioButton::SetValue(bool value) { _box->SetValue(value); }

void mySkinRadioButton::SetLabel(const wxString& label) { _label->SetLabel(label); }

void mySkinRadioButton::Enable(bool enable) {
    _label->Enable(enable);
    _box->Enable(enable);
}

void mySkinRadioButton::Connect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData,
                             wxEvtHandler* eventSink) {
    // The entry is made on the box, so Disconnect has to get the same event type, function, user
    // data and sink to find it again.
    _box->Connect(wxID_ANY, eventType, function, userData, eventSink);
}

bool mySkinRadioButton::Disconnect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData,
                                wxEvtHandler* eventSink) {
    return _box->Disconnect(wxID_ANY, eventType, function, userData, eventSink);
}
