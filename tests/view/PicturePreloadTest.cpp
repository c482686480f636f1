#include "view/PicturePreload.h"

#include <gtest/gtest.h>

#include <wx/image.h>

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
    // (0 + 255 + 10 + 20 + 2) / 4, (255 + 0 + 1 + 2 + 2) / 4; (255 + 255 + 30 + 41 + 2) / 4, (100 + 200 + 3 + 4 + 2) / 4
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
