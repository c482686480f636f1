// The memory that a hundred typical edits of a 358-performer drill (35 sets of
// two subsets) keep on the undo stack, and the time of undoing and redoing them.
// Edits: moving and flipping the selection, changing paths, subset notes, marker
// colours and labels, placing events, changing forms, hiding, field colours, and
// now and then adding or deleting a set.
#include "../tests/documents/DrillBuilder.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "motion/CEAngleLowerBody.h"
#include "undo/RecordPool.h"
#include "undo/UAChangeColour.h"
#include "undo/UAChangeForm.h"
#include "undo/UAChangePath.h"
#include "undo/UACreatePerformerEvent.h"
#include "undo/UADeleteSet.h"
#include "undo/UAPerformerColour.h"
#include "undo/UAPerformerLabel.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"
#include "sets/SetCommands.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

namespace {

// Bytes malloc counts as handed out for the whole process. A single reading says little; the
// stack's share comes from the difference of two readings.
size_t HeapInUse() { return mallinfo2().uordblks; }

// The index wraps round the list, so edits may pass any number: with 358 performers, index 666
// gives performer 308. The list must not be empty, as the remainder would then divide by zero.
std::shared_ptr<Performer> PerformerAt(int index) {
    auto& list = PerformerListSingleton::GetPerformerList();
    return list[index % list.size()];
}

// Clears the old selection first, so exactly the performers from first onwards are selected,
// wrapping at the end of the list.
void SelectSome(int first, int count) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    list->ClearSelection();
    for (int i = 0; i < count; ++i) list->SelectPerformer(PerformerAt(first + i)->GetName(), false);
}

// The last digit of i picks the kind of edit, so a hundred calls make ten of each. The set runs
// from 2 to 31, and as 30 is a multiple of 10, each kind keeps to three sets: kind 3 meets sets 5,
// 15 and 25.
void TypicalEdit(int i) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    UndoSingleton* stack = UndoSingleton::GetInstance();
    const int set = 2 + i % 30;
    switch (i % 10) {
        case 0:
            // Adding and deleting take turns: i = 0, 20, 40, 60, 80 add a set and i = 10, 30, 50,
            // 70, 90 delete one, so the drill's length stays about the same over the hundred
            // edits.
            if (i % 20 == 0) {
                // AddSet is given no set number, so the current set is chosen first; DeleteSet
                // below is told its set.
                sets->SetCurrentSetAndCount(set, 0);
                stack->AddAction(new UADeleteSet(set, -1, 0, true, false));
                SetCommands::AddSet();
            } else {
                stack->AddAction(new UADeleteSet(set, sets->GetCountsForSet(set), 0, false, true));
                SetCommands::DeleteSet(set, 0, true, true);
            }
            break;
        case 1:
            sets->SetCurrentSetAndCount(set, 0);
            SelectSome(i * 7, 30);
            list->FlipSelection(i % 2);
            break;
        case 2: {
            PerformerGroup group("", false, false);
            for (int k = 0; k < 5; ++k) group.Add(PerformerAt(i * 3 + k));
            // The record goes on the stack before the paths change, while the performers still
            // have their old ones.
            stack->AddAction(new UAChangePath(set, 0, &group));
            for (int k = 0; k < group.GetCount(); ++k) {
                const VECTOR3 start = group.GetPerformerAt(k)->GetPositionAt(set, 0);
                auto curve = std::make_shared<Bezier>(2, std::vector<VECTOR3>{start, start + VECTOR3(1, 2, 0)});
                group.GetPerformerAt(k)->SetPathForSubset(set, curve, 0);
            }
            break;
        }
        case 3: {
            Subset* subset = sets->GetSubset(set, 0);
            stack->AddAction(new UASubsetChange(subset, set, 0));
            subset->SetNotes(wxString::Format("Note %d", i));
            break;
        }
        case 4:
            stack->AddAction(new UAPerformerColour(PerformerAt(i)));
            PerformerAt(i)->SetMarkerColour(wxColour(i, 40, 90));
            break;
        case 5: {
            PerformerGroup group("", false, false);
            for (int k = 0; k < 20; ++k) group.Add(PerformerAt(i * 5 + k));
            const CEAngleLowerBody event(static_cast<float>(i));
            // Each performer gets a copy of its own. Unlike the other kinds, the record is pushed
            // after the change, once the events are in place.
            for (int k = 0; k < group.GetCount(); ++k) group.GetPerformerAt(k)->AddCountEvent(set, 3, CountEvent::Copy(event));
            stack->AddAction(new UACreatePerformerEvent(set, 3, &group, &event, true));
            break;
        }
        case 6: {
            sets->SetCurrentSetAndCount(1, 0);
            // Forms come from set 1, not from the set worked out above. As i ends in 6, the index
            // is 0, 4 or 2 (i = 6, 16, 26), so the subset needs at least five forms.
            std::shared_ptr<Form> form = sets->GetSubset(1, 0)->GetForms()[i % 6];
            stack->AddAction(new UAChangeForm(form));
            form->MoveBy(VECTOR3(0.5f, 0.0f, 0.0f));
            break;
        }
        case 7:
            stack->AddAction(new UAPerformerLabel(PerformerAt(i), set, 0));
            PerformerAt(i)->SetLabelVector(VECTOR2(1.0f, 0.0f), 1.5f, set, 0);
            break;
        case 8:
            SelectSome(i, 10);
            list->HideSelection();
            break;
        default:
            stack->AddAction(new UAChangeColour(409, &FieldView::Get()));
            FieldView::Get().GetFieldSettings().SetColour(409, wxColour(i, i, i));
            break;
    }
}

