/*
 * Checks that the data a performer holds for one set keeps its subset records, start events and
 * moves consistent through lookup, insertion, splitting, joining, JSON, archiving and clean-up.
 * SetRecords gives each record a label length derived from its subset number, so a test can tell
 * which record answered a query. Subsets and Moves flatten the result into plain lists that are
 * compared whole. The clean-up tests first build a drill whose only set has two subsets, while the
 * others work on bare objects.
 */
#include "performers/PerformerSetData.h"

#include "PerformerTestSupport.h"
#include "LogCapture.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "motion/CountEventState.h"
#include "motion/CEUniformChange.h"
#include "motion/MotionControl.h"
#include "motion/MotionObject.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Records for the given subsets, each labelled with its own number as length.
void SetRecords(PerformerSetData& data, const std::vector<int>& subsets) {
    // A new object already holds one record, so the list is emptied first to leave exactly the
    // subsets asked for.
    data.ClearSubsetRecords();
    for (int subset : subsets) {
        PerformerSubsetData* record = data.InsertSubset(subset);
        // Inserting into an empty list yields subset 0 whatever number was asked for. The number
        // is therefore set again, which lets a test build a flawed list such as {1}.
        record->SetSubset(subset);
        // The length is subset * 10 + 1, so subset 0 gets 1 and subset 3 gets 31, and even record
        // 0 differs from a length of zero.
        record->SetLabel(VECTOR2(0, 1), static_cast<float>(subset * 10 + 1));
    }
}

std::vector<int> Subsets(const PerformerSetData& data) {
    std::vector<int> subsets;
    for (const PerformerSubsetData& record : data.GetSubsetRecords()) subsets.push_back(record.GetSubset());
    return subsets;
}
}  // namespace

TEST(PerformerSetData, LookupFindsTheExactOrTheRecordInForce) {
    PerformerSetData data;
    // With true the lookup falls back to a record in force, here the one a new object starts with.
    // With false it wants the exact subset and gives null.
    EXPECT_EQ(data.GetSubsetData(5, true), &data.GetSubsetRecords().front());
    EXPECT_EQ(data.GetSubsetData(5, false), nullptr);

    SetRecords(data, {0, 3});
    // Subset 2 has no record and takes the label of record 0, the nearest before it. Subset 7
    // likewise takes that of record 3.
    EXPECT_FLOAT_EQ(data.GetLabelLength(2), 1.0f);
    EXPECT_FLOAT_EQ(data.GetLabelLength(3), 31.0f);
    EXPECT_FLOAT_EQ(data.GetLabelLength(7), 31.0f);
    data.SetFormName("Form 1 Set 1 Subset 3", 3);
    // Subset 2 has no record of its own, so this name must be dropped and must not turn up when
    // subset 2 is read.
    data.SetFormName("ignored", 2);
    EXPECT_EQ(data.GetFormName(2), "");
    EXPECT_EQ(data.GetFormName(3), "Form 1 Set 1 Subset 3");
    EXPECT_EQ(data.GetLabelOffset(3), VECTOR2(0, 31));
}

TEST(PerformerSetData, InsertSubsetKeepsOrderAndTakesTheLabelInForce) {
    PerformerSetData data;
    SetRecords(data, {0, 3});
    // Record 0 gets groups and a form name to show that a record inserted after it takes over the
    // label alone.
    data.GetSubsetData(0, false)->SetGroups({"G"});
    data.GetSubsetData(0, false)->SetFormName("Form 1 Set 1 Subset 0");
    PerformerSubsetData* two = data.InsertSubset(2);
    EXPECT_EQ(two->GetSubset(), 2);
    EXPECT_FLOAT_EQ(two->GetLabelLength(), 1.0f);
    EXPECT_TRUE(two->GetFormName().empty());
    EXPECT_TRUE(two->GetGroups().empty());
    EXPECT_EQ(Subsets(data), (std::vector<int>{0, 2, 3}));
    // Inserting a subset that has a record hands back that record, still with its length of 31,
    // and the count stays at 3.
    EXPECT_FLOAT_EQ(data.InsertSubset(3)->GetLabelLength(), 31.0f);
    EXPECT_EQ(data.GetSubsetRecordCount(), 3);

    data.ClearSubsetRecords();
    // The first record of a list must be subset 0, so the 4 asked for is not used.
    EXPECT_EQ(data.InsertSubset(4)->GetSubset(), 0);
}

