/*
 * Checks how the events of several performers are gathered into one tally per count, and how the
 * flags drawn for those tallies can be selected, dragged, deleted and undone. The fixture builds a
 * small show with two walkers whose events overlap at one count, and each test then asks the
 * timeline to rebuild its tallies. Flag rectangles are used after a second call that works out
 * their positions, so that call follows the rebuild. Tallies are looked up by absolute count,
 * counted from the start of the show and not from the start of a set.
 */
#include "motion/CEAngleLowerBody.h"
#include "motion/CEUniformChange.h"
#include "performers/PerformanceEventCount.h"
#include "timeline/PerformanceEventRect.h"
#include "undo/UndoSingleton.h"

#include "DrillFileBytes.h"
#include "TimelineTestSupport.h"

namespace {

using cdz::test::TimelineFixture;

// Two sets of 8 counts; a and b turn at set 1 count 2, a changes uniform at set 2 count 0.
class EventTallies : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        // The last set adds a position but no counts of its own, so absolute counts run from 0 to
        // 16. Set 1 count 2 is absolute count 2, and set 2 count 0 is absolute count 8.
        Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
        a = AddWalker();
        b = AddWalker();
        a->AddCountEvent(1, 2, new CEAngleLowerBody(90.0f));
        b->AddCountEvent(1, 2, new CEAngleLowerBody(90.0f));
        a->AddCountEvent(2, 0, new CEUniformChange("Parade"));
        sets->SetCurrentSetAndCount(1, 0);
    }
    // Returns a pointer the caller does not own, or null when no event falls on that count. Tests
    // look a tally up again after a rebuild instead of keeping the earlier pointer.
    PerformanceEventCount* TallyAt(int absolute) {
        for (const auto& tally : timeline->GetEventCounts()) {
            if (tally->GetAbsoluteCount() == absolute) return tally.get();
        }
        return nullptr;
    }
    std::shared_ptr<Performer> a;
    std::shared_ptr<Performer> b;
};

TEST_F(EventTallies, EachCountWithEventsGetsATallyAndItsFlagsSitInTheirRows) {
    timeline->RecalculateEventCounts();
    timeline->CalculatePerformanceEventPositions();
    PerformanceEventCount* turn = TallyAt(2);
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->GetGroups()->GetGroupMemberCount("angleLowerBody"), 2);
    ASSERT_EQ(turn->GetRects().size(), 1u);
    const std::vector<int>& x = timeline->GetCountPositions();
    // At 120 beats a minute a count is 10 pixels wide, so the flag of count 2 runs from x 45 to
    // 55, at y 74 + 18 * 6 = 182.
    EXPECT_EQ(turn->GetRects()[0]->GetRect(), wxRect(x[2], 74 + 18 * 6, x[3] - x[2], 10));
    PerformanceEventCount* uniform = TallyAt(8);
    ASSERT_NE(uniform, nullptr);
    EXPECT_EQ(uniform->GetSet(), 2);
    EXPECT_EQ(uniform->GetGroups()->GetGroupMemberCount("uniformChange"), 1);
    // The idle rebuild does nothing while the event editor is closed.
    a->DeleteCountEvent(1, 2, 1701);
    // Deleting an event directly on the performer leaves the tallies as they were, so they have to
    // be marked stale before a rebuild picks up the change.
    timeline->SetEventsStale();
    timeline->OnIdleRebuild();
    EXPECT_NE(TallyAt(2), nullptr);
    // Open, it rebuilds one set per idle event.
    timeline->SetEventEditorExpanded(true);
    timeline->OnIdleRebuild();
    ASSERT_NE(TallyAt(2), nullptr);
    // One idle event is enough because the turn lies in set 1. With a's turn gone, b's is the one
    // left.
    EXPECT_EQ(TallyAt(2)->GetGroups()->GetGroupMemberCount("angleLowerBody"), 1);
}

TEST_F(EventTallies, SelectingAFlagMarksItsPerformersOnceAndDeletingRemovesTheirEvents) {
    timeline->RecalculateEventCounts();
    timeline->CalculatePerformanceEventPositions();
    PerformanceEventRect* flag = TallyAt(2)->GetRects()[0].get();
    timeline->SelectEventRect(flag, false, false);
    // The second argument adds to the selection. Adding a flag that is already selected must not
    // count its events twice, so both performers stay at 1.
    timeline->SelectEventRect(flag, true, false);
    EXPECT_EQ(a->GetSelectedEventCount(), 1);
    EXPECT_EQ(b->GetSelectedEventCount(), 1);
    timeline->SelectEventRect(flag, false, true);  // toggled off
    EXPECT_EQ(a->GetSelectedEventCount(), 0);

    timeline->SelectEventRect(flag, false, false);
    timeline->DeleteSelectedEvents();
    EXPECT_EQ(a->GetSelectedEventCount(), 0);
    EXPECT_TRUE(timeline->GetSelectedEventRects().empty());
    // No rebuild is requested here, so the deletion itself has to refresh the tallies.
    EXPECT_EQ(TallyAt(2), nullptr) << "the turn is gone from both performers";
    EXPECT_NE(TallyAt(8), nullptr) << "other events stay";
    // One undo brings the turn back to both.
    UndoSingleton::GetInstance()->Undo();
    timeline->SetEventsStale();
    timeline->RecalculateEventCounts();
    ASSERT_NE(TallyAt(2), nullptr);
    EXPECT_EQ(TallyAt(2)->GetGroups()->GetGroupMemberCount("angleLowerBody"), 2);
}

