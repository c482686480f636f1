/*
 * Plays small drills on a clock the tests move by hand and checks the set, count, position and
 * metronome beats that come out. A test builds its sets, shapes the playback range, calls
 * StartPlayback and then steps; a step advances the clock and lets the main panel update once, so
 * playback gets no further than the test takes it. At tempo 120 a count lasts 500 ms and at 160 it
 * lasts 375 ms, which is where the expected times come from.
 */
#include "motion/MOMulti.h"
#include "motion/MotionControl.h"
#include "performers/PerformerSetData.h"

#include "TimelineTestSupport.h"

#include <cmath>

namespace {

using cdz::test::TimelineFixture;

constexpr long long kFrameMs = 16;

class Playback : public TimelineFixture {
protected:
    // Steps frame by frame until playback stops or the limit passes; returns the frames run.
    int RunUntilStopped(int limit = 10000) {
        int frames = 0;
        // The limit keeps a playback that never ends from hanging the run: 10000 frames of 16 ms
        // are 160 seconds of show, far more than the drills here need.
        while (performers->IsPlaying() && frames < limit) {
            Step(kFrameMs);
            ++frames;
        }
        return frames;
    }
};

TEST_F(Playback, ASingleSetCannotBePlayed) {
    Build({{8, 120.0f}});
    // One set leaves playback no second set to move to, so the call must leave it off.
    performers->StartPlayback();
    EXPECT_FALSE(performers->IsPlaying());
    EXPECT_EQ(performers->GetFunctionList().GetGroupMemberCount("PLS"), 1);
}

TEST_F(Playback, CountsAdvanceOnTheClockAndTheRunStopsAtTheEndOfTheSubset) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(1, 4);
    sets->SetCurrentSetAndCount(1, 0);
    std::shared_ptr<Performer> walker = AddWalker();
    performers->StartPlayback();
    ASSERT_TRUE(performers->IsPlaying());
    // A step of no time gives playback its first update at count 0, so the times below are
    // measured from there.
    Step(0);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    // Count 1 lies one count (500 ms) after count 0.
    Step(495);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    Step(5);
    EXPECT_EQ(sets->GetCurrentCount(), 1);
    // Halfway through count 2 the walker is 2.5 of 8 counts along its first move.
    Step(750);
    // 1250 ms have passed since count 0, and the first move goes from x 0 to x 1 over 8 counts:
    // 2.5 / 8 = 0.3125.
    EXPECT_NEAR(walker->GetPosition()[0], 2.5f / 8.0f, 1e-3);
    RunUntilStopped();
    // The range was the first subset (counts 0 to 4): stopped at its end, back at its start.
    EXPECT_FALSE(performers->IsPlaying());
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 4);
}

TEST_F(Playback, PlayingTheWholeShowStopsAtTheLastSet) {
    Build({{8, 120.0f}, {4, 120.0f}, {8, 120.0f}});
    // Playback runs over the range on top of the stack. This one lies over the user's own, ends at
    // count 0 of set 3 and has both ends locked.
    timeline->PushPlaybackRange();
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
    timeline->LockPlaybackRange(0, true);
    timeline->LockPlaybackRange(1, true);
    performers->StartPlayback();
    const long long started = clock.Now();
    RunUntilStopped();
    EXPECT_EQ(sets->GetCurrentSet(), 3);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    // 12 counts of 500 ms from count 0, to within one frame.
    EXPECT_NEAR(static_cast<double>(clock.Now() - started), 6000.0, kFrameMs);
    EXPECT_EQ(timeline->GetPlaybackRangeDepth(), 1u) << "stopping gives the user's range back";
}

TEST_F(Playback, TheSelectionHandlesStandWherePlaybackStopped) {
    Build({{8, 120.0f}, {4, 120.0f}, {8, 120.0f}});
    std::shared_ptr<Performer> walker = AddWalker();
    // AddWalker has put the walker at x 2 in set 3; this overwrites it, so the place at the stop
    // is well away from the start.
    walker->SetFieldPosition(VECTOR3(16.0f, 8.0f, 0.0f), 3, 0);
    sets->SetCurrentSetAndCount(1, 0);
    performers->SelectPerformer(walker->GetName(), false);
    performers->UpdateSelectionBounds(true, true);
    // One selected performer gives bounds of no size, so a corner is its own position, here still
    // that of set 1.
    ASSERT_EQ(performers->GetExpandWidget().GetFirstCorner(), VECTOR3(0.0f, 0.0f, 0.0f));
    timeline->PushPlaybackRange();
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
    timeline->LockPlaybackRange(0, true);
    timeline->LockPlaybackRange(1, true);
    performers->StartPlayback();
    RunUntilStopped();
    ASSERT_EQ(sets->GetCurrentSet(), 3);
    EXPECT_EQ(performers->GetExpandWidget().GetFirstCorner(), VECTOR3(16.0f, 8.0f, 0.0f));
    EXPECT_EQ(performers->GetExpandWidget().GetSecondCorner(), VECTOR3(16.0f, 8.0f, 0.0f));
    EXPECT_EQ(performers->GetRotateWidget().GetCentre(), VECTOR2(16.0f, 8.0f));
}