TEST(PerformerSetData, EmptyRecordsAreRepairedWithALoggedError) {
    PerformerSetData data;
    data.ClearSubsetRecords();
    cdz::test::LogCapture log;
    // A lookup that may fall back never gives null: on an empty list it creates record 0 and logs
    // the repair.
    PerformerSubsetData* record = data.GetSubsetData(2, true);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetSubset(), 0);
    EXPECT_TRUE(log.Contains("PerformerSetData::GetSubsetData(set=2) set data is empty"));
}

TEST(PerformerSetData, ShiftDeleteAndRemoveRecords) {
    PerformerSetData data;
    SetRecords(data, {0, 1, 4});
    // Records from subset 1 on move up by 2, so 1 becomes 3 and 4 becomes 6, while 0 lies before
    // the start and stays.
    data.ShiftSubsets(1, 2);
    EXPECT_EQ(Subsets(data), (std::vector<int>{0, 3, 6}));
    EXPECT_TRUE(data.DeleteSubsetRecord(3));
    EXPECT_FALSE(data.DeleteSubsetRecord(3));
    // With false the record of subset 0 survives; only true empties the list.
    data.RemoveSubsetRecords(false);
    EXPECT_EQ(Subsets(data), (std::vector<int>{0}));
    data.RemoveSubsetRecords(true);
    EXPECT_EQ(data.GetSubsetRecordCount(), 0);
}

TEST(PerformerSetData, MoveSubsetsToAndAppendFromRenumber) {
    PerformerSetData data;
    PerformerSetData target;
    SetRecords(data, {0, 2, 5});
    // Records from subset 2 on leave for the target and are renumbered from there: 2 becomes 0 and
    // 5 becomes 3.
    data.MoveSubsetsTo(2, target);
    EXPECT_EQ(Subsets(data), (std::vector<int>{0}));
    EXPECT_EQ(Subsets(target), (std::vector<int>{0, 3}));

    PerformerSetData first;
    PerformerSetData other;
    SetRecords(other, {0, 1});
    // Taken before the append, because appending adds the other set's counts to this total.
    const int countsBefore = first.GetMotionControl()->GetTotalCounts();
    // The shift is one more than the number passed: with 1, the records 0 and 1 become 2 and 3.
    // The source is renumbered as well.
    first.AppendFrom(other, 1);
    EXPECT_EQ(Subsets(first), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Subsets(other), (std::vector<int>{2, 3}));
    EXPECT_EQ(first.GetMotionControl()->GetTotalCounts(), countsBefore + other.GetMotionControl()->GetTotalCounts());
}

TEST(PerformerSetData, AssignmentCopiesOnlyEventsAndRecords) {
    PerformerSetData a;
    PerformerSetData b;
    SetRecords(b, {0, 2});
    b.SetPosition(VECTOR3(3, 4, 0));
    b.SetDefaultEvent(CEUniformChange("Blue"));
    a = b;
    EXPECT_EQ(Subsets(a), (std::vector<int>{0, 2}));
    EXPECT_EQ(a.GetEventState()->GetUniformChange()->uniform, "Blue");
    // The position set on the source must not come across, so the target still has its initial
    // one.
    EXPECT_EQ(a.GetPosition().GetPosition(), VECTOR3());
    // Assigning an object to itself must not clear the records before they are copied.
    a = a;
    EXPECT_EQ(Subsets(a), (std::vector<int>{0, 2}));
}

