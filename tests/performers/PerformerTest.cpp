/*
 * Drives a performer through a drill built by the fixture and checks where it stands, which
 * subsets and forms it has, and which events are in force. Tests that change the drill's structure
 * often make the change on both the drill and the performer list, since each holds its own side of
 * the sets. Many event tests add an event at a count of one set and then read the start state of
 * later sets, where a propagating event must show up. The last test steps through the whole drill
 * and compares the performer's state with one worked out directly from the moves and events.
 */
#include "performers/Performer.h"
#include "CaseNames.h"

#include "PerformerTestSupport.h"
#include "LogCapture.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "motion/Bezier.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountObject.h"
#include "motion/CountEventState.h"
#include "motion/MotionControl.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerSubsetData.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "sets/SetCommands.h"
#include "performers/PerformanceEventCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>

class PerformerTest : public PerformerFixture {
protected:
    // Gives the events placed at counts inside a set, as opposed to the start state that
    // StartUniform reads.
    CountControl* Events(const std::shared_ptr<Performer>& p, int set) {
        return p->GetSetData(set)->GetMotionControl()->GetCountControl();
    }
    // Reads the uniform in force as the set begins, so it shows what earlier sets have carried
    // into this one.
    std::string StartUniform(const std::shared_ptr<Performer>& p, int set) {
        return p->GetSetData(set)->GetEventState()->GetUniformChange()->uniform;
    }
};

TEST_F(PerformerTest, NewPerformerHasTheDefaults) {
    // Made outside the list and the drill, so it has no set data at all.
    auto p = std::make_shared<Performer>();
    EXPECT_EQ(p->GetSetDataCount(), 0);
    EXPECT_EQ(p->GetPosition(), VECTOR3());
    EXPECT_TRUE(p->IsDisplayed());
    EXPECT_FALSE(p->IsProp());
    EXPECT_EQ(p->GetChair(), "1st");
    EXPECT_EQ(p->GetAbility(), 5);
    EXPECT_EQ(p->GetMarkerImage(), "X3.png");
    EXPECT_EQ(p->GetMarkerColour(), wxColour(0, 0, 0, 255));
    EXPECT_EQ(p->GetUniform(), "Cadenzia");
    EXPECT_EQ(p->GetModelName(), PerformerModels::kMaleModelName);
}

namespace {
// The default drum set and flag of a program with its libraries, and the profiles it is handed.
class ProfileModels : public InstalledModels {
public:
    wxString GetDefaultEquipmentProfile(const wxString& model) override {
        return model == kMaleModelName ? drumSet : flag;
    }
    void SetEquipmentProfile(const wxString& model, int instance, const wxString& profile) override {
        // Each call is appended as model#instance, a space, the profile and a semicolon, so a test
        // can search for one whole profile name.
        handed += model.utf8_string() + "#" + std::to_string(instance) + " " + profile.utf8_string() + "; ";
    }
    wxString drumSet = "Tarn Blue";
    wxString flag = "Pennant";
    std::string handed;
};
}  // namespace

// A body starts with the default drum set (the first model) or flag (the other) as its
// equipment profile; without one it keeps none and says so.
TEST_F(PerformerTest, DefaultEventsGiveTheDefaultDrumSetOrFlag) {
    Build({{8}, {8}});
    ProfileModels models;
    auto drummer = Add(0, 0);
    auto guard = Add(1, 0);
    guard->SetModel(PerformerModels::kFemaleModelName);
    // Forgets whatever was handed over while the performers were set up, so that only the two
    // resets below are recorded.
    models.handed.clear();
    drummer->ResetDefaultEvents();
    guard->ResetDefaultEvents();
    for (const auto& [performer, name, kind] :
         {std::tuple{drummer, "Tarn Blue", int(CEEquipmentTexture::TYPE_DRUMSET)},
          std::tuple{guard, "Pennant", int(CEEquipmentTexture::TYPE_FLAG)}}) {
        // The profile must be in the start state of both sets, not just the first.
        for (int set : {1, 2}) {
            const CEEquipmentTexture* texture = performer->GetSetData(set)->GetEventState()->GetEquipmentTexture();
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(wxString(texture->name), name) << "set " << set;
            EXPECT_EQ(texture->eqType, kind) << "set " << set;
        }
    }
    EXPECT_NE(models.handed.find(" Tarn Blue; "), std::string::npos) << models.handed;
    EXPECT_NE(models.handed.find(" Pennant; "), std::string::npos) << models.handed;

    // Empty names stand for a program without default profiles.
    models.drumSet.clear();
    models.flag.clear();
    cdz::test::LogCapture log;
    auto plain = Add(2, 0);
    plain->ResetDefaultEvents();
    EXPECT_TRUE(log.Contains("Performer::SetDefaultEventValue: DefaultDrumSetProfile doesn't exist"));
    EXPECT_TRUE(wxString(plain->GetSetData(1)->GetEventState()->GetEquipmentTexture()->name).empty());
}

