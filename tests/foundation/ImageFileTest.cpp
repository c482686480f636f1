/*
 * Checks that cdz::image::LoadImageFile decodes pictures to the same pixels as wxImage's own file
 * loading and refuses files it cannot decode. The parameterized test loads a program picture
 * through wxImage for the expected result, then through LoadImageFile. The refusal test writes a
 * small picture and derives spoilt files from it. Both tests register the wxImage handlers first,
 * a state shared by the whole process.
 */
#include "foundation/ImageFile.h"
#include "CaseNames.h"

#include "support/FileText.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/log.h>

#include <string>

namespace {

// Both tests call this and may share a process, so a handler is added only while none is
// registered for its type. wxImage owns the handler from then on.
void AddHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) wxImage::AddHandler(new wxBMPHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_TGA) == nullptr) wxImage::AddHandler(new wxTGAHandler);
}

// A null pointer gives an empty string, so an image without alpha equals only another one without
// alpha. The count is explicit because pixel bytes may be zero.
std::string Bytes(const unsigned char* data, size_t count) {
    return data == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(data), count);
}

struct Kind {
    const char* path;  // in the program folder, the working folder of the tests
    wxBitmapType type;
};

class ImageFileKinds : public ::testing::TestWithParam<Kind> {};

TEST_P(ImageFileKinds, DecodesAsTheToolkitsOwnFileReadingDoes) {
    AddHandlers();
    const Kind kind = GetParam();
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(kind.path, kind.type)) << kind.path;
    const size_t count = size_t(expected.GetWidth()) * expected.GetHeight();

    // The second pass names no type, so the loader has to find out the format itself.
    for (wxBitmapType asked : {kind.type, wxBITMAP_TYPE_ANY}) {
        wxImage image;
        ASSERT_TRUE(cdz::image::LoadImageFile(image, kind.path, asked)) << kind.path;
        // The sizes must agree before `count`, taken from `expected`, may be used to read the
        // other image's buffers.
        ASSERT_EQ(image.GetSize(), expected.GetSize());
        EXPECT_EQ(Bytes(image.GetData(), count * 3), Bytes(expected.GetData(), count * 3)) << kind.path;
        EXPECT_EQ(Bytes(image.GetAlpha(), count), Bytes(expected.GetAlpha(), count)) << kind.path;
        EXPECT_EQ(image.HasMask(), expected.HasMask()) << kind.path;
        EXPECT_EQ(image.GetMaskRed(), expected.GetMaskRed()) << kind.path;
    }
}

// The kinds the program's own pictures come in; the GIF is a button with a see-through colour.
INSTANTIATE_TEST_SUITE_P(ProgramPictures, ImageFileKinds,
                         ::testing::Values(Kind{"bitmaps/Tools/AddPerf_off.gif", wxBITMAP_TYPE_GIF},
                                           Kind{"bitmaps/Dots/Dot_3.png", wxBITMAP_TYPE_PNG},
                                           Kind{"bitmaps/Interface/TimePanelBKG.bmp", wxBITMAP_TYPE_BMP},
                                           Kind{"bitmaps/Skybox/GrassBox/negy.jpg", wxBITMAP_TYPE_JPEG},
                                           Kind{"bitmaps/Grass/DifClouds.tga", wxBITMAP_TYPE_TGA}),
                         [](const auto& info) { return cdz::test::TestNameOf(info.param.path); });

// A picture written here, for the files spoilt on purpose.
wxImage Pattern() {
    // No channel wraps: red ends at 6 * 40 = 240 and green at 4 * 50 = 200. Pixel (3, 2) is 120,
    // 100, 255, its blue being 255 because 3 + 2 is odd.
    wxImage image(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            image.SetRGB(x, y, (x * 40) & 0xFF, y * 50, (x + y) % 2 ? 255 : 0);
        }
    }
    return image;
}

TEST(ImageFile, MissingEmptyCutShortOrMisnamedFilesAreRefused) {
    AddHandlers();
    wxLogNull quiet;
    const std::string home = cdz::test::CurrentHome();
    const std::string whole = home + "/whole.png";
    ASSERT_TRUE(Pattern().SaveFile(whole, wxBITMAP_TYPE_PNG));
    const std::string bytes = cdz::test::ReadAll(whole);
    cdz::test::WriteAll(home + "/empty.png", "");
    cdz::test::WriteAll(home + "/half.png", bytes.substr(0, bytes.size() / 2));

    struct Case {
        std::string path;
        wxBitmapType type;
    };
    // The last two cases are a whole PNG asked for as a GIF, and a folder instead of a file.
    for (const Case& c : {Case{home + "/missing.png", wxBITMAP_TYPE_ANY}, Case{home + "/empty.png", wxBITMAP_TYPE_PNG},
                          Case{home + "/half.png", wxBITMAP_TYPE_PNG}, Case{whole, wxBITMAP_TYPE_GIF},
                          Case{home, wxBITMAP_TYPE_ANY}}) {
        wxImage image;
        EXPECT_FALSE(cdz::image::LoadImageFile(image, c.path, c.type) && image.IsOk()) << c.path;
    }
}

}  // namespace