// Times only the hundred edits. Each iteration rebuilds the drill with the clock stopped, so the
// second does not start from the edits of the first.
void BM_HundredEditsKeptOnTheStack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        cdz::test::BuildDrill(35, 358);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) TypicalEdit(i);
        state.PauseTiming();
        const size_t withStack = HeapInUse();
        // Read before Clear, while the records are still on the stack.
        const size_t pooled = RecordPool::Get().GetSize();
        UndoSingleton::GetInstance()->Clear();
        // Clear is the only step between the two heap readings, so their difference is what the
        // stack kept alive.
        const size_t withoutStack = HeapInUse();
        state.counters["stack_MB"] = static_cast<double>(withStack - withoutStack) / (1024.0 * 1024.0);
        state.counters["records_MB"] = static_cast<double>(pooled) / (1024.0 * 1024.0);
        // The clock must run again before the next iteration pauses it.
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HundredEditsKeptOnTheStack)->Unit(benchmark::kMillisecond)->Iterations(2);

// The edits are made once, before the timed loop. Each iteration undoes them all and redoes them
// all, which brings the stack back to where the next iteration starts.
void BM_UndoAndRedoAHundredEdits(benchmark::State& state) {
    UndoSingleton::DeleteInstance();
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(35, 358);
    for (int i = 0; i < 100; ++i) TypicalEdit(i);
    for (auto _ : state) {
        UndoSingleton::GetInstance()->UndoAll();
        UndoSingleton::GetInstance()->RedoAll();
    }
}
BENCHMARK(BM_UndoAndRedoAHundredEdits)->Unit(benchmark::kMillisecond)->Iterations(2);

// One undo or redo of adding (range 1) or deleting (range 0) a set in the middle of the drill.
void BM_UndoOrRedoOfASetEdit(benchmark::State& state) {
    UndoSingleton::DeleteInstance();
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(35, 358);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    UndoSingleton* stack = UndoSingleton::GetInstance();
    if (state.range(0) == 1) {
        sets->SetCurrentSetAndCount(17, 0);
        // As in the mixed edits, the record is pushed before the set is added or deleted. Set 17
        // is near the middle of the 35.
        stack->AddAction(new UADeleteSet(17, -1, 0, true, false));
        SetCommands::AddSet();
    } else {
        stack->AddAction(new UADeleteSet(17, sets->GetCountsForSet(17), 0, false, true));
        SetCommands::DeleteSet(17, 0, true, true);
    }
    // The edit has just been made, so the first step is an undo; strict turns then mean each redo
    // has an undo before it.
    bool undo = true;
    for (auto _ : state) {
        if (undo) {
            stack->Undo();
        } else {
            stack->Redo();
        }
        undo = !undo;
    }
}
// Twenty iterations are ten undos and ten redos, so the mean weighs both alike.
BENCHMARK(BM_UndoOrRedoOfASetEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