TEST_F(PerformerTest, LookupsOutsideTheRecordsFailWithTheirMessages) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    cdz::test::LogCapture log;
    // Sets are numbered from 1, so in a drill of two sets both 0 and 3 lie outside the records.
    EXPECT_EQ(p->GetSetData(0), nullptr);
    EXPECT_EQ(p->GetSetData(3), nullptr);
    EXPECT_TRUE(log.Contains("Performer::GetSetData Performer 1 doesn't have set 3"));
    // A set without a record still yields a usable label: length 40, direction (0, 1).
    EXPECT_FLOAT_EQ(p->GetLabelLength(3, 0), 40.0f);
    EXPECT_EQ(p->GetLabelVector(3, 0), VECTOR2(0, 1));
    EXPECT_FALSE(p->IsValidSetSubset(1, 1));
    EXPECT_TRUE(p->IsValidSetSubset(2, 0));
}

TEST_F(PerformerTest, StandsAtTheMidpointHalfwayAndFollowsACurvedMoveAtEveryCount) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(8, 4, 0), 2, 0);
    // Count 4 of 8 is halfway along the straight move from (0, 0) to (8, 4).
    ExpectPoint(p->ComputePositionAt(1, 4), VECTOR3(4, 2, 0));
    ExpectPoint(p->ComputePositionAt(1, 0), VECTOR3(0, 0, 0));
    // The last set has no next picture to move to, so every count gives its start position.
    ExpectPoint(p->ComputePositionAt(2, 3), VECTOR3(8, 4, 0));
    // Counts outside the set and sets beyond the records give start positions.
    ExpectPoint(p->ComputePositionAt(1, -1), VECTOR3(0, 0, 0));
    // Valid counts run from 0 to 7. Count 8 gives the start of set 1, not the start of set 2 at
    // (8, 4).
    ExpectPoint(p->ComputePositionAt(1, 8), VECTOR3(0, 0, 0));
    ExpectPoint(p->ComputePositionAt(9, 2), VECTOR3(0, 0, 0));

    // The curve keeps the ends of the straight move but bends through (4, 6), so a result taken
    // from the straight line would differ.
    Bezier curve(3, {VECTOR3(0, 0, 0), VECTOR3(4, 6, 0), VECTOR3(8, 4, 0)});
    curve.SetAllSegmentTypes(3);
    p->SetPathForSubset(1, std::make_shared<Bezier>(curve), 0);
    // Computing by count and placing by percent must agree with the curve itself; count 2, for
    // example, is 0.25 of the set.
    for (int count = 0; count < 8; ++count) {
        ExpectPoint(p->ComputePositionAt(1, count), curve.GetPointAt(count / 8.0f));
        p->SetPositionAtPercent(1, count / 8.0);
        ExpectPoint(p->GetPosition(), curve.GetPointAt(count / 8.0f));
    }
    p->UpdateCurrentPosition(1, 2);
    ExpectPoint(p->GetPosition(), curve.GetPointAt(0.25f));
}

TEST_F(PerformerTest, FacingAndStepSizeAtACount) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(0, 4, 0), 2, 0);
    const MotionControl* motion = p->GetSetData(1)->GetMotionControl();
    const Bezier line(2, {VECTOR3(0, 0, 0), VECTOR3(0, 4, 0)});
    // The facing at count 3 is that at the end of the step just begun: (3 + 1) / 8 = 0.5 of the
    // path.
    EXPECT_NEAR(motion->GetAngleAtCount(3), line.GetAngleAt(0.5f), 1e-3f);
    // The path is 4 long and takes 8 counts, so each step is 0.5.
    EXPECT_NEAR(p->GetStepSizeAtCount(1, 3), 0.5f, 1e-4f);
    EXPECT_NEAR(p->GetLargestStepAtCount(1, 3), 0.5f, 1e-4f);
    EXPECT_NEAR(p->GetLengthOfPathForSet(1, 0), 4.0f, 1e-4f);
    EXPECT_FALSE(p->IsSubsetStationary(1, 0));
    EXPECT_TRUE(p->IsSubsetStationary(2, 0));
    EXPECT_FLOAT_EQ(p->GetStepRate(1, 0), 1.0f);
    p->SetStepTiming(1, 0, 2.0f);
    EXPECT_FLOAT_EQ(p->GetStepRate(1, 0), 2.0f);
    // A set without data reports the normal rate of 1.
    EXPECT_FLOAT_EQ(p->GetStepRate(7, 0), 1.0f);
}

// One step size with the animation and blend ratio it must lead to.
struct BlendCase {
    float stepSize;
    int animation;
    float ratio;
};
class PerformerBlend : public PerformerFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(PerformerBlend, AnimationAndRatioFollowTheStepSize) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    // The set has 8 counts, so a distance of eight steps makes each step exactly the size under
    // test.
    p->SetFieldPosition(VECTOR3(GetParam().stepSize * 8, 0, 0), 2, 0);
    int animation = 0;
    EXPECT_NEAR(p->GetBlendRatio(&animation), GetParam().ratio, 2e-3f);
    EXPECT_EQ(animation, GetParam().animation);
}
// The last two sizes share an animation and differ only in ratio. The size is passed through
// TestNameOf because a test name cannot contain a decimal point.
INSTANTIATE_TEST_SUITE_P(StepSizes, PerformerBlend,
                         ::testing::Values(BlendCase{0.02f, 1610, 0.427f}, BlendCase{0.1f, 1611, 0.262f},
                                           BlendCase{0.3f, 1612, 0.4f}, BlendCase{1.0f, 1612, 1.0f}),
                         [](const auto& info) { return "Step" + cdz::test::TestNameOf(::testing::PrintToString(info.param.stepSize)); });

