/*
 * Builds the base button, sets the size in a separate step because the base constructor takes
 * none, and posts a copy of each key press to the parent.
 */
#include "timeline/MyButton.h"

MyButton::MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos, const wxSize& size,
                   long style, const wxString& name)
    : myPropertiesButtonHalf(parent, id, label, pos, style, name) {
    SetSize(size);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (GetParent() != nullptr) {
            wxPostEvent(GetParent(), event);
        }
    });
}
