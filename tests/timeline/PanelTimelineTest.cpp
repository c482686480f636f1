/*
 * Checks how the timeline turns sets, counts and tempos or recorded music times into milliseconds
 * and pixels, and how scrolling, zooming, playback ranges and saved records build on that. Each
 * test builds a show from pairs of count and tempo, changes the timeline or the current set, and
 * reads the results back. Without music times, positions follow from the tempos; in music mode the
 * recorded time of each set leads and tempos are derived from it. At the first zoom one pixel is
 * 50 ms and time 0 stands at x 25, which is where most expected numbers come from.
 */
#include "documents/TimelineRecord.h"
#include "timeline/DrillMediaCtrl.h"

#include "LogCapture.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "TimelineTestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace {

using cdz::test::TimelineFixture;

// An empty subclass gives its tests a suite name of their own while sharing the fixture's set-up.
class TimelineLayout : public TimelineFixture {};

TEST_F(TimelineLayout, TempoModePlacesSetsAndCountsByTheirTempos) {
    Build({{8, 120.0f}, {8, 120.0f}});
    // At tempo 120 a count lasts 500 ms, or 10 pixels, so 8 counts put set 2 at 25 + 80 = 105.
    EXPECT_EQ(timeline->GetSetPositions(), (std::vector<int>{25, 105}));
    // Count 0 of each set stands at its flag: the picture of set 1 opens the show at time 0.
    EXPECT_EQ(timeline->GetCountPositions(), (std::vector<int>{25, 35, 45, 55, 65, 75, 85, 95, 105}));
    EXPECT_EQ(timeline->GetSubsetPositions(), (std::vector<int>{25, 105}));
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(1, 0), 0);
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(1, 1), 500);
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(1, 2), 1000);
    // Set 2 is reached after set 1's 8 counts; the last set has no counts of its own.
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(2, 0), 4000);
    // Asking for a count beyond the last set's flag gives the time of the flag itself.
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(2, 5), 4000);
}

// Every move takes its counts on the clock, the first one as well: at tempo 160 a set of
// 16 counts is 6 seconds, whichever set it is. The read-out shows the same clock.
TEST_F(TimelineLayout, EverySetIsReachedAfterAllTheCountsOfTheMoveBefore) {
    Build({{16, 160.0f}, {16, 160.0f}, {16, 160.0f}, {16, 160.0f}});
    for (int set = 1; set <= 4; ++set) {
        EXPECT_EQ(timeline->GetTimeAtSetAndCount(set, 0), (set - 1) * 6000) << "set " << set;
    }
    // The counts of the set are 0 to 15, so 16 is one past the last and has to meet the start of
    // set 2 without a gap.
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(1, 16), 6000) << "the end of set 1's move is set 2";
    sets->SetCurrentSetAndCount(2, 0);
    EXPECT_EQ(timeline->GetCurrentTime(), 6000);
    EXPECT_TRUE(sets->GetTempoReadout().StartsWith("00:06:000")) << sets->GetTempoReadout();
    // On the time line each set's picture stands at its own flag.
    const std::vector<int>& counts = timeline->GetCountPositions();
    for (int set = 1; set <= 4; ++set) {
        // Sets are numbered from 1 and the vector from 0. Set 3 has 32 counts before it, so count
        // position 32 must equal set position 2. Using at() makes a list that is too short fail
        // instead of reading past its end.
        EXPECT_EQ(counts.at(sets->GetCountsBeforeSet(set)), timeline->GetSetPositions()[set - 1]) << "set " << set;
    }
}

TEST_F(TimelineLayout, TimesOfCountsDoNotDependOnTheZoom) {
    // 375 ms a count is 7.5 pixels at the first zoom: pixel positions must not bend the times.
    Build({{8, 160.0f}, {8, 160.0f}, {8, 160.0f}});
    std::vector<long> before;
    for (int count = 0; count < 8; ++count) before.push_back(timeline->GetTimeAtSetAndCount(2, count));
    // Seven wheel notches out shrink the zoom by 35 %, which changes every pixel position after
    // the first. Times read back from rounded pixels would drift here.
    timeline->ZoomAt(-7.0f, 100);
    for (int count = 0; count < 8; ++count) {
        EXPECT_EQ(timeline->GetTimeAtSetAndCount(2, count), before[count]) << "count " << count;
        // Set 1 lasts 8 * 375 = 3000 ms, so count 3 of set 2 is at 3000 + 1125 = 4125 ms.
        EXPECT_EQ(before[count], 3000 + count * 375) << "count " << count;
    }
}

