/*
 * Implements mutually exclusive selection without a group object: selecting a button walks the
 * parent's children to find its group and switches the others off. A click ends in prv_OnClick,
 * which selects through SetValue and then raises the event, so listeners already read the new
 * value. Siblings are switched off by writing their _value directly, which raises no event for
 * them.
 */
#include "widgets/wxSkinRadiobutton.h"

#include <algorithm>
#include <vector>

wxSkinRadiobutton::wxSkinRadiobutton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxSkinWindow(parent, id, label, pos, size, style, name) {}

void wxSkinRadiobutton::SetValue(bool value) {
    if (value) {
        prv_ClearGroup();
    }
    if (_value != value) {
        _value = value;
        Refresh(false);
    }
}

void wxSkinRadiobutton::prv_ClearGroup() {
    std::vector<wxSkinRadiobutton*> group;
    bool mine = false;
    for (wxWindow* child : GetParent()->GetChildren()) {
        auto* radio = dynamic_cast<wxSkinRadiobutton*>(child);
        if (radio == nullptr) {
            continue;
        }
        if (radio->HasFlag(wxRB_GROUP)) {
            // With children A (wxRB_GROUP), B, C (wxRB_GROUP), D, selecting D drops A and B on
            // reaching C, while selecting B stops there.
            if (mine) break;
            group.clear();
        }
        group.push_back(radio);
        mine = mine || radio == this;
    }
    for (wxSkinRadiobutton* radio : group) {
        if (radio != this && radio->_value) {
            radio->_value = false;
            radio->Refresh(false);
        }
    }
}

wxSkinWindow::State wxSkinRadiobutton::prv_ShownState() const {
    if (!IsEnabled()) return _value ? kDisabledOn : kDisabled;
    if (_value) return kPressed;
    return _over && GetStateImage(kOver).IsOk() ? kOver : kNormal;
}

void wxSkinRadiobutton::prv_OnClick() {
    SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, GetId());
    event.SetEventObject(this);
    event.SetInt(1);
    ProcessWindowEvent(event);
}
