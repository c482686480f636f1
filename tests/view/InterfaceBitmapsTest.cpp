/*
 * Checks which pictures the InterfaceBitmaps singleton loads from a small program folder made for
 * the test. SetUp writes three pictures there, makes the folder the working directory and only
 * then drops the old instance, so the next Instance() call fills its cache from these files.
 * TearDown drops that instance again, so its pictures do not outlive the test. The tests then look
 * at single slots of the cache, with the slots that have no file expected to stay empty.
 */
#include "view/InterfaceBitmaps.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagpng.h>
#include <wx/palette.h>
#include <wx/quantize.h>

// GIF pictures carry a palette of their own.
static bool SaveGif(const wxImage& image, const wxString& path) {
    wxImage paletted;
    wxPalette* palette = nullptr;
    if (!wxQuantize::Quantize(image, paletted, &palette, 236, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE)) {
        return false;
    }
    // SetPalette keeps its own reference to the palette data, so the object Quantize allocated can
    // be deleted before the picture is saved.
    paletted.SetPalette(*palette);
    delete palette;
    return paletted.SaveFile(path, wxBITMAP_TYPE_GIF);
}

// A program folder of its own with a few of the interface pictures.
class InterfaceBitmapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _previous = wxGetCwd();
        // Handlers are registered for the whole process and belong to wxImage once added, so a
        // later SetUp must not add them again.
        if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
        _folder = wxString::FromUTF8(cdz::test::FreshHome()) + "/program";
        wxFileName::Mkdir(_folder + "/bitmaps/Wizard", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(_folder + "/bitmaps/Timeline", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFileName::Mkdir(_folder + "/bitmaps/Interface", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxImage background(20, 360);
        // Only column 0 has no red, which tells it from the other 19. Green rises by 20 every 40
        // rows: row 100 gets 2 * 20 = 40, row 359 gets 8 * 20 = 160.
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 360; ++y) background.SetRGB(x, y, x == 0 ? 0 : 200, (y / 40) * 20, 50);
        ASSERT_TRUE(SaveGif(background, _folder + "/bitmaps/Wizard/wizBG.gif"));
        wxImage marker(4, 4);
        marker.SetRGB(wxRect(0, 0, 4, 4), 255, 255, 255);
        marker.SetRGB(1, 1, 200, 0, 0);
        ASSERT_TRUE(marker.SaveFile(_folder + "/bitmaps/Timeline/PlaybackRangeBegin.bmp", wxBITMAP_TYPE_BMP));
        ASSERT_TRUE(SaveGif(wxImage(6, 6), _folder + "/bitmaps/Interface/Button_off.gif"));
        wxSetWorkingDirectory(_folder);
        InterfaceBitmaps::DeleteInstance();
    }
    void TearDown() override {
        InterfaceBitmaps::DeleteInstance();
        wxSetWorkingDirectory(_previous);
    }
    wxString _previous;
    wxString _folder;
};

TEST_F(InterfaceBitmapsTest, LoadsOnceAndLeavesMissingPicturesEmpty) {
    InterfaceBitmaps* cache = InterfaceBitmaps::Instance();
    EXPECT_EQ(InterfaceBitmaps::Instance(), cache);
    EXPECT_TRUE(cache->buttonImages[0].IsOk());
    EXPECT_EQ(cache->buttonImages[0].GetWidth(), 6);
    EXPECT_FALSE(cache->buttonImages[1].IsOk());
    EXPECT_FALSE(cache->button68Images[3].IsOk());
    // The cache does not look at the disk again.
    wxRemoveFile(_folder + "/bitmaps/Interface/Button_off.gif");
    EXPECT_TRUE(InterfaceBitmaps::Instance()->buttonImages[0].IsOk());
}

TEST_F(InterfaceBitmapsTest, TheWizardStripRepeatsTheBackgroundsFirstColumn) {
    const wxImage strip = InterfaceBitmaps::Instance()->WizardStrip().ConvertToImage();
    // The expected colours are read back from the saved file, because quantizing may have shifted
    // them from those set in SetUp.
    wxImage background;
    ASSERT_TRUE(background.LoadFile(_folder + "/bitmaps/Wizard/wizBG.gif", wxBITMAP_TYPE_GIF));
    ASSERT_EQ(strip.GetWidth(), 800);
    ASSERT_EQ(strip.GetHeight(), 360);
    // Columns 1 and 19 would show red if the whole 20-pixel background had been copied instead of
    // its first column.
    for (int x : {0, 1, 19, 400, 799}) {
        for (int y : {0, 100, 359}) {
            EXPECT_EQ(strip.GetRed(x, y), background.GetRed(0, y)) << x << "," << y;
            EXPECT_EQ(strip.GetGreen(x, y), background.GetGreen(0, y)) << x << "," << y;
        }
    }
}

TEST_F(InterfaceBitmapsTest, WhiteIsTransparentInTheRangeMarkers) {
    const wxBitmap& marker = InterfaceBitmaps::Instance()->playbackRangeMarkers[0];
    ASSERT_TRUE(marker.IsOk());
    ASSERT_NE(marker.GetMask(), nullptr);
    const wxImage image = marker.ConvertToImage();
    EXPECT_TRUE(image.IsTransparent(0, 0));
    EXPECT_FALSE(image.IsTransparent(1, 1));
    EXPECT_FALSE(InterfaceBitmaps::Instance()->multiRangeMarkers[0].IsOk());
}
