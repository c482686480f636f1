/*
 * Saves drills into a fresh home folder, reads them back and compares the state in memory and the
 * bytes on disk. Older, newer and damaged files are made by editing the text of a good save, so
 * the search patterns depend on the exact layout that is written. A load fills the fixture's
 * production and timeline as well as the performer and set singletons, which is why a test calls
 * Fresh between saving and loading when it must show that the data came from the file.
 */
#include "files/DrillDocument.h"

#include "DrillBuilder.h"
#include "LogCapture.h"
#include "FileText.h"
#include "TestHome.h"

#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using cdz::test::ExpectSameText;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// Every performer's position at every count of every set.
std::vector<VECTOR3> PositionsEverywhere() {
    std::vector<VECTOR3> points;
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        // Sets are numbered from 1 and counts from 0. The order is performer, set, count, so one
        // index means the same place in two lists taken from equal drills.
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
    // Empties the singletons and resets production and timeline in place, so the document, which
    // was built on these two objects, goes on working with them.
    void Fresh() {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        production = ProductionInfo();
        timeline.Reset();
        // The field settings live in the FieldView singleton, so a canvas name set by one test
        // would otherwise reach the next.
        FieldView::Get().GetFieldSettings().SetDefaults();
    }
    std::string Path(const std::string& name) const { return home + "/" + name; }
    bool Save(const std::string& path) {
        wxString error;
        return document.WriteFile(wxString::FromUTF8(path), error);
    }
    // Drops the error text and code. Tests that look at them, or that need production left alone,
    // call ReadFile directly.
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
    // Declared after production and timeline because members are built in the order of declaration
    // and the document takes both.
    DrillDocument document{production, timeline};
};

TEST_F(DrillDocumentTest, SavedLoadedAndSavedAgainGivesTheSameBytesAndPositions) {
    cdz::test::BuildDrill(3, 7);
    production.SetNumberOfSegments(2);
    production.GetSegment(1)->SetTitle("Closer");
    // The writer goes to segment 0 and the title to segment 1, so saving the wrong segment would
    // show up after the load as a writer other than Pat.
    production.GetSegment(0)->SetWriter("Pat");
    timeline.useMusicTempo = true;
    timeline.setTimes = {0, 4000, 8000};
    timeline.countPositions = {10, 20};
    timeline.hasMusic = true;
    timeline.musicPath = "Music/show.mp3";
    timeline.showLength = 60000;
    timeline.musicStart = 250;
    const std::vector<VECTOR3> before = PositionsEverywhere();
    // A copy is needed because Fresh resets the timeline in place.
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
        // Compared without a tolerance: floats are written with ten significant digits, as in
        // 8.999999762e-01, and nine are enough to bring a float back exactly.
        EXPECT_EQ(after[i], before[i]) << "position " << i;
    }
    ASSERT_TRUE(Save(Path("second.drl")));
    ExpectSameText(ReadAll(Path("second.drl")), ReadAll(Path("first.drl")));
}

TEST_F(DrillDocumentTest, RootRecordLeadsWithFileVersionDrillVersionAndSegment) {
    cdz::test::BuildDrill(1, 1);
    ASSERT_TRUE(Save(Path("head.drl")));
    const std::string text = ReadAll(Path("head.drl"));
    // Searching backwards from position 0 can match only at the start of the text. After the
    // archive header, 5 is the version of the root record, 30 the file version, and
    // 8.999999762e-01 is 0.9 held as a float.
    EXPECT_EQ(text.rfind("22 serialization::archive 18 0 5 30 8.999999762e-01 0 2 ", 0), 0u) << text.substr(0, 80);
    // No canvas file: the path is NONE and the inline field follows it.
    EXPECT_NE(text.find(" 4 NONE 0 10 "), std::string::npos);
}

TEST_F(DrillDocumentTest, NewerFileVersionStopsAfterTheVersion) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("new.drl")));
    std::string text = ReadAll(Path("new.drl"));
    // Just the file version goes up, from 30 to 31. The root version stays 5, so the head keeps a
    // layout that can be read as far as that number.
    text.replace(text.find(" 0 5 30 "), 8, " 0 5 31 ");
    WriteAll(Path("new.drl"), text);
    Fresh();
    // Two sets and three performers differ from the one set and two performers in the file, so the
    // checks below can tell a drill left alone from one that was replaced.
    cdz::test::BuildDrill(2, 3);
    // ReadFile reports success although it took nothing but the version, so a caller has to look
    // at GetLoadedFileVersion to learn that the drill was not read.
    ASSERT_TRUE(Load(Path("new.drl")));
    EXPECT_EQ(document.GetLoadedFileVersion(), 31);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2);

    ProductionSegment segment;
    segment.SetTitle("kept");
    // Unlike ReadFile, ReadSegment returns false for a newer file, and it leaves the segment
    // passed in as it was.
    EXPECT_FALSE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("new.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "kept");
}

