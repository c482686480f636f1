#pragma once

#include <wx/bmpbuttn.h>

class PanelTimeline;

// The timeline's zoom button: the left button zooms in, the right button out,
// each about the middle of the time line.
class ZoomButton : public wxBitmapButton {
public:
    ZoomButton(PanelTimeline* panel, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "button");

private:
    void prv_Zoom(wxMouseEvent& event, float steps);

    PanelTimeline* _panel;
};
