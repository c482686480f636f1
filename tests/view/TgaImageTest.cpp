/*
 * Builds TGA files byte by byte in memory and compares the pixels TgaImage decodes from them with
 * values written out in the tests. Tga writes the header and appends the pixel bytes it is given,
 * LoadFromMemory decodes the result, and Pixels copies the decoded bytes out. One test goes
 * through a file on disk instead. The parameterised suite at the end feeds in damaged or
 * unsupported files and expects a refusal that leaves the image empty.
 */
#include "view/TgaImage.h"
#include "CaseNames.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// A TGA file: header, optional ID field, then the pixel bytes as given.
Bytes Tga(int type, int width, int height, int depth, bool topFirst, const Bytes& pixels, int idLength = 0) {
    // Width and height are stored low byte first: 8000 is 0x1F40 and is written as 0x40, 0x1F. Bit
    // 0x20 of the last byte marks the top row as stored first.
    Bytes file = {static_cast<unsigned char>(idLength),
                  0,
                  static_cast<unsigned char>(type),
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  static_cast<unsigned char>(width & 0xFF),
                  static_cast<unsigned char>(width >> 8),
                  static_cast<unsigned char>(height & 0xFF),
                  static_cast<unsigned char>(height >> 8),
                  static_cast<unsigned char>(depth),
                  static_cast<unsigned char>(topFirst ? 0x20 : 0)};
    for (int i = 0; i < idLength; ++i) {
        file.push_back(static_cast<unsigned char>('a' + i));
    }
    // The amount of pixel data is not checked against the header, which lets the refusal cases
    // build files that are too short.
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// Takes the byte count from the decoded image, not from the file: 2 x 2 at 32 bits gives 16 bytes.
// The image must hold a picture.
Bytes Pixels(const TgaImage& image) {
    const int bytes = image.GetWidth() * image.GetHeight() * image.GetDepth() / 8;
    return Bytes(image.GetBuffer(), image.GetBuffer() + bytes);
}

// Rows of a 2 x 2 picture, blue-green-red each: red, green / blue, white.
const Bytes kTopRow = {0, 0, 255, 0, 255, 0};
const Bytes kBottomRow = {255, 0, 0, 255, 255, 255};

Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

}  // namespace

TEST(TgaImage, TrueColourBecomesRgbaWithOpaqueAlphaTopRowFirst) {
    TgaImage image;
    const Bytes file = Tga(2, 2, 2, 24, true, Join(kTopRow, kBottomRow));
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size()));
    EXPECT_EQ(image.GetDepth(), 32);
    EXPECT_EQ(Pixels(image), (Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));

    // The same picture stored bottom row first, and behind an ID field, reads the same.
    for (const Bytes& other :
         {Tga(2, 2, 2, 24, false, Join(kBottomRow, kTopRow)), Tga(2, 2, 2, 24, true, Join(kTopRow, kBottomRow), 5)}) {
        // A fresh image each time, because one that already holds a picture keeps it when loaded
        // again.
        TgaImage again;
        ASSERT_TRUE(again.LoadFromMemory(other.data(), other.size()));
        EXPECT_EQ(Pixels(again), Pixels(image));
    }
}

TEST(TgaImage, GreyAndAlphaDepthsKeepTheirBytes) {
    TgaImage grey;
    const Bytes greyFile = Tga(3, 3, 1, 8, true, {10, 20, 30});
    ASSERT_TRUE(grey.LoadFromMemory(greyFile.data(), greyFile.size()));
    EXPECT_EQ(grey.GetDepth(), 8);
    EXPECT_EQ(Pixels(grey), (Bytes{10, 20, 30}));

    TgaImage alpha;
    // 32-bit pixels are stored blue, green, red, alpha, so 1, 2, 3, 4 comes out as 3, 2, 1, 4 with
    // the alpha kept.
    const Bytes alphaFile = Tga(2, 1, 1, 32, true, {1, 2, 3, 4});
    ASSERT_TRUE(alpha.LoadFromMemory(alphaFile.data(), alphaFile.size()));
    EXPECT_EQ(Pixels(alpha), (Bytes{3, 2, 1, 4}));
}

