/*
 * Puts off reading a toggle button's picture files until a look is about to show. _lookFiles holds
 * the names still to be read, indexed by Look; prv_LoadLook reads one and clears its entry, so
 * repeated calls from SetValue, Enable, LoadLooks or the pointer cost nothing.
 */
#include "widgets/myToggleButton.h"

#include "widgets/PictureFile.h"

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

void myToggleButton::SetLookFiles(const wxString& pressed, const wxString& current, const wxString& disabled) {
    _lookFiles = {pressed, current, disabled};
    // A button already on or disabled has had its SetValue or Enable call, so its look must be
    // read here.
    if (GetValue()) {
        prv_LoadLook(kPressed);
    }
    if (!IsThisEnabled()) {
        prv_LoadLook(kDisabled);
    }
    // The pointer may come before idle time has read the looks.
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
        LoadLooks();
        event.Skip();
    });
}

void myToggleButton::LoadLooks() {
    for (Look look : {kPressed, kCurrent, kDisabled}) {
        prv_LoadLook(look);
    }
}

void myToggleButton::prv_LoadLook(Look look) {
    if (_lookFiles[look].empty()) {
        return;
    }
    const wxBitmap picture = cdz::misc::ReadBitmap(_lookFiles[look], wxBITMAP_TYPE_ANY);
    // Cleared before the result is checked, so a missing or unreadable file is tried once and
    // HasReadLook then reports it as read.
    _lookFiles[look].clear();
    if (!picture.IsOk()) {
        return;
    }
    switch (look) {
        case kPressed:
            SetBitmapPressed(picture);
            break;
        case kCurrent:
            SetBitmapCurrent(picture);
            break;
        case kDisabled:
            SetBitmapDisabled(picture);
            break;
    }
}

void myToggleButton::SetValue(bool state) {
    if (state) {
        // Read before the switch, so that the picture is in place when the button redraws.
        prv_LoadLook(kPressed);
    }
    wxBitmapToggleButton::SetValue(state);
}

bool myToggleButton::Enable(bool enable) {
    if (!enable) {
        prv_LoadLook(kDisabled);
    }
    return wxBitmapToggleButton::Enable(enable);
}
