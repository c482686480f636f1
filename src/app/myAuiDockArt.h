#pragma once

#include <wx/aui/framemanager.h>
#include <wx/aui/dockart.h>
#include <wx/bitmap.h>

// The program's look of the docked panes: a picture bar behind every caption,
// the title cut to fit before the buttons, and its own close button images.
class myAuiDockArt : public wxAuiDefaultDockArt {
public:
    myAuiDockArt();

    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override;
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                        wxAuiPaneInfo& pane) override;
    void DrawCaptionBackground(wxDC& dc, const wxRect& rect, bool active);

private:
    wxBitmap _captionBar;
};
