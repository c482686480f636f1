/*
 * Checks a straight line of dots, whose length, dot count and interval are tied by length = (count
 * - 1) * interval * 0.1875. When one of them changes, the locks decide which of the others gives
 * way: 539 holds the count, 540 the length and 541 the interval. Other tests place performers,
 * which changes how the dots are spaced, and follow selections, insertions, flips and labels.
 * MakeLine takes the two ends and a dot count.
 */
#include "FormsTestSupport.h"

#include <wx/debug.h>

#include <gtest/gtest.h>

namespace {
constexpr float kLineTolerance = 1e-4f;

// The checks don't stop the test, and a failure is reported at these lines rather than at the
// caller's.
void ExpectNearLine(const VECTOR3& actual, const VECTOR3& expected) {
    EXPECT_NEAR(actual[0], expected[0], kLineTolerance);
    EXPECT_NEAR(actual[1], expected[1], kLineTolerance);
    EXPECT_NEAR(actual[2], expected[2], kLineTolerance);
}

// Pick names of a line's handle, as the set list hands them on.
std::vector<int> LineHandle(int handle) { return {201, 0, handle, 0}; }
}  // namespace

TEST_F(FormsFixture, FormLine_TheToolsClickGivesOneDotAtTheClick) {
    auto line = std::make_shared<FormLine>();
    line->SetEndPoint(VECTOR2(2.5f, -1.0f), 0);
    line->SetEndPoint(VECTOR2(2.5f, -1.0f), 1);
    line->Initialize(true);
    // Both ends are on the click, so the length is zero. Setting the interval to its own value
    // derives the count again, and a line never goes below one dot.
    line->SetInterval(line->GetInterval());
    EXPECT_EQ(line->GetDotCount(), 1);
    ASSERT_EQ(line->GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(*line, 0), VECTOR3(2.5f, -1.0f, 0.0f));
    EXPECT_TRUE(line->IsEditMode());
}

TEST_F(FormsFixture, FormLine_IntervalSpacesDotsFromTheFirstEndUntilPerformersSpreadThem) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 1);
    // One unit is 5.33 steps, so two whole intervals of 2 fit and give three dots, with 0.25 units
    // left over after the last one.
    line->SetInterval(2.0f);
    ASSERT_EQ(line->GetDotCount(), 3);
    ASSERT_EQ(line->GetDotList().size(), 3u);
    ExpectNearLine(DotAt(*line, 0), VECTOR3(0, 0, 0));
    ExpectNearLine(DotAt(*line, 1), VECTOR3(0.375f, 0, 0));
    ExpectNearLine(DotAt(*line, 2), VECTOR3(0.75f, 0, 0));

    // Once a performer stands on the line, the layout drops the interval and divides the length
    // evenly, so the last dot reaches the end.
    Place(*line, {"1"});
    line->LayoutDots();
    ExpectNearLine(DotAt(*line, 1), VECTOR3(0.5f, 0, 0));
    ExpectNearLine(DotAt(*line, 2), VECTOR3(1.0f, 0, 0));
}

TEST_F(FormsFixture, FormLine_CountAndIntervalFollowEachOtherThroughTheLength) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 5);
    EXPECT_NEAR(line->GetInterval(), 4.0f, kLineTolerance);
    line->SetDotCount(1);
    EXPECT_EQ(line->GetDotList().size(), 1u);
    EXPECT_NEAR(line->GetInterval(), 16.0f, kLineTolerance);

    line->SetEndPoint(VECTOR2(0, 2), 1);
    // Count and interval together fix the length: 4 gaps * 4 * 0.1875 = 3 units. The first end
    // stays and the second moves along the line's direction, from (0, 2) to (0, 3).
    line->SetDotCountAndInterval(5, 4.0f);
    EXPECT_NEAR(line->GetLength(), 3.0f, kLineTolerance);
    ExpectNearLine(VECTOR3(line->GetEndPoint(1)[0], line->GetEndPoint(1)[1], 0), VECTOR3(0, 3, 0));
    EXPECT_EQ(line->GetDotCount(), 5);
    EXPECT_NEAR(line->GetInterval(), 4.0f, kLineTolerance);

    line->SetInterval(0.0f);
    EXPECT_EQ(line->GetDotCount(), 1);
}