TEST(TgaImage, RunLengthPacketsFillThePictureAndStopAtItsEnd) {
    // One run of 4 pixels; then a run of 128 where 2 are left (it stops there) after a raw packet of 2.
    const Bytes run = Tga(10, 2, 2, 24, true, {0x83, 9, 8, 7});
    // The top bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x01 is 2 raw pixels, 0xFF a run of 128.
    const Bytes mixed = Tga(10, 2, 2, 32, true, {0x01, 1, 2, 3, 4, 5, 6, 7, 8, 0xFF, 9, 9, 9, 9});
    TgaImage a;
    ASSERT_TRUE(a.LoadFromMemory(run.data(), run.size()));
    EXPECT_EQ(Pixels(a), (Bytes{7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255, 7, 8, 9, 255}));
    TgaImage b;
    ASSERT_TRUE(b.LoadFromMemory(mixed.data(), mixed.size()));
    EXPECT_EQ(Pixels(b), (Bytes{3, 2, 1, 4, 7, 6, 5, 8, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST(TgaImage, ALoadedPictureStaysUntilReleased) {
    const Bytes first = Tga(3, 1, 1, 8, true, {42});
    const Bytes second = Tga(3, 1, 1, 8, true, {7});
    TgaImage image;
    EXPECT_FALSE(image.Release());
    ASSERT_TRUE(image.LoadFromMemory(first.data(), first.size()));
    // Loading over a held picture reports success but leaves the pixels alone, so 42 remains until
    // Release.
    EXPECT_TRUE(image.LoadFromMemory(second.data(), second.size()));
    EXPECT_EQ(image.GetBuffer()[0], 42);
    EXPECT_TRUE(image.Release());
    EXPECT_FALSE(image.Release());
    ASSERT_TRUE(image.LoadFromMemory(second.data(), second.size()));
    EXPECT_EQ(image.GetBuffer()[0], 7);
}

TEST(TgaImage, LoadsAFileAndRefusesAMissingOne) {
    const std::string path = cdz::test::CurrentHome() + "/picture.tga";
    const Bytes file = Tga(2, 2, 2, 24, true, Join(kTopRow, kBottomRow));
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before Load opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    TgaImage image;
    EXPECT_FALSE(image.Load((path + ".missing").c_str()));
    ASSERT_TRUE(image.Load(path.c_str()));
    EXPECT_EQ(image.GetWidth(), 2);
}

struct BadTga {
    const char* what;
    Bytes file;
};
class TgaImageRefuses : public ::testing::TestWithParam<BadTga> {};

TEST_P(TgaImageRefuses, DamagedOrUnsupportedFilesWithoutTouchingMemoryOutside) {
    const BadTga& bad = GetParam();
    TgaImage image;
    EXPECT_FALSE(image.LoadFromMemory(bad.file.data(), bad.file.size())) << bad.what;
    EXPECT_FALSE(image.HasBuffer());
    EXPECT_EQ(image.GetWidth(), 0);
}

// A 2 x 2 picture at 24 bits needs 12 bytes and kTopRow has 6. 0xFFFF squared times 4 bytes is
// 17179344900, which does not fit in 32 bits. The 8000 x 8000 file holds a single run of 128
// pixels for 64 million, and the raw packet 0x03 promises 4 pixels, or 12 bytes, where 6 follow.
INSTANTIATE_TEST_SUITE_P(
    Files, TgaImageRefuses,
    ::testing::Values(
        BadTga{"header cut short", Bytes{0, 0, 2, 0, 0}}, BadTga{"pixels cut short", Tga(2, 2, 2, 24, true, kTopRow)},
        BadTga{"colour-mapped", Tga(1, 1, 1, 8, true, {0})},
        BadTga{"run-length grey", Tga(11, 1, 1, 8, true, {0x80, 1})}, BadTga{"16 bits", Tga(2, 1, 1, 16, true, {0, 0})},
        BadTga{"8-bit runs", Tga(10, 1, 1, 8, true, {0x80, 1})}, BadTga{"no width", Tga(2, 0, 5, 24, true, {})},
        BadTga{"absurd size", Tga(2, 0xFFFF, 0xFFFF, 32, true, {1, 2, 3, 4})},
        BadTga{"runs claim more than the file holds", Tga(10, 8000, 8000, 24, true, {0xFF, 1, 2, 3})},
        BadTga{"raw packet past the data", Tga(10, 4, 1, 24, true, {0x03, 1, 2, 3, 4, 5, 6})},
        BadTga{"ID field past the end", Bytes{200, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 8, 32, 5}}),
                         [](const auto& info) { return cdz::test::TestNameOf(info.param.what); });
