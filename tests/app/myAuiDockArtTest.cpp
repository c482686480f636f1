#include "app/myAuiDockArt.h"

#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// A caption or button drawn on a white picture of the given size.
struct Canvas {
    Canvas(int width, int height) : bitmap(width, height, 24) {
        dc.SelectObject(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    wxImage Image() {
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }
    wxBitmap bitmap;
    wxMemoryDC dc;
};

bool IsReddish(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) < 110;
}

}  // namespace

// The art reads its pictures from the program folder, as the program does.
TEST(CaptionArt, LongCaptionsStopBeforeTheButtonsOnTheBar) {
    myAuiDockArt art;
    wxAuiPaneInfo pane;
    pane.Caption("Performance Detail (Events) and more").CloseButton(true);
    Canvas canvas(200, 24);
    const wxRect rect(0, 0, 120, 20);
    art.DrawCaption(canvas.dc, nullptr, pane.caption, rect, pane);
    const wxImage image = canvas.Image();
    // The bar is drawn from the caption's corner; nothing of the text reaches the button's place.
    EXPECT_NE(image.GetRed(1, 1), 255);
    const int buttons = art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
    for (int x = rect.width - 5 - buttons + 1; x < rect.width; ++x) {
        for (int y = 2; y < 18; ++y) {
            EXPECT_GT(image.GetGreen(x, y), 150) << "text at " << x << "," << y;
        }
    }
}

TEST(CaptionArt, CloseButtonLightsUpUnderTheMouse) {
    myAuiDockArt art;
    wxAuiPaneInfo pane;
    pane.CloseButton(true);
    const wxRect rect(0, 0, 14, 14);
    Canvas normal(14, 14);
    art.DrawPaneButton(normal.dc, nullptr, wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_NORMAL, rect, pane);
    Canvas hover(14, 14);
    art.DrawPaneButton(hover.dc, nullptr, wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_HOVER, rect, pane);
    Canvas pressed(14, 14);
    art.DrawPaneButton(pressed.dc, nullptr, wxAUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_PRESSED, rect, pane);
    EXPECT_FALSE(IsReddish(normal.Image(), 2, 7));
    EXPECT_TRUE(IsReddish(hover.Image(), 2, 7));
    // Pressed looks like hover, not shifted.
    EXPECT_EQ(hover.Image().GetRed(2, 7), pressed.Image().GetRed(2, 7));
}
