/*
 * Tests the state that count events change, from its empty start through JSON and assignment to
 * the moment an event takes effect. The firing tests share one path: events go into a
 * CountControl, GetCurrentStatus hands those of one count to a CountEventState, and an event that
 * has to wait stays in the DelayedCountEvents queue until ApplyDueCountEvents finds its time
 * reached. That queue and the PerformerListSingleton are shared by the whole process, so the
 * fixture sets tempo and playing state before a test and stops playback after it. Time comes from
 * a manual clock, which makes the due times exact to the millisecond.
 */
#include "foundation/Ids.h"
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
#include "motion/DelayedCountEvents.h"
#include "performers/PerformerListSingleton.h"
#include "ManualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

namespace {

// The list of types leaves out 1703, which has no event, so GetEvent gives null for it just as for
// 0. The assert stops the test before the lines after it would dereference a null pointer.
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

    // An empty event still gets its entry, which is why there are eight, but a delay of 0 is left
    // out of it.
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
    // ApplyEvent takes effect at once and keeps the delay only as a value: the 1.0 given here is
    // simply part of the state and nothing waits for it. The events are temporaries, so the state
    // has to hold its own copies.
    state.ApplyEvent(CEAngleUpperBody(45.0f, CEAngleUpperBody::FACING_SIDE2, 1.0f));
    state.ApplyEvent(CEAngleLowerBody(-90.0f));
    // JSON stores equipment by name and an unknown name reads as 0, so 0 comes back from a round
    // trip although these tests set up no equipment list.
    state.ApplyEvent(CEEquipmentChange(0, 2.0f));
    state.ApplyEvent(CEAnimation(0.0f, "Slide", 0.2f, false));
    state.ApplyEvent(CEInstrumentPose(CEInstrumentPose::POSE_PLAYING, 0.0f, "Horns", false));
    state.ApplyEvent(CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    state.ApplyEvent(CEUniformChange("Blue"));
    state.ApplyEvent(CEEquipmentTexture("Silk", CEEquipmentTexture::TYPE_DRUMSET));
    // Set on the state's own event after the apply, to have a propagate value that the JSON of
    // this kind does not carry.
    state.GetAngleLowerBody()->SetPropagate(false);
}

// Equal dumps cannot show a lost propagate, because a kind that does not write it gives the same
// text either way. The flag is therefore checked apart: the lower body comes back as true, while
// animation and pose keep their false.
TEST(CountEventState, JsonRoundTripKeepsEveryEventButPropagateOfSixKinds) {
    CountEventState state;
    FillState(state);
    JsonValue json = JsonValue::object();
    state.EmitJson(json);

    CountEventState read;
    // EmitJson adds the eventState key itself, but ConvertJson expects the object beneath that
    // key.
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
    // Declared first and assigned afterwards, so that the assignment operator runs; an
    // initialization in one line would call the copy constructor instead.
    copy = state;
    EXPECT_EQ(copy.GetEventCounter(), 3);
    EXPECT_FALSE(copy.IsStanding());
    EXPECT_EQ(copy.GetUniformChange()->uniform, "Blue");
    EXPECT_FALSE(copy.GetAngleLowerBody()->GetPropagate());
    EXPECT_NE(copy.GetUniformChange(), state.GetUniformChange()) << "events are assigned in place, not shared";
    // Self-assignment must leave the texts intact. An assignment that cleared its target before
    // copying would lose the name here.
    copy = copy;
    EXPECT_EQ(copy.GetEquipmentTexture()->name, "Silk");
}

// Playback at 500 ms per count, so a delay of 1.5 counts is due 750 ms after its count.
class CountEventFiring : public ::testing::Test {
protected:
    void SetUp() override {
        PerformerListSingleton::GetInstance()->SetTimePerCount(500);
        PerformerListSingleton::GetInstance()->SetPlaying(true);
    }
    // StopPlayback empties the shared queue, so an event still waiting cannot reach the next test.
    // A time per count of 0 leaves no tempo behind by which a delay could be waited.
    void TearDown() override {
        PerformerListSingleton::GetInstance()->StopPlayback();
        PerformerListSingleton::GetInstance()->SetTimePerCount(0);
    }
    // Moves the clock on and runs the pump once, as the window side's timer does.
    void AdvanceAndPump(long long ms) {
        // The clock has to move first, because the pump applies what is due at the clock's present
        // time.
        _clock.Advance(ms);
        cdz::misc::ApplyDueCountEvents();
    }
    // An empty state has the angle 0 and the firing tests use other angles, so 0 means that the
    // event has not been applied.
    float LowerBodyAngle() const { return _state.GetAngleLowerBody()->angle; }

