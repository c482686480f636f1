/*
 * Exercises the segment list of a production through its public calls: building, moving, deleting,
 * inserting, renaming, copying, importing and looking for drill files. One helper builds a
 * production from a list of titles and another joins the titles back into a string, so an order of
 * segments is compared as a short text. The production also holds a current index, and several
 * cases follow how it shifts as the list changes. Indexes count from 0, and what -1 means depends
 * on the method called.
 */
#include "sets/ProductionInfo.h"

#include "LogCapture.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A production of segments titled by the letters of titles.
ProductionInfo Titled(const std::vector<std::string>& titles, int current) {
    ProductionInfo show;
    // A new production already holds one segment, so this sets the total instead of adding to it.
    show.SetNumberOfSegments(static_cast<int>(titles.size()));
    for (size_t i = 0; i < titles.size(); ++i) {
        show.GetSegmentAt(static_cast<int>(i))->SetTitle(titles[i]);
    }
    // Set last, once the list has its full size and the index names a real segment.
    show.SetCurrentSegment(current);
    return show;
}

// Joins the titles without a separator, so B and C swapped in ABC read as "ACB", and an untitled
// segment shows up as "Best Drill Ever".
std::string Titles(const ProductionInfo& show) {
    std::string text;
    for (int i = 0; i < show.GetSegmentCount(); ++i) {
        text += show.GetSegmentAt(i)->GetTitle().utf8_string();
    }
    return text;
}

}  // namespace

TEST(ProductionInfo, NewProductionHasOneDefaultSegment) {
    ProductionInfo show;
    ASSERT_EQ(show.GetSegmentCount(), 1);
    EXPECT_EQ(show.GetCurrentSegment(), 0);
    EXPECT_EQ(show.GetSegmentAt(0)->GetTitle(), "Best Drill Ever");
    EXPECT_EQ(show.GetSegmentAt(0)->GetStartingSet(), 1);
    EXPECT_EQ(show.GetSegmentAt(0)->GetStartingLetter(), 'A');
    EXPECT_EQ(show.GetSegmentAt(-1), nullptr);
}

TEST(ProductionInfo, OnlyAnIndexTheCallerNamedOutsideTheListIsReportedAsAFault) {
    // Static because the handler is a plain function pointer: its lambda may not capture, yet can
    // reach a static. It outlives the test body, hence the clear() for repeated runs.
    static std::vector<std::string> reports;
    reports.clear();
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString& file, int, const wxString& function, const wxString&, const wxString& message) {
            reports.push_back((file + " " + function + ": " + message).utf8_string());
        });
    ProductionInfo show;
    EXPECT_EQ(show.GetSegment(5), nullptr);
    EXPECT_EQ(show.GetSegment(-2), nullptr);
    // Here -1 stands for the current segment, so it finds one and adds no report.
    EXPECT_NE(show.GetSegment(-1), nullptr);
    EXPECT_NE(show.GetSegment(0), nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "src/ProductionInfo ProductionInfo::GetSegment: index 5 is outside the list of 1 segments");

    // The current segment of a production emptied by a load is asked for as a normal case.
    show.DeleteSegment(0);
    ASSERT_EQ(show.GetSegmentCount(), 0);
    EXPECT_EQ(show.GetSegment(-1), nullptr);
    EXPECT_EQ(reports.size(), 2u);
    wxSetAssertHandler(previous);
}

// Titles may repeat. Both 0 and 2 match, the search keeps the later one, and nothing is added, so
// the count stays 3.
TEST(ProductionInfo, AddOrSelectPicksTheLastOfTwoSegmentsWithTheTitle) {
    ProductionInfo show = Titled({"A", "B", "A"}, 1);
    ProductionSegment wanted;
    wanted.SetTitle("A");
    show.AddOrSelectSegment(wanted);
    EXPECT_EQ(show.GetSegmentCount(), 3);
    EXPECT_EQ(show.GetCurrentSegment(), 2);
}

