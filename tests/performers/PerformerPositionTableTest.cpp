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

namespace {
std::shared_ptr<MotionObject> Curve(const std::vector<VECTOR3>& nodes, const std::vector<int>& types, int counts) {
    auto move = std::static_pointer_cast<MOBezier>(Straight(nodes.front(), nodes.back(), counts));
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
        move->GetBezier()->AddNode(nodes[i], static_cast<int>(i) - 1);
    }
    for (std::size_t i = 0; i < types.size(); ++i) {
        move->GetBezier()->SetSegmentTypeAfter(types[i], static_cast<int>(i));
    }
    move->GetBezier()->RecalculateSegments();
    return move;
}

std::shared_ptr<MotionObject> Turn(const VECTOR3& start, const VECTOR3& centre1, const VECTOR3& centre2, float angle,
                                   int counts) {
    auto turn = std::make_shared<MORotate>();
    turn->SetAngle(angle);
    turn->SetCentres(centre1, centre2);
    turn->SetBeginPosition(start);
    turn->SetCounts(counts);
    return turn;
}

std::shared_ptr<MotionObject> Multi(const std::vector<std::pair<std::shared_ptr<MotionObject>, float>>& legs,
                                    int counts) {
    auto multi = std::make_shared<MOMulti>();
    for (const auto& [leg, share] : legs) {
        leg->SetPercentOfSet(share);
        multi->AddMove(leg);
    }
    multi->SetCounts(counts);
    return multi;
}

// A move of one of the shapes a show holds, from a towards b over the given counts.
std::shared_ptr<MotionObject> MoveOfKind(int kind, const VECTOR3& a, const VECTOR3& b, int counts) {
    const VECTOR3 side(0.7f, -1.3f, 0.0f);
    const VECTOR3 m = (a + b) * 0.5f + side;
    switch (kind % 12) {
        case 0:
            return Straight(a, b, counts);
        case 1:  // a hold
            return Straight(a, a, counts);
        case 2:
            return Curve({a, m, b}, {3, 3}, counts);
        case 3:  // straight, curved and straight stretches in one curve
            return Curve({a, a + side, m, b}, {2, 3, 2}, counts);
        case 4:
            return Curve({a, m, b + side, b}, {3, 2, 3}, counts);
        case 5:
            return Turn(a, m, m, 90.0f, counts);
        case 6:  // no radius: the centre slides from the start
            return Turn(a, a, b, 30.0f, counts);
        case 7:
            return Turn(a, m, b, -135.0f, counts);
        case 8:
            return Multi({{Straight(a, m, 2), 0.3f}, {Curve({m, m + side, b}, {3, 3}, 2), 0.6f}, {Turn(b, m, m, 45.0f, 2), 1.0f}},
                         counts);
        case 9:  // a multi-leg move inside another
            return Multi({{Multi({{Straight(a, m, 1), 0.5f}, {Straight(m, b, 1), 1.0f}}, 2), 0.4f}, {Straight(b, a, 2), 1.0f}},
                         counts);
        case 10:  // a leg of no share between two others
            return Multi({{Straight(a, m, 2), 0.5f}, {Straight(m, m + side, 0), 0.5f}, {Straight(m + side, b, 2), 1.0f}},
                         counts);
        default:  // a leg that ends short of the whole move
            return Multi({{Straight(a, m, 2), 0.25f}, {Curve({m, b + side, b}, {2, 3}, 2), 0.75f}}, counts);
    }
}
}  // namespace

