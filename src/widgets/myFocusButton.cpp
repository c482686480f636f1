/*
 * Makes a small button that shows the same picture in all four states.
 */
#include "widgets/myFocusButton.h"

#include "view/InterfaceBitmaps.h"

wxBEGIN_EVENT_TABLE(myFocusButton, wxSkinButton)
    EVT_KEY_DOWN(myFocusButton::OnKeyDown)
wxEND_EVENT_TABLE()

myFocusButton::myFocusButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxSkinButton(parent, id, label, pos, size, style, name) {
    const wxImage& image = InterfaceBitmaps::Instance()->flowSelectorImages[0];
    SetNormalState(image);
    SetPressedState(image);
    SetOverState(image);
    SetDisabledState(image);
    SetMinSize(wxSize(12, 12));
}

// The parent works on the same event object, so a Skip called there also lets the button's own key
// handling go on; otherwise the key ends here.
void myFocusButton::OnKeyDown(wxKeyEvent& event) {
    if (wxWindow* parent = GetParent()) {
        parent->GetEventHandler()->ProcessEvent(event);
    }
}