TEST_F(PerformerTest, FlipMirrorsAboutTheCentreAndLabelsFollowSubsetZero) {
    Build({{8}, {8}});
    auto p = Add(4, 3);
    // Only x is mirrored about the centre at 10: 4 becomes 16, and y stays 3. The performer's
    // current position must follow at once.
    p->FlipPosition(0, VECTOR3(10, 0, 0), 1, 0);
    ExpectPoint(p->GetPositionAt(1, 0), VECTOR3(16, 3, 0));
    ExpectPoint(p->GetPosition(), VECTOR3(16, 3, 0));
    p->SetLabelVector(VECTOR2(1, 0), 20, 1, 0);
    // The vector returned is direction times length, (1, 0) * 20.
    EXPECT_EQ(p->GetLabelVector(1, 0), VECTOR2(20, 0));
    // A new last set is labelled like subset 0 of the set before it.
    p->SetFieldPosition(VECTOR3(), 3, 0);
    EXPECT_EQ(p->GetLabelVector(3, 0), p->GetLabelVector(2, 0));
}

TEST_F(PerformerTest, NextAndPreviousSubsetsWalkAcrossSets) {
    Build({{4, 4}, {8}, {8}});
    auto p = Add(0, 0);
    // The last argument is the count at which the new subset starts, matching the drill's split
    // into 4 and 4.
    p->AddSubset(1, 1, 4);
    int set = 0, subset = 0;
    EXPECT_TRUE(p->GetNextSubset(1, 0, &set, &subset));
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(1, 1));
    EXPECT_TRUE(p->GetNextSubset(1, 1, &set, &subset));
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(2, 0));
    // Nothing follows the last subset of the last set: the call fails, and the outputs name the
    // place it started from.
    EXPECT_FALSE(p->GetNextSubset(3, 0, &set, &subset));
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(3, 0));
    // A subset the performer lacks steps down first.
    EXPECT_TRUE(p->GetNextSubset(2, 3, &set, &subset));
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(3, 0));

    // This finds the move that leads to a stop. Nothing comes before (1, 0), so it yields itself,
    // while (2, 0) is reached by the move of (1, 1).
    p->FindMotionObjectAt(1, 0, &set, &subset);
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(1, 0));
    p->FindMotionObjectAt(2, 0, &set, &subset);
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(1, 1));
    p->FindMotionObjectAt(1, 1, &set, &subset);
    EXPECT_EQ(std::make_pair(set, subset), std::make_pair(1, 0));
}

TEST_F(PerformerTest, FormNamesOnlyLandOnRecordsThatExist) {
    Build({{8}, {8}, {4, 4}});
    auto p = Add(0, 0);
    cdz::test::LogCapture log;
    // The drill has subset 1 in set 3, but this performer has no record for it, and naming a form
    // must not create one.
    EXPECT_FALSE(p->SetFormW("Form 2 Set 3 Subset 1"));
    EXPECT_TRUE(log.Contains("Performer::SetForm subset (3, 1) doesn't exist for performer '1'"));
    EXPECT_FALSE(p->SetFormW("Group A"));
    EXPECT_TRUE(log.Contains("Performer::SetForm - Form name is not of proper format: 'Group A'"));
    EXPECT_TRUE(p->SetFormW("Form 2 Set 3 Subset 0"));
    EXPECT_TRUE(p->IsOnForm("Form 2 Set 3 Subset 0"));
    // The name must match in full. Another form at the same set and subset leaves the record as it
    // is.
    p->RemoveFormWithName("Form 7 Set 3 Subset 0");
    EXPECT_EQ(p->GetFormName(3, 0), "Form 2 Set 3 Subset 0");
    p->RemoveFormWithName("Form 2 Set 3 Subset 0");
    EXPECT_EQ(p->GetFormName(3, 0), "");
    EXPECT_TRUE(p->SetFormW("BullPen 0 Set 1 Subset 0"));
    // A BullPen name lands one set later than the set it mentions: Set 1 goes to the record of set
    // 2.
    EXPECT_EQ(p->GetFormName(2, 0), "BullPen 0 Set 1 Subset 0");
}

TEST_F(PerformerTest, InsertingAndDeletingSetsKeepsRecordsAndMovesInStep) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(4, 0, 0), 2, 0);
    p->SetFieldPosition(VECTOR3(8, 0, 0), 3, 0);
    // Deleting the middle set joins set 1's moves to the old set 3's picture.
    list->DeleteSet(2);
    // The list changes the performers' records and the drill its own sets, so both must delete the
    // set before they are compared.
    dls->DeleteSet(2);
    ExpectInStep();
    // The move of set 1 now runs from 0 to 8, so count 4 gives 4. Its former target at 4 would
    // have given 2.
    ExpectPoint(p->ComputePositionAt(1, 4), VECTOR3(4, 0, 0));
    // Deleting the last set leaves a new last set that stands still.
    list->DeleteSet(2);
    dls->DeleteSet(2);
    ExpectInStep();
    ExpectPoint(p->ComputePositionAt(1, 4), VECTOR3(0, 0, 0));
    cdz::test::LogCapture log;
    // A performer keeps its last set: neither this call nor DeletePosition takes the count below
    // 1.
    list->DeleteSet(1);
    EXPECT_EQ(p->GetSetDataCount(), 1);
    p->DeletePosition(1);
    EXPECT_TRUE(log.Contains("Performer::DeletePosition set 1 is out of bounds"));
    EXPECT_EQ(p->GetSetDataCount(), 1);
}

