#include "performers/PerformerPositionTable.h"

#include "MoveKinds.h"
#include "PerformerTestSupport.h"
#include "motion/Bezier.h"
#include "motion/BezierNode.h"
#include "motion/MOBezier.h"
#include "motion/MOMulti.h"
#include "motion/MORotate.h"
#include "sets/Subset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using cdz::test::Straight;

// The list's table of positions must give, at every whole count of every set, exactly
// what each performer computes itself, for every kind of move and after every kind of
// edit that moves a performer without going through the list.
class PositionTableTest : public PerformerFixture {
protected:
    // Two subsets of 8 counts in each set; performer i walks a move kind i % 4.
    void BuildBand(int performers) {
        Build({{8, 8}, {8, 8}, {8, 8}, {8}});
        for (int i = 0; i < performers; ++i) {
            auto performer = Add(float(i), 0.0f);
            for (int set = 2; set <= dls->GetNumberOfSets(); ++set) {
                performer->SetFieldPosition(VECTOR3(float(i) + 0.5f * float(set), float(set * 2), 0.0f), set, 0);
            }
        }
        for (int i = 0; i < performers; ++i) {
            auto performer = list->GetPerformerList()[static_cast<std::size_t>(i)];
            for (int set = 1; set < dls->GetNumberOfSets(); ++set) {
                const auto [first, second] =
                    cdz::test::MoveKindPair(i, performer->GetPositionAt(set, 0), performer->GetPositionAt(set + 1, 0));
                MotionControl* motion = performer->GetSetData(set)->GetMotionControl();
                motion->GetMoveList() = {first, second};
                motion->CalculatePercentOfSet(16);
            }
        }
    }
    MotionObject* Move(int performer, int set, int index) {
        return std::as_const(*list->GetPerformerList()[static_cast<std::size_t>(performer)]->GetSetData(set)->GetMotionControl())
            .GetMoveList()[static_cast<std::size_t>(index)]
            .get();
    }
    void ExpectEveryCount(const std::string& stage) {
        const auto& performers = list->GetPerformerList();
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            const int counts = dls->GetCountsForSet(set);
            for (int count = 0; count < counts; ++count) {
                const VECTOR3* points = list->GetPositionsAtCount(set, count);
                ASSERT_NE(points, nullptr) << stage << " set " << set << " count " << count;
                for (std::size_t i = 0; i < performers.size(); ++i) {
                    const VECTOR3 plain = performers[i]->ComputePositionAt(set, count);
                    // Exactly the same numbers: the table keeps what the performer computed.
                    EXPECT_TRUE(points[i][0] == plain[0] && points[i][1] == plain[1] && points[i][2] == plain[2])
                        << stage << " set " << set << " count " << count << " performer " << i;
                }
            }
            // The set's end and counts outside the set are each performer's own to give.
            EXPECT_EQ(list->GetPositionsAtCount(set, counts), nullptr);
            EXPECT_EQ(list->GetPositionsAtCount(set, -1), nullptr);
        }
        EXPECT_EQ(list->GetPositionsAtCount(dls->GetNumberOfSets() + 1, 0), nullptr);
        ExpectEveryPercent(stage);
    }
    // Playback places everyone at fractions of the set, move ends and the set's ends among them.
    void ExpectEveryPercent(const std::string& stage) {
        const auto& performers = list->GetPerformerList();
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            for (int k = 0; k <= 40; ++k) {
                const double percent = k == 40 ? 0.5 : double(k) / 39.0;
                std::vector<VECTOR3> plain;
                for (const auto& performer : performers) {
                    performer->SetPositionAtPercent(set, percent);
                    plain.push_back(performer->GetPosition());
                    performer->UpdateCurrentPosition(VECTOR3(-99.0f, -99.0f, 0.0f));
                }
                list->PlaceAllAtPercent(set, percent);
                for (std::size_t i = 0; i < performers.size(); ++i) {
                    const VECTOR3 placed = performers[i]->GetPosition();
                    EXPECT_TRUE(placed[0] == plain[i][0] && placed[1] == plain[i][1] && placed[2] == plain[i][2])
                        << stage << " set " << set << " percent " << percent << " performer " << i;
                }
            }
        }
    }
};

TEST_F(PositionTableTest, EveryCountOfEveryMoveKindMatchesThePerformersOwnThroughEdits) {
    BuildBand(8);
    ExpectEveryCount("as built");

    // A curve's node moved through the reference its node hands out.
    auto* curve = static_cast<MOBezier*>(Move(1, 2, 0));
    curve->GetBezier()->GetNode(1)->GetPosition()[0] += 2.0f;
    curve->GetBezier()->RecalculateSegments();
    ExpectEveryCount("after a node moved");

    static_cast<MORotate*>(Move(2, 1, 0))->SetAngle(-45.0f);
    ExpectEveryCount("after a turn changed");

    auto* multi = static_cast<MOMulti*>(Move(3, 3, 1));
    multi->GetMoves()[1]->SetEndPosition(VECTOR3(30.0f, 30.0f, 0.0f));
    ExpectEveryCount("after a leg of a two-leg move changed");

    Move(0, 2, 0)->SetPercentOfSet(0.25f);
    ExpectEveryCount("after a move's share of the set changed");

    list->GetPerformerList()[4]->SetFieldPosition(VECTOR3(-5.0f, -5.0f, 0.0f), 3, 0);
    ExpectEveryCount("after a performer was placed");

    // The set's counts change under the same moves.
    dls->GetSubset(2, 1)->SetCounts(12);
    ASSERT_EQ(dls->GetCountsForSet(2), 20);
    ExpectEveryCount("after the set grew");

    auto& performers = PerformerListSingleton::GetPerformerList();
    std::swap(performers[0], performers[5]);
    ExpectEveryCount("after two performers swapped places in the list");

    list->DeletePerformerAt(2);
    Add(40.0f, 40.0f);
    ExpectEveryCount("after a performer left and another came");

    dls->AddNewSet(8, 1, true, false);
    ExpectEveryCount("after a set was inserted");

    dls->DeleteSet(2);
    ExpectEveryCount("after a set was deleted");
}
