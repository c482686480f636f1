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
    // The width a pane's title may take in a caption bar of rect, before its buttons.
    int GetCaptionRoom(const wxRect& rect, const wxAuiPaneInfo& pane) const;
    // The title as drawn in room: in the caption font, or a smaller one where it would not
    // fit (a longer translation), cut short only where even the smallest does not; the dc
    // is left with the font chosen.
    wxString FitCaption(wxDC& dc, const wxString& text, int room) const;

    static constexpr int kSmallestCaptionPixels = 9;

private:
    wxBitmap _captionBar;
};