TEST_F(FormsFixture, FormLine_SettingALengthOnAZeroLineCollapsesIt) {
    auto line = MakeLine(VECTOR2(1, 1), VECTOR2(1, 1), 1);
    // Lengths are set in tenths of a unit, so this asks for 3 units. A line with equal ends has no
    // direction to grow in, and the second end stays where it is.
    line->SetLength(30.0);
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(1, 1));
    EXPECT_EQ(line->GetDotCount(), 1);
}

// With both locks on, neither measure may give way, so the length goes to 6 although 4 gaps of 4
// steps only cover 3. The three values then no longer agree with each other.
TEST_F(FormsFixture, FormLine_WithCountAndIntervalLockedTheLengthChangesAlone) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 5);
    line->SetLock(539, true);
    line->SetLock(541, true);
    line->SetLength(60.0);
    EXPECT_NEAR(line->GetLength(), 6.0f, kLineTolerance);
    EXPECT_EQ(line->GetDotCount(), 5);
    EXPECT_NEAR(line->GetInterval(), 4.0f, kLineTolerance);
}

// Dragging the second end from (3, 0) to (0, 6) on a 3-unit line of 5 dots at interval 4.
struct LockCase {
    const char* name;
    int lock;  // the one lock switched on besides the default interval lock (0 for none)
    float length;
    int count;
    float interval;
};
class FormLineLocks : public FormsFixture, public ::testing::WithParamInterface<LockCase> {};
TEST_P(FormLineLocks, ADraggedEndKeepsWhatItsLockHolds) {
    const LockCase c = GetParam();
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 5);
    // With this lock off and no other on, a drag still keeps the interval: 6 units are 32 steps,
    // and 32 / 4 + 1 = 9 dots. The curve form differs, as it keeps its count then. Holding the
    // count gives 32 / 4 gaps = 8 steps.
    line->SetLock(541, false);
    // The length case first switches on both other locks, to show that the length lock still
    // decides when it is set after them.
    if (c.lock == 540) {
        line->SetLock(539, true);
        line->SetLock(541, true);
    }
    if (c.lock != 0)
        line->SetLock(c.lock, true);
    line->MovePickedPoint(0.0, 6.0, 4, LineHandle(1));
    EXPECT_NEAR(line->GetLength(), c.length, kLineTolerance);
    EXPECT_EQ(line->GetDotCount(), c.count);
    EXPECT_NEAR(line->GetInterval(), c.interval, kLineTolerance);
    EXPECT_EQ(static_cast<int>(line->GetDotList().size()), c.count);
}
INSTANTIATE_TEST_SUITE_P(FormLine, FormLineLocks,
                         ::testing::Values(LockCase{"Interval", 0, 6.0f, 9, 4.0f},
                                           LockCase{"Count", 539, 6.0f, 5, 8.0f},
                                           LockCase{"Length", 540, 3.0f, 5, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dragged end goes where the pointer is, and the other end gives way. From (3, 4) towards (3,
// 0) the direction is straight down, so three units along it is (3, 1).
TEST_F(FormsFixture, FormLine_TheLengthLockPlacesTheOtherEndAlongTheNewDirection) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 5);
    line->SetLock(540, true);
    line->MovePickedPoint(3.0, 4.0, 4, LineHandle(0));
    EXPECT_EQ(line->GetEndPoint(0), VECTOR2(3, 4));
    ExpectNearLine(VECTOR3(line->GetEndPoint(1)[0], line->GetEndPoint(1)[1], 0), VECTOR3(3, 1, 0));
}

// The dots are one unit apart, with performers on 1 and 5. From the middle the range ends before
// the held dots, giving 2 to 4; from either end of the line it takes in the held neighbour, giving
// 0 to 1 and 5 to 6.
TEST_F(FormsFixture, FormLine_ASelectionStopsAtHeldDotsAndTheEnds) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(6, 0), 7);
    Place(*line, {"", "1", "", "", "", "2", ""});
    const VECTOR3 nearest = line->SnapToDots(VECTOR3(3.2f, 0.1f, 0), 10);
    EXPECT_EQ(nearest, DotAt(*line, 3));
    EXPECT_EQ(line->GetSelectionFirst(), 2);
    EXPECT_EQ(line->GetSelectionLast(), 4);

    line->SnapToDots(VECTOR3(0, 0, 0), 10);
    EXPECT_EQ(line->GetSelectionFirst(), 0);
    EXPECT_EQ(line->GetSelectionLast(), 1);
    line->SnapToDots(VECTOR3(6, 0, 0), 10);
    EXPECT_EQ(line->GetSelectionFirst(), 5);
    EXPECT_EQ(line->GetSelectionLast(), 6);
    line->SnapToDots(VECTOR3(2, 0, 0), 1);
    EXPECT_EQ(line->GetSelectionFirst(), 2);
    EXPECT_EQ(line->GetSelectionLast(), 2);

    FormLine empty;
    // The count is raised to 1, since a line keeps at least one dot.
    empty.SetDotCount(0);
    EXPECT_EQ(empty.GetDotCount(), 1);
}

