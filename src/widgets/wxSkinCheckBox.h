#pragma once

#include "widgets/wxSkinWindow.h"

// A skinned check box: the pressed image shows the checked state. A click toggles
// it and raises wxEVT_CHECKBOX with the new state as the event's integer; setting
// the value raises nothing.
class wxSkinCheckBox : public wxSkinWindow {
public:
    wxSkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxString& name = "wxSkinCheckBox");
    ~wxSkinCheckBox() override = default;

    bool GetValue() const { return _value; }
    void SetValue(bool value);

protected:
    State prv_ShownState() const override;
    void prv_OnClick() override;

private:
    bool _value = false;
};
