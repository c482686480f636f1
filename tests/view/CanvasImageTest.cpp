/*
 * Draws the canvas image into a bitmap or a PDF page and checks single pixels of the result. The
 * fixture supplies a new renderer with the grid switched on, and tests that need another field or
 * no grid change that themselves. The bitmap tests compare exact colours at known places, while
 * the PDF test turns its page into a PNG first and allows for blurred lines.
 */
#include "view/GUI.h"

#include "foundation/GlobalSettings.h"
#include "support/TestHome.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

namespace {

// The canvas image of the renderer on a white bitmap, its origin moved by the margin.
wxImage DrawOnBitmap(Gui* gui, int width, int height, int margin) {
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the DC's life before the bitmap is converted, so the bitmap is no
        // longer selected into a DC when it is read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetDeviceOrigin(margin, margin);
        gui->DrawCanvasImage(&dc, false);
    }
    return bitmap.ConvertToImage();
}

// Compares exactly, with no tolerance, so it suits only pixels that a line or the background fills
// completely.
bool IsColour(const wxImage& image, int x, int y, const wxColour& colour) {
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

bool IsWhite(const wxImage& image, int x, int y) { return IsColour(image, x, y, *wxWHITE); }

}  // namespace

class CanvasImage : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _gui = Gui::Instance();
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowGrid(true);
    }
    void TearDown() override {
        // The display settings are a singleton that outlives the renderer, so a grid switched off
        // by one test would stay off for the next.
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowGrid(true);
        Gui::DeleteInstance();
    }
    Gui* _gui = nullptr;
};

TEST_F(CanvasImage, CollegeFieldLiesAroundItsOffsetWithMarkingsAndGrid) {
    // The field's middle lies at (1800, 875). The goal lines are 1500 to either side of it, at 300
    // and 3300, and the hash rows 200 above and below, at 675 and 1075.
    const wxImage image = DrawOnBitmap(_gui, 3600, 1750, 0);
    EXPECT_EQ(_gui->GetCanvasImageOffset()[0], 1800);
    EXPECT_EQ(_gui->GetCanvasImageOffset()[1], 875);
    const wxColour marking = _gui->GetColour(411);
    EXPECT_TRUE(IsColour(image, 300, 875, marking)) << "goal line";
    EXPECT_TRUE(IsColour(image, 3300, 875, marking)) << "goal line";
    EXPECT_TRUE(IsColour(image, 460, 675, marking)) << "upper hash row";
    EXPECT_TRUE(IsColour(image, 460, 1075, marking)) << "lower hash row";
    EXPECT_TRUE(IsColour(image, 1818, 1666, _gui->GetColour(413))) << "minor grid line";
    // 1809 is half way between the centre at 1800 and the minor line at 1818.
    EXPECT_TRUE(IsWhite(image, 1809, 1666)) << "between grid lines";

    // Without the grid: no grid lines, the markings as they were.
    GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowGrid(false);
    const wxImage bare = DrawOnBitmap(_gui, 3600, 1750, 0);
    EXPECT_TRUE(IsWhite(bare, 1818, 1666));
    EXPECT_TRUE(IsColour(bare, 300, 875, marking));
}

TEST_F(CanvasImage, CustomCanvasHasLabelledGridAndNoMarkings) {
    _gui->SetFieldType(FieldSettings::kCustom, false);
    const int margin = 300;
    // The labels lie outside the field, so the margin is added on all four sides; with the origin
    // at 0 they would fall off the bitmap.
    const wxImage image = DrawOnBitmap(_gui, 3600 + 2 * margin, 1750 + 2 * margin, margin);
    EXPECT_FALSE(IsColour(image, margin + 300, margin + 875, _gui->GetColour(411))) << "no goal line";
    // Labels left of the grid: some text in the band beyond the left major step.
    int inked = 0;
    // Stops at 220, 80 pixels short of the field, so that the grid's own extra step is not counted
    // as text.
    for (int x = 0; x < margin - 80; ++x) {
        for (int y = margin; y < margin + 1750; y += 3) {
            inked += IsWhite(image, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(inked, 50);
}

TEST_F(CanvasImage, APdfPageShowsTheField) {
    const std::string pdf = cdz::test::CurrentHome() + "/canvas.pdf";
    // A4 landscape; the canvas scaled to fit its width.
    const double pageWidth = 842.0, pageHeight = 595.0;
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    {
        // The DC takes ownership of the graphics context and deletes it at the end of this block,
        // so drawing is complete before the page is shown. The cairo_t is still released
        // separately below.
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        const double scale = (pageWidth - 40.0) / 3600.0;
        // Leaves 20 points free on each side: 802 / 3600 is about 0.223 points per canvas unit.
        dc.SetUserScale(scale, scale);
        dc.SetDeviceOrigin(20, 60);
        _gui->DrawCanvasImage(&dc, true);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    // Completes the PDF on disk, which has to happen before pdftoppm reads it.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);

    const std::string png = cdz::test::CurrentHome() + "/canvas";
    // Needs pdftoppm on the path. At 72 dpi one pixel is one point, so the page comes out 842
    // pixels wide, and -singlefile keeps a page number out of the PNG's name.
    ASSERT_EQ(std::system(("pdftoppm -png -r 72 -singlefile " + pdf + " " + png).c_str()), 0);
    wxImage page;
    ASSERT_TRUE(page.LoadFile(png + ".png", wxBITMAP_TYPE_PNG));
    EXPECT_EQ(page.GetWidth(), 842);
    // The goal line: 300 canvas units from the left edge of the field.
    const int goalX = 20 + static_cast<int>(300 * (pageWidth - 40.0) / 3600.0);
    const int midY = 60 + static_cast<int>(875 * (pageWidth - 40.0) / 3600.0);
    int darkest = 255;
    // The goal line is expected at 20 + 66 = 86, but at this scale it is thin and may be smoothed
    // over neighbouring pixels, so the darkest of 84 to 88 is taken.
    for (int x = goalX - 2; x <= goalX + 2; ++x) {
        darkest = std::min(darkest, static_cast<int>(page.GetRed(x, midY)));
    }
    EXPECT_LT(darkest, 200) << "a goal line on the page";
    // The field starts at (20, 60), so this corner must stay empty.
    EXPECT_TRUE(IsWhite(page, 5, 5));
}
