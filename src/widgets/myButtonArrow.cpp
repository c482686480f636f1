/*
 * Builds an arrow button from one of five picture sets, each holding the normal, pressed, over and
 * disabled looks in that order.
 */
#include "widgets/myButtonArrow.h"

#include "view/InterfaceBitmaps.h"

#include <algorithm>

myButtonArrow::myButtonArrow(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style, int direction, const wxString& name)
    : wxSkinButton(parent, id, label, pos, size, style, name) {
    // Clamping keeps the index inside the table: -1 becomes 0 and 7 becomes 4.
    const wxImage* looks = InterfaceBitmaps::Instance()->arrowImages[std::clamp(direction, 0, 4)];
    SetNormalState(looks[0]);
    SetPressedState(looks[1]);
    SetOverState(looks[2]);
    SetDisabledState(looks[3]);
    SetShape(looks[0]);
    SetMinSize(wxSize(20, 18));
    if (size == wxDefaultSize) {
        SetSize(looks[0].IsOk() ? looks[0].GetSize() : wxSize(20, 18));
    }
}