TEST_F(TimelineLayout, OneSetHasOnePositionForEverything) {
    // The single set is also the last one, so its 8 counts take no room on the timeline and any
    // count in it is at time 0.
    Build({{8, 120.0f}});
    EXPECT_EQ(timeline->GetCountPositions(), (std::vector<int>{25}));
    EXPECT_EQ(timeline->GetSubsetPositions(), (std::vector<int>{25}));
    EXPECT_EQ(timeline->GetTimeAtSetAndCount(1, 3), 0);
}

TEST_F(TimelineLayout, NearestCountSnapsAndNamesSetSubsetAndCount) {
    Build({{8, 120.0f}, {8, 120.0f}});
    // The split makes counts 4 to 7 of set 1 a second subset, numbered 1.
    sets->SplitSubsetAt(1, 4);
    int set = 0, subset = 0, count = 0;
    // Positions left of the first count or right of the last one snap to that end instead of
    // failing.
    EXPECT_EQ(timeline->FindClosestCountPos(0, set, subset, count), 25);
    EXPECT_EQ(timeline->FindClosestCountPos(44, set, subset, count), 45);
    EXPECT_EQ(std::tie(set, subset, count), std::make_tuple(1, 0, 2));
    EXPECT_EQ(timeline->FindClosestCountPos(76, set, subset, count), 75);
    // x 75 is count 5 of set 1. The count returned is relative to the subset, which starts at 4,
    // so it is 1.
    EXPECT_EQ(std::tie(set, subset, count), std::make_tuple(1, 1, 1));
    EXPECT_EQ(timeline->FindClosestCountPos(500, set, subset, count), 105);
    EXPECT_EQ(std::tie(set, subset, count), std::make_tuple(2, 0, 0));
    EXPECT_EQ(timeline->FindClosestCountIndex(44), 2);
    EXPECT_EQ(timeline->FindClosestCountIndex(-40), 0);
}

class TimelineMusic : public TimelineFixture {
protected:
    // Hands over all the times in a single call, so a test can start from a given list, negative
    // times included, without recording them one by one.
    void UseLayoutTimes(const std::vector<long>& times) {
        timeline->SetUseMusicTempo(true);
        timeline->SetLayout({{1.0, 1.0}, {}, times});
    }
    void UseTimes(const std::vector<long>& times) {
        timeline->SetUseMusicTempo(true);
        for (size_t i = 0; i < times.size(); ++i) {
            if (!timeline->SetSetTime(static_cast<int>(i) + 1, times[i])) {
                timeline->InsertSetTime(static_cast<int>(i) + 1, times[i]);
            }
        }
    }
};

TEST_F(TimelineMusic, SetTimesGiveTheTimesOfCounts) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    timeline->SetUseMusicTempo(true);
    // The first argument is the set after which the time goes in, so 0 records set 1, 1 records
    // set 2 and so on.
    timeline->InsertSetTime(0, 1000);
    timeline->InsertSetTime(1, 5000);
    timeline->InsertSetTime(2, 9000);
    ASSERT_EQ(timeline->GetSetTimes(), (std::vector<long>{1000, 5000, 9000}));
    struct Case {
        int set, count;
        long ms;
    };
    // Each set is reached at its own time; its counts share the span to the next one.
    for (const Case& c : {Case{2, 0, 5000}, Case{1, 0, 1000}, Case{2, 3, 6500}, Case{2, 1, 5500}, Case{1, 1, 1500},
                          Case{3, 0, 9000}, Case{3, 1, 9500}}) {
        // Set 1 lasts 4000 ms over 8 counts, so a count is 500 ms and set 2 count 3 is at 5000 +
        // 1500 = 6500. The last set has no next time, and its count 1 goes on at the pace of the
        // span before it, to 9500.
        EXPECT_EQ(timeline->GetTimeAtSetAndCount(c.set, c.count), c.ms) << c.set << ":" << c.count;
    }
}

