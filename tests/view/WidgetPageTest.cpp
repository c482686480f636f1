#include "foundation/WidgetExpand.h"
#include "foundation/WidgetRotate.h"
#include "foundation/DrillPage.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cmath>
#include <memory>

namespace {

// A page window at a zoom and pan of its own: page units times the scale, then moved by the pan.
class ZoomedPage : public DrillPage {
public:
    void SetZoom(double scale, const wxPoint& pan) {
        _scale = scale;
        _pan = pan;
    }
    wxPoint FieldToScreenPoint(float x, float y) const override {
        const wxPoint page = FieldToPagePoint(x, y);
        return wxPoint(int(std::lround(page.x * _scale)) + _pan.x, int(std::lround(page.y * _scale)) + _pan.y);
    }
    wxSize PageToPixels(float width, float height) const override {
        return wxSize(int(std::lround(width * 100.0 * _scale)), int(std::lround(height * 100.0 * _scale)));
    }

private:
    double _scale = 1.0;
    wxPoint _pan;
};

// The transform handles on a 400 by 400 print-layout page whose field origin lies
// at (200, 200): a field point (x, y) is the page point (200 + 100x, 200 − 100y).
class WidgetPage : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        Gui::Instance()->GetCanvasImageOffset()[0] = 200;
        Gui::Instance()->GetCanvasImageOffset()[1] = 200;
        _panel = std::make_unique<ZoomedPage>();
    }
    void TearDown() override {
        Gui::DeleteInstance();
    }
    template <class Draw>
    static wxImage Page(Draw draw) {
        wxBitmap bitmap(400, 400, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(*wxTRANSPARENT_PEN);
            draw(dc);
        }
        return bitmap.ConvertToImage();
    }
    static bool Black(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
    }

    std::unique_ptr<ZoomedPage> _panel;
};

TEST_F(WidgetPage, ExpandHandlesAreSquaresInsideTheCornersAndAreHitThere) {
    const WidgetExpand box;  // (-1, -1) to (1, 1): the page square 100..300
    const wxImage page = Page([&](wxDC& dc) { box.DrawOnPage(dc, *_panel); });
    struct Corner {
        int x, y, name;
    };
    // Page points well inside each square, in the order 905 to 908.
    for (Corner c : {Corner{280, 120, 905}, Corner{280, 280, 906}, Corner{120, 280, 907}, Corner{120, 120, 908}}) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Black(page, c.x, c.y));
        int name = -1;
        EXPECT_TRUE(box.HitTestOnPage(*_panel, wxPoint(c.x, c.y), name));
        EXPECT_EQ(name, c.name);
    }
    EXPECT_FALSE(Black(page, 200, 200));
    EXPECT_FALSE(Black(page, 305, 120)) << "nothing outside the box";
    int name = -1;
    EXPECT_FALSE(box.HitTestOnPage(*_panel, wxPoint(200, 200), name));
    EXPECT_EQ(name, 0);
    // At half zoom, panned by (10, 20), the 905 square lies at 140..160, 70..90 in the window.
    _panel->SetZoom(0.5, wxPoint(10, 20));
    EXPECT_TRUE(box.HitTestOnPage(*_panel, wxPoint(150, 80), name));
    EXPECT_EQ(name, 905);
    EXPECT_FALSE(box.HitTestOnPage(*_panel, wxPoint(280, 120), name));
}

TEST_F(WidgetPage, RotateHandlesAreSquaresAboutTheCentreAndTheTurningPoint) {
    WidgetRotate rotate;
    rotate.SetCentre(VECTOR2(1, 0.5f));  // page (300, 150)
    rotate.SetAngle(0);
    // The turning point lies straight below the centre, at a distance that follows the camera.
    const wxPoint handle = _panel->FieldToPagePoint(rotate.GetHandle()[0], rotate.GetHandle()[1]);
    ASSERT_EQ(handle.x, 300);
    ASSERT_GT(handle.y, 200);
    ASSERT_LT(handle.y, 390);
    struct Case {
        bool shown;
        int handleName;
    };
    for (Case c : {Case{true, 904}, Case{false, 0}}) {
        SCOPED_TRACE(c.shown);
        const wxImage page = Page([&](wxDC& dc) { rotate.DrawOnPage(dc, *_panel, c.shown); });
        EXPECT_TRUE(Black(page, 300, 150));
        EXPECT_TRUE(Black(page, 285, 135));
        EXPECT_FALSE(Black(page, 300, 175));
        EXPECT_EQ(Black(page, handle.x + 5, handle.y - 5), c.shown);
        int name = -1;
        EXPECT_TRUE(rotate.HitTestOnPage(*_panel, wxPoint(310, 160), name, c.shown));
        EXPECT_EQ(name, 903);
        EXPECT_EQ(rotate.HitTestOnPage(*_panel, handle, name, c.shown), c.shown);
        EXPECT_EQ(name, c.handleName);
    }
}

}  // namespace
