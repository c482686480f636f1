/*
 * Declares a slider that runs from 0 to maxValue; the constructor takes no minimum because it
 * passes 0 itself.
 */
#pragma once

#include "widgets/wxSkinSlider.h"

// The panels' horizontal slider.
class mySkinSliderHorz : public wxSkinSlider {
public:
    mySkinSliderHorz(wxWindow* parent, wxWindowID id, int value, int maxValue, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "wxSkinSlider");
    ~mySkinSliderHorz() override = default;
};
