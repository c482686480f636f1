#include "undo/UndoSingleton.h"

#include "LogCapture.h"
#include "undo/UAMultipleUndos.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Appends its letter to a shared journal at every step and counts the living actions.
struct Journal {
    std::string steps;
    int alive = 0;
};

class Step : public UndoAction {
public:
    Step(Journal& journal, char letter) : _journal(journal), _letter(letter) { ++_journal.alive; }
    ~Step() override { --_journal.alive; }
    void HandleUndo() override { _journal.steps += _letter; }

private:
    Journal& _journal;
    char _letter;
};

TEST(UndoStack, UndoAndRedoMoveActionsBetweenTheListsNewestFirst) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    stack.AddAction(new Step(journal, 'c'));
    stack.Undo();
    stack.Undo();
    EXPECT_EQ(journal.steps, "cb");
    EXPECT_EQ(stack.GetUndoCount(), 1);
    EXPECT_EQ(stack.GetRedoCount(), 2);
    stack.Redo();
    EXPECT_EQ(journal.steps, "cbb");
    stack.UndoAll();
    EXPECT_EQ(journal.steps, "cbbba");
    EXPECT_FALSE(stack.CanUndo());
    stack.RedoAll();
    EXPECT_EQ(journal.steps, "cbbbaabc");
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(journal.alive, 3);
}

TEST(UndoStack, EmptyListsDoNothingButKeepTheSavedMark) {
    UndoSingleton stack;
    stack.Undo();
    stack.Redo();
    EXPECT_TRUE(stack.IsSaved());
    EXPECT_EQ(stack.GetUndoAction(0), nullptr);
    EXPECT_EQ(stack.GetRedoAction(-1), nullptr);
    stack.DiscardNewestUndo();
    stack.DiscardNewestRedo();
    cdz::test::LogCapture log;
    EXPECT_EQ(stack.GetLatestActionType(), "");
    EXPECT_TRUE(log.Contains("UndoSingleton::GetLatestActionType() No undos in list."));
    stack.AddAction(nullptr);
    EXPECT_EQ(stack.GetUndoCount(), 0);
    EXPECT_TRUE(stack.IsSaved());
}

TEST(UndoStack, NewActionDeletesTheUndoneOnes) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    stack.Undo();
    stack.Undo();
    stack.AddAction(new Step(journal, 'c'));
    EXPECT_EQ(journal.alive, 1);
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_FALSE(stack.IsSaved());
    stack.Redo();
    EXPECT_EQ(journal.steps, "ba");
}

TEST(UndoStack, HundredStepLimitDropsTheOldest) {
    Journal journal;
    UndoSingleton stack;
    std::vector<UndoAction*> recorded;
    for (int i = 0; i < UndoSingleton::kMaxSteps + 1; ++i) {
        recorded.push_back(new Step(journal, static_cast<char>('0' + i % 10)));
        stack.AddAction(recorded.back());
    }
    EXPECT_EQ(stack.GetUndoCount(), 100);
    EXPECT_EQ(journal.alive, 100);
    EXPECT_EQ(stack.GetUndoAction(0), recorded[1]);
    EXPECT_EQ(stack.GetUndoAction(99), recorded[100]);
    EXPECT_EQ(stack.GetLatestActionType(), "UndoAction");
}

TEST(UndoStack, ClearDeletesEverythingAndMarksSaved) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    stack.Undo();
    stack.Clear();
    EXPECT_EQ(journal.alive, 0);
    EXPECT_TRUE(stack.IsSaved());
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    // Saved index 0: one edit and its undo come back to the saved state.
    stack.AddAction(new Step(journal, 'c'));
    stack.Undo();
    EXPECT_TRUE(stack.IsSaved());
}

TEST(UndoStack, DeletingTheStackFreesItsActions) {
    Journal journal;
    auto* stack = new UndoSingleton;
    stack->AddAction(new Step(journal, 'a'));
    stack->AddAction(new Step(journal, 'b'));
    stack->Undo();
    delete stack;
    EXPECT_EQ(journal.alive, 0);

    UndoSingleton::GetInstance()->AddAction(new Step(journal, 'c'));
    EXPECT_EQ(UndoSingleton::Instance(), UndoSingleton::GetInstance());
    UndoSingleton::DeleteInstance();
    EXPECT_EQ(journal.alive, 0);
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
    UndoSingleton::DeleteInstance();
}

// The saved mark follows the undo list through every kind of move, and is never
// claimed by a state that differs from the saved one.
TEST(UndoStack, SavedMarkFollowsTheStack) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    stack.SetSaved(true);
    stack.Undo();
    EXPECT_FALSE(stack.IsSaved());
    stack.Redo();
    EXPECT_TRUE(stack.IsSaved());
    stack.AddAction(new Step(journal, 'c'));
    EXPECT_FALSE(stack.IsSaved());
    stack.Undo();
    EXPECT_TRUE(stack.IsSaved());

    // Saved after b; b undone, then replaced by d: the list is as long again but differs.
    stack.Undo();
    stack.AddAction(new Step(journal, 'd'));
    EXPECT_FALSE(stack.IsSaved());
    stack.Undo();
    stack.Redo();
    EXPECT_FALSE(stack.IsSaved());
    stack.SetSaved(false);
    EXPECT_FALSE(stack.IsSaved());
}