TEST_F(PerformerTest, SplittingInFrontOfASplitRenumbersTheLaterSubsets) {
    Build({{16}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(16, 0, 0), 2, 0);
    dls->SplitSubsetAt(1, 8);
    // The performer stops at count 8, where the drill was just split, halfway along the move of 16
    // and so at (8, 0).
    p->AddSubset(1, 1, 8);
    p->SetLabelVector(VECTOR2(0, 1), 30, 1, 1);
    // Splits subset 0 at count 4, which makes the old subset 1 into subset 2.
    ASSERT_TRUE(SetCommands::InsertSubset(1, 0, 4));

    ASSERT_EQ(dls->GetDrillSetAt(1)->GetSubsetCount(), 3);
    const auto& records = p->GetSetData(1)->GetSubsetRecords();
    ASSERT_EQ(records.size(), 3u);
    for (int subset = 0; subset < 3; ++subset) {
        EXPECT_EQ(records[subset].GetSubset(), subset);
    }
    // The label of 30 was given to subset 1 and must have travelled with its record to number 2.
    EXPECT_FLOAT_EQ(p->GetSetData(1)->GetSubsetData(2, false)->GetLabelLength(), 30.0f);
    // HasSubset is about stops, not records: subset 1 has a record here, yet the performer walks
    // through it without stopping.
    EXPECT_TRUE(p->HasSubset(1, 2));
    EXPECT_FALSE(p->HasSubset(1, 1));
    // The clean-up after a load keeps the new subset one the performer passes through: no stop is
    // added there, and the later stop keeps its place.
    p->DeleteOrphanedSetsAndSubsets();
    EXPECT_FALSE(p->HasSubset(1, 1));
    EXPECT_EQ(p->GetSetData(1)->GetSubsetRecords().size(), 3u);
    ExpectPoint(p->GetPositionAt(1, 2), VECTOR3(8, 0, 0));
    ExpectPoint(p->ComputePositionAt(1, 4), VECTOR3(4, 0, 0));
    // Three records but only two moves, since the subset passed through adds none, and the moves
    // still add up to 16 counts.
    EXPECT_EQ(p->GetSetData(1)->GetMotionControl()->GetMoveList().size(), 2u);
    EXPECT_EQ(p->GetSetData(1)->GetMotionControl()->GetTotalCounts(), 16);
}

TEST_F(PerformerTest, RevertToAnUnreachableTargetEndsWithAClearResult) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(4, 0, 0), 2, 0);
    cdz::test::LogCapture log;
    // With start and end equal there is nothing to do, which counts as success and is logged.
    EXPECT_TRUE(p->Revert(2, 0, 2, 0, true, true));
    EXPECT_TRUE(log.Contains("Performer::Revert: Start and end are the same."));
    // Forward from set 3 never reaches set 1.
    EXPECT_FALSE(p->Revert(3, 0, 1, 0, true, true));
    EXPECT_TRUE(log.Contains("can't be reached"));
    // Stepping back from set 3 to set 1 holds the start position of set 3 through the way.
    p->SetFieldPosition(VECTOR3(8, 0, 0), 3, 0);
    // The last argument gives the direction, false being backwards. The one before it chooses
    // between filling every stop on the way and skipping them.
    EXPECT_TRUE(p->Revert(3, 0, 1, 0, true, false));
    ExpectPoint(p->GetPositionAt(1, 0), VECTOR3(8, 0, 0));
    ExpectPoint(p->GetPositionAt(2, 0), VECTOR3(8, 0, 0));
    // Skipping over copies the target's position.
    p->SetFieldPosition(VECTOR3(1, 1, 0), 1, 0);
    // Without stepping through, it is the start that changes: set 3 takes the position of set 1,
    // (1, 1).
    EXPECT_TRUE(p->Revert(3, 0, 1, 0, false, true));
    ExpectPoint(p->GetPositionAt(3, 0), VECTOR3(1, 1, 0));
}

