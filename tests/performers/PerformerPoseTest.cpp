/*
 * Checks the angles, the stepping animation and the placement of a performer's body halves. The
 * tests choose the current set, write angles or technique straight into the performer's event
 * state, then ask for a pose, animate the legs or draw. The set argument -1 stands for being
 * outside playback, where the upper body is not blended towards the next count. Drawing is
 * observed through a stub painter and fixed root bones.
 */
#include "performers/PerformerTestSupport.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CountEventState.h"
#include "foundation/BodyPart.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Painter.h"

#include <cmath>
#include <vector>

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
        // 2 units to walk over 8 counts; without this the two sets share a position and the
        // performer stands.
        performer->SetFieldPosition(VECTOR3(2, 0, 0), 2, 0);
    }
    dls->SetCurrentSetAndCount(1, 0);
    CountEventState* state = performer->GetEventState();
    state->GetMarchingTechnique()->style = c.technique;
    state->GetAngleUpperBody()->facingType = c.facingType;
    state->GetAngleUpperBody()->angle = c.upper;
    state->GetAngleLowerBody()->angle = c.lower;
    int baseAnimation = 1610;
    // The step size chooses the base animation and writes it here, so the cases state an offset
    // from it and do not depend on that choice.
    performer->GetBlendRatio(&baseAnimation);
    const Performer::BodyPose pose = performer->ComputeBodyPose(-1, 0, 0.0f);
    EXPECT_EQ(pose.moving, c.moving);
    EXPECT_NEAR(pose.lower, c.expectedLower, 1e-3f);
    EXPECT_EQ(pose.animation, baseAnimation + c.animationStep);
}

// The crab cases at 45, 135, 225 and 315 degrees keep the legs at 0 and differ in the step; at 180
// the legs turn half round as when marching backwards. Standing legs at 200 are 160 away from an
// upper body at 0, so they turn half round to 200 - 180 = 20.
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
    // From 170 to -170 the short way is 20 degrees across 180, so halfway is 180. A plain average
    // would give 0, facing the opposite way.
    EXPECT_NEAR(performer->ComputeBodyPose(1, 0, 0.5f).upper, 180.0f, 1e-3f);
    // Outside playback (set -1) the upper body is not blended, and the cache keeps the angles of that count.
    performer->GetEventState()->GetAngleUpperBody()->angle = 10.0f;
    EXPECT_NEAR(performer->ComputeBodyPose(-1, 0, 0.5f).upper, 10.0f, 1e-3f);
    performer->GetEventState()->GetAngleUpperBody()->angle = 20.0f;
    // Still 10: the pose for this count was kept by the call before, and a changed event angle
    // does not renew it.
    EXPECT_NEAR(performer->ComputeBodyPose(-1, 0, 0.5f).upper, 10.0f, 1e-3f);
}

TEST_F(PerformerFixture, Performer_LegsFollowThePathAndTakeTheEventAngleWhenTheyStop) {
    Build({{8}, {8}});
    auto performer = Add(0, 0);
    performer->SetFieldPosition(VECTOR3(0, 2, 0), 2, 0);
    dls->SetCurrentSetAndCount(1, 0);
    performer->AnimateLowerBody(1, 0, 0.5f, false);
    const float heading = performer->GetSetData(1)->GetMotionControl()->GetAngleAt(0.5f);
    // Guards the next check, which a heading of 0 could pass without the legs having been turned
    // at all.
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

namespace {
// Bodies whose two halves have these root bones, drawn by a painter that keeps where the
// top half is put in its own turned frame.
class RootBoneModels : public InstalledModels {
public:
    bool GetRootBones(VECTOR3& b, VECTOR3& t) const override {
        b = bottom;
        t = top;
        return true;
    }
    VECTOR3 bottom{0.0f, 0.0f, 0.0f};
    VECTOR3 top{0.0f, 0.0f, 0.0f};
};

class TopHalfPainter : public Painter {
public:
    // Registers itself for as long as it lives, so declaring one in a test is enough to receive
    // the drawing.
    TopHalfPainter() { Painter::Set(this); }
    ~TopHalfPainter() override { Painter::Set(nullptr); }
    // A turn starts a new frame, so the offset is dropped; what RenderModel keeps is the last
    // translation since the last turn.
    void Rotate(float, float, float, float) override { moved = VECTOR3(); }
    void Translate(float x, float y, float z) override { moved = VECTOR3(x, y, z); }
    void RenderModel(int part) override {
        if (part == cdz::kBodyTop) {
            topAt.push_back(moved);
        }
    }
    VECTOR3 moved;
    std::vector<VECTOR3> topAt;
};
}  // namespace

// The top half stands where the bottom half's root bone carries it, turned from the legs'
// facing into the upper body's; the female's upper skeleton stands 0.0594 higher.
TEST_F(PerformerFixture, Performer_TopHalfRidesOnTheBottomHalfsRootBone) {
    Build({{8}});
    RootBoneModels models;
    TopHalfPainter painter;
    DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    const int style = display.GetPerformerStyle();
    display.SetPerformerStyle(cdz::kPerformerStyleFull);
    auto male = Add(0, 0);
    auto female = Add(1, 0);
    female->SetModel(PerformerModels::kFemaleModelName);
    dls->SetCurrentSetAndCount(1, 0);
    for (const auto& performer : {male, female}) {
        performer->GetEventState()->GetAngleLowerBody()->angle = 90.0f;
        performer->GetEventState()->GetAngleUpperBody()->angle = 0.0f;
    }
    models.bottom = VECTOR3(0.0f, 0.0f, 0.3f);
    models.top = VECTOR3(-0.02f, 0.0f, 0.28f);
    male->DrawModel(0, -1, 0, 0, 0.0f);
    female->DrawModel(0, -1, 0, 0, 0.0f);
    // Put back before the ASSERT below, which on failure leaves the test at once and would let the
    // global style leak into others.
    display.SetPerformerStyle(style);

    ASSERT_EQ(painter.topAt.size(), 2u);
    // bottom - top is (0.02, 0, 0.02). The legs face 90 degrees from the upper body, so the 0.02
    // along x swings entirely onto y; the height stays 0.3 - 0.28 = 0.02, plus 0.0594 for the
    // female.
    const VECTOR2 turned = RotateDegrees(VECTOR2(0.02f, 0.0f), 90.0);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(painter.topAt[i][0], turned[0], 1e-5f) << i;
        EXPECT_NEAR(painter.topAt[i][1], turned[1], 1e-5f) << i;
        EXPECT_NEAR(std::abs(painter.topAt[i][1]), 0.02f, 1e-5f) << "a quarter turn: " << i;
    }
    EXPECT_NEAR(painter.topAt[0][2], 0.02f, 1e-5f);
    EXPECT_NEAR(painter.topAt[1][2], 0.02f + 0.0594f, 1e-5f);
}
