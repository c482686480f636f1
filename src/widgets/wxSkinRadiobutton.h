#pragma once

#include "widgets/wxSkinWindow.h"

#include <wx/radiobut.h>

// A skinned radio button: a click selects it, clears the other skinned radio
// buttons of its group (siblings from the one styled wxRB_GROUP to the next) and
// raises wxEVT_RADIOBUTTON.
class wxSkinRadiobutton : public wxSkinWindow {
public:
    wxSkinRadiobutton(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                      const wxString& name = "wxSkinRadiobutton");
    ~wxSkinRadiobutton() override = default;

    bool GetValue() const { return _value; }
    // Selecting one clears the others of its group; no event.
    void SetValue(bool value);

protected:
    State prv_ShownState() const override;
    void prv_OnClick() override;

private:
    void prv_ClearGroup();
    bool _value = false;
};
