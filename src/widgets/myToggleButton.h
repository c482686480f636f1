#pragma once

#include <wx/tglbtn.h>

// A toggle button with a blank picture (the look comes from the bitmaps set later).
class myToggleButton : public wxBitmapToggleButton {
public:
    myToggleButton(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "check");
    ~myToggleButton() override = default;
};