TEST_F(EventTallies, DraggedFlagsMoveTheirEventsAndStopAtTheEnds) {
    timeline->RecalculateEventCounts();
    timeline->CalculatePerformanceEventPositions();
    const std::vector<int>& x = timeline->GetCountPositions();
    timeline->SelectEventRect(TallyAt(2)->GetRects()[0].get(), false, false);
    // The drag starts at the x of the flag, so later pointer positions translate directly into the
    // count the flag lands on.
    timeline->StartDraggingEvents(x[2]);
    // Far left snaps to the first count position, far right to the one before the last.
    timeline->MoveDraggedEvents(-1000);
    EXPECT_EQ(timeline->GetDraggedEventCopies()[0].GetRect().x, x[0]);
    timeline->MoveDraggedEvents(100000);
    // There are 17 positions, so this is x[15], the last count of set 2. The flag of the final
    // set, x[16], is not a place to drop on.
    EXPECT_EQ(timeline->GetDraggedEventCopies()[0].GetRect().x, x[x.size() - 2]);
    // Two counts later: set 1 count 4.
    timeline->MoveDraggedEvents(x[4]);
    timeline->DropDraggedEvents();
    EXPECT_FALSE(timeline->IsDraggingEvents());
    EXPECT_EQ(TallyAt(2), nullptr);
    ASSERT_NE(TallyAt(4), nullptr);
    EXPECT_EQ(TallyAt(4)->GetGroups()->GetGroupMemberCount("angleLowerBody"), 2);
}

TEST_F(EventTallies, ADropIsOneUndoStepAndADropInPlaceIsNone) {
    timeline->RecalculateEventCounts();
    timeline->CalculatePerformanceEventPositions();
    const std::vector<int>& x = timeline->GetCountPositions();
    UndoSingleton* undo = UndoSingleton::GetInstance();
    const std::string before = cdz::test::DrillFileBytes();
    // The turn of both (set 1) and a's uniform change (set 2) go on together into set 2.
    timeline->SelectEventRect(TallyAt(2)->GetRects()[0].get(), false, false);
    timeline->SelectEventRect(TallyAt(8)->GetRects()[0].get(), true, false);
    timeline->StartDraggingEvents(x[2]);
    // Grabbing at count 2 and letting go at count 12 moves the turn by 10 counts, to set 2 count
    // 4.
    timeline->MoveDraggedEvents(x[12]);
    timeline->DropDraggedEvents();
    const std::string after = cdz::test::DrillFileBytes();
    ASSERT_NE(after, before);
    ASSERT_NE(TallyAt(12), nullptr);
    EXPECT_EQ(TallyAt(12)->GetGroups()->GetGroupMemberCount("angleLowerBody"), 2);
    // Three events in two flags moved, yet they make a single step. The events added in SetUp are
    // not on the undo stack.
    EXPECT_EQ(undo->GetUndoCount(), 1);
    undo->Undo();
    // Comparing whole files catches any leftover difference in the drill, beyond the events that
    // were moved.
    EXPECT_TRUE(cdz::test::DrillFileBytes() == before) << "undo gives back the drill of before the drop";
    undo->Redo();
    EXPECT_TRUE(cdz::test::DrillFileBytes() == after) << "redo gives the drill of after it";

    // Let go where they were taken: nothing moves and no step is recorded.
    timeline->SetEventsStale();
    // Undo and redo changed the events behind the flags, so tallies and positions are worked out
    // afresh before a flag is picked.
    timeline->RecalculateEventCounts();
    timeline->CalculatePerformanceEventPositions();
    timeline->SelectEventRect(TallyAt(12)->GetRects()[0].get(), false, false);
    timeline->StartDraggingEvents(x[12]);
    timeline->MoveDraggedEvents(x[12]);
    timeline->DropDraggedEvents();
    // The count was back at 1 after the redo, so a recorded empty step would show up here as 2.
    EXPECT_EQ(undo->GetUndoCount(), 1);
    EXPECT_TRUE(cdz::test::DrillFileBytes() == after);
}

TEST_F(EventTallies, WithASelectionOnlyItsPerformersAreTallied) {
    // b has the turn but no uniform change. The tally at count 2 therefore drops from 2 to 1, and
    // the one at count 8 disappears.
    ASSERT_TRUE(performers->SelectPerformer(b->GetName(), true));
    timeline->SetEventsStale();
    timeline->RecalculateEventCounts();
    ASSERT_NE(TallyAt(2), nullptr);
    EXPECT_EQ(TallyAt(2)->GetGroups()->GetGroupMemberCount("angleLowerBody"), 1);
    EXPECT_EQ(TallyAt(8), nullptr);
}

}  // namespace
