#include "view/DecodedPictureCache.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

using Level = PicturePreload::MipChain::Level;

class DecodedPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = wxFileName::CreateTempFileName("cdz-decoded");
        wxRemoveFile(_root);
        ASSERT_TRUE(wxFileName::Mkdir(_root));
        _source = _root + "/digit.png";
        WriteText(_source, "a picture's bytes");
        // Not made yet: the cache makes its folder when it first keeps something.
        _folder = _root + "/cache/Pictures/";
    }
    void TearDown() override { wxFileName::Rmdir(_root, wxPATH_RMDIR_RECURSIVE); }

    static void WriteText(const wxString& path, const std::string& text) {
        wxFFile file(path, "wb");
        file.Write(text.data(), text.size());
    }

    // The bytes of a level read back (mapped from its file).
    static std::vector<unsigned char> BytesOf(const Level& level, int bytesPerPixel) {
        return std::vector<unsigned char>(level.Bytes(), level.Bytes() + level.width * level.height * bytesPerPixel);
    }

    static PicturePreload::MipChain GreyChain() {
        PicturePreload::MipChain chain;
        chain.luminanceAlpha = true;
        chain.levels.push_back({2, 2, {1, 2, 3, 4, 5, 6, 7, 8}, nullptr});
        chain.levels.push_back({1, 1, {9, 10}, nullptr});
        return chain;
    }

    wxString _root;
    wxString _source;
    wxString _folder;
};

// Levels and BGRA pixels come back as they were kept, each form in a file of its own.
TEST_F(DecodedPictureCacheTest, KeptLevelsAndPixelsReadBackWhole) {
    const DecodedPictureCache cache(_folder);
    const PicturePreload::MipChain grey = GreyChain();
    const Level bgra{1, 2, {1, 2, 3, 255, 4, 5, 6, 255}, nullptr};
    PicturePreload::MipChain read;
    EXPECT_FALSE(cache.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, read))
        << "nothing kept yet";

    cache.Write(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, grey.levels.data(), grey.levels.size(),
                grey.luminanceAlpha);
    cache.Write(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Bgra, &bgra, 1, false);

    ASSERT_TRUE(cache.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, read));
    EXPECT_TRUE(read.luminanceAlpha);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.levels[0].width, 2);
    EXPECT_EQ(BytesOf(read.levels[0], 2), grey.levels[0].pixels);
    EXPECT_EQ(BytesOf(read.levels[1], 2), grey.levels[1].pixels);

    ASSERT_TRUE(cache.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Bgra, read));
    EXPECT_FALSE(read.luminanceAlpha);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].height, 2);
    EXPECT_EQ(BytesOf(read.levels[0], 4), bgra.pixels);
    EXPECT_FALSE(cache.Read(_source, "bitmaps/other.png", DecodedPictureCache::Form::Bgra, read));

    // A level shorter than its size says is not kept: nothing is read past its pixels.
    const Level cut{2, 2, {1, 2, 3}, nullptr};
    cache.Write(_source, "bitmaps/cut.png", DecodedPictureCache::Form::Levels, &cut, 1, true);
    EXPECT_FALSE(wxFileExists(cache.FileFor("bitmaps/cut.png", DecodedPictureCache::Form::Levels)));

    // No folder keeps nothing and finds nothing.
    const DecodedPictureCache nowhere{wxString()};
    nowhere.Write(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, grey.levels.data(), 2, true);
    EXPECT_FALSE(nowhere.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, read));
}

// A picture changed since it was kept (another size or time), gone, or a kept file that
// does not read whole is decoded again: the reader says no and leaves its chain alone.
TEST_F(DecodedPictureCacheTest, AChangedPictureOrADamagedFileIsNotUsed) {
    const DecodedPictureCache cache(_folder);
    const PicturePreload::MipChain grey = GreyChain();
    const wxString kept = cache.FileFor("bitmaps/digit.png", DecodedPictureCache::Form::Levels);
    const auto keep = [&] {
        cache.Write(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, grey.levels.data(),
                    grey.levels.size(), grey.luminanceAlpha);
    };
    const auto bytesOf = [](const wxString& path) {
        std::string bytes;
        wxFFile file(path, "rb");
        bytes.resize(static_cast<size_t>(file.Length()));
        file.Read(bytes.data(), bytes.size());
        return bytes;
    };
    // The header is 48 bytes, each level's 16: the first level's width sits at 48.
    const struct {
        const char* what;
        std::function<void(const std::string& whole)> spoil;
    } cases[] = {
        {"the picture grew", [&](const std::string&) { WriteText(_source, "a picture's bytes, and more"); }},
        {"the picture was touched",
         [&](const std::string&) {
             struct stat status {};
             ASSERT_EQ(::stat(_source.utf8_str(), &status), 0);
             utimbuf times{status.st_atime, status.st_mtime - 60};
             ASSERT_EQ(::utime(_source.utf8_str(), &times), 0);
         }},
        {"the picture is gone", [&](const std::string&) { wxRemoveFile(_source); }},
        {"cut short", [&](const std::string& whole) { WriteText(kept, whole.substr(0, whole.size() - 1)); }},
        {"a byte too many", [&](const std::string& whole) { WriteText(kept, whole + "x"); }},
        {"another program's file", [&](const std::string& whole) { WriteText(kept, "CDZPIC2" + whole.substr(7)); }},
        {"an impossible width",
         [&](const std::string& whole) {
             std::string bytes = whole;
             bytes[48 + 3] = '\x7f';
             WriteText(kept, bytes);
         }},
        {"a level larger than the file",
         [&](const std::string& whole) {
             // 16384 x 16384 at two bytes a pixel, and its byte count to match: 512 MB the file does not hold.
             std::string bytes = whole;
             const int32_t side = 16384;
             const uint64_t count = uint64_t(side) * side * 2;
             bytes.replace(48, 4, reinterpret_cast<const char*>(&side), 4);
             bytes.replace(52, 4, reinterpret_cast<const char*>(&side), 4);
             bytes.replace(56, 8, reinterpret_cast<const char*>(&count), 8);
             WriteText(kept, bytes);
         }},
        {"a level of the wrong size",
         [&](const std::string& whole) {
             std::string bytes = whole;
             bytes[48] = 3;
             WriteText(kept, bytes);
         }},
    };
    for (const auto& c : cases) {
        WriteText(_source, "a picture's bytes");
        keep();
        c.spoil(bytesOf(kept));
        PicturePreload::MipChain read;
        read.levels.push_back({1, 1, {42, 42}, nullptr});
        EXPECT_FALSE(cache.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Levels, read)) << c.what;
        ASSERT_EQ(read.levels.size(), 1u) << c.what;
        EXPECT_EQ(read.levels[0].pixels[0], 42) << c.what;
    }
    // Kept levels are never taken for BGRA pixels.
    WriteText(_source, "a picture's bytes");
    keep();
    WriteText(cache.FileFor("bitmaps/digit.png", DecodedPictureCache::Form::Bgra), bytesOf(kept));
    PicturePreload::MipChain read;
    EXPECT_FALSE(cache.Read(_source, "bitmaps/digit.png", DecodedPictureCache::Form::Bgra, read));
}
