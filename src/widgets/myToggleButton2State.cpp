/*
 * Swaps whole sets of pictures on a bitmap button to show a state of its own. LoadBitmaps fills
 * _bitmaps and starts in the false state; after that SetValue, called by code or from OnToggle on
 * a click, picks the row for the state and hands its pictures to the button.
 */
#include "widgets/myToggleButton2State.h"

#include "foundation/ImageFile.h"

#include <wx/log.h>

wxBEGIN_EVENT_TABLE(myToggleButton2State, wxBitmapToggleButton)
    EVT_TOGGLEBUTTON(wxID_ANY, myToggleButton2State::OnToggle)
wxEND_EVENT_TABLE()

myToggleButton2State::myToggleButton2State(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                           const wxSize& size, long style, const wxValidator& validator,
                                           const wxString& name)
    : wxBitmapToggleButton(parent, id, bitmap, pos, size, style, validator, name) {}

void myToggleButton2State::LoadBitmaps(const wxString& trueName, const wxString& falseName) {
    const wxString suffixes[3] = {"_off.gif", "_over.gif", "_click.gif"};
    // The order gives the row in _bitmaps, false first, and the suffixes give the column: a
    // falseName of "play" puts "play_over.gif" at [0][1].
    const wxString names[2] = {falseName, trueName};
    wxLogNull quiet;  // a missing picture stays empty
    for (int state = 0; state < 2; ++state) {
        for (int look = 0; look < 3; ++look) {
            wxImage image;
            _bitmaps[state][look] = cdz::image::LoadImageFile(image, names[state] + suffixes[look], wxBITMAP_TYPE_ANY)
                                        ? wxBitmap(image)
                                        : wxBitmap();
        }
    }
    SetValue(false);
}

void myToggleButton2State::SetValue(bool state) {
    _state = state;
    const wxBitmap* looks = _bitmaps[state ? 1 : 0];
    // A look without a picture is passed over, so the button keeps the one it had for it.
    if (looks[0].IsOk()) {
        SetBitmapLabel(looks[0]);
    }
    if (looks[1].IsOk()) {
        SetBitmapCurrent(looks[1]);
    }
    if (looks[2].IsOk()) {
        SetBitmapPressed(looks[2]);
    }
}

void myToggleButton2State::OnToggle(wxCommandEvent& event) {
    // Flipped before the event is skipped on to the parent, so a handler there reads the new state
    // from GetState.
    SetValue(!_state);
    event.Skip();
}