TEST_F(PerformerTest, APropagatingEventBecomesTheStartStateOfLaterSets) {
    Build({{8}, {8}, {8}, {8}, {8}});
    auto p = Add(0, 0);
    // The later change is added first, so the one added next in set 2 finds set 4 already
    // occupied.
    p->AddCountEvent(4, 0, new CEUniformChange("Green"));
    p->AddCountEvent(2, 4, new CEUniformChange("Blue"));
    // The change comes at count 4, after set 2 has begun, so the start state of set 2 keeps the
    // old uniform.
    EXPECT_EQ(StartUniform(p, 2), "Cadenzia");
    EXPECT_EQ(StartUniform(p, 3), "Blue");
    // Set 4 has its own uniform change at count 0: the carry stops before it.
    EXPECT_EQ(StartUniform(p, 4), "Green");
    EXPECT_EQ(StartUniform(p, 5), "Green");

    // An event at count 0 without delay is the start state of its own set.
    auto* unpropagated = new CEUniformChange("Gold");
    // Without propagation the event is not carried to later sets, but at count 0 it still sets the
    // start of its own set.
    unpropagated->SetPropagate(false);
    p->AddCountEvent(5, 0, unpropagated);
    EXPECT_EQ(StartUniform(p, 5), "Gold");

    // A later event in a set stops the carry after that set's start state.
    p->AddCountEvent(4, 6, new CEUniformChange("Red"));
    // 1707 is the id by which uniform changes are found and deleted. With Green gone, the Blue
    // from set 2 reaches the start of set 4.
    p->DeleteCountEvent(4, 0, 1707);
    EXPECT_EQ(StartUniform(p, 4), "Blue");
    // The Red at count 6 of set 4 would carry on into set 5, but the Gold at count 0 there takes
    // precedence.
    EXPECT_EQ(StartUniform(p, 5), "Gold");

    // Deleting the only earlier change restores the default from the start of the drill.
    p->DeleteCountEvent(2, 4, 1707);
    EXPECT_EQ(StartUniform(p, 3), "Cadenzia");
    EXPECT_EQ(StartUniform(p, 4), "Cadenzia");
}

TEST_F(PerformerTest, MovingDeletingAndTallyingEvents) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->AddEquipmentChange(2, 3, 1901);
    // A change inside set 2 shows up as the start state of set 3.
    EXPECT_EQ(p->GetSetData(3)->GetEventState()->GetEquipmentChange()->equipment, 1901);
    // The arguments are the event's id, then the target set and count, then the source set and
    // count. Moving an event onto its own place must not lose it.
    p->MoveCountEvent(1702, 2, 3, 2, 3);
    EXPECT_TRUE(Events(p, 2)->HasCountEvent(1702, 3));
    p->MoveCountEvent(1702, 3, 5, 2, 3);
    EXPECT_FALSE(Events(p, 2)->HasCountEvent(1702, 3));
    EXPECT_TRUE(Events(p, 3)->HasCountEvent(1702, 5));
    // The change now happens at count 5 within set 3, so it is no longer in force when that set
    // starts.
    EXPECT_EQ(p->GetSetData(3)->GetEventState()->GetEquipmentChange()->equipment, 0);

    PerformanceEventCount tally;
    EXPECT_TRUE(p->GetPerformanceEventTally(3, 5, &tally));
    EXPECT_NE(tally.GetGroups()->FindGroup("equipmentChange"), nullptr);
    // The tally holds a group for the event at this count and none for the current performer.
    EXPECT_EQ(tally.GetGroups()->FindGroup("CURRENT_PERFORMER"), nullptr);
    cdz::test::LogCapture log;
    PerformanceEventCount none;
    // Set 0 does not exist, so the call fails and logs the reason.
    EXPECT_FALSE(p->GetPerformanceEventTally(0, 0, &none));
    EXPECT_TRUE(log.Contains("Performer::GetPerformanceEventTally: Invalid set=0"));

    // Deleting a set withdraws its events first.
    p->AddCountEvent(2, 2, new CEUniformChange("Blue"));
    EXPECT_EQ(StartUniform(p, 3), "Blue");
    list->DeleteSet(2);
    dls->DeleteSet(2);
    // The old set 3 is now set 2, and the Blue it had received from the deleted set must be gone
    // from its start state.
    EXPECT_EQ(StartUniform(p, 2), "Cadenzia");
}

TEST_F(PerformerTest, InsertingTheFirstSetMovesItsCountZeroEvents) {
    Build({{8}});
    auto p = Add(2, 2);
    p->AddCountEvent(1, 0, new CEUniformChange("Blue"));
    dls->SetCurrentSetAndCount(1, 0);
    // The -1 puts the new set in front of set 1, so the old first set becomes set 2.
    dls->AddNewSet(8, -1, true, false);
    ExpectInStep();
    ExpectPoint(p->GetPositionAt(1, 0), VECTOR3(2, 2, 0));
    ExpectPoint(p->GetPositionAt(2, 0), VECTOR3(2, 2, 0));
    // The event moves to the new first set, so the uniform is in force from the start of the
    // drill. Set 2 then receives it as a carried state instead of holding its own event.
    EXPECT_TRUE(Events(p, 1)->HasCountEvent(1707, 0));
    EXPECT_FALSE(Events(p, 2)->HasCountEvent(1707, 0));
    EXPECT_EQ(StartUniform(p, 2), "Blue");
}

