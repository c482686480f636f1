#pragma once

#include "widgets/mySkinLabelledBox.h"
#include "widgets/wxSkinCheckBox.h"

// A skinned check box with its label; connect wxEVT_CHECKBOX through it.
class mySkinCheckBox : public mySkinLabelledBox<wxSkinCheckBox> {
public:
    mySkinCheckBox(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxSkinCheckBox");
    ~mySkinCheckBox() override = default;

    wxSkinCheckBox* GetCheckBox() const { return _box; }
};
