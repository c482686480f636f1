/*
 * Sets up a slider that is horizontal whatever style the caller passes, since the vertical flag is
 * masked out. The base starts at 0, and the real value is set once the pictures are in place.
 */
#include "widgets/mySkinSliderHorz.h"

#include "view/InterfaceBitmaps.h"

mySkinSliderHorz::mySkinSliderHorz(wxWindow* parent, wxWindowID id, int value, int maxValue, const wxPoint& pos,
                                   const wxSize& size, long style, const wxString& name)
    : wxSkinSlider(parent, id, 0, 0, maxValue, pos, size, (style & ~wxSL_VERTICAL) | wxSL_HORIZONTAL, name) {
    const wxImage* images = InterfaceBitmaps::Instance()->hSliderImages;  // track, thumb, active thumb
    SetNormalState(images[0]);
    SetPressedState(images[1]);
    SetOverState(images[2]);
    SetValue(value);
}