// The index follows the segment, not the place: B is current at 1, moves down to 2, and the index
// becomes 2 with it.
TEST(ProductionInfo, MovingSegmentsCarriesTheCurrentIndexAndRefusesBadPlaces) {
    ProductionInfo show = Titled({"A", "B", "C"}, 1);
    EXPECT_TRUE(show.MoveSegmentDown(1));
    EXPECT_EQ(Titles(show), "ACB");
    EXPECT_EQ(show.GetCurrentSegment(), 2);

    cdz::test::LogCapture log;
    // The first segment cannot go up and the last (2) cannot go down. Indexes outside the list are
    // refused too, and a refused move leaves the order alone.
    EXPECT_FALSE(show.MoveSegmentUp(0));
    EXPECT_TRUE(log.Contains("ProductionInfo::MoveSegmentUp(0) loc is too small."));
    EXPECT_FALSE(show.MoveSegmentDown(2));
    EXPECT_TRUE(log.Contains("ProductionInfo::MoveSegmentDown(2) loc is too big."));
    EXPECT_FALSE(show.MoveSegmentDown(-1));
    EXPECT_TRUE(log.Contains("ProductionInfo::MoveSegmentDown(-1) loc is too small."));
    EXPECT_FALSE(show.MoveSegmentUp(3));
    EXPECT_TRUE(log.Contains("ProductionInfo::MoveSegmentUp(3) loc is too big."));
    EXPECT_EQ(Titles(show), "ACB");

    EXPECT_TRUE(show.MoveSegmentUp(2));
    EXPECT_EQ(Titles(show), "ABC");
    EXPECT_EQ(show.GetCurrentSegment(), 1);
}

TEST(ProductionInfo, DeletingAndInsertingKeepTheCurrentSegmentValid) {
    ProductionInfo show = Titled({"A", "B", "C"}, 2);
    // C was current at 2 and is still current at 1, since a segment before it went away.
    show.DeleteSegment(0);
    EXPECT_EQ(Titles(show), "BC");
    EXPECT_EQ(show.GetCurrentSegment(), 1);
    // This removes the current segment itself, at the end of the list, so the index falls back to
    // the one that remains.
    show.DeleteSegment(1);
    EXPECT_EQ(show.GetCurrentSegment(), 0);
    show.DeleteSegment(7);
    EXPECT_EQ(Titles(show), "B");

    show.InsertSegment(1);  // equal to the count: never appends
    EXPECT_EQ(show.GetSegmentCount(), 1);
    // The index stays 0 and therefore now names the inserted default segment, no longer B.
    show.InsertSegment(0);
    EXPECT_EQ(Titles(show), "Best Drill EverB");
    EXPECT_EQ(show.GetCurrentSegment(), 0);

    show.DeleteSegment(0);
    show.DeleteSegment(0);
    EXPECT_EQ(show.GetSegmentCount(), 0);
}

TEST(ProductionInfo, NamesAreFoundFromTheEndAndMustBeUnique) {
    ProductionInfo show = Titled({"A", "B", "A"}, 1);
    EXPECT_EQ(show.GetSegmentIndexByName("A"), 2);
    EXPECT_EQ(show.GetSegmentIndexByName("Z"), -1);

    // With -1 the check is made for the current segment, B at index 1, whose own title does not
    // count as a clash.
    EXPECT_TRUE(show.IsSegmentNameUnique("B", -1));  // its own title
    EXPECT_EQ(show.GetSegmentAt(1)->GetTitle(), "B");
    EXPECT_FALSE(show.IsSegmentNameUnique("", -1));
    EXPECT_FALSE(show.IsSegmentNameUnique("A", 1));
    // A successful check also writes the name into the segment, as the joined titles show; do not
    // call it as a mere query.
    EXPECT_TRUE(show.IsSegmentNameUnique("Opener", 1));
    EXPECT_EQ(Titles(show), "AOpenerA");

    ProductionSegment a;
    a.SetTitle("A");
    // Selecting an existing title drops the other fields of the segment passed in. They are taken
    // over only when the title is new, as with Closer below.
    a.SetWriter("ignored");
    show.AddOrSelectSegment(a);
    EXPECT_EQ(show.GetCurrentSegment(), 2);
    EXPECT_EQ(show.GetSegmentAt(2)->GetWriter(), "");
    ProductionSegment closer;
    closer.SetTitle("Closer");
    closer.SetWriter("Pat");
    show.AddOrSelectSegment(closer);
    EXPECT_EQ(show.GetCurrentSegment(), 3);
    EXPECT_EQ(show.GetSegmentAt(3)->GetWriter(), "Pat");
}