TEST_F(DrillDocumentTest, ReadSegmentTakesOnlyTheHead) {
    cdz::test::BuildDrill(1, 2);
    production.GetSegment(-1)->SetTitle("Opener");
    // Set on the production here but read back from the segment below: the path travels in the
    // file's head along with the segment.
    production.SetProductionPath("/shows/fall.Cdz");
    ASSERT_TRUE(Save(Path("head.drl")));
    ProductionSegment segment;
    ASSERT_TRUE(DrillDocument::ReadSegment(wxString::FromUTF8(Path("head.drl")), segment));
    EXPECT_EQ(segment.GetTitle(), "Opener");
    EXPECT_EQ(segment.GetProductionPath(), "/shows/fall.Cdz");
}

// Older roots, made from a new file whose field is a canvas file: version 4 has
// no file version; 2 and 1 keep the music part after a timeline record of version 0.
TEST_F(DrillDocumentTest, OlderRootVersionsAreReadByTheirLayout) {
    cdz::test::BuildDrill(2, 3);
    FieldView::Get().GetFieldSettings().SetCanvasName("Canvases/field.cnv");
    timeline.setTimes = {0, 4000};
    timeline.countPositions = {10};
    timeline.hasMusic = true;
    timeline.musicPath = "show.mp3";
    timeline.showLength = 60000;
    ASSERT_TRUE(Save(Path("now.drl")));
    const std::string now = ReadAll(Path("now.drl"));
    const TimelineRecord saved = timeline;
    // Replaces the first match, or the last one if asked. A pattern that is not found counts as a
    // failure but the text comes back unchanged, since a fatal assertion cannot be used in a
    // lambda that returns a value.
    auto replaced = [](std::string text, const std::string& from, const std::string& to, bool last = false) {
        const size_t at = last ? text.rfind(from) : text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The 18 ends the archive header, which ties the match to the root's version. The file version
    // 30 goes away together with the step from 5 to 4.
    const std::string v4 = replaced(now, " 18 0 5 30 ", " 18 0 4 ");
    const std::string v3 = replaced(v4, " 18 0 4 ", " 18 0 3 ");
    // The timeline record is looked for from the end of the text. Its second number, the record's
    // version, goes from 1 to 0 while the values after it stay; the 8 is the length of show.mp3.
    const std::string v2 = replaced(replaced(v3, " 18 0 3 ", " 18 0 2 "), " 0 1 0 1 0 10 2 0 0 4000 1 8 show.mp3",
                                    " 0 0 0 1 0 10 2 0 0 4000 1 8 show.mp3", true);
    const std::string v1 = replaced(v2, " 18 0 2 ", " 18 0 1 ");
    std::vector<wxString> canvases;
    // The loader keeps a reference to a local vector while the document outlives the test body, so
    // no load may follow once the vector is gone.
    document.SetCanvasFileLoader([&canvases](const wxString& path) { canvases.push_back(path); });
    for (const auto& [version, text] : std::vector<std::pair<int, std::string>>{{4, v4}, {3, v3}, {2, v2}, {1, v1}}) {
        WriteAll(Path("old.drl"), text);
        Fresh();
        // The same loader serves every pass, so without this the paths of earlier versions would
        // pile up.
        canvases.clear();
        ASSERT_TRUE(Load(Path("old.drl"))) << version;
        EXPECT_EQ(document.GetLoadedFileVersion(), 0) << version;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3) << version;
        EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2) << version;
        EXPECT_EQ(timeline, saved) << version;
        EXPECT_EQ(canvases, std::vector<wxString>{"Canvases/field.cnv"}) << version;
        // Saved again, it is today's file.
        ASSERT_TRUE(Save(Path("again.drl")));
        ExpectSameText(ReadAll(Path("again.drl")), now);
    }
}

TEST_F(DrillDocumentTest, DuplicateAndNonNumericNamesAreRenumberedAfterTheHighest) {
    cdz::test::BuildDrill(1, 4);
    auto& performers = PerformerListSingleton::GetPerformerList();
    // The names are now 1, 2, 2 and x. The highest number is 2, so the second 2 becomes 3 and x
    // becomes 4.
    performers[2]->SetName("2");
    performers[3]->SetName("x");
    ASSERT_TRUE(Save(Path("names.drl")));
    Fresh();
    ASSERT_TRUE(Load(Path("names.drl")));
    std::vector<std::string> names;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) names.push_back(performer->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The last number given out has to follow the renumbering, or it would lag behind names
    // already in use.
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetLastPerformerNumber(), 4);
}