// The label is the tag as text, whether plain ASCII, other UTF-8 or none; written into a text
// kept from one performer to the next, it holds nothing of the label before.
TEST_F(PerformerTest, LabelIsTheTagAsText) {
    // The tag bytes are split from the digits 12 because a hex escape would otherwise take the
    // digits into itself.
    const std::pair<std::string, wxString> cases[] = {
        {"A1", "A1"},
        {"", ""},
        {"A long tag of plain ASCII", "A long tag of plain ASCII"},
        {"\xC3\x9C" "12", wxString(L"\u00DC" "12")},
        {"T\xE6\x8E\x92", wxString(L"T\u6392")},
    };
    // Starts longer than any tag and is reused in every round, so leftovers of an earlier label
    // would show.
    wxString kept = "a label longer than any of these tags";
    for (const auto& [tag, label] : cases) {
        Performer p;
        p.SetTag(tag);
        EXPECT_EQ(p.GetLabel(), label) << tag;
        p.GetLabel(kept);
        EXPECT_EQ(kept, label) << tag;
    }
}

TEST_F(PerformerTest, GroupNamesPropAndMarkerColour) {
    auto p = std::make_shared<Performer>("9");
    p->AddGroupName("Brass");
    // A name added twice is stored once, and removing a name that is not there does nothing.
    p->AddGroupName("Brass");
    p->RemoveGroupName("Never");
    EXPECT_EQ(p->GetGroupNames(), (std::vector<std::string>{"Brass"}));
    p->RemoveGroupName("Brass");
    EXPECT_TRUE(p->GetGroupNames().empty());

    auto* prop = new Prop;
    p->SetProp(prop);
    EXPECT_TRUE(p->IsProp());
    // Releasing hands the raw pointer back to the caller, which then has to delete the prop
    // itself.
    EXPECT_EQ(p->ReleaseProp(), prop);
    EXPECT_FALSE(p->IsProp());
    delete prop;

    p->SetMarkerColour(wxColour(255, 0, 51, 10));
    // Each channel is divided by 255, so 51 becomes 0.2. The alpha of 10 is not taken over: the
    // drawing colour stays opaque.
    EXPECT_FLOAT_EQ(p->GetMarkerColourGL()[0], 1.0f);
    EXPECT_FLOAT_EQ(p->GetMarkerColourGL()[2], 0.2f);
    EXPECT_FLOAT_EQ(p->GetMarkerColourGL()[3], 1.0f);
    p->IncrementSelectedEvents();
    p->IncrementSelectedEvents();
    p->DecrementSelectedEvents();
    EXPECT_EQ(p->GetSelectedEventCount(), 1);
}

TEST_F(PerformerTest, UniformsOfEveryEventAreCollected) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    p->AddCountEvent(1, 3, new CEUniformChange("Blue"));
    p->AddCountEvent(2, 5, new CEUniformChange("Red"));
    p->AddCountEvent(2, 1, new CEUniformChange("Gold"));
    std::set<wxString> names;
    p->CollectUniforms(names);
    // The set holds the starting uniform as well as that of each event, in whichever set and at
    // whichever count it stands.
    EXPECT_EQ(names, (std::set<wxString>{"Cadenzia", "Blue", "Red", "Gold"}));
    // The performer has the default male model, so its uniforms are listed for that model and the
    // other gets none.
    EXPECT_EQ(list->GetUniformsForModel(PerformerModels::kMaleModelName), names);
    EXPECT_TRUE(list->GetUniformsForModel(PerformerModels::kFemaleModelName).empty());
}

TEST_F(PerformerTest, LowerBodyAnglesAreNeverCarriedAndStartStatesCanBeRebuilt) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->AddCountEvent(2, 2, new CEAngleLowerBody(45.0f));
    EXPECT_FLOAT_EQ(p->GetSetData(3)->GetEventState()->GetAngleLowerBody()->angle, 45.0f);
    // Adding the event wrote 45 into set 3. Resetting it to 0 by hand makes it visible whether
    // reapplying carries the angle again.
    p->GetSetData(3)->SetDefaultEvent(CEAngleLowerBody(0.0f));
    p->ReapplyCountEvent(2, 2, 1701);
    EXPECT_FLOAT_EQ(p->GetSetData(3)->GetEventState()->GetAngleLowerBody()->angle, 0.0f);

    p->AddCountEvent(2, 4, new CEUniformChange("Blue"));
    // Puts a wrong value in the start state on purpose, so that only a real recomputation can
    // bring back Blue.
    p->GetSetData(3)->SetDefaultEvent(CEUniformChange("Stale"));
    p->RecomputeStartStates(1, 3);
    EXPECT_EQ(StartUniform(p, 3), "Blue");
    // The change at count 4 of set 2 must not reach back to the start of that set.
    EXPECT_EQ(StartUniform(p, 2), "Cadenzia");
}

TEST_F(PerformerTest, CurrentEventStatesFollowTheCount) {
    Build({{8}, {8}});
    auto p = Add(0, 0);
    p->AddCountEvent(1, 3, new CEUniformChange("Blue"));
    // An event takes effect from its own count on: at 2 the old uniform is still worn, at 3 the
    // new one.
    p->SetCurrentSetAndCount(1, 2, false);
    EXPECT_EQ(p->GetEventState()->GetUniformChange()->uniform, "Cadenzia");
    p->SetCurrentSetAndCount(1, 3, false);
    EXPECT_EQ(p->GetEventState()->GetUniformChange()->uniform, "Blue");
    cdz::test::LogCapture log;
    // Count 8 is one past the last count of the set, so no move covers it. The call logs this and
    // falls back to subset 0.
    p->SetCurrentSetAndCount(1, 8, false);
    EXPECT_TRUE(log.Contains("Performer::SetCurrentSetAndCount: MO out of range: loc=-1"));
    EXPECT_EQ(p->GetCurrentSubset(), 0);
}