TEST(PerformerSetData, JsonWritesMovesTwiceAndReadsRecordsInOrderOfNewSubsets) {
    PerformerSetData data;
    MotionControl* motion = data.GetMotionControl();
    motion->SetBeginPosition(VECTOR3(1, 2, 0));
    motion->SetEndPosition(VECTOR3(5, 2, 0));
    // The second move belongs to subset 2 and starts at count 4, so its JSON picks up the form
    // name of record 2.
    motion->SplitMOAtCount(2, 4);
    data.InsertSubset(2)->SetFormName("Form 3 Set 1 Subset 2");
    JsonValue sets = JsonValue::array();
    data.EmitJson(sets, 0);
    ASSERT_EQ(sets.size(), 1u);
    const JsonValue& set = sets[0];
    EXPECT_EQ(set["setId"], 0);
    EXPECT_EQ(set["moves"], set["dots"]);
    ASSERT_EQ(set["moves"].size(), 2u);
    EXPECT_EQ(set["moves"][0]["position"], set["moves"][0]["positionBegin"]);
    // Coordinates are written at ten times their value and without the third one: (1, 2, 0)
    // becomes [10.0, 20.0].
    EXPECT_EQ(set["moves"][0]["position"], JsonValue::parse("[10.0, 20.0]"));
    EXPECT_EQ(set["moves"][1]["count"], 4);
    EXPECT_EQ(set["moves"][1]["formName"], "Form 3 Set 1 Subset 2");

    JsonValue edited = set;
    // Two moves now share subset 0 and a third has subset 2. Reading makes a record only where the
    // subset changes and numbers the records in sequence, so the third move's name lands on record
    // 1.
    edited["moves"][0]["subset"] = 0;
    edited["moves"][1]["subset"] = 0;
    JsonValue third = edited["moves"][1];
    third["subset"] = 2;
    third["formName"] = "third";
    edited["moves"].push_back(third);
    PerformerSetData back;
    back.ConvertJson(edited);
    EXPECT_EQ(Subsets(back), (std::vector<int>{0, 1}));
    EXPECT_EQ(back.GetFormName(1), "third");

    // Without a list of moves, reading leaves no record at all, not even the one a new object
    // starts with.
    JsonValue noMoves = set;
    noMoves.erase("moves");
    PerformerSetData empty;
    empty.ConvertJson(noMoves);
    EXPECT_EQ(empty.GetSubsetRecordCount(), 0);
}

TEST(PerformerSetData, ArchiveRoundTripKeepsPositionRecordsAndMoves) {
    PerformerSetData data;
    data.SetPosition(VECTOR3(2, 3, 0));
    data.GetMotionControl()->SetBeginPosition(VECTOR3(2, 3, 0));
    data.GetMotionControl()->SetEndPosition(VECTOR3(6, 3, 0));
    data.GetMotionControl()->SplitMOAtCount(1, 3);
    SetRecords(data, {0, 1});
    data.SetDefaultEvent(CEUniformChange("Red"));
    std::stringstream stream;
    {
        // The block destroys the archive before the text is taken from the stream.
        cdz::files::TextOArchive out(stream);
        out << data;
    }
    const std::string first = stream.str();
    PerformerSetData back;
    {
        cdz::files::CheckedTextIArchive in(stream);
        in >> back;
    }
    EXPECT_EQ(back.GetPosition().GetPosition(), VECTOR3(2, 3, 0));
    EXPECT_EQ(Subsets(back), (std::vector<int>{0, 1}));
    EXPECT_EQ(back.GetEventState()->GetUniformChange()->uniform, "Red");
    EXPECT_EQ(back.GetMotionControl()->GetMoveList().size(), 2u);
    std::stringstream again;
    {
        cdz::files::TextOArchive out(again);
        out << back;
    }
    // Writing the restored object again must give the same text, which also covers members not
    // compared one by one above.
    EXPECT_EQ(again.str(), first);
}

class PerformerSetDataOrphans : public PerformerFixture {};

TEST_F(PerformerSetDataOrphans, LostLastSubsetLosesItsRecordAndMoves) {
    Build({{4, 4}});
    PerformerSetData data;
    data.GetMotionControl()->CalculatePercentOfSet(8);
    data.GetMotionControl()->SplitMOAtCount(1, 4);
    // The 8 counts are now split at 4 and 6, giving moves for subsets 0, 1 and 2, although the
    // drill's set ends with subset 1.
    data.GetMotionControl()->SplitMOAtCount(2, 6);
    SetRecords(data, {0, 1, 2});
    data.DeleteOrphanedSubsets(1);
    EXPECT_EQ(Subsets(data), (std::vector<int>{0, 1}));
    EXPECT_EQ(data.GetMotionControl()->GetLastSubset(nullptr), 1);
    // The counts of the dropped move are not lost: the remaining moves still fill all 8.
    EXPECT_EQ(data.GetMotionControl()->GetTotalCounts(), 8);

    // The lone record is renumbered to 0, which leaves the move of subset 1 without a record, so
    // that move goes too.
    SetRecords(data, {1});
    data.DeleteOrphanedSubsets(1);
    EXPECT_EQ(Subsets(data), (std::vector<int>{0}));
    EXPECT_EQ(data.GetMotionControl()->GetLastSubset(nullptr), 0);
}