TEST(UndoStack, SavedMarkOfADroppedStateIsNeverReachedAgain) {
    Journal journal;
    UndoSingleton stack;
    for (int i = 0; i < 5; ++i) stack.AddAction(new Step(journal, 'x'));
    stack.SetSaved(true);
    for (int i = 0; i < 96; ++i) stack.AddAction(new Step(journal, 'y'));
    // Saved after five; the oldest dropped, the saved state is after four of those kept.
    for (int i = 0; i < 96; ++i) stack.Undo();
    EXPECT_EQ(stack.GetUndoCount(), 4);
    EXPECT_TRUE(stack.IsSaved());

    UndoSingleton fresh;
    for (int i = 0; i < UndoSingleton::kMaxSteps + 1; ++i) fresh.AddAction(new Step(journal, 'z'));
    fresh.UndoAll();
    // The first edit is gone from the list: undoing all does not bring back the saved drill.
    EXPECT_FALSE(fresh.IsSaved());
}

// A canvas gesture's steps joined into one: undone newest first, and a save is still reached
// when it came before or after them, never when it fell between them.
TEST(UndoStack, JoinedStepsUndoAsOneAndKeepOnlyASaveOutsideThem) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.SetSaved(true);
    stack.AddAction(new Step(journal, 'b'));
    stack.AddAction(new Step(journal, 'c'));
    stack.JoinNewest(2);
    EXPECT_EQ(stack.GetUndoCount(), 2);
    stack.Undo();
    EXPECT_EQ(journal.steps, "cb");
    EXPECT_TRUE(stack.IsSaved());
    stack.Redo();
    EXPECT_EQ(journal.steps, "cbbc");
    EXPECT_EQ(journal.alive, 3);

    stack.SetSaved(true);
    stack.AddAction(new Step(journal, 'd'));
    stack.JoinNewest(2);
    EXPECT_FALSE(stack.IsSaved());
    stack.Undo();
    EXPECT_FALSE(stack.IsSaved()) << "the save fell between the joined steps";

    // Fewer than two steps, or more than the list holds, are left as they are.
    stack.JoinNewest(1);
    stack.JoinNewest(5);
    EXPECT_EQ(stack.GetUndoCount(), 1);
}

// A drawing's own steps with another edit recorded between them: its steps become one step on
// top, the other edit stays a step of its own below it. A save at the list's end is still the
// end's drill; one between the joined steps can no longer be reached.
TEST(UndoStack, JoinedStepsLeaveTheStepsBetweenThemAsTheyAre) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    const UndoSingleton::Serial b = stack.GetNewestSerial();
    stack.AddAction(new Step(journal, 'c'));
    stack.AddAction(new Step(journal, 'd'));
    const UndoSingleton::Serial d = stack.GetNewestSerial();
    stack.SetSaved(true);
    EXPECT_FALSE(stack.AreNewestSteps({b, d})) << "c came after b";
    stack.JoinSteps({b, d, 12345});
    ASSERT_EQ(stack.GetUndoCount(), 3);
    EXPECT_TRUE(stack.IsSaved());
    stack.Undo();
    EXPECT_EQ(journal.steps, "db");
    stack.Undo();
    EXPECT_EQ(journal.steps, "dbc");
    stack.Redo();
    stack.Redo();
    EXPECT_EQ(journal.steps, "dbccbd");
    EXPECT_TRUE(stack.IsSaved());

    // Saved before the newest step: that save falls inside the joined step.
    stack.Undo();
    stack.SetSaved(true);
    stack.AddAction(new Step(journal, 'e'));
    const UndoSingleton::Serial e = stack.GetNewestSerial();
    stack.JoinSteps({stack.GetUndoSerial(0), e});
    EXPECT_EQ(stack.GetUndoCount(), 2);
    stack.Undo();
    stack.Undo();
    EXPECT_FALSE(stack.IsSaved());
    EXPECT_EQ(journal.alive, 3) << "the undone b and d went with the new edit";
}