TEST_F(TimelineMusic, TemposFollowTheSetTimes) {
    Build({{8, 160.0f}, {8, 160.0f}, {8, 160.0f}});
    timeline->SetUseMusicTempo(true);
    timeline->InsertSetTime(0, 0);
    timeline->InsertSetTime(1, 4000);
    timeline->InsertSetTime(2, 7000);
    timeline->CalculateAllTempos();
    // 8 counts in 4000 ms are 120 a minute, and 8 counts in the 3000 ms of set 2 are 160.
    EXPECT_FLOAT_EQ(sets->GetTempo(1), 120.0f);
    EXPECT_FLOAT_EQ(sets->GetTempo(2), 160.0f);
    // The last timed set takes the span of the set before it.
    EXPECT_FLOAT_EQ(sets->GetTempo(3), 160.0f);
    // Sets 2 and 3 now share the time 4000, so the span that set 3 borrows is 0 ms and no tempo
    // can be worked out from it.
    timeline->SetSetTime(3, 4000);
    timeline->CalculateTempoForSet(3);
    EXPECT_FLOAT_EQ(sets->GetTempo(3), 160.0f) << "equal times give the default tempo";
    cdz::test::LogCapture log;
    // The show has three sets. A set outside it is reported in the log, so the capture has to be
    // in place before the call.
    timeline->CalculateTempoForSet(4);
    EXPECT_TRUE(log.Contains("PanelTimeline::CalculateTempoForSet(set=4) set is out of bounds"));
}

TEST_F(TimelineMusic, RecordingSetTimesKeepsThemInOrder) {
    Build({{8, 120.0f}, {8, 120.0f}});
    cdz::test::LogCapture log;
    // Outside music mode the time is refused and logged, and the list stays empty.
    timeline->InsertSetTime(1, 100);
    EXPECT_TRUE(timeline->GetSetTimes().empty());
    EXPECT_TRUE(log.Contains("PanelTimeline::InsertSetTime Not using music tempo."));
    timeline->SetUseMusicTempo(true);
    timeline->InsertSetTime(0, 2000);
    timeline->InsertSetTime(1, 1500);  // not after set 1: set 1's time + 100
    EXPECT_EQ(timeline->GetSetTimes(), (std::vector<long>{2000, 2100}));
    // Two times are recorded, so there is no third to change. Deleting a set that has no time
    // likewise leaves the list alone.
    EXPECT_FALSE(timeline->SetSetTime(3, 10));
    timeline->DeleteSetTime(5);
    EXPECT_EQ(timeline->GetSetTimes().size(), 2u);
}

TEST_F(TimelineMusic, PrependingATimeExtendsTheFirstSpanBackwards) {
    struct Case {
        std::vector<long> before, after;
    };
    // With two times the first span is repeated backwards: 1000 - (3000 - 1000) = -1000. A single
    // time has no span to repeat and the new one lands 8000 ms before it. An empty list starts at
    // 0.
    for (const Case& c : {Case{{}, {0}}, Case{{5000}, {-3000, 5000}}, Case{{1000, 3000}, {-1000, 1000, 3000}}}) {
        // Each case needs an empty timeline, so the fixture is torn down and set up again within
        // the test. The calls stay balanced, because the framework's own SetUp comes before the
        // first case and its TearDown after the last.
        TearDown();
        SetUp();
        Build({{8, 120.0f}, {8, 120.0f}});
        timeline->SetUseMusicTempo(true);
        for (long t : c.before) timeline->InsertSetTime(static_cast<int>(timeline->GetSetTimes().size()), t);
        timeline->PrependSetTime();
        EXPECT_EQ(timeline->GetSetTimes(), c.after);
    }
}

TEST_F(TimelineMusic, ApplyingNoTimesLeavesMusicModeAndClearsThePendingFlag) {
    Build({{8, 120.0f}, {8, 120.0f}});
    timeline->SetUseMusicTempo(true);
    // No set times were recorded, so there is nothing to place the sets by and the timeline
    // returns to tempos.
    timeline->ApplySetTimes();
    EXPECT_FALSE(timeline->IsUsingMusicTempo());
    EXPECT_FALSE(timeline->HasUnappliedSetTimes());
}

TEST_F(TimelineMusic, ShiftingSetTimesMovesOnlyTheLaterSets) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    UseLayoutTimes({0, 4000, 8000});
    // The shift is subtracted, so -1000 makes the later times 1000 ms greater. The first set keeps
    // its time.
    timeline->ShiftSetTimesFrom(1, -1000, true);
    EXPECT_EQ(timeline->GetSetTimes(), (std::vector<long>{0, 5000, 9000}));
    // The positions follow at once: 5000 ms is 100 pixels and 9000 ms is 180, each added to 25.
    EXPECT_EQ(timeline->GetSetPositions(), (std::vector<int>{25, 125, 205}));
    timeline->ShiftSetTimesFrom(0, 500, false);
    EXPECT_EQ(timeline->GetSetTimes(), (std::vector<long>{0, 5000, 9000}));
}