TEST_F(FormsFixture, FormLine_InsertingAfterAHeldDotAddsDotsWhereTheNextIsHeldOrMissing) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4);
    Place(*line, {"1", "", "2", ""});
    // Dot 0 is held, so the group starts at dot 1. Performer 3 takes that free dot, but dot 2 is
    // held, so two dots are added for 4 and 5. Performer 2 moves from dot 2 to dot 4, and the line
    // grows from four dots to six.
    line->SnapToDots(VECTOR3(0, 0, 0), 1);
    line->InsertGroup(*MakeGroup({"3", "4", "5"}));
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", "3", "4", "5", "2", ""}));
    EXPECT_EQ(line->GetGroupDotIndices(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(line->GetDotCount(), 6);
    EXPECT_TRUE(line->GetLock());
    EXPECT_FALSE(line->GetIntervalLock());
    // Performers spread the dots from end to end.
    ExpectNearLine(DotAt(*line, 5), VECTOR3(3, 0, 0));
    for (int i = 0; i < 5; ++i) {
        auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName(DotNames(*line)[i]);
        EXPECT_EQ(performer->GetPosition(), DotAt(*line, i));
    }
}

TEST_F(FormsFixture, FormLine_AnUnknownLockIsReportedAndChangesNothing) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 5);
    // The handler is a plain function pointer, so the lambda can't capture anything and the
    // counter has to be static. It is reset by hand because a static keeps its value if the test
    // is repeated in the same process.
    static int failures = 0;
    failures = 0;
    wxAssertHandler_t previous =
        wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++failures; });
    FormsLogCapture log;
    line->SetLock(600, true);
    // The handler is shared by the whole process, so it is put back before the checks.
    wxSetAssertHandler(previous);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("FormLine::SetLock Defaulted"));
    EXPECT_FALSE(line->GetLock());
    EXPECT_TRUE(line->GetIntervalLock());
    EXPECT_FALSE(line->GetLengthLock());
}

// Mirroring about x = 3 sends x to 6 - x. Without a given centre the line flips about its own
// middle, here y = 0.5, so the two y values change places.
TEST_F(FormsFixture, FormLine_FlipMirrorsAboutTheGivenCentre) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 1), 3);
    const VECTOR3 centre(3, 0, 0);
    line->Flip(0, &centre);
    EXPECT_EQ(line->GetEndPoint(0), VECTOR2(6, 0));
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(4, 1));
    line->Flip(1, nullptr);
    EXPECT_EQ(line->GetEndPoint(0), VECTOR2(6, 1));
    EXPECT_EQ(line->GetEndPoint(1), VECTOR2(4, 0));
}

TEST_F(FormsFixture, FormLine_LabelsPointAcrossTheLine) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    Place(*line, {"1", "2"});
    line->SetLabelSide(false);
    // Alternating turns the label round on even dots, so neighbours on this line point to opposite
    // sides of it.
    line->SetAlternateLabelSides(true);
    line->UpdateLabels(true);
    auto list = PerformerListSingleton::GetInstance();
    const VECTOR2 first = list->GetPerformerByName("1")->GetLabelDirection(1, 0);
    const VECTOR2 second = list->GetPerformerByName("2")->GetLabelDirection(1, 0);
    EXPECT_NEAR(first[1], -1.0f, kLineTolerance);  // dot 0 is even: turned round
    EXPECT_NEAR(second[1], 1.0f, kLineTolerance);
}