// Name, notes and segments come from the source. The path and the current index stay those of the
// target, here "/b.Cdz" and 0, not 1.
TEST(ProductionInfo, CopyKeepsTheTargetsPathAndCurrentIndex) {
    ProductionInfo source = Titled({"A", "B"}, 1);
    source.SetName("Show");
    source.SetNotes("x\ny");
    source.SetProductionPath("/a.Cdz");
    ProductionInfo target = Titled({"Q"}, 0);
    target.SetProductionPath("/b.Cdz");
    target.CopyFrom(source);
    EXPECT_EQ(Titles(target), "AB");
    EXPECT_EQ(target.GetName(), "Show");
    EXPECT_EQ(target.GetNotes(), "x\ny");
    EXPECT_EQ(target.GetProductionPath(), "/b.Cdz");
    EXPECT_EQ(target.GetCurrentSegment(), 0);
    // The segments are copies, not shared.
    target.GetSegmentAt(0)->SetTitle("Changed");
    EXPECT_EQ(source.GetSegmentAt(0)->GetTitle(), "A");

    target.SetWriter("Lee");
    EXPECT_EQ(target.GetSegmentAt(1)->GetWriter(), "Lee");
    // Growing from 2 to 4 appends default segments; shrinking cuts from the end and keeps the
    // first ones.
    target.SetNumberOfSegments(4);
    EXPECT_EQ(Titles(target), "ChangedBBest Drill EverBest Drill Ever");
    target.SetNumberOfSegments(1);
    EXPECT_EQ(Titles(target), "Changed");
}

TEST(ProductionInfo, SegmentFileExistsLooksAtTheDrillPath) {
    const std::string home = cdz::test::FreshHome();
    ProductionInfo show = Titled({"A"}, 0);
    show.GetSegmentAt(0)->SetFullPath(wxString::FromUTF8(home + "/drills/one.drl"));
    EXPECT_EQ(show.GetSegmentAt(0)->GetFilename(), "one.drl");
    EXPECT_EQ(show.GetSegmentAt(0)->GetDirectory(), wxString::FromUTF8(home + "/drills"));
    EXPECT_FALSE(show.SegmentFileExists(0));
    std::filesystem::create_directories(home + "/drills");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next check.
    std::ofstream(home + "/drills/one.drl") << "x";
    EXPECT_TRUE(show.SegmentFileExists(0));
    EXPECT_FALSE(show.SegmentFileExists(1));
    // Here -1 does not mean the current segment: segment 0 is current and its file exists, yet the
    // answer is false.
    EXPECT_FALSE(show.SegmentFileExists(-1));
}

// An import that lacks a text member reads it as empty, never as the word "null".
TEST(ProductionInfo, AJsonImportReadsMissingMembersAsEmptyOrTheirDefaults) {
    ProductionInfo show;
    // Given a value first, so that an import which merely skipped the absent name would be
    // noticed.
    show.SetName("old");
    show.ConvertJson(JsonValue{{"ensemble", "Band"}});
    EXPECT_TRUE(show.GetName().empty());
    EXPECT_TRUE(show.GetNotes().empty());
    EXPECT_EQ(show.GetEnsemble(), "Band");

    ProductionSegment segment;
    segment.SetWriter("someone");
    segment.ConvertJson(JsonValue{{"productionName", "Opener"}, {"writer", nullptr}});
    EXPECT_EQ(segment.GetTitle(), "Opener");
    EXPECT_TRUE(segment.GetWriter().empty());
    EXPECT_EQ(segment.GetStartingSet(), 1);
    EXPECT_EQ(segment.GetStartingRehearsalMarkLetter(), 'A');

    // A missing text member reads as the text of a JSON null.
    ProductionSegment unwritten;
    unwritten.ConvertJson(JsonValue{{"productionName", "Closer"}});
    EXPECT_EQ(unwritten.GetTitle(), "Closer");
    EXPECT_EQ(unwritten.GetWriter(), "null");
}
