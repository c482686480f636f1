#pragma once

#include "widgets/mySkinLabelledBox.h"
#include "widgets/wxSkinRadiobutton.h"

// A skinned radio button with its label; connect wxEVT_RADIOBUTTON through it.
class mySkinRadioButton : public mySkinLabelledBox<wxSkinRadiobutton> {
public:
    mySkinRadioButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxSkinRadiobutton");
    ~mySkinRadioButton() override = default;

    wxSkinRadiobutton* GetRadioButton() const { return _box; }
};
