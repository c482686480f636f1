#pragma once

#include "widgets/mySpinCtrlBase.h"

// The skinned spin control for decimal values, written "%4.2f": steps of 1.0 by the
// buttons and the wheel. Typed text is taken with blanks around it trimmed; text that is
// no finite number is refused.
class mySpinCtrlFloat : public mySpinCtrlBase<float> {
public:
    mySpinCtrlFloat(wxWindow* parent, wxWindowID id, const wxString& /*label*/ = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                    float minValue = 0, float maxValue = 100, float initial = 0,
                    const wxString& name = "mySpinCtrlFloat")
        : mySpinCtrlBase(parent, id, pos, size, style, minValue, maxValue, initial, name) {}
};
