/*
 * Productions are written to disk and read back, and the reader is then given older, damaged and
 * fuzzed files, which it must either fill in with defaults or refuse without changing the
 * production passed to it. Show builds the sample that the tests write and also serves as the
 * expected value. The tests for older and newer records edit the text that Write has just made, so
 * their search strings depend on the sample's values and on the layout of the text archive.
 */
#include "documents/ProductionFile.h"

#include "FileText.h"
#include "TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using cdz::test::ReadAll;
using cdz::test::WriteAll;

class ProductionFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = cdz::test::FreshHome() + "/show.Cdz"; }
    // Each call builds a new production with equal content, so a test can change one and compare
    // it with another.
    ProductionInfo Show() {
        ProductionInfo show;
        show.SetName("Fall Show");
        show.SetEnsemble("Central HS");
        show.SetNotes("line one\nline two");
        // The segments have to exist before GetSegment can hand them out for filling.
        show.SetNumberOfSegments(2);
        show.GetSegment(0)->SetTitle("SEGTITLE");
        show.GetSegment(0)->SetWriter("Pat");
        show.GetSegment(0)->SetStartingSet(4);
        show.GetSegment(0)->SetStartingLetter('D');
        show.GetSegment(1)->SetTitle("Closer");
        show.GetSegment(1)->SetDirectory("/drills");
        show.GetSegment(1)->SetFilename("closer.drl");
        show.GetSegment(1)->SetMusicPath("/music/closer.mp3");
        // A current segment other than 0 lets the round trip show that reading starts again at the
        // first.
        show.SetCurrentSegment(1);
        return show;
    }
    std::string path;
};

TEST_F(ProductionFileTest, RoundTripKeepsEverySegmentAndHoldsItsOwnPath) {
    ProductionInfo show = Show();
    show.SetProductionPath(path);
    wxString error;
    ASSERT_TRUE(ProductionFile::Write(show, path, error)) << error;
    const std::string text = ReadAll(path);
    // Notes keep their line feed as one code-15 character on one archive line.
    EXPECT_NE(text.find("line one\x0fline two"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);

    ProductionInfo read;
    ASSERT_TRUE(ProductionFile::Read(read, path, error)) << error;
    EXPECT_EQ(read, show);
    EXPECT_EQ(read.GetNotes(), "line one\nline two");
    // The production written stood at segment 1, yet the two compared equal above, so the
    // comparison leaves the current segment out.
    EXPECT_EQ(read.GetCurrentSegment(), 0);
    EXPECT_EQ(read.GetProductionPath(), path);
    EXPECT_EQ(read.GetSegment(1)->GetProductionPath(), path);
    // Written again to the same place, the file is the same.
    ASSERT_TRUE(ProductionFile::Write(read, path, error));
    // Reading and writing again must lose or add nothing, or the text would differ.
    EXPECT_EQ(ReadAll(path), text);
}

TEST_F(ProductionFileTest, EmptyProductionWritesNoSegments) {
    ProductionInfo show;
    show.Clear();
    wxString error;
    ASSERT_TRUE(ProductionFile::Write(show, path, error));
    ProductionInfo read;
    ASSERT_TRUE(ProductionFile::Read(read, path, error));
    EXPECT_EQ(read.GetSegmentCount(), 0);
    // The current segment is 0 even though there is no segment 0, so the count has to be checked
    // before it is used as an index.
    EXPECT_EQ(read.GetCurrentSegment(), 0);
}

// Older segment records lack the starting set (version 0) and letter (versions 0 and 1).
TEST_F(ProductionFileTest, OlderSegmentRecordsTakeTheDefaults) {
    ProductionInfo show = Show();
    // With a single segment, the last fields in the text are those of segment 0, where the search
    // from the end looks for them.
    show.SetNumberOfSegments(1);
    wxString error;
    ASSERT_TRUE(ProductionFile::Write(show, path, error));
    const std::string text = ReadAll(path);
    // The 8 is the length of SEGTITLE and the 2 before it is the version of the segment record,
    // two characters into the match.
    const size_t version = text.find("0 2 8 SEGTITLE");
    ASSERT_NE(version, std::string::npos);
    // These are the starting set 4 and the letter D, stored as its character code 68.
    const size_t tail = text.rfind(" 4 68");
    ASSERT_NE(tail, std::string::npos);
    struct Case {
        char version;
        std::string tail;
        int startingSet;
    };
    for (const Case& c : {Case{'1', " 4", 4}, Case{'0', "", 1}}) {
        std::string old = text;
        // Five characters, the whole of " 4 68", are replaced. Version 1 keeps " 4" and reads set
        // 4 with the default letter A; version 0 keeps neither and reads set 1 and A. The version
        // digit lies earlier in the text, so its position still holds.
        old.replace(tail, 5, c.tail);
        old[version + 2] = c.version;
        WriteAll(path, old);
        ProductionInfo read;
        ASSERT_TRUE(ProductionFile::Read(read, path, error)) << c.version << " " << error;
        EXPECT_EQ(read.GetSegment(0)->GetStartingSet(), c.startingSet);
        EXPECT_EQ(read.GetSegment(0)->GetStartingLetter(), 'A');
        // The writer comes from the part of the record that was not edited, and shows that the
        // fields before the cut are still read in step.
        EXPECT_EQ(read.GetSegment(0)->GetWriter(), "Pat");
    }
}

TEST_F(ProductionFileTest, BadFilesLeaveTheProductionAsItWas) {
    ProductionInfo show = Show();
    wxString error;
    ASSERT_TRUE(ProductionFile::Write(show, path, error));
    const std::string good = ReadAll(path);
    std::string newer = good;
    // The last 0 is the class version of the outermost record; raising it to 1 makes a file from a
    // newer program.
    newer.replace(newer.find(" 18 0 0 "), 8, " 18 0 1 ");
    for (const std::string& text :
         {std::string(), std::string("not an archive"), good.substr(0, good.size() / 2), newer}) {
        WriteAll(path, text);
        ProductionInfo kept = Show();
        EXPECT_FALSE(ProductionFile::Read(kept, path, error));
        EXPECT_FALSE(error.empty());
        // The half file breaks off after valid fields, so this would catch a reader that fills the
        // caller's production as it goes.
        EXPECT_EQ(kept, Show());
    }
}

// Inputs on which the fuzzer brought the archive library down (class ids it
// never registered, absurd collection sizes): each is refused, none crashes.
TEST_F(ProductionFileTest, FuzzedCrashInputsAreRefused) {
    int inputs = 0;
    for (const auto& item : std::filesystem::directory_iterator(cdz::test::TestDataDir() + "/files/fuzz")) {
        if (item.path().extension() != ".Cdz") {
            continue;
        }
        ++inputs;
        ProductionInfo kept = Show();
        wxString error;
        EXPECT_FALSE(ProductionFile::Read(kept, item.path().string(), error)) << item.path();
        EXPECT_EQ(kept, Show()) << item.path();
    }
    // Without this count, a folder holding no .Cdz file would let the test pass with nothing
    // tried.
    EXPECT_GT(inputs, 0);
}

}  // namespace