namespace {
// Holds just the subset and hold flag of a move, which is what the expected lists of the clean-up
// cases are written in.
struct MoveShape {
    int subset;
    bool subhold;
    bool operator==(const MoveShape& other) const { return subset == other.subset && subhold == other.subhold; }
};
// Lets a failed comparison print moves readably, for example (1, hold).
std::ostream& operator<<(std::ostream& out, const MoveShape& move) {
    return out << "(" << move.subset << (move.subhold ? ", hold)" : ")");
}

void SetMoves(PerformerSetData& data, const std::vector<MoveShape>& shapes) {
    // The list is filled through this reference, past the motion control's own editing methods, so
    // moves can be made to disagree with the records.
    MotionControl::MoveList& moves = data.GetMotionControl()->GetMoveList();
    moves.clear();
    for (const MoveShape& shape : shapes) {
        std::shared_ptr<MotionObject> move = MotionObject::CreateMO(MotionObject::MO_BEZIER);
        move->SetSubset(shape.subset);
        move->SetSubhold(shape.subhold);
        move->SetCounts(2);
        moves.push_back(move);
    }
}

std::vector<MoveShape> Moves(const PerformerSetData& data) {
    std::vector<MoveShape> shapes;
    for (const auto& move : data.GetMotionControl()->GetMoveList()) {
        shapes.push_back({move->GetSubset(), move->IsSubhold()});
    }
    return shapes;
}
}  // namespace

// Sound set data is left alone; each flaw alone, including one that only a
// neighbouring record or move shows, is still cleaned.
TEST_F(PerformerSetDataOrphans, CleaningLeavesSoundDataAndMendsEachFlaw) {
    struct Case {
        const char* name;
        std::vector<int> records;
        std::vector<MoveShape> moves;
        std::vector<int> recordsAfter;
        std::vector<MoveShape> movesAfter;
    };
    // Twins are neighbouring moves with the same subset and the same hold flag. Two holds of
    // subset 1 with its move between them are sound. A record without a move is kept, but a move
    // without a record is removed.
    const std::vector<Case> cases = {
        {"sound", {0, 1}, {{0, false}, {1, false}}, {0, 1}, {{0, false}, {1, false}}},
        {"sound with holds",
         {0, 1},
         {{0, true}, {0, false}, {1, true}, {1, false}, {1, true}},
         {0, 1},
         {{0, true}, {0, false}, {1, true}, {1, false}, {1, true}}},
        {"first record not 0", {1}, {{0, false}}, {0}, {{0, false}}},
        {"record of a subset the set lacks", {0, 1, 2}, {{0, false}, {1, false}}, {0, 1}, {{0, false}, {1, false}}},
        {"twin moves", {0, 1}, {{0, false}, {0, false}, {1, false}}, {0, 1}, {{0, false}, {1, false}}},
        {"twin holds", {0, 1}, {{0, false}, {1, true}, {1, true}}, {0, 1}, {{0, false}, {1, true}}},
        {"move of no subset", {0, 1}, {{0, false}, {-1, false}, {1, false}}, {0, 1}, {{0, false}, {1, false}}},
        {"moves of a subset without a record", {0}, {{0, false}, {1, false}}, {0}, {{0, false}}},
        {"record of a subset passed through", {0, 1}, {{0, false}}, {0, 1}, {{0, false}}},
        {"first move not of subset 0", {0, 1}, {{1, false}, {1, true}}, {0, 1}, {{0, false}, {0, false}}},
    };
    Build({{4, 4}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PerformerSetData data;
        SetRecords(data, c.records);
        SetMoves(data, c.moves);
        data.DeleteOrphanedSubsets(1);
        EXPECT_EQ(Subsets(data), c.recordsAfter);
        EXPECT_EQ(Moves(data), c.movesAfter);
    }
}
