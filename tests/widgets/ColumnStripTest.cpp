// The stretched first column of a bar's background against drawing the picture at every x.
#include "widgets/ColumnStrip.h"
#include "CaseNames.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <functional>

namespace {

// Both ends are included in the filled range, so equal ends mean one x, and a toX below fromX
// means nothing is drawn.
struct ColumnStripCase {
    const char* name;
    int pictureWidth;
    bool masked;
    int fromX;
    int toX;
};

class ColumnStrip : public ::testing::TestWithParam<ColumnStripCase> {};

// Red changes with the column and green and blue with the row, so a wrong column or a shifted row
// shows up in the comparison. The values stay within a byte for the widths used here: column 4 has
// red 170.
wxImage Picture(const ColumnStripCase& c) {
    wxImage image(c.pictureWidth, 7);
    for (int x = 0; x < c.pictureWidth; ++x) {
        for (int y = 0; y < 7; ++y) {
            image.SetRGB(x, y, 40 * x + 10, 30 * y, 200 - 20 * y);
        }
    }
    // The masked pixel lies in the first column, the one that gets stretched. No other pixel can
    // match the mask colour, as red stays below 255.
    if (c.masked) {
        image.SetRGB(0, 3, 255, 0, 255);
        image.SetMaskColour(255, 0, 255);
    }
    return image;
}

// The target is 60 pixels wide and starts white, so untouched pixels stay recognisable and
// anything drawn from x = 60 on is cut off.
wxImage Drawn(const std::function<void(wxDC&)>& draw) {
    wxBitmap target(60, 7, 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    draw(dc);
    // The bitmap has to be released from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return target.ConvertToImage();
}

// Each picture covers all but the first column of the one before it, so the range shows column 0
// throughout and the last picture leaves its other columns behind. With three columns and toX 58,
// column 1 is still seen at x = 59 and column 2 falls off the target.
TEST_P(ColumnStrip, ShowsWhatDrawingThePictureAtEveryXShowed) {
    const ColumnStripCase c = GetParam();
    const wxImage picture = Picture(c);
    const wxImage expected = Drawn([&](wxDC& dc) {
        for (int x = c.fromX; x <= c.toX; ++x) {
            dc.DrawBitmap(wxBitmap(picture), x, 0, false);
        }
    });
    wxBitmap strip;
    // Twice: the second draw reuses the strip made by the first.
    for (int round = 0; round < 2; ++round) {
        const wxImage shown = Drawn([&](wxDC& dc) { cdz::misc::DrawFirstColumnAcross(dc, picture, strip, c.fromX, c.toX); });
        // The whole target is compared, not just the filled range, so drawing outside it fails
        // too.
        for (int x = 0; x < expected.GetWidth(); ++x) {
            for (int y = 0; y < expected.GetHeight(); ++y) {
                ASSERT_EQ(shown.GetRed(x, y), expected.GetRed(x, y)) << c.name << " x " << x << " y " << y;
                ASSERT_EQ(shown.GetGreen(x, y), expected.GetGreen(x, y)) << c.name << " x " << x << " y " << y;
                ASSERT_EQ(shown.GetBlue(x, y), expected.GetBlue(x, y)) << c.name << " x " << x << " y " << y;
            }
        }
    }
}

// The range 5 to 60 ends one past the last target column, and 30 to 29 must leave the target
// white.
INSTANTIATE_TEST_SUITE_P(Pictures, ColumnStrip,
                         ::testing::Values(ColumnStripCase{"one column", 1, false, 5, 60},
                                           ColumnStripCase{"one column with a see-through pixel", 1, true, 5, 40},
                                           ColumnStripCase{"three columns", 3, false, 10, 58},
                                           ColumnStripCase{"three columns, masked", 3, true, 10, 58},
                                           ColumnStripCase{"a single x", 1, false, 20, 20},
                                           ColumnStripCase{"nothing to fill", 1, false, 30, 29}),
                         cdz::test::CaseName());

}  // namespace

namespace {

// The music bar's tiles: one picture across against drawing the tile at every step.
TEST(TileAcross, ShowsWhatDrawingThePictureAtEveryStepShowed) {
    struct TileCase {
        const char* name;
        int pictureWidth;
        bool masked;
        int width;
    };
    // Three columns across 58 pixels put the last tile at x = 57, with only its first column
    // inside; five columns across 3 pixels leave a single cut tile.
    const TileCase cases[] = {{"two columns, even width", 2, false, 60},
                              {"two columns, odd width", 2, false, 59},
                              {"three columns, cut last tile", 3, true, 58},
                              {"wider than the strip", 5, false, 3},
                              {"one column", 1, false, 17}};
    for (const TileCase& c : cases) {
        const wxImage picture = Picture(ColumnStripCase{c.name, c.pictureWidth, c.masked, 0, 0});
        const wxImage expected = Drawn([&](wxDC& dc) {
            for (int x = 0; x < c.width; x += c.pictureWidth) {
                dc.DrawBitmap(wxBitmap(picture), x, 0, false);
            }
        });
        const wxImage tiled = cdz::misc::TileAcross(picture, c.width);
        ASSERT_TRUE(tiled.IsOk()) << c.name;
        ASSERT_EQ(tiled.GetWidth(), c.width) << c.name;
        ASSERT_EQ(tiled.GetHeight(), picture.GetHeight()) << c.name;
        const wxImage shown = Drawn([&](wxDC& dc) { dc.DrawBitmap(wxBitmap(tiled), 0, 0, false); });
        // The strip is the bar's width: what the tiles drew past it was cut off.
        for (int x = 0; x < c.width; ++x) {
            for (int y = 0; y < expected.GetHeight(); ++y) {
                ASSERT_EQ(shown.GetRed(x, y), expected.GetRed(x, y)) << c.name << " x " << x << " y " << y;
                ASSERT_EQ(shown.GetGreen(x, y), expected.GetGreen(x, y)) << c.name << " x " << x << " y " << y;
                ASSERT_EQ(shown.GetBlue(x, y), expected.GetBlue(x, y)) << c.name << " x " << x << " y " << y;
            }
        }
    }
    // A null picture or a width of zero must give a null image.
    EXPECT_FALSE(cdz::misc::TileAcross(wxImage(), 10).IsOk());
    EXPECT_FALSE(cdz::misc::TileAcross(Picture(ColumnStripCase{"", 2, false, 0, 0}), 0).IsOk());
}

}  // namespace
