/*
 * Paints the captions and buttons of docked panes from pictures the constructor loads once. For a
 * caption, the bar goes down first, then the room left of the buttons is worked out and the title
 * fitted to it. The fitting leaves its chosen font in the dc, and the drawing after it relies on
 * that font. A picture that could not be read is skipped when painting.
 */
#include "app/myAuiDockArt.h"

#include "app/FrameUtilities.h"
#include "view/PixelHeightFont.h"
#include "widgets/PictureFile.h"

#include <wx/aui/framemanager.h>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/image.h>

namespace {

wxBitmapBundle LoadCaptionBundle(const wxString& path) {
    const wxBitmap bitmap = cdz::misc::ReadBitmap(path, wxBITMAP_TYPE_GIF);
    return bitmap.IsOk() ? wxBitmapBundle(bitmap) : wxBitmapBundle();
}

}  // namespace

// The close images replace those the base constructor set; the pin, maximize and restore images
// stay the toolkit's.
myAuiDockArt::myAuiDockArt() {
    _captionBar = cdz::misc::ReadBitmap("bitmaps/Interface/CaptionBar.gif", wxBITMAP_TYPE_GIF);
    m_inactiveCloseBitmap = LoadCaptionBundle("bitmaps/Interface/PanelClose_inactive.gif");
    m_activeCloseBitmap = LoadCaptionBundle("bitmaps/Interface/PanelClose_active.gif");
}

void myAuiDockArt::DrawCaptionBackground(wxDC& dc, const wxRect& rect, bool /*active*/) {
    if (_captionBar.IsOk()) {
        dc.DrawBitmap(_captionBar, rect.x, rect.y, false);
    }
}

void myAuiDockArt::DrawCaption(wxDC& dc, wxWindow* /*window*/, const wxString& text, const wxRect& rect,
                               wxAuiPaneInfo& pane) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    DrawCaptionBackground(dc, rect, pane.state & wxAuiPaneInfo::optionActive);
    int sampleWidth = 0;
    int h = 0;
    dc.GetTextExtent(_("ABCDEFHXfgkj"), &sampleWidth, &h);

    wxRect clip = rect;
    clip.width = GetCaptionRoom(rect, pane);
    const bool active = (pane.state & wxAuiPaneInfo::optionActive) != 0;
    dc.SetTextForeground(active ? m_activeCaptionTextColour : m_inactiveCaptionTextColour);
    const wxString drawn = FitCaption(dc, text, clip.width);
    // A smaller font keeps its line centred where the caption font's line is.
    int smallerBy = 0;
    // With line heights of 16 for the caption font and 12 for the smaller one, smallerBy ends as 4
    // and the text moves down 2.
    if (dc.GetFont() != m_captionFont) {
        const wxFont smaller = dc.GetFont();
        smallerBy = dc.GetTextExtent(text).y;
        dc.SetFont(m_captionFont);
        smallerBy = dc.GetTextExtent(text).y - smallerBy;
        // The title was cut to fit in this font, so it must be back before drawing.
        dc.SetFont(smaller);
    }
    dc.SetClippingRegion(clip);
    dc.DrawText(drawn, rect.x + 3, rect.y + rect.height / 2 - h / 2 - 1 + smallerBy / 2);
    dc.DestroyClippingRegion();
}

// A bar 200 wide with two buttons of 14 leaves 200 - 5 - 28 = 167.
int myAuiDockArt::GetCaptionRoom(const wxRect& rect, const wxAuiPaneInfo& pane) const {
    int room = rect.width - 3 - 2;  // the text's offset, and room before the buttons
    for (bool button : {pane.HasCloseButton(), pane.HasPinButton(), pane.HasMaximizeButton()}) {
        if (button) {
            room -= m_buttonSize;
        }
    }
    return room;
}

wxString myAuiDockArt::FitCaption(wxDC& dc, const wxString& text, int room) const {
    // Set first, since the starting height below is measured in the dc's current font.
    dc.SetFont(m_captionFont);
    cdz::view::ShrinkFontUntil(dc, m_captionFont, dc.GetCharHeight(), kSmallestCaptionPixels,
                               [&] { return dc.GetTextExtent(text).x <= room; });
    return ChopTextToWidth(dc, text, room);
}

void myAuiDockArt::DrawPaneButton(wxDC& dc, wxWindow* /*window*/, int button, int buttonState, const wxRect& rect,
                                  wxAuiPaneInfo& pane) {
    const bool active = (pane.state & wxAuiPaneInfo::optionActive) != 0;
    const wxBitmapBundle* bundle = nullptr;
    switch (button) {
        case wxAUI_BUTTON_CLOSE:
            // The close image follows the mouse, while the other buttons follow whether the pane
            // is active.
            bundle = buttonState == wxAUI_BUTTON_STATE_HOVER || buttonState == wxAUI_BUTTON_STATE_PRESSED
                         ? &m_activeCloseBitmap
                         : &m_inactiveCloseBitmap;
            break;
        case wxAUI_BUTTON_MAXIMIZE_RESTORE:
            if (pane.IsMaximized()) {
                bundle = active ? &m_activeRestoreBitmap : &m_inactiveRestoreBitmap;
            } else {
                bundle = active ? &m_activeMaximizeBitmap : &m_inactiveMaximizeBitmap;
            }
            break;
        case wxAUI_BUTTON_PIN:
            bundle = active ? &m_activePinBitmap : &m_inactivePinBitmap;
            break;
        default:
            // Leaves before the null bundle could be used.
            return;
    }
    if (!bundle->IsOk()) {
        return;
    }
    const wxBitmap bitmap = bundle->GetBitmap(wxDefaultSize);
    if (bitmap.IsOk()) {
        // Centred in height only: a 14 pixel image in a 20 pixel rect starts 3 down.
        dc.DrawBitmap(bitmap, rect.x, rect.y + rect.height / 2 - bitmap.GetHeight() / 2, true);
    }
}
