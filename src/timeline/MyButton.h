#pragma once

#include "widgets/myPropertiesButtonHalf.h"

// A skinned button that hands every key pressed on it to its parent, so that a
// dialog's keys still work while the button has the focus.
class MyButton : public myPropertiesButtonHalf {
public:
    MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "button");
};