// Steps taken back are undone newest first and dropped, redo list and all: the list is as if
// they had never been recorded, and a save from before them is reached again.
TEST(UndoStack, StepsTakenBackAreUndoneAndLeaveNoRedo) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.SetSaved(true);
    stack.AddAction(new Step(journal, 'b'));
    const UndoSingleton::Serial b = stack.GetNewestSerial();
    stack.AddAction(new Step(journal, 'c'));
    const UndoSingleton::Serial c = stack.GetNewestSerial();
    EXPECT_TRUE(stack.AreNewestSteps({b, c}));
    EXPECT_FALSE(stack.AreNewestSteps({b}));
    EXPECT_FALSE(stack.AreNewestSteps({c, 12345})) << "a step no longer on the list";
    stack.TakeBackSteps({c, b});
    EXPECT_EQ(journal.steps, "cb");
    EXPECT_EQ(stack.GetUndoCount(), 1);
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_TRUE(stack.IsSaved());
    EXPECT_EQ(journal.alive, 1);
    stack.TakeBackNewest(2);
    EXPECT_EQ(stack.GetUndoCount(), 1) << "fewer steps than asked for: nothing is taken";
}

// A mark names its step, not the memory the step lived in: a step undone and freed, whose memory
// the next step takes, is no mark for that next step.
class SlotStep : public UndoAction {
public:
    static void* operator new(std::size_t) { return &_slot; }
    static void operator delete(void*) {}
    void HandleUndo() override {}

private:
    static std::aligned_storage_t<64, alignof(std::max_align_t)> _slot;
};
std::aligned_storage_t<64, alignof(std::max_align_t)> SlotStep::_slot;

TEST(UndoStack, AMarkIsNotFooledByANewStepInTheMemoryOfItsUndoneStep) {
    static_assert(sizeof(SlotStep) <= 64);
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new SlotStep);
    const UndoSingleton::Serial mark = stack.GetNewestSerial();
    const UndoAction* marked = stack.GetUndoAction(1);
    EXPECT_EQ(stack.CountSince(mark), 0);
    stack.Undo();
    stack.AddAction(new Step(journal, 'b'));  // frees the undone step
    stack.AddAction(new SlotStep);            // in its memory
    ASSERT_EQ(stack.GetUndoAction(2), marked);
    stack.AddAction(new Step(journal, 'c'));
    EXPECT_EQ(stack.CountSince(mark), 0) << "the marked step was undone";
    EXPECT_EQ(stack.CountSince(stack.GetUndoSerial(0)), 3);
    EXPECT_EQ(stack.CountSince(0), 4) << "a mark of the empty list";
}

TEST(UndoStack, RevertToSavedUndoesOrRedoesToTheSavedState) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Step(journal, 'b'));
    stack.SetSaved(true);
    stack.AddAction(new Step(journal, 'c'));
    stack.AddAction(new Step(journal, 'd'));
    stack.RevertToSaved();
    EXPECT_EQ(journal.steps, "dc");
    EXPECT_TRUE(stack.IsSaved());
    stack.Undo();
    stack.Undo();
    stack.RevertToSaved();
    EXPECT_EQ(journal.steps, "dcbaab");
    EXPECT_TRUE(stack.IsSaved());

    // Saved state replaced by new edits: the revert stops and changes nothing.
    stack.Undo();
    stack.Undo();
    stack.AddAction(new Step(journal, 'e'));
    const std::string before = journal.steps;
    cdz::test::LogCapture log;
    stack.RevertToSaved();
    EXPECT_EQ(journal.steps, before);
    EXPECT_EQ(stack.GetUndoCount(), 1);
    EXPECT_TRUE(log.Contains("UndoSingleton::RevertToSaved"));
}

// An action that records another one on the same stack while it runs.
class Recorder : public UndoAction {
public:
    Recorder(UndoSingleton& stack, Journal& journal) : _stack(stack), _journal(journal) {}
    void HandleUndo() override { _stack.AddAction(new Step(_journal, 'r')); }

private:
    UndoSingleton& _stack;
    Journal& _journal;
};

TEST(UndoStack, ActionRecordingWhileItRunsLeavesItsRecordOnTheUndoList) {
    Journal journal;
    UndoSingleton stack;
    stack.AddAction(new Step(journal, 'a'));
    stack.AddAction(new Recorder(stack, journal));
    stack.Undo();
    EXPECT_EQ(stack.GetUndoCount(), 2);
    EXPECT_EQ(stack.GetRedoCount(), 1);
}

TEST(MultipleUndos, ChildrenRunNewestFirstThenOldestFirst) {
    Journal journal;
    {
        UAMultipleUndos group(new Step(journal, 'A'));
        group.AddAction(new Step(journal, 'B'));
        group.AddAction(nullptr);
        group.AddAction(new Step(journal, 'C'));
        EXPECT_EQ(group.GetCount(), 3);
        group.HandleUndo();
        EXPECT_EQ(journal.steps, "CBA");
        group.HandleUndo();
        EXPECT_EQ(journal.steps, "CBAABC");
        EXPECT_EQ(group.GetTypeName(), "UndoAction");
    }
    EXPECT_EQ(journal.alive, 0);
    UAMultipleUndos empty;
    empty.HandleUndo();
    EXPECT_TRUE(empty.IsEmpty());
}

}  // namespace
