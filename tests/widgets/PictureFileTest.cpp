// The window's pictures read by wx's own decoders show what the desktop's loaders showed.
#include "widgets/PictureFile.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>

namespace {

// What a picture shows drawn unmasked over grey, as the windows draw these pictures.
wxImage PictureFileDrawn(const wxBitmap& picture) {
    // The 24-bit target has no alpha channel, so see-through parts end up as plain colours that
    // can be compared byte by byte.
    wxBitmap target(picture.GetWidth(), picture.GetHeight(), 24);
    wxMemoryDC dc(target);
    dc.SetBackground(*wxGREY_BRUSH);
    dc.Clear();
    dc.DrawBitmap(picture, 0, 0, false);
    // Releases the bitmap from the DC before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    return target.ConvertToImage();
}

TEST(PictureFile, ReadsTheWindowsPicturesAsTheDesktopLoadersShowedThem) {
    struct Picture {
        const char* file;
        wxBitmapType type;
    };
    // The paths are relative, so the test must run from a directory that holds the bitmaps folder.
    const Picture pictures[] = {
        {"bitmaps/Cadenzia_Splash_Screen.png", wxBITMAP_TYPE_PNG},
        {"bitmaps/Interface/CaptionBar.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Interface/PanelClose_active.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Interface/PanelClose_inactive.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Interface/TimePanelBKG.bmp", wxBITMAP_TYPE_BMP},
        {"bitmaps/Tools/Divider.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Toggles/ToggleEnder.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Toggles/ToggleSplit.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/Playback/PlayOff_off.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/EventTools/Loop_over.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/EventTools/VolLeft.gif", wxBITMAP_TYPE_GIF},
        {"bitmaps/icon1.png", wxBITMAP_TYPE_PNG},
        {"bitmaps/Desk_Texture.jpg", wxBITMAP_TYPE_JPEG},
        {"bitmaps/Cadenzia.png", wxBITMAP_TYPE_PNG},
        {"bitmaps/lockbig.png", wxBITMAP_TYPE_PNG},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        // The reference comes from wxBitmap's own file constructor, given the same path and type
        // as ReadBitmap.
        const wxBitmap desktop(picture.file, picture.type);
        const wxBitmap read = cdz::misc::ReadBitmap(picture.file, picture.type);
        ASSERT_TRUE(desktop.IsOk());
        ASSERT_TRUE(read.IsOk());
        // Equal sizes must be certain before the comparison below, which reads the same number of
        // bytes from both images and would run past the end of a smaller one.
        ASSERT_EQ(read.GetSize(), desktop.GetSize());
        const wxImage expected = PictureFileDrawn(desktop);
        const wxImage shown = PictureFileDrawn(read);
        // An image holds three bytes per pixel, red, green and blue; the cast makes the whole
        // product a size_t.
        const size_t bytes = size_t(expected.GetWidth()) * expected.GetHeight() * 3;
        EXPECT_TRUE(std::equal(shown.GetData(), shown.GetData() + bytes, expected.GetData()));
    }
    // A missing file must give a null bitmap that the caller can test with IsOk.
    EXPECT_FALSE(cdz::misc::ReadBitmap("bitmaps/NoSuchPicture.gif", wxBITMAP_TYPE_GIF).IsOk());
}

}  // namespace
