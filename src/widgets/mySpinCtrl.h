#pragma once

#include "widgets/mySpinCtrlBase.h"

// The skinned integer spin control. Enter reports the typed number and leaves the focus in
// the field, as the buttons do.
class mySpinCtrl : public mySpinCtrlBase<int> {
public:
    mySpinCtrl(wxWindow* parent, wxWindowID id, const wxString& /*label*/ = wxEmptyString,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
               int minValue = 0, int maxValue = 100, int initial = 0, const wxString& name = "mySpinCtrl")
        : mySpinCtrlBase(parent, id, pos, size, style, minValue, maxValue, initial, name) {}
};