TEST_F(Playback, SpeedsScaleTheClock) {
    struct Case {
        int speed;
        long long msToSet2;
    };
    // Set 1 lasts 8 counts of 500 ms: 4000 ms at speed 0, four times as long at speed 1 and a
    // quarter of it at speed 2.
    for (const Case& c : {Case{0, 4000}, Case{1, 16000}, Case{2, 1000}}) {
        // The fixture prepares one drill per test, so a pass throws the last one away first. The
        // clock runs on through this, hence the new start time taken below.
        TearDown();
        SetUp();
        Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
        timeline->LockPlaybackRange(1, true);
        timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
        performers->SetPlaybackSpeed(c.speed);
        performers->StartPlayback();
        const long long started = clock.Now();
        while (performers->IsPlaying() && sets->GetCurrentSet() < 2) {
            Step(kFrameMs);
        }
        EXPECT_NEAR(static_cast<double>(clock.Now() - started), static_cast<double>(c.msToSet2), 4.0 * kFrameMs)
            << "speed " << c.speed;
    }
}

TEST_F(Playback, LoopingStartsAgainAtTheStartOfTheRange) {
    Build({{8, 120.0f}, {8, 120.0f}});
    timeline->SetLoopPlayback(true);
    performers->StartPlayback();
    int laps = 0;
    int previous = 0;
    // 600 frames are 9600 ms and a lap over set 1 takes 4000 ms, so two laps are done after about
    // 8000 ms and a third is under way.
    for (int frame = 0; frame < 600; ++frame) {
        Step(kFrameMs);
        const int count = sets->GetCurrentCount();
        // Within a lap the count does not fall, so a smaller count means the range has begun
        // again.
        if (count < previous) ++laps;
        previous = count;
    }
    EXPECT_TRUE(performers->IsPlaying());
    EXPECT_GE(laps, 2);
    EXPECT_EQ(sets->GetCurrentSet(), 1);
}

TEST_F(Playback, ChangingTheTimeSourceKeepsThePositionGoing) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    timeline->LockPlaybackRange(1, true);
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
    performers->StartPlayback();
    Step(0);
    for (int i = 0; i < 60; ++i) Step(kFrameMs);
    const long long before = performers->GetPlaybackPosition();
    // The music starts and becomes the clock: its position is the show's position.
    clock.Advance(kFrameMs);
    // The position goes straight to update, past the main panel, just as if music were playing at
    // that point.
    performers->update(before + kFrameMs, true);
    EXPECT_EQ(performers->GetPlaybackPosition(), before + kFrameMs);
    performers->update(before + 2 * kFrameMs, true);
    EXPECT_EQ(performers->GetPlaybackPosition(), before + 2 * kFrameMs);
    // The music stops while playback runs: the clock carries on from there, no jump, no end.
    Step(kFrameMs);
    EXPECT_TRUE(performers->IsPlaying());
    EXPECT_NEAR(static_cast<double>(performers->GetPlaybackPosition()), static_cast<double>(before + 2 * kFrameMs),
                kFrameMs);
}

TEST_F(Playback, StoppingReturnsToTheSubsetStartWithThePerformersWhereTheyStopped) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(1, 4);
    timeline->LockPlaybackRange(1, true);
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
    performers->StartPlayback();
    Step(0);
    while (sets->GetCurrentCount() < 6) Step(kFrameMs);
    // The stop comes at count 6, in the subset that begins at count 4, so playback must go back to
    // 4 and not to the start of the set.
    performers->StartPlayback();  // the play button again: a stop
    EXPECT_FALSE(performers->IsPlaying());
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 4);
}

