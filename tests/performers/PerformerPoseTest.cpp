#include "performers/PerformerTestSupport.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CountEventState.h"

// How a performer's two body halves face and step while it moves or stands.
struct PoseCase {
    const char* name;
    bool moving;
    int technique;
    int facingType;
    float lower;
    float upper;
    float expectedLower;
    int animationStep;  // added to the stepping animation that the step size chooses
};

class PerformerPose : public PerformerFixture, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PerformerPose, FacingChoosesTheLegsAndTheStep) {
    const PoseCase c = GetParam();
    Build({{8}, {8}});
    auto performer = Add(0, 0);
    if (c.moving) {
        performer->SetFieldPosition(VECTOR3(2, 0, 0), 2, 0);
    }
    dls->SetCurrentSetAndCount(1, 0);
    CountEventState* state = performer->GetEventState();
    state->GetMarchingTechnique()->style = c.technique;
    state->GetAngleUpperBody()->facingType = c.facingType;
    state->GetAngleUpperBody()->angle = c.upper;
    state->GetAngleLowerBody()->angle = c.lower;
    int baseAnimation = 1610;
    performer->GetBlendRatio(&baseAnimation);
    const Performer::BodyPose pose = performer->ComputeBodyPose(-1, 0, 0.0f);
    EXPECT_EQ(pose.moving, c.moving);
    EXPECT_NEAR(pose.lower, c.expectedLower, 1e-3f);
    EXPECT_EQ(pose.animation, baseAnimation + c.animationStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerformerPose,
                         ::testing::Values(PoseCase{"BackwardsAgainstTheDot", true, 1720, 1704, 0, 0, -180, 10},
                                           PoseCase{"CrabAt45", true, 1721, 0, 0, -45, 0, 6},
                                           PoseCase{"CrabAt135", true, 1721, 0, 0, -135, 0, 16},
                                           PoseCase{"CrabAt225", true, 1721, 0, 0, -225, 0, 13},
                                           PoseCase{"CrabAt315", true, 1721, 0, 0, -315, 0, 3},
                                           PoseCase{"CrabAt180TurnsLikeAStraightLeg", true, 1721, 0, 0, -180, -180, 10},
                                           PoseCase{"CrabFacingTheDot", true, 1721, 1703, 30, 99, 30, 0},
                                           PoseCase{"StandingTurnedAway", false, 1720, 0, 200, 0, 20, 0}),
                         [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

TEST_F(PerformerFixture, Performer_UpperBodyTurnsTheShortWayTowardsTheNextCount) {
    Build({{8}, {8}});
    auto performer = Add(0, 0);
    dls->SetCurrentSetAndCount(1, 0);
    performer->GetEventState()->GetAngleUpperBody()->angle = 170.0f;
    performer->GetNextEventState()->GetAngleUpperBody()->angle = -170.0f;
    EXPECT_NEAR(performer->ComputeBodyPose(1, 0, 0.5f).upper, 180.0f, 1e-3f);
    // Outside playback (set -1) the upper body is not blended, and the cache keeps the angles of that count.
    performer->GetEventState()->GetAngleUpperBody()->angle = 10.0f;
    EXPECT_NEAR(performer->ComputeBodyPose(-1, 0, 0.5f).upper, 10.0f, 1e-3f);
    performer->GetEventState()->GetAngleUpperBody()->angle = 20.0f;
    EXPECT_NEAR(performer->ComputeBodyPose(-1, 0, 0.5f).upper, 10.0f, 1e-3f);
}

TEST_F(PerformerFixture, Performer_LegsFollowThePathAndTakeTheEventAngleWhenTheyStop) {
    Build({{8}, {8}});
    auto performer = Add(0, 0);
    performer->SetFieldPosition(VECTOR3(0, 2, 0), 2, 0);
    dls->SetCurrentSetAndCount(1, 0);
    performer->AnimateLowerBody(1, 0, 0.5f, false);
    const float heading = performer->GetSetData(1)->GetMotionControl()->GetAngleAt(0.5f);
    EXPECT_NE(heading, 0.0f);
    EXPECT_NEAR(performer->GetEventState()->GetAngleLowerBody()->angle, heading, 1e-3f);
    EXPECT_FALSE(performer->GetEventState()->IsStanding());
    performer->AnimateLowerBody(1, 0, 0.0f, true);
    EXPECT_TRUE(performer->GetEventState()->IsStanding());
    EXPECT_NEAR(performer->GetEventState()->GetAngleLowerBody()->angle, 0.0f, 1e-3f);
    // A set the performer lacks changes nothing.
    performer->AnimateLowerBody(9, 0, 0.0f, false);
    EXPECT_EQ(performer->GetCurrentSet(), 1);
}
