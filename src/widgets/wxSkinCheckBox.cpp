/*
 * Keeps a checked flag on top of the skinned window and turns it into the image to show. A click
 * goes through SetValue, which repaints only on a real change, and then raises the event.
 */
#include "widgets/wxSkinCheckBox.h"

wxSkinCheckBox::wxSkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, label, pos, size, style, name) {}

void wxSkinCheckBox::SetValue(bool value) {
    if (_value != value) {
        _value = value;
        Refresh(false);
    }
}

wxSkinWindow::State wxSkinCheckBox::prv_ShownState() const {
    // Disabled is tested first, so a disabled box shows neither the pressed nor the mouse-over
    // look.
    if (!IsEnabled()) return _value ? kDisabledOn : kDisabled;
    if (_value) return kPressed;
    // The mouse-over look only where one is given; else the box keeps its plain look.
    return _over && GetStateImage(kOver).IsOk() ? kOver : kNormal;
}

void wxSkinCheckBox::prv_OnClick() {
    // Toggled before the event goes out, so GetValue and the event's integer agree in a handler.
    SetValue(!_value);
    wxCommandEvent event(wxEVT_CHECKBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(_value ? 1 : 0);
    ProcessWindowEvent(event);
}