TEST_F(Playback, MetronomeBeatsLandOnTheCountsAt160) {
    Build({{8, 160.0f}, {8, 160.0f}, {8, 160.0f}});
    timeline->LockPlaybackRange(1, true);
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
    timeline->SetMetronomeOn(true);
    std::vector<long long> beats;
    main->GetMetronome().SetSound([&]() { beats.push_back(clock.Now()); });
    // An uneven frame rate, as a busy machine gives.
    const long long frames[] = {16, 17, 15, 16, 20, 12, 16};
    performers->StartPlayback();
    const long long started = clock.Now();
    Step(0);
    // 2000 frames are about 32 seconds against 6 seconds of playback; the bound ends the loop if
    // playback does not stop.
    for (int i = 0; performers->IsPlaying() && i < 2000; ++i) Step(frames[i % 7]);
    // Beats from count 1 of sets 1 and 2; playback stops as set 3 begins.
    ASSERT_EQ(beats.size(), 16u);
    // Beat 0 is due after 375 ms and beat 15 after 16 * 375 = 6000 ms, the moment set 3 begins.
    for (size_t k = 0; k < beats.size(); ++k) {
        // Count 0 is where the run starts; count 1 comes 375 ms later.
        const long long due = started + 375 * static_cast<long long>(k + 1);
        EXPECT_GE(beats[k], due) << "beat " << k;
        // A beat can sound only when a frame comes, so it may trail its count by up to the longest
        // frame above, 20 ms.
        EXPECT_LE(beats[k] - due, 20) << "beat " << k << " more than a frame late";
    }
}

TEST_F(Playback, TheMetronomeIsSilentWhileSwitchedOffAndAfterTheStop) {
    Build({{8, 160.0f}, {8, 160.0f}, {8, 160.0f}});
    timeline->SetMetronomeOn(true);
    int beats = 0;
    main->GetMetronome().SetSound([&]() { ++beats; });
    performers->StartPlayback();
    Step(0);
    for (int i = 0; i < 40; ++i) Step(kFrameMs);  // past count 1: beating
    const int heard = beats;
    EXPECT_GT(heard, 0);
    timeline->SetMetronomeOn(false);
    // These frames run from 640 to 1280 ms and cross the counts at 750 and 1125 ms, which would
    // have sounded with the switch on.
    for (int i = 0; i < 40; ++i) Step(kFrameMs);
    EXPECT_EQ(beats, heard);
    performers->StopPlayback();
    // Switched on again after the stop, so the silence that follows is due to the stop and not to
    // the switch.
    timeline->SetMetronomeOn(true);
    clock.Advance(5000);
    main->UpdateView();
    EXPECT_EQ(beats, heard);
}

TEST_F(Playback, AWalkerOnATwoLegMoveDoesNotJumpBetweenFrames) {
    Build({{16, 120.0f}, {8, 120.0f}});
    std::shared_ptr<Performer> walker = AddWalker();
    // An L-shaped move: 8 steps east, then 8 north.
    MotionControl* motion = walker->GetSetData(1)->GetMotionControl();
    auto multi = std::make_shared<MOMulti>();
    // The last argument is the share of the set at which the leg ends, counted from the start of
    // the set, so two equal legs take 0.5 and 1.0.
    auto leg = [](float x0, float y0, float x1, float y1, float end) {
        auto move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
        move->SetBeginPosition(VECTOR3(x0, y0, 0));
        move->SetEndPosition(VECTOR3(x1, y1, 0));
        move->SetPercentOfSet(end);
        return move;
    };
    multi->AddMove(leg(0, 0, 8, 0, 0.5f));
    multi->AddMove(leg(8, 0, 8, 8, 1.0f));
    multi->SetCounts(16);
    // Replaces what AddWalker left for this set, so the two legs are the whole path.
    motion->GetMoveList() = {multi};
    motion->CalculatePercentOfSet(16);
    timeline->LockPlaybackRange(1, true);
    timeline->GetPlaybackRangeTop().end.position = SetCountPosition(2, 0, 0);
    performers->StartPlayback();
    Step(0);
    VECTOR3 last = walker->GetPosition();
    float largest = 0.0f;
    for (;;) {
        Step(kFrameMs);
        // The frame that ends playback is not measured: a stop may place the walker anew, and that
        // is no jump in play.
        if (!performers->IsPlaying()) break;
        largest = std::max(largest, GetLength(walker->GetPosition() - last));
        last = walker->GetPosition();
    }
    // 16 steps in 8 s: about 0.03 a frame; a jump between the legs would be several steps.
    EXPECT_LT(largest, 0.1f);
}

}  // namespace