TEST_F(DrillDocumentTest, FailedSaveKeepsTheOldFile) {
    cdz::test::BuildDrill(1, 2);
    ASSERT_TRUE(Save(Path("keep.drl")));
    const std::string saved = ReadAll(Path("keep.drl"));
    // A plain file stands where the path needs a folder, so the target cannot be created.
    WriteAll(Path("plain"), "a file, not a folder");
    EXPECT_FALSE(Save(Path("plain/under.drl")));

    ASSERT_EQ(mkdir(Path("locked").c_str(), 0755), 0);
    ASSERT_TRUE(Save(Path("locked/keep.drl")));
    // Mode 0555 stops entries from being made or renamed in the folder but does not change the
    // mode of keep.drl. That the save must fail here means it does not simply write over the old
    // file in place.
    chmod(Path("locked").c_str(), 0555);
    if (access(Path("locked").c_str(), W_OK) != 0) {  // root writes anywhere
        // Makes the drill in memory differ from the file, so a save that got through would change
        // its bytes.
        PerformerListSingleton::GetInstance()->AddNewPerformer(1, 1, PerformerModels::kMaleModelName);
        const std::string lockedBefore = ReadAll(Path("locked/keep.drl"));
        EXPECT_FALSE(Save(Path("locked/keep.drl")));
        EXPECT_EQ(ReadAll(Path("locked/keep.drl")), lockedBefore);
    }
    // Write permission comes back because the entries of a folder without it cannot be removed.
    chmod(Path("locked").c_str(), 0755);
    EXPECT_EQ(ReadAll(Path("keep.drl")), saved);
}

// The archive library indexes its class table with the class id of a pointer
// record unchecked: such files must be refused, never read into a crash.
TEST_F(DrillDocumentTest, ForeignClassIdsInPointerRecordsAreRefused) {
    cdz::test::BuildDrill(3, 2);
    // An unusual starting set gives the search pattern below a number that is easy to tell apart.
    DrillSetListSingleton::GetInstance()->SetStartingSet(7);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    // The set list: its preamble, the starting set, the vector's preamble, the
    // set count, the item version, then the first set's pointer record.
    const std::string sets = " 0 1 7 0 0 3 0 ";
    const size_t at = good.find(sets);
    ASSERT_NE(at, std::string::npos);
    const size_t id = at + sets.size();
    // The class id runs to the next space, so the ids put in its place may be longer or shorter
    // than the one written.
    const size_t end = good.find(' ', id);
    // 999 and -7 are out of range in either direction, while 0 and 3 are small ids that must be
    // refused at this place as well.
    for (const std::string& classId : {"999", "-7", "0", "3"}) {
        std::string bad = good;
        bad.replace(id, end - id, classId);
        WriteAll(Path("bad.drl"), bad);
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(wxString::FromUTF8(Path("bad.drl")), error, code)) << classId;
        EXPECT_FALSE(error.empty());
        // Refused before anything was read here: the drill in memory is the one built.
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2) << classId;
        EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3) << classId;
    }
    WriteAll(Path("good.drl"), good);
    // The same document reads the good file after four refusals, so a refused read leaves it
    // usable.
    EXPECT_TRUE(Load(Path("good.drl")));
}

// Inputs on which the fuzzer brought the archive library down, read as the program reads them.
TEST_F(DrillDocumentTest, FuzzedCrashInputsAreRefused) {
    cdz::test::BuildDrill(2, 2);
    int inputs = 0;
    for (const auto& item : std::filesystem::directory_iterator(CDZ_TEST_DATA_DIR "/files/fuzz")) {
        if (item.path().extension() != ".drl") {
            continue;
        }
        ++inputs;
        wxString error;
        long code = 0;
        EXPECT_FALSE(document.ReadFile(item.path().string(), error, code)) << item.path();
        // The drill built at the start is checked after each input, so a file that changed it
        // before being refused is named in the failure.
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2) << item.path();
    }
    // Without this the test would pass on a folder that holds no drill files.
    EXPECT_GT(inputs, 0);
}

TEST_F(DrillDocumentTest, DamagedFilesAreRefusedWithAnError) {
    cdz::test::BuildDrill(2, 3);
    ASSERT_TRUE(Save(Path("good.drl")));
    const std::string good = ReadAll(Path("good.drl"));
    // The 20 characters of the header case end inside the archive's signature: its length prefix
    // promises 22 characters and 17 are left. The truncated case keeps a whole header and breaks
    // off further on.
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
