#include "files/DrillDocument.h"

#include "DrillBuilder.h"
#include "LogCapture.h"
#include "TestHome.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shows where two long texts part instead of both texts whole.
void ExpectSameText(const std::string& actual, const std::string& expected) {
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (a == actual.end() && e == expected.end()) {
        return;
    }
    const size_t at = static_cast<size_t>(a - actual.begin());
    const size_t from = at > 80 ? at - 80 : 0;
    ADD_FAILURE() << "texts part at byte " << at << "\n actual: ..." << actual.substr(from, 160) << "\n expected: ..."
                  << expected.substr(from, 160);
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every performer's position at every count of every set.
std::vector<VECTOR3> PositionsEverywhere() {
    std::vector<VECTOR3> points;
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            for (int count = 0; count < dls->GetCountsForSet(set); ++count) {
                points.push_back(performer->ComputePositionAt(set, count));
            }
        }
    }
    return points;
}

class DrillDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = cdz::test::FreshHome();
        Fresh();
    }
    void TearDown() override {
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Fresh() {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        production = ProductionInfo();
        timeline.Reset();
        field = FieldRecordStandIn();
    }
    std::string Path(const std::string& name) const { return home + "/" + name; }
    bool Save(const std::string& path) {
        wxString error;
        return document.WriteFile(wxString::FromUTF8(path), error);
    }
    bool Load(const std::string& path) {
        // As the frame's load does: the file's segment becomes the production's only one.
        production.Clear();
        wxString error;
        long code = 0;
        return document.ReadFile(wxString::FromUTF8(path), error, code);
    }

    std::string home;
    ProductionInfo production;
    TimelineRecord timeline;
    FieldRecordStandIn field;
    DrillDocument document{production, timeline, field};
};

TEST_F(DrillDocumentTest, SavedLoadedAndSavedAgainGivesTheSameBytesAndPositions) {
    cdz::test::BuildDrill(3, 7);
    production.SetNumberOfSegments(2);
    production.GetSegment(1)->SetTitle("Closer");
    production.GetSegment(0)->SetWriter("Pat");
    timeline.useMusicTempo = true;
    timeline.setTimes = {0, 4000, 8000};
    timeline.countPositions = {10, 20};
    timeline.hasMusic = true;
    timeline.musicPath = "Music/show.mp3";
    timeline.showLength = 60000;
    timeline.musicStart = 250;
    const std::vector<VECTOR3> before = PositionsEverywhere();
    const TimelineRecord timelineBefore = timeline;
    ASSERT_TRUE(Save(Path("first.drl")));

    Fresh();
    ASSERT_TRUE(Load(Path("first.drl")));
    EXPECT_EQ(document.GetLoadedFileVersion(), DrillDocument::kFileVersion);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 7);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
    EXPECT_EQ(timeline, timelineBefore);
    EXPECT_EQ(production.GetSegment(-1)->GetWriter(), "Pat");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetGroups().GetGroupMemberCount("Brass"), 2);
    const std::vector<VECTOR3> after = PositionsEverywhere();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << "position " << i;
    }
    ASSERT_TRUE(Save(Path("second.drl")));
    ExpectSameText(ReadAll(Path("second.drl")), ReadAll(Path("first.drl")));
}

TEST_F(DrillDocumentTest, RootRecordLeadsWithFileVersionDrillVersionAndSegment) {
    cdz::test::BuildDrill(1, 1);
    ASSERT_TRUE(Save(Path("head.drl")));
    const std::string text = ReadAll(Path("head.drl"));
    EXPECT_EQ(text.rfind("22 serialization::archive 18 0 5 30 8.999999762e-01 0 2 ", 0), 0u) << text.substr(0, 80);
    // No canvas file: the path is NONE and the inline field follows it.
    EXPECT_NE(text.find(" 4 NONE 0 10 "), std::string::npos);
}

TEST_F(DrillDocumentTest, NewerFileVersionStopsAfterTheVersion) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("new.drl")));
    std::string text = ReadAll(Path("new.drl"));
    text.replace(text.find(" 0 5 30 "), 8, " 0 5 31 ");
    WriteAll(Path("new.drl"), text);
    Fresh();
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Load(Path("new.drl")));
    EXPECT_EQ(document.GetLoadedFileVersion(), 31);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2);

    ProductionSegment segment;
    segment.SetTitle("kept");
    EXPECT_FALSE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("new.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "kept");
}

TEST_F(DrillDocumentTest, ReadSegmentTakesOnlyTheHead) {
    cdz::test::BuildDrill(1, 2);
    production.GetSegment(-1)->SetTitle("Opener");
    production.SetProductionPath("/shows/fall.Cdz");
    ASSERT_TRUE(Save(Path("head.drl")));
    ProductionSegment segment;
    ASSERT_TRUE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("head.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "Opener");
    EXPECT_EQ(segment.GetProductionPath(), "/shows/fall.Cdz");
}

TEST_F(DrillDocumentTest, DuplicateAndNonNumericNamesAreRenumberedAfterTheHighest) {
    cdz::test::BuildDrill(1, 4);
    auto& performers = PerformerListSingleton::GetPerformerList();
    performers[2]->SetName("2");
    performers[3]->SetName("x");
    ASSERT_TRUE(Save(Path("names.drl")));
    Fresh();
    ASSERT_TRUE(Load(Path("names.drl")));
    std::vector<std::string> names;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) names.push_back(performer->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetLastPerformerNumber(), 4);
}

TEST_F(DrillDocumentTest, FailedSaveKeepsTheOldFile) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("keep.drl")));
    const std::string saved = ReadAll(Path("keep.drl"));
    WriteAll(Path("plain"), "a file, not a folder");
    EXPECT_FALSE(Save(Path("plain/under.drl")));

    ASSERT_EQ(mkdir(Path("locked").c_str(), 0755), 0);
    ASSERT_TRUE(Save(Path("locked/keep.drl")));
    chmod(Path("locked").c_str(), 0555);
    if (access(Path("locked").c_str(), W_OK) != 0) {  // root writes anywhere
        PerformerListSingleton::GetInstance()->AddNewPerformer(1, 1, PerformerModels::kMaleModelName);
        const std::string lockedBefore = ReadAll(Path("locked/keep.drl"));
        EXPECT_FALSE(Save(Path("locked/keep.drl")));
        EXPECT_EQ(ReadAll(Path("locked/keep.drl")), lockedBefore);
    }
    chmod(Path("locked").c_str(), 0755);
    EXPECT_EQ(ReadAll(Path("keep.drl")), saved);
}

TEST_F(DrillDocumentTest, DamagedFilesAreRefusedWithAnError) {
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"foreign", "PK\x03\x04 this is a zip, not a drill"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut in the header", good.substr(0, 20)},
        {"garbled numbers", std::string(good).replace(good.find(" 0 5 30 "), 8, " 0 5 zz ")},
    };
    for (const auto& [name, text] : cases) {
        WriteAll(Path("bad.drl"), text);
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("bad.drl")), error, code)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    wxString error;
    long code = 0;
    EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("missing.drl")), error, code));
}

}  // namespace