    cdz::test::ManualClock _clock;
    CountControl _control;
    CountEventState _state;
};

// The third argument of GetCurrentStatus decides whether delays are waited. With false the event
// of count 6 applies at once, keeps its delay of 2.0 as a value and puts nothing into the queue.
TEST_F(CountEventFiring, UndelayedEventsApplyAtOnceWhateverTheFlag) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f));
    _control.AddCountEvent(4, new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    _control.GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    EXPECT_EQ(LowerBodyAngle(), 30.0f);
    EXPECT_EQ(_state.GetMarchingTechnique()->style, CEMarchingTechnique::STYLE_CRAB);

    _control.AddCountEvent(6, new CEAngleLowerBody(60.0f, 2.0f));
    _control.GetCurrentStatus(6, _state, false, 0);
    EXPECT_EQ(LowerBodyAngle(), 60.0f) << "without threads a delay is not waited";
    EXPECT_EQ(_state.GetAngleLowerBody()->GetDelay(), 2.0f);
    EXPECT_TRUE(DelayedCountEvents::Get().IsEmpty());
}

// Playback asks the control at every count: it must apply exactly what the count's own
// object applies, in its order, also after the control's events were edited.
TEST_F(CountEventFiring, EachCountAppliesWhatItsOwnObjectApplies) {
    _control.AddCountEvent(-1, new CEAngleLowerBody(10.0f));
    _control.AddCountEvent(0, new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    _control.AddCountEvent(3, new CEAngleLowerBody(30.0f));
    _control.AddCountEvent(3, new CEUniformChange("Coats"));
    _control.AddCountEvent(3, new CEAngleUpperBody(15.0f, CEAngleUpperBody::FACING_SIDE2, 0.0f));
    _control.AddCountEvent(7, new CEInstrumentPose(CEInstrumentPose::POSE_PLAYING, 0.0f, "Horns", false));
    auto expectEveryCount = [&](const char* stage) {
        // Both states live through the whole loop, so an event missed at one count keeps showing
        // at the later counts until another event of its kind replaces it. The range from -2 to 12
        // starts before the first event and ends after the last one.
        CountEventState fast;
        CountEventState own;
        for (int count = -2; count <= 12; ++count) {
            _control.GetCurrentStatus(count, fast, false, 0);
            // A count without events may have no object. The own state then stays as it was, and
            // the control must leave the other one unchanged too.
            if (const CountObject* object = _control.GetCountObject(count)) {
                object->GetCurrentStatus(own, false, 0);
            }
            JsonValue fastJson = JsonValue::object();
            JsonValue ownJson = JsonValue::object();
            fast.EmitJson(fastJson);
            own.EmitJson(ownJson);
            EXPECT_EQ(fastJson, ownJson) << stage << " count " << count;
            EXPECT_EQ(fast.GetEventCounter(), own.GetEventCounter()) << stage << " count " << count;
        }
    };
    expectEveryCount("as built");
    // The edits follow a full pass on purpose: whatever the control worked out during that pass
    // must now reflect an event removed from count 3, a new count 5 and a second event at count 7.
    _control.DeleteCountEvent(cdz::kEventUniformChange, 3);
    _control.AddCountEvent(5, new CEUniformChange("Capes"));
    _control.AddCountEvent(7, new CEAngleLowerBody(-45.0f));
    expectEveryCount("after edits");
}

// Asking for count 3 does not catch up on the event of count 2, so a caller that skips a count
// loses that count's events.
TEST_F(CountEventFiring, OnlyTheExactCountIsApplied) {
    _control.AddCountEvent(2, new CEAngleLowerBody(30.0f));
    _control.GetCurrentStatus(3, _state, false, 0);
    EXPECT_EQ(LowerBodyAngle(), 0.0f);
}

// The delay holds back only its own event: the uniform changes at the count, the angle 1.5 * 500 =
// 750 ms later. The applied event still carries its delay of 1.5.
TEST_F(CountEventFiring, DelayedEventWaitsBesideTheUndelayedOnesOfItsCount) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 1.5f));
    _control.AddCountEvent(4, new CEUniformChange("Coats"));
    _control.GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    EXPECT_EQ(_state.GetUniformChange()->uniform, "Coats");
    EXPECT_EQ(LowerBodyAngle(), 0.0f);

    AdvanceAndPump(750);
    EXPECT_EQ(LowerBodyAngle(), 30.0f);
    EXPECT_EQ(_state.GetAngleLowerBody()->GetDelay(), 1.5f);
    EXPECT_TRUE(DelayedCountEvents::Get().IsEmpty());
}

struct DueCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    long long msPerCount;
    float delay;
    long long due;  // ms after the count; 0 for a wait that is not waited
};
// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes.
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
class DelayedCountEventDue : public CountEventFiring, public ::testing::WithParamInterface<DueCase> {};

