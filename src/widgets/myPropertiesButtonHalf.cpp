/*
 * Builds a 66 by 18 button, half the width of the 132-pixel one, with font and colours copied from
 * a parent that must not be null. The disabled look and the shape always come from the plain set;
 * SetHighlight chooses the set for the rest.
 */
#include "widgets/myPropertiesButtonHalf.h"

#include "view/InterfaceBitmaps.h"

myPropertiesButtonHalf::myPropertiesButtonHalf(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                       long style, const wxString& name)
    : wxSkinButton(parent, id, label, pos, wxSize(66, 18), style, name) {
    SetMinSize(wxSize(66, 18));
    SetFont(parent->GetFont());
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundColour(parent->GetBackgroundColour());
    prv_FitLabel();
    const InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    SetDisabledState(images->button68Images[3]);
    SetShape(images->button68Images[0]);
    // Needed here because nothing earlier in the constructor sets the normal, pressed and over
    // looks.
    SetHighlight(false);
}

void myPropertiesButtonHalf::SetHighlight(bool highlight) {
    _highlight = highlight;
    const InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    const wxImage* looks = highlight ? images->button68GImages : images->button68Images;
    SetNormalState(looks[0]);
    SetPressedState(looks[1]);
    SetOverState(looks[2]);
}
