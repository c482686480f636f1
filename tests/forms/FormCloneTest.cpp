/*
 * Checks a clone form, which repeats a pattern of points as a number of copies, each shifted and
 * turned further than the one before. Dots are stored copy by copy, so point j of copy i is dot 3
 * * i + j for the three-point pattern used here. The tests cover the shift, the turn about a
 * centre, and what happens to performers when the number of copies falls.
 */
#include "FormsTestSupport.h"
#include "forms/FormClone.h"
#include "foundation/FieldView.h"

#include <gtest/gtest.h>

namespace {
constexpr float kCloneTolerance = 1e-3f;

const std::vector<VECTOR3> kPattern = {VECTOR3(0, 0, 0), VECTOR3(0.5f, 0, 0), VECTOR3(0.5f, 0.5f, 0)};

std::shared_ptr<FormClone> ClonePattern() {
    auto clone = std::make_shared<FormClone>();
    clone->SetName("Form 0 Set 1 Subset 0");
    for (const VECTOR3& p : kPattern) clone->AddPoint(p);
    clone->Initialize();
    return clone;
}
}  // namespace

TEST_F(FormsFixture, FormClone_CopiesShiftByTheOffsetInTenthsOfTheMinorGridStep) {
    auto clone = ClonePattern();
    clone->SetCopies(4);
    ASSERT_EQ(clone->GetDotCount(), 12);
    // A new clone has an offset of 8 along x and none along y. The shift depends on the shared
    // field view's grid step, so it is read from there: 1.875 / 10 * 8 = 1.5.
    const float shift = FieldView::Get().GetMinorGridStep(0) / 10.0f * 8.0f;
    EXPECT_NEAR(shift, 1.5f, kCloneTolerance);  // a minor step of 1.875 field units
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(DotAt(*clone, 3 * i + j)[0], kPattern[j][0] + shift * i, kCloneTolerance);
            EXPECT_NEAR(DotAt(*clone, 3 * i + j)[1], kPattern[j][1], kCloneTolerance);
        }
    }
}

TEST_F(FormsFixture, FormClone_CopiesTurnAboutTheCentre) {
    auto clone = ClonePattern();
    // Without an offset only the turn is left. Copy i is turned by i * 90 degrees about (3, 0), so
    // the first point of copy 2 goes from (0, 0) to (6, 0).
    clone->SetOffset(0, 0);
    clone->SetCentre(VECTOR2(3, 0));
    clone->SetRotation(90.0f);
    clone->SetCopies(4);
    ASSERT_EQ(clone->GetDotCount(), 12);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            const VECTOR2 expected =
                RotateDegrees(VECTOR2(kPattern[j][0], kPattern[j][1]) - VECTOR2(3, 0), 90.0 * i) + VECTOR2(3, 0);
            EXPECT_NEAR(DotAt(*clone, 3 * i + j)[0], expected[0], kCloneTolerance);
            EXPECT_NEAR(DotAt(*clone, 3 * i + j)[1], expected[1], kCloneTolerance);
        }
    }

    // The centre marble follows the pointer unsnapped and every turned copy moves with it.
    const VECTOR3 before = DotAt(*clone, 3);
    clone->MovePickedPoint(4.0, 1.0, 4, {201, 0, 2, 0});
    EXPECT_EQ(clone->GetCentre(), VECTOR2(4, 1));
    // Copy 0 is turned by zero degrees, so moving the centre leaves it in place.
    EXPECT_EQ(DotAt(*clone, 0), VECTOR3(0, 0, 0));
    EXPECT_NE(DotAt(*clone, 3), before);
}

TEST_F(FormsFixture, FormClone_NoCopiesLeavesTheDots) {
    auto clone = ClonePattern();
    clone->SetCopies(2);
    ASSERT_EQ(clone->GetDotCount(), 6);
    // Zero copies empties the result curve but keeps the six dots of the last layout, so the dot
    // count can't be used to tell whether there are copies.
    clone->SetCopies(0);
    EXPECT_EQ(clone->GetResultBezier()->GetNodeCount(), 0);
    EXPECT_EQ(clone->GetDotCount(), 6);
}

TEST_F(FormsFixture, FormClone_FewerCopiesReleaseThePerformersOfDroppedDots) {
    auto clone = ClonePattern();
    clone->SetCopies(2);
    Place(*clone, {"1", "", "", "", "", "2"});
    // Going from six dots to three drops dot 5. Its performer must lose the link to this form,
    // while the one on dot 0 keeps it.
    clone->SetCopies(1);
    EXPECT_EQ(DotNames(*clone), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("2")->GetFormName(1, 0), "");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("1")->GetFormName(1, 0), clone->GetName());
}

TEST_F(FormsFixture, FormClone_InsertedPerformersStandOnTheCopies) {
    auto clone = ClonePattern();
    clone->SetCopies(2);
    // Dot 3 is the first point of the second copy, so the two selected dots are 3 and 4.
    clone->SnapToDots(DotAt(*clone, 3), 2);
    clone->InsertGroup(*MakeGroup({"1", "2"}));
    EXPECT_EQ(DotNames(*clone), (std::vector<std::string>{"", "", "", "1", "2", ""}));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("2")->GetPosition(), DotAt(*clone, 4));
}
