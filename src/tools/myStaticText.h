#pragma once

#include <wx/stattext.h>

// The static text of the tool panels: see-through, at the window font's 10-pixel
// height, black unless told otherwise (stand-in for the skinned control).
class myStaticText : public wxStaticText {
public:
    myStaticText(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);
};