// Playback's table copies what each move is made of; placing from the copy must give the very
// numbers the moves themselves give, for every shape, at every fraction of a set, its subsets'
// ends among them, and with subsets of no counts (a move whose share is the one before's).
TEST_F(PositionTableTest, EveryShapeOfMoveIsPlacedAsItsOwnPathPlacesIt) {
    Build({{8, 8}, {4, 4, 8}, {16}, {8}});
    constexpr int kPerformers = 24;
    for (int i = 0; i < kPerformers; ++i) {
        auto performer = Add(float(i), 0.0f);
        for (int set = 2; set <= dls->GetNumberOfSets(); ++set) {
            performer->SetFieldPosition(VECTOR3(float(i) + 1.5f * float(set), float(set * 3 - i % 5), 0.0f), set, 0);
        }
    }
    const std::vector<std::vector<int>> counts = {{8, 8}, {4, 0, 4, 8}, {16}};
    for (int i = 0; i < kPerformers; ++i) {
        auto performer = list->GetPerformerList()[static_cast<std::size_t>(i)];
        for (int set = 1; set < dls->GetNumberOfSets(); ++set) {
            const VECTOR3 a = performer->GetPositionAt(set, 0);
            const VECTOR3 b = performer->GetPositionAt(set + 1, 0);
            MotionControl* motion = performer->GetSetData(set)->GetMotionControl();
            MotionControl::MoveList moves;
            const auto& subsets = counts[static_cast<std::size_t>(set - 1)];
            for (std::size_t s = 0; s < subsets.size(); ++s) {
                const float from = float(s) / float(subsets.size());
                const float to = float(s + 1) / float(subsets.size());
                auto move = MoveOfKind(i + set * 5 + int(s), a + (b - a) * from, a + (b - a) * to, subsets[s]);
                move->SetSubset(static_cast<int>(s));
                moves.push_back(move);
            }
            motion->GetMoveList() = moves;
            motion->CalculatePercentOfSet(16);
        }
    }
    const auto& performers = list->GetPerformerList();
    PerformerPositionTable table;
    for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
        std::vector<double> percents;
        for (int k = 0; k <= 96; ++k) percents.push_back(double(k) / 96.0);
        for (int k = 0; k < 7; ++k) percents.push_back(double(k) / 7.0);
        // Playback's small steps, forwards and backwards: a curve's search starts where the last one ended.
        for (int k = 0; k <= 400; ++k) percents.push_back(0.2 + double(k) / 1000.0);
        for (int k = 400; k >= 0; k -= 3) percents.push_back(0.2 + double(k) / 1000.0);
        for (const double percent : percents) {
            const VECTOR3* placed = table.GetPositionsAtPercent(performers, set, percent);
            ASSERT_NE(placed, nullptr) << "set " << set;
            for (std::size_t i = 0; i < performers.size(); ++i) {
                const VECTOR3 own =
                    performers[i]->GetSetData(set)->GetMotionControl()->GetPointAt(static_cast<float>(percent));
                EXPECT_TRUE(placed[i][0] == own[0] && placed[i][1] == own[1] && placed[i][2] == own[2])
                    << "set " << set << " percent " << percent << " performer " << i << ": " << placed[i][0] << ","
                    << placed[i][1] << " against " << own[0] << "," << own[1];
            }
        }
    }
}

// Placing everyone writes each performer's own place: also once performers have gone and
// others were made since (a new performer can take the memory of one that went).
TEST_F(PositionTableTest, PlacingReachesEveryPerformerAfterTheListChanged) {
    BuildBand(6);
    auto expectPlaced = [&](const std::string& stage) {
        const auto& performers = list->GetPerformerList();
        for (const double percent : {0.25, 0.6}) {
            list->PlaceAllAtPercent(1, percent);
            for (std::size_t i = 0; i < performers.size(); ++i) {
                const VECTOR3 placed = performers[i]->GetPosition();
                performers[i]->SetPositionAtPercent(1, percent);
                const VECTOR3 own = performers[i]->GetPosition();
                EXPECT_TRUE(placed[0] == own[0] && placed[1] == own[1] && placed[2] == own[2])
                    << stage << " percent " << percent << " performer " << i;
            }
        }
    };
    expectPlaced("as built");
    for (int round = 0; round < 3; ++round) {
        list->DeletePerformerAt(list->GetPerformerCount() - 1);
        auto added = Add(40.0f + float(round), 3.0f);
        for (int set = 2; set <= dls->GetNumberOfSets(); ++set) {
            added->SetFieldPosition(VECTOR3(float(round), float(set), 0.0f), set, 0);
        }
        expectPlaced("after round " + std::to_string(round));
    }
    // A performer let go of entirely still reads its last place.
    std::shared_ptr<Performer> kept = list->GetPerformerList().front();
    list->PlaceAllAtPercent(1, 0.75);
    const VECTOR3 last = kept->GetPosition();
    list->DeletePerformerAt(0);
    list->PlaceAllAtPercent(1, 0.1);
    EXPECT_TRUE(kept->GetPosition()[0] == last[0] && kept->GetPosition()[1] == last[1]);
}
