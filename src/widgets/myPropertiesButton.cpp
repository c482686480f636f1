/*
 * Builds a fixed-size button that takes its font and colours from its parent, which therefore must
 * not be null. The constructor sets the disabled look and the shape once, from the plain set, and
 * leaves the other three looks to SetHighlight.
 */
#include "widgets/myPropertiesButton.h"

#include "view/InterfaceBitmaps.h"

myPropertiesButton::myPropertiesButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                                       long style, const wxString& name)
    : wxSkinButton(parent, id, label, pos, wxSize(132, 18), style, name) {
    SetMinSize(wxSize(132, 18));
    SetFont(parent->GetFont());
    SetForegroundColour(parent->GetForegroundColour());
    SetBackgroundColour(parent->GetBackgroundColour());
    prv_FitLabel();
    const InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    SetDisabledState(images->buttonImages[3]);
    SetShape(images->buttonImages[0]);
    // This call is what first fills in the normal, pressed and over looks.
    SetHighlight(false);
}

void myPropertiesButton::SetHighlight(bool highlight) {
    _highlight = highlight;
    const InterfaceBitmaps* images = InterfaceBitmaps::Instance();
    const wxImage* looks = highlight ? images->buttonGImages : images->buttonImages;
    SetNormalState(looks[0]);
    SetPressedState(looks[1]);
    SetOverState(looks[2]);
}