TEST_F(PerformerTest, OrphanedSetsAreDeletedAfterALoad) {
    Build({{8}, {8}, {8}, {8}, {8}});
    auto p = Add(0, 0);
    p->ConvertSetToSubset(1, 0);
    // Converting subset 0 of set 1 changes nothing here; all five records remain.
    EXPECT_EQ(p->GetSetDataCount(), 5);
    list->DeleteSet(5);
    dls->DeleteSet(5);
    list->DeleteSet(4);
    dls->DeleteSet(4);
    auto q = Add(0, 0);
    EXPECT_EQ(q->GetSetDataCount(), 3);
    // Placing a performer just past its last record creates a new one, which gives this performer
    // sets 4 and 5 that the drill no longer has.
    for (int set = 4; set <= 5; ++set) q->SetFieldPosition(VECTOR3(), set, 0);
    ASSERT_EQ(q->GetSetDataCount(), 5);
    cdz::test::LogCapture log;
    q->DeleteOrphanedSetsAndSubsets();
    EXPECT_EQ(q->GetSetDataCount(), 3);
    EXPECT_TRUE(log.Contains("Performer::DeleteOrphanedSetsAndSubsets() Found Orphaned Set 5"));
    EXPECT_TRUE(log.Contains("Performer::DeleteOrphanedSetsAndSubsets() Found Orphaned Set 4"));
    ExpectInStep();
}

TEST_F(PerformerTest, LargestStepSizeTakesInFollowingHaltsWhenTheyAreMerged) {
    Build({{4, 4}, {8}, {8}});
    // The subset and the set that follow the first subset are both marked as halts, so merging can
    // take them in with it.
    dls->GetSubset(1, 1)->SetHalt(true);
    dls->GetSubset(2, 0)->SetHalt(true);
    auto p = Add(0, 0);
    p->AddSubset(1, 1, 4);
    p->SetFieldPosition(VECTOR3(2, 0, 0), 1, 1);
    p->SetFieldPosition(VECTOR3(2, 0, 0), 2, 0);
    p->SetFieldPosition(VECTOR3(10, 0, 0), 3, 0);
    GlobalSettings::Instance()->SetMergeSubsetHalts(false);
    // On its own, the first subset covers 2 in 4 counts, a step of 0.5.
    EXPECT_NEAR(p->GetLargestStepSize(1, 0), 0.5f, 1e-4f);
    GlobalSettings::Instance()->SetMergeSubsetHalts(true);
    // Merged, the step sizes are 0.5, then 0 while standing at (2, 0), then 8 over 8 counts in set
    // 2, so the largest is 1.
    EXPECT_NEAR(p->GetLargestStepSize(1, 0), 1.0f, 1e-4f);
    // The setting is global and outlives the test, so it is switched off again.
    GlobalSettings::Instance()->SetMergeSubsetHalts(false);
    // The last set has no move to hold at, which is reported as -1 rather than 0.
    EXPECT_EQ(p->GetStartHoldCounts(3, 0), -1);
    p->SetStartHoldCounts(1, 0, 2);
    EXPECT_EQ(p->GetStartHoldCounts(1, 0), 2);
    EXPECT_TRUE(p->HasSubholdInSubset(1, 0));
    // Setting the hold to 0 counts takes it away again.
    p->SetStartHoldCounts(1, 0, 0);
    EXPECT_EQ(p->GetStartHoldCounts(1, 0), 0);
}

TEST_F(PerformerTest, PropCarriersWriteTheirPropsToJsonAndReadOneOrAGroup) {
    auto carrier = std::make_shared<Performer>("4");
    auto* box = new Prop;
    box->SetSize(VECTOR3(1, 2, 3));
    carrier->SetProp(box);
    JsonValue array = JsonValue::array();
    carrier->EmitMetadataJson(array);
    ASSERT_EQ(array[0]["type"], "prop");
    ASSERT_EQ(array[0]["props"].size(), 1u);
    // Sizes are written at twenty times their value, so (1, 2, 3) becomes [20.0, 40.0, 60.0], and
    // reading must undo that.
    EXPECT_EQ(array[0]["props"][0]["size"], JsonValue::parse("[20.0, 40.0, 60.0]"));

    auto single = std::make_shared<Performer>("5");
    single->ConvertJson(array[0], JsonValue::object());
    // A list of one prop is read as a plain prop. IsMulti has to be checked before the cast below,
    // which does no check of its own.
    ASSERT_TRUE(single->IsProp() && single->GetProp() && !single->GetProp()->IsMulti());
    EXPECT_EQ(static_cast<Prop*>(single->GetProp())->GetSize(), VECTOR3(1, 2, 3));

    JsonValue two = array[0];
    // Doubling the entry makes a list of two, which must be read as a group instead of a single
    // prop.
    two["props"].push_back(two["props"][0]);
    auto grouped = std::make_shared<Performer>("6");
    grouped->ConvertJson(two, JsonValue::object());
    ASSERT_TRUE(grouped->GetProp() && grouped->GetProp()->IsMulti());
    EXPECT_EQ(static_cast<PropMulti*>(grouped->GetProp())->GetPropCount(), 2);
}

