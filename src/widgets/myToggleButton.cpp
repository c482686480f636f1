#include "widgets/myToggleButton.h"

namespace {
wxBitmap Blank() {
    wxImage image(1, 1);
    image.SetRGB(0, 0, 255, 255, 255);
    return wxBitmap(image);
}
}  // namespace

// The validator and name given are not used: every such button is a plain "check".
myToggleButton::myToggleButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxValidator& /*validator*/, const wxString& /*name*/)
    : wxBitmapToggleButton(parent, id, Blank(), pos, size, style, wxDefaultValidator, "check") {}
