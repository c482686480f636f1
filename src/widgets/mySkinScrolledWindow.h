#pragma once

#include <wx/scrolwin.h>

// A scrolled window that continues the wizard page's background behind it.
class mySkinScrolledWindow : public wxScrolledWindow {
public:
    mySkinScrolledWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxHSCROLL | wxVSCROLL,
                         const wxString& name = "scrolledWindow");
    ~mySkinScrolledWindow() override = default;

    // Draws the wizard background at minus the window's position in its parent.
    virtual void RedrawBackground();
};
