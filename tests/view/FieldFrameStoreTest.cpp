/*
 * Checks that a frame's pixels written to a file come back only for the fingerprint and size they
 * were kept under. The fixture gives each test an empty folder, a path in it and 24 bytes standing
 * for a picture of 3 by 2 pixels. Tests write that picture, then change the request or the file's
 * bytes and expect a null result. Failed writes must leave the kept file readable and no extra
 * files behind.
 */
#include "view/FieldFrameStore.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FieldFrameStoreFile : ::testing::Test {
    void SetUp() override {
        // Inside the test process's own home: tests run side by side.
        folder = fs::path(cdz::test::CurrentHome()) / "cdz-field-frame-store";
        fs::remove_all(folder);
        // The Field folder is not made here, so the first Write has to create it.
        path = (folder / "Field" / "StartBackground.bin").string();
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The 24 values run from 0 to 23 * 7 = 161: they fit a byte and all differ, so a
            // shifted or swapped byte shows.
            pixels[i] = static_cast<unsigned char>(i * 7);
        }
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Bytes() const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Replaces the whole content, and the unnamed stream closes at once, so a following Read sees
    // the new bytes.
    void SetBytes(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }

    fs::path folder;
    std::string path;
    std::vector<unsigned char> pixels = std::vector<unsigned char>(3 * 2 * 4);
};

TEST_F(FieldFrameStoreFile, GivesBackThePixelsKeptForTheSameFingerprintAndSize) {
    ASSERT_TRUE(FieldFrameStore::Write(path, "field one", 3, 2, pixels));
    const std::vector<unsigned char> first = pixels;
    const auto read = FieldFrameStore::Read(path, "field one", 3, 2);
    ASSERT_NE(read, nullptr);
    // Read hands back a bare block without its length, so the length is taken from the pixels
    // written.
    EXPECT_EQ(std::vector<unsigned char>(read.get(), read.get() + pixels.size()), pixels);
    // Written again over the kept one, and nothing left beside it; what was read
    // before keeps its bytes.
    pixels[0] = 1;
    ASSERT_TRUE(FieldFrameStore::Write(path, "field two", 3, 2, pixels));
    const auto again = FieldFrameStore::Read(path, "field two", 3, 2);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(again.get(), again.get() + pixels.size()), pixels);
    EXPECT_EQ(std::vector<unsigned char>(read.get(), read.get() + pixels.size()), first);
    // A single entry in the folder means that no temporary file was left next to the kept one.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FieldFrameStoreFile, RefusesWhatWasNotKeptForThisFrame) {
    ASSERT_TRUE(FieldFrameStore::Write(path, "field one", 3, 2, pixels));
    const std::string kept = Bytes();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string fingerprint;
        int width;
        int height;
    };
    // The first three cases leave the file alone and change the request. "field twO" is as long as
    // the kept fingerprint, the longer one begins with it, and 2 by 3 needs the same 24 bytes as 3
    // by 2, so comparing lengths would not be enough.
    const std::vector<Case> cases = {
        {"another fingerprint", [] {}, "field twO", 3, 2},
        {"a longer fingerprint", [] {}, "field one and more", 3, 2},
        {"another size", [] {}, "field one", 2, 3},
        {"no file", [&] { fs::remove(path); }, "field one", 3, 2},
        {"cut short", [&] { SetBytes(kept.substr(0, kept.size() - 1)); }, "field one", 3, 2},
        {"bytes after the pixels", [&] { SetBytes(kept + "x"); }, "field one", 3, 2},
        {"another format", [&] { SetBytes("not a kept frame at all, but long enough to read a header from"); },
         "field one", 3, 2},
        {"another size in the file", [&] {
             std::string bytes = kept;
             // Counted from the end: back over the 24 pixel bytes and eight more, into what stands
             // before them. The file keeps its length, so the changed value itself has to be
             // noticed.
             bytes[bytes.size() - pixels.size() - 8] = 0x7f;
             SetBytes(bytes);
         },
         "field one", 3, 2},
        {"an empty size asked", [] {}, "field one", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from the intact file, undoing the removal or damage of the case before.
        SetBytes(kept);
        c.change();
        EXPECT_EQ(FieldFrameStore::Read(path, c.fingerprint, c.width, c.height), nullptr);
    }
}

TEST_F(FieldFrameStoreFile, WritesOnlyPixelsOfTheSizeGivenAndKeepsTheOldFileWhenItCannot) {
    ASSERT_TRUE(FieldFrameStore::Write(path, "field one", 3, 2, pixels));
    // 3 by 3 pixels need 36 bytes, but 24 are given.
    EXPECT_FALSE(FieldFrameStore::Write(path, "field two", 3, 3, pixels));
    EXPECT_FALSE(FieldFrameStore::Write(path, "field two", 0, 0, {}));
    // A folder in the file's place: the write fails and leaves nothing behind.
    const std::string blocked = (folder / "Blocked").string();
    fs::create_directories(blocked);
    EXPECT_FALSE(FieldFrameStore::Write(blocked, "field one", 3, 2, pixels));
    // The two entries are Field and Blocked; a leftover of the failed write would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    // The refused writes used "field two", so finding "field one" shows that they did not replace
    // the file.
    EXPECT_NE(FieldFrameStore::Read(path, "field one", 3, 2), nullptr);
}

}  // namespace