TEST_F(TimelineMusic, SetsBeforeTheMusicStartStayReachableByScrolling) {
    Build({{8, 120.0f}, {8, 120.0f}});
    EXPECT_EQ(timeline->GetScrollLimit(), 25);
    timeline->SetScrollOffset(300);
    EXPECT_EQ(timeline->GetScrollOffset(), 25) << "time 0 never leaves the left edge in tempo mode";
    // Set 1 at -3000 ms lies 60 pixels left of time 0.
    UseLayoutTimes({-3000, 1000});
    // Set 1 lies at x 25 - 60 = -35. Bringing it back to x 25 takes 60 pixels more than the usual
    // limit, which gives 85.
    EXPECT_EQ(timeline->GetScrollLimit(), 25 - (25 - 60) + 25);
    timeline->SetScrollOffset(300);
    EXPECT_EQ(timeline->GetScrollOffset(), timeline->GetScrollLimit());
}

class TimelineZoom : public TimelineFixture {};

TEST_F(TimelineZoom, ZoomKeepsTheTimeUnderTheAnchorAndStaysInItsBounds) {
    Build({{64, 120.0f}, {8, 120.0f}});
    struct Case {
        float steps;
        double zoom;
        bool keepsAnchor;
    };
    // A zoom button step is 30 %, a wheel notch 5 %; far out, the start of the show stops the scroll.
    for (const Case& c : {Case{6.0f, 0.65, true}, Case{-6.0f, 0.35, true}, Case{1.0f, 0.525, true},
                          Case{-100.0f, 0.05, false}, Case{1000.0f, 10.0, true}}) {
        timeline->Reset();
        timeline->CalculateSetAndCount();
        // Scrolling well into the show first leaves room on the left, so the limit at its start
        // does not interfere with the anchor.
        timeline->SetScrollOffset(-400);
        const long before = timeline->GetTimeAtPosition(300);
        timeline->ZoomAt(c.steps, 300);
        EXPECT_DOUBLE_EQ(timeline->GetZoom(), c.zoom) << c.steps;
        if (c.keepsAnchor) {
            // A pixel is 25 / zoom milliseconds, so the time under the anchor may be off by one
            // pixel and 1 ms of rounding.
            EXPECT_NEAR(timeline->GetTimeAtPosition(300), before, 25.0 / c.zoom + 1) << c.steps;
        } else {
            EXPECT_EQ(timeline->GetScrollOffset(), 25);
        }
    }
    // At the left limit the start of the show stays put.
    timeline->Reset();
    timeline->CalculateSetAndCount();
    // Holding the time under x 300 would pull the start to about 300 - 275 * 1.3 = -57, but at the
    // limit the start wins over the anchor.
    timeline->ZoomAt(6.0f, 300);
    EXPECT_EQ(timeline->GetScrollOffset(), 25);
}

class TimelineRanges : public TimelineFixture {};

TEST_F(TimelineRanges, SnappingPutsBothEndsAtTheirSubsetStartsInOrder) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(2, 4);
    // 0 is the start and 1 the end. An unlocked end follows the current subset, so both are locked
    // before positions are put in by hand.
    timeline->LockPlaybackRange(0, true);
    timeline->LockPlaybackRange(1, true);
    PanelTimeline::PlaybackRange& range = timeline->GetPlaybackRangeTop();
    // The ends are given in reverse order on purpose. Start snaps to (3, 0, 0) and end to (2, 1,
    // 4), and then they change places. Here the count is relative to the set, so subset 1 starts
    // at 4 and not at 0.
    range.start.position = SetCountPosition(3, 0, 5);
    range.end.position = SetCountPosition(2, 1, 6);
    timeline->SnapPlaybackRange();
    EXPECT_EQ(timeline->GetPlaybackStart(), SetCountPosition(2, 1, 4));
    EXPECT_EQ(timeline->GetPlaybackEnd(), SetCountPosition(3, 0, 0));
    EXPECT_EQ(timeline->GetPlaybackRangeTop().end.markerX, timeline->GetCountPositions()[16]);
}


