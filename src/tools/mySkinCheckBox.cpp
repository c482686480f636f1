/*
 * Pairs a bitmap check box with a separate text label in a horizontal sizer, and forwards value,
 * label, enabling and event calls to whichever of the two they concern.
 */
#include "tools/mySkinCheckBox.h"

#include "tools/myStaticText.h"
#include "tools/wxSkinCheckBox.h"
#include "view/InterfaceBitmaps.h"

mySkinCheckBox::mySkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxBoxSizer(wxHORIZONTAL) {
    _box = new wxSkinCheckBox(parent, id, wxEmptyString, pos, size, style, name);
    const wxImage* images = InterfaceBitmaps::Instance()->selectorImages;  // off, on, disabled
    _box->SetNormalState(images[0]);
    _box->SetPressedState(images[1]);
    _box->SetDisabledState(images[2]);
    _box->SetScaleFill(false);
    // The size is fitted only after the bitmaps are set, and an explicit size from the caller is
    // kept.
    if (size == wxDefaultSize) {
        _box->SetInitialSize(wxDefaultSize);
    }
    _label = new myStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxTRANSPARENT_WINDOW,
                              "staticText");
    Add(_box, 0, wxALIGN_CENTER_VERTICAL);
    AddSpacer(5);
    Add(_label, 0, wxALIGN_CENTER_VERTICAL);
}

bool mySkinCheckBox::GetValue() const { return _box->GetValue(); }

void mySkinCheckBox::SetValue(bool value) { _box->SetValue(value); }

void mySkinCheckBox::SetLabel(const wxString& label) { _label->SetLabel(label); }

void mySkinCheckBox::Enable(bool enable) {
    // Label and box are separate windows, so both must be switched to look and act as one control.
    _label->Enable(enable);
    _box->Enable(enable);
}

void mySkinCheckBox::Connect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData,
                             wxEvtHandler* eventSink) {
    // A sizer receives no window events, so the handler goes on the inner box. Disconnect must be
    // given the same arguments to find it again.
    _box->Connect(wxID_ANY, eventType, function, userData, eventSink);
}

bool mySkinCheckBox::Disconnect(wxEventType eventType, wxObjectEventFunction function, wxObject* userData,
                                wxEvtHandler* eventSink) {
    return _box->Disconnect(wxID_ANY, eventType, function, userData, eventSink);
}
