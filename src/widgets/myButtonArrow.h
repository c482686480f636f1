#pragma once

#include "widgets/wxSkinButton.h"

// A small arrow button: direction 0 up, 1 down, 2 left, 3 right, 4 a plain 20-pixel button.
class myButtonArrow : public wxSkinButton {
public:
    myButtonArrow(wxWindow* parent, wxWindowID id, const wxString& label = wxEmptyString,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                  int direction = 0, const wxString& name = "wxSkinButton");
    ~myButtonArrow() override = default;
};