TEST_F(TimelineRanges, AnUnlockedRangeCoversTheCurrentSubset) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(2, 4);
    // Count 5 lies in subset 1 of set 2. The range runs from the start of that subset to the start
    // of the next one, which is set 3.
    sets->SetCurrentSetAndCount(2, 5);
    // Each end stands at the first count of its subset.
    EXPECT_EQ(timeline->GetPlaybackStart(), SetCountPosition(2, 1, 4));
    EXPECT_EQ(timeline->GetPlaybackEnd(), SetCountPosition(3, 0, 0));
    // With the end locked before the current subset, the start moves to the subset before the end.
    sets->SetCurrentSetAndCount(3, 0);
    // The end is written first and locked next, so the update that follows has to respect it and
    // can move just the start.
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(2, 1, 4);
    timeline->LockPlaybackRange(1, true);
    timeline->UpdatePlaybackRange();
    EXPECT_EQ(timeline->GetPlaybackStart(), SetCountPosition(2, 0, 0));
    EXPECT_EQ(timeline->GetPlaybackEnd(), SetCountPosition(2, 1, 4));
}

TEST_F(TimelineRanges, TheStackNeverEmptiesAndBadEndsAreRefused) {
    Build({{8, 120.0f}, {8, 120.0f}});
    timeline->PopPlaybackRange();
    // The bottom range is always there to be read, so popping it has no effect.
    EXPECT_EQ(timeline->GetPlaybackRangeDepth(), 1u);
    timeline->PushPlaybackRange();
    // The push copies the current range, and this lock goes on the copy. The range below stays
    // unlocked.
    timeline->LockPlaybackRange(0, true);
    timeline->PopPlaybackRange();
    EXPECT_FALSE(timeline->GetPlaybackRangeLock(0)) << "the pushed copy took the lock away with it";
    cdz::test::LogCapture log;
    timeline->LockPlaybackRange(2, true);
    EXPECT_FALSE(timeline->GetPlaybackRangeLock(2));
    EXPECT_TRUE(log.Contains("PanelTimeline::LockPlaybackRange loc=2 not in range"));
}

TEST_F(TimelineRanges, TheMarkerIsKeptBetweenTwentyAndEightyPercent) {
    Build({{32, 120.0f}, {32, 120.0f}, {8, 120.0f}});
    // With a width of 200 the marker has to stay between x 40 and x 160.
    timeline->SetTimelineWidth(200);
    struct Case {
        int set, count, scroll, markerAfter;
    };
    // Count x = 25 + 10 count at the first zoom, marker x 5 left of it.
    for (const Case& c : {Case{1, 9, 25, 110}, Case{1, 18, 25, 160}, Case{2, 20, -700, 40}}) {
        timeline->SetScrollOffset(c.scroll);
        sets->SetCurrentSetAndCount(c.set, c.count);
        timeline->KeepCursorVisible();
        EXPECT_EQ(timeline->GetPositionMarkerX(), c.markerAfter) << c.set << ":" << c.count;
    }
}

class TimelineFile : public TimelineFixture {};

TEST_F(TimelineFile, AMissingMusicFileIsReportedAndItsPathIsKeptForTheNextSave) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    // Loading asks its question straight away, so the answer has to be queued before LoadRecord.
    prompts.AnswerMessage(wxOK);
    Build({{8, 120.0f}, {8, 120.0f}});
    TimelineRecord record;
    record.useMusicTempo = true;
    record.setTimes = {0, 4000};
    record.hasMusic = true;
    record.musicPath = "/nowhere/show.mp3";
    record.showLength = 9000;
    timeline->LoadRecord(record);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_TRUE(prompts.Asked()[0].message.Contains("show.mp3"));
    EXPECT_FALSE(DrillMediaCtrl::Instance()->IsLoaded());
    EXPECT_TRUE(timeline->IsUsingMusicTempo());
    // The range still reaches the last set, with its end locked, although no music was loaded.
    EXPECT_EQ(timeline->GetPlaybackEnd(), SetCountPosition(2, 0, 0));
    EXPECT_TRUE(timeline->GetPlaybackRangeLock(1));

    // Saving goes into a fresh record, so the path, times and length found there must have been
    // kept by the timeline.
    TimelineRecord saved;
    timeline->SaveRecord(saved);
    EXPECT_TRUE(saved.hasMusic);
    EXPECT_EQ(saved.musicPath, record.musicPath);
    EXPECT_EQ(saved.setTimes, record.setTimes);
    EXPECT_EQ(saved.showLength, 9000);
    cdz::test::ScriptedPrompts::Uninstall();
}

}  // namespace
