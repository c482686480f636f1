#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountEventState.h"
#include "motion/ThreadCountEvent.h"
#include "performers/PerformerListSingleton.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the GUI thread's queued calls until done() holds or the timeout passes;
// the elapsed time in milliseconds.
long long PumpUntil(const std::function<bool()>& done, Clock::time_point start, std::chrono::milliseconds timeout) {
    while (!done() && Clock::now() - start < timeout) {
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, Clock::now(), time);
}

TEST(CountEventState, NewStateHoldsTheEmptyEventOfEveryKind) {
    CountEventState state;
    const int types[] = {1700, 1701, 1702, 1704, 1705, 1706, 1707, 1708};
    for (int type : types) {
        ASSERT_NE(state.GetEvent(type), nullptr) << type;
        EXPECT_EQ(state.GetEvent(type)->GetType(), type);
        EXPECT_EQ(state.GetEvent(type)->GetDelay(), 0.0f);
        EXPECT_TRUE(state.GetEvent(type)->GetPropagate());
    }
    EXPECT_EQ(state.GetEvent(1703), nullptr);
    EXPECT_EQ(state.GetEvent(0), nullptr);
    EXPECT_EQ(state.GetInstrumentPose()->poseType, CEInstrumentPose::POSE_ATTENTION);
    EXPECT_EQ(state.GetMarchingTechnique()->style, CEMarchingTechnique::STYLE_STRAIGHT_LEG);
    EXPECT_EQ(state.GetAnimation()->fadeInTime, 0.5f);

    JsonValue json = JsonValue::object();
    state.EmitJson(json);
    const JsonValue& upper = json["eventState"]["angleUpperBody"];
    EXPECT_EQ(upper["facingType"], "none");
    EXPECT_EQ(upper["angle"], 0.0);
    EXPECT_FALSE(upper.contains("delay"));
    EXPECT_EQ(json["eventState"].size(), 8u);
}

// A state whose every event differs from the empty one.
void FillState(CountEventState& state) {
    state.ApplyEvent(CEAngleUpperBody(45.0f, CEAngleUpperBody::FACING_SIDE2, 1.0f));
    state.ApplyEvent(CEAngleLowerBody(-90.0f));
    state.ApplyEvent(CEEquipmentChange(0, 2.0f));
    state.ApplyEvent(CEAnimation(0.0f, "Slide", 0.2f, false));
    state.ApplyEvent(CEInstrumentPose(CEInstrumentPose::POSE_PLAYING, 0.0f, "Horns", false));
    state.ApplyEvent(CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    state.ApplyEvent(CEUniformChange("Blue"));
    state.ApplyEvent(CEEquipmentTexture("Silk", CEEquipmentTexture::TYPE_DRUMSET));
    state.GetAngleLowerBody()->SetPropagate(false);
}

TEST(CountEventState, JsonRoundTripKeepsEveryEventButPropagateOfSixKinds) {
    CountEventState state;
    FillState(state);
    JsonValue json = JsonValue::object();
    state.EmitJson(json);

    CountEventState read;
    read.ConvertJson(json["eventState"]);
    JsonValue again = JsonValue::object();
    read.EmitJson(again);
    EXPECT_EQ(again.dump(), json.dump());
    EXPECT_TRUE(read.GetAngleLowerBody()->GetPropagate());
    EXPECT_FALSE(read.GetAnimation()->GetPropagate());
    EXPECT_FALSE(read.GetInstrumentPose()->GetPropagate());
    EXPECT_EQ(read.GetAngleUpperBody()->GetDelay(), 1.0f);
}

TEST(CountEventState, AssignmentCopiesEventsAndCounterNotTheFlag) {
    CountEventState state;
    FillState(state);
    state.SetEventCounter(3);
    state.SetStanding(true);

    CountEventState copy;
    copy = state;
    EXPECT_EQ(copy.GetEventCounter(), 3);
    EXPECT_FALSE(copy.IsStanding());
    EXPECT_EQ(copy.GetUniformChange()->uniform, "Blue");
    EXPECT_FALSE(copy.GetAngleLowerBody()->GetPropagate());
    EXPECT_NE(copy.GetUniformChange(), state.GetUniformChange()) << "events are assigned in place, not shared";
    copy = copy;
    EXPECT_EQ(copy.GetEquipmentTexture()->name, "Silk");
}

class CountEventFiring : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::GetInstance()->SetTimePerCount(500);
        PerformerListSingleton::GetInstance()->SetPlaying(true);
    }
    void TearDown() override {
        PerformerListSingleton::GetInstance()->StopPlayback();
        PerformerListSingleton::GetInstance()->SetTimePerCount(0);
        PumpFor(std::chrono::milliseconds(20));
    }
    CountControl _control;
    CountEventState _state;
};