// Stepping to a count (outside playback) must leave exactly the events that the
// set's start and the set's events up to that count give, for this count and the
// next, and the subset of the move under way, also after events and moves are edited.
TEST_F(PerformerTest, SteppingToEveryCountMatchesTheSetsMovesAndEvents) {
    Build({{8}, {8}, {8}, {4}});
    auto p = Add(1, 1);
    dls->SplitSubsetAt(1, 4);
    // The drill's split and the performer's own stop are separate steps; without this one the
    // performer would walk through the new subset.
    p->AddSubset(1, 1, 4);
    dls->SplitSubsetAt(3, 3);
    p->AddSubset(3, 1, 3);
    ASSERT_EQ(p->GetSetData(1)->GetMotionControl()->GetSubsetCount(), 2);
    struct Placed {
        int set;
        int count;
        CountEvent* event;
    };
    // The events cover count 0, the last count of a set, and two kinds at the same count.
    const std::vector<Placed> placed = {
        {1, 0, new CEMarchingTechnique(CEMarchingTechnique::STYLE_STRAIGHT_LEG)},
        {1, 2, new CEAngleUpperBody(90.0f)},
        {1, 2, new CEAngleLowerBody(45.0f)},
        {1, 7, new CEEquipmentChange(3)},
        {2, 0, new CEAnimation(0.0f, "Wave")},
        {2, 3, new CEInstrumentPose(CEInstrumentPose::POSE_ATTENTION)},
        {2, 7, new CEUniformChange("Blue")},
        {3, 1, new CEEquipmentTexture("Stripes")},
        {3, 4, new CEAngleLowerBody(180.0f)},
        {3, 7, new CEUniformChange("Green")},
    };
    for (const Placed& at : placed) {
        // Every event carries on, so the start state of each later set depends on the events
        // before it.
        at.event->SetPropagate(true);
        p->AddCountEvent(at.set, at.count, at.event);
    }
    // Two states count as equal when their JSON text is the same, which compares everything that
    // is written in one go.
    const auto text = [](const CountEventState& state) {
        JsonValue json = JsonValue::object();
        state.EmitJson(json);
        return json.dump();
    };
    // Works out the expected state the slow way: a copy of the set's start state with each event
    // up to and including the count applied to it.
    const auto plain = [&](int set, int count) {
        CountEventState state = *p->GetSetData(set)->GetEventState();
        for (const auto& [at, object] : Events(p, set)->GetCountObjects()) {
            if (at >= 0 && at <= count) {
                object->GetCurrentStatus(state, false, 0);
            }
        }
        return text(state);
    };
    // Finds the move under way by adding up counts until the sum passes the count. In set 3, split
    // at 3, count 2 falls in subset 0, but at count 3 the sum of 3 is not greater, so subset 1 is
    // given.
    const auto plainSubset = [&](int set, int count) {
        int end = 0;
        for (const auto& move : std::as_const(*p->GetSetData(set)->GetMotionControl()).GetMoveList()) {
            end += move->GetCounts();
            if (end > count) {
                return move->GetSubset();
            }
        }
        return 0;
    };
    const auto expectEveryCount = [&](const char* stage) {
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            for (int count = 0; count < dls->GetCountsForSet(set); ++count) {
                dls->SetCurrentSetAndCount(set, count);
                // Keeps the next set within the drill, so that the expected state is always looked
                // up in a set that exists.
                const int nextSet = std::clamp(dls->GetNextSet(), 1, dls->GetNumberOfSets());
                // The expectation uses the count the drill reports after the step, not the loop's
                // own count.
                EXPECT_EQ(text(*p->GetEventState()), plain(set, dls->GetCurrentCount()))
                    << stage << " set " << set << " count " << count;
                EXPECT_EQ(p->GetCurrentSubset(), plainSubset(set, dls->GetCurrentCount()))
                    << stage << " set " << set << " count " << count;
                EXPECT_EQ(text(*p->GetNextEventState()), plain(nextSet, dls->GetNextCount()))
                    << stage << " next of set " << set << " count " << count;
            }
        }
    };
    expectEveryCount("as built");

    // The edits come after every count has been visited, so a state remembered from the first pass
    // would now be wrong.
    p->AddCountEvent(2, 4, new CEUniformChange("Red"));
    p->DeleteCountEvent(1, 2, cdz::kEventAngleLowerBody);
    // Moves the start of set 1's subset 1 from count 4 to count 2. The list must then be told, so
    // that the performers' moves follow.
    dls->MoveSubsetStart(2, 1, 1);
    list->UpdateAllForSetAndCount(2, 1, 1);
    // Confirms that the edit reached the performer's moves. With the old split at 4, count 2 would
    // still be in subset 0.
    ASSERT_EQ(plainSubset(1, 2), 1);
    expectEveryCount("after an edit");
}