// The wait is approached in two steps, for example 749 ms and then 1 ms, so that both an early and
// a late event fail.
TEST_P(DelayedCountEventDue, AppliesWhenTheClockReachesItsTimeAndNotBefore) {
    const DueCase c = GetParam();
    PerformerListSingleton::GetInstance()->SetTimePerCount(c.msPerCount);
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, c.delay));
    _control.GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    if (c.due > 0) {
        AdvanceAndPump(c.due - 1);
        EXPECT_EQ(LowerBodyAngle(), 0.0f);
    }
    // A wait that is not waited is applied by the next pump, the clock standing still.
    AdvanceAndPump(c.due > 0 ? 1 : 0);
    EXPECT_EQ(LowerBodyAngle(), 30.0f);
}

// The due times are delay times tempo: 0.5 * 333 = 166.5 is cut to 166, and 10 * 500 = 5000 is
// still waited. 12 * 500 = 6000 is over the limit, and such a wait is dropped altogether, not
// shortened to 5000. Without a tempo, or with a negative delay, there is no wait either.
INSTANTIATE_TEST_SUITE_P(TempoAndCap, DelayedCountEventDue,
                         ::testing::Values(DueCase{"CountsAtTheTempo", 500, 1.5f, 750},
                                           DueCase{"TruncatedToTheMillisecond", 333, 0.5f, 166},
                                           DueCase{"FiveSecondsAreWaited", 500, 10.0f, 5000},
                                           DueCase{"LongerWaitsAreNot", 500, 12.0f, 0}, DueCase{"NoTempo", 0, 3.0f, 0},
                                           DueCase{"NegativeDelay", 500, -1.0f, 0}),
                         [](const ::testing::TestParamInfo<DueCase>& info) { return std::string(info.param.name); });

// The limit is sharp: 10.01 counts at 500 ms make 5005 ms, which gives 0.
TEST(CountEventWait, FollowsTempoAndCap) {
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 1.5), 750);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 10.0), 5000);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, 10.01), 0);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(333, 0.5), 166);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(500, -1.0), 0);
    EXPECT_EQ(cdz::misc::GetCountEventWaitMs(0, 4.0), 0);
}

TEST_F(CountEventFiring, APumpRunningLateAppliesEventsInTheOrderOfTheirTimes) {
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 1.5f));  // due at 750
    _control.AddCountEvent(5, new CEAngleLowerBody(60.0f, 0.2f));  // counted at 500, due at 600
    _control.GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    _clock.Advance(500);
    _control.GetCurrentStatus(5, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    // The clock now stands at 800, past both times. The 60 due at 600 must go first and the 30 due
    // at 750 second; in the order of queueing the angle would end at 60.
    AdvanceAndPump(300);
    EXPECT_EQ(LowerBodyAngle(), 30.0f) << "the event due last stays in force";
}

// One count is 500 ms here, so an event left in the queue would be applied by the pump after 1000
// ms and show as an angle of 30.
TEST_F(CountEventFiring, StoppingPlaybackOrClosingTheDrillDropsWaitingEvents) {
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"playback stopped", [] { PerformerListSingleton::GetInstance()->StopPlayback(); }},
        {"drill closed", [] { PerformerListSingleton::GetInstance()->Reset(); }},
    };
    _control.AddCountEvent(4, new CEAngleLowerBody(30.0f, 1.0f));
    for (const auto& [name, end] : ends) {
        _control.GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
        end();
        EXPECT_TRUE(DelayedCountEvents::Get().IsEmpty()) << name;
        AdvanceAndPump(1000);
        EXPECT_EQ(LowerBodyAngle(), 0.0f) << name;
    }
}

// One event is counted for two states, and one of these is destroyed together with the control
// that owns the event. The pump must pass over the dead state and still serve the living one.
TEST_F(CountEventFiring, StateOrEventGoneBeforeTheTimeIsHarmless) {
    auto state = std::make_unique<CountEventState>();
    auto control = std::make_unique<CountControl>();
    control->AddCountEvent(4, new CEAnimation(1.0f, "Spin"));
    control->GetCurrentStatus(4, *state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    control->GetCurrentStatus(4, _state, true, PerformerListSingleton::GetInstance()->GetTimePerCount());
    // Both go before the 500 ms are over, so the queue may rely neither on the state's address nor
    // on the control's event.
    state.reset();
    control.reset();
    AdvanceAndPump(500);
    EXPECT_EQ(_state.GetAnimation()->animationName, "Spin") << "the event's own copy is applied";
    EXPECT_TRUE(DelayedCountEvents::Get().IsEmpty());
}

}  // namespace