TEST_F(CountEventFiring, UndelayedEventsApplyAtOnceWhateverTheFlag) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f));
    _control.AddCountEvent(4, new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    _control.GetCurrentStatus(4, _state, true);
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 30.0f);
    EXPECT_EQ(_state.GetMarchingTechnique()->style, CEMarchingTechnique::STYLE_CRAB);

    _control.AddCountEvent(6, new CEAngleLowerBody(60.0f, 2.0f));
    _control.GetCurrentStatus(6, _state, false);
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 60.0f) << "without threads a delay is not waited";
    EXPECT_EQ(_state.GetAngleLowerBody()->GetDelay(), 2.0f);
}

TEST_F(CountEventFiring, OnlyTheExactCountIsApplied) {
    _control.AddCountEvent(2, new CEAngleLowerBody(30.0f));
    _control.GetCurrentStatus(3, _state, false);
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 0.0f);
}

TEST_F(CountEventFiring, DelayedEventAppliesAfterItsDelay) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 1.5f));
    _control.AddCountEvent(4, new CEUniformChange("Coats"));
    const Clock::time_point start = Clock::now();
    _control.GetCurrentStatus(4, _state, true);
    EXPECT_EQ(_state.GetUniformChange()->uniform, "Coats");
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 0.0f);

    const long long elapsed =
        PumpUntil([&] { return _state.GetAngleLowerBody()->angle == 30.0f; }, start, std::chrono::seconds(5));
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 30.0f);
    EXPECT_EQ(_state.GetAngleLowerBody()->GetDelay(), 1.5f);
    // 1.5 counts at 500 ms per count.
    EXPECT_GE(elapsed, 745);
    EXPECT_LE(elapsed, 1500);
}

TEST_F(CountEventFiring, WaitsAboveFiveSecondsOrWithoutTempoFireAtOnce) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 12.0f));  // 6000 ms
    Clock::time_point start = Clock::now();
    _control.GetCurrentStatus(4, _state, true);
    long long elapsed =
        PumpUntil([&] { return _state.GetAngleLowerBody()->angle == 30.0f; }, start, std::chrono::seconds(3));
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 30.0f);
    EXPECT_LT(elapsed, 400);

    PerformerListSingleton::GetInstance()->SetTimePerCount(0);
    _control.AddCountEvent(5, new CEAngleLowerBody(50.0f, 3.0f));
    start = Clock::now();
    _control.GetCurrentStatus(5, _state, true);
    elapsed = PumpUntil([&] { return _state.GetAngleLowerBody()->angle == 50.0f; }, start, std::chrono::seconds(3));
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 50.0f);
    EXPECT_LT(elapsed, 400);
}

TEST(CountEventWait, FollowsTempoAndCap) {
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 1.5), 750);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 10.0), 5000);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 10.01), 0);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(333, 0.5), 166);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, -1.0), 0);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(0, 4.0), 0);
}

TEST_F(CountEventFiring, StoppingPlaybackDropsWaitingEvents) {
    PerformerListSingleton::GetInstance()->SetTimePerCount(100);
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 1.0f));
    _control.GetCurrentStatus(4, _state, true);
    PerformerListSingleton::GetInstance()->StopPlayback();
    PumpFor(std::chrono::milliseconds(400));
    EXPECT_EQ(_state.GetAngleLowerBody()->angle, 0.0f);
}

TEST_F(CountEventFiring, StateOrEventGoneBeforeTheDelayIsHarmless) {
    PerformerListSingleton::GetInstance()->SetTimePerCount(100);
    auto state = std::make_unique<CountEventState>();
    auto control = std::make_unique<CountControl>();
    control->AddCountEvent(4, new CEAnimation(1.0f, "Spin"));
    control->GetCurrentStatus(4, *state, true);
    control->GetCurrentStatus(4, _state, true);
    state.reset();
    control.reset();
    const long long elapsed = PumpUntil([&] { return _state.GetAnimation()->animationName == "Spin"; }, Clock::now(),
                                        std::chrono::seconds(3));
    EXPECT_EQ(_state.GetAnimation()->animationName, "Spin") << "the event's own copy fires";
    EXPECT_LT(elapsed, 2000);
}

}  // namespace
