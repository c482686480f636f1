#include "view/PicturePreload.h"

#include "view/DecodedPictureCache.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <vector>

namespace {
// A picture of width x height whose pixel i has grey level levels[i] and alpha alphas[i].
wxImage GreyPicture(int width, int height, const std::vector<unsigned char>& levels,
                    const std::vector<unsigned char>& alphas) {
    wxImage image(width, height);
    image.SetAlpha();
    for (int i = 0; i < width * height; ++i) {
        image.SetRGB(i % width, i / width, levels[i], levels[i], levels[i]);
        image.SetAlpha(i % width, i / width, alphas[i]);
    }
    return image;
}
}  // namespace

// A grey picture keeps luminance and alpha only, averaged level by level as the RGBA chain would be;
// one coloured pixel keeps all four channels.
TEST(PicturePreloadMipChain, AGreyPictureKeepsLuminanceAndAlphaAndAColouredOneRgba) {
    const wxImage grey = GreyPicture(4, 2, {0, 255, 255, 255, 10, 20, 30, 41}, {255, 0, 100, 200, 1, 2, 3, 4});
    const PicturePreload::MipChain chain = PicturePreload::BuildMipChain(grey);
    ASSERT_TRUE(chain.luminanceAlpha);
    ASSERT_EQ(chain.levels.size(), 3u);
    EXPECT_EQ(chain.levels[0].pixels,
              (std::vector<unsigned char>{0, 255, 255, 0, 255, 100, 255, 200, 10, 1, 20, 2, 30, 3, 41, 4}));
    EXPECT_EQ(chain.levels[1].width, 2);
    EXPECT_EQ(chain.levels[1].height, 1);
    // (0 + 255 + 10 + 20 + 2) / 4, (255 + 0 + 1 + 2 + 2) / 4; (255 + 255 + 30 + 41 + 2) / 4, (100 + 200 + 3 + 4 + 2) /
    // 4
    EXPECT_EQ(chain.levels[1].pixels, (std::vector<unsigned char>{71, 65, 145, 77}));
    EXPECT_EQ(chain.levels[2].pixels, (std::vector<unsigned char>{108, 71}));

    wxImage coloured = grey.Copy();
    coloured.SetRGB(3, 1, 41, 41, 42);
    const PicturePreload::MipChain rgba = PicturePreload::BuildMipChain(coloured);
    EXPECT_FALSE(rgba.luminanceAlpha);
    ASSERT_EQ(rgba.levels.size(), 3u);
    EXPECT_EQ(rgba.levels[0].pixels.size(), 32u);
    EXPECT_EQ(rgba.levels[2].pixels, (std::vector<unsigned char>{108, 108, 109, 71}));
}

// The BGRA pixels leave the picture's alpha out, as its RGB texture did; a picture asked
// for as BGRA is handed over only that way, once.
TEST(PicturePreloadBGRA, OpaqueBlueGreenRedHandedOverOnce) {
    wxImage image(2, 1);
    image.SetAlpha();
    image.SetRGB(0, 0, 10, 20, 30);
    image.SetAlpha(0, 0, 0);
    image.SetRGB(1, 0, 40, 50, 60);
    image.SetAlpha(1, 0, 128);
    const PicturePreload::MipChain::Level pixels = PicturePreload::BuildBGRA(image);
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 1);
    EXPECT_EQ(pixels.pixels, (std::vector<unsigned char>{30, 20, 10, 255, 60, 50, 40, 255}));

    wxInitAllImageHandlers();
    const wxString folder = wxFileName::CreateTempFileName("cdz-preload");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    ASSERT_TRUE(image.SaveFile(folder + "/p.png", wxBITMAP_TYPE_PNG));
    PicturePreload::Start(folder + "/",
                          {{"p.png", wxBITMAP_TYPE_PNG, false, true}, {"missing.png", wxBITMAP_TYPE_PNG, false, true}},
                          folder + "/cache/");
    wxImage asPicture;
    EXPECT_FALSE(PicturePreload::Take("p.png", asPicture));
    PicturePreload::MipChain::Level taken;
    ASSERT_TRUE(PicturePreload::TakeBGRA("p.png", taken));
    EXPECT_EQ(taken.pixels, pixels.pixels);
    EXPECT_FALSE(PicturePreload::TakeBGRA("p.png", taken)) << "taken once";
    ASSERT_TRUE(PicturePreload::TakeBGRA("missing.png", taken));
    EXPECT_TRUE(taken.pixels.empty());
    PicturePreload::Stop();
    // The next start reads the pixels kept by this one instead of decoding the picture.
    PicturePreload::MipChain kept;
    ASSERT_TRUE(DecodedPictureCache(folder + "/cache/")
                    .Read(folder + "/p.png", "p.png", DecodedPictureCache::Form::Bgra, kept));
    ASSERT_EQ(kept.levels.size(), 1u);
    ASSERT_EQ(kept.levels[0].width * kept.levels[0].height * 4, int(pixels.pixels.size()));
    EXPECT_TRUE(std::equal(pixels.pixels.begin(), pixels.pixels.end(), kept.levels[0].Bytes()));
    EXPECT_FALSE(
        wxFileExists(DecodedPictureCache(folder + "/cache/").FileFor("missing.png", DecodedPictureCache::Form::Bgra)));
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
