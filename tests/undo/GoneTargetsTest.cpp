// An action whose performer, form, group, set, subset or text box is gone by the
// time it runs changes nothing and says why; it never reaches the dead object.
#include "documents/DrillBuilder.h"
#include "DrillFileBytes.h"

#include "LogCapture.h"
#include "TestHome.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldView.h"
#include "motion/CEAngleLowerBody.h"
#include "performers/Group.h"
#include "performers/PerformerGroup.h"
#include "props/Prop.h"
#include "sets/SetCommands.h"
#include "undo/PerformerNames.h"
#include "undo/UAChangeForm.h"
#include "undo/UAChangeGroup.h"
#include "undo/UAChangeProp.h"
#include "undo/UAChangePath.h"
#include "undo/UACreatePerformerEvent.h"
#include "undo/UADrillTextCtrl.h"
#include "undo/UAHide.h"
#include "undo/UAMovePerformer.h"
#include "undo/UAPasteForms.h"
#include "undo/UAPerformerColour.h"
#include "undo/UAPerformerLabel.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

// Named, not anonymous: the test files of a folder are compiled together.
namespace gone_targets {

DrillSetListSingleton* Sets() { return DrillSetListSingleton::GetInstance(); }
PerformerListSingleton* Performers() { return PerformerListSingleton::GetInstance(); }
// Returns a shared pointer, so a caller that keeps the result also keeps the performer alive after
// it is deleted from the list.
std::shared_ptr<Performer> Named(const char* name) { return Performers()->GetPerformerByName(name); }

void DeletePerformer(const char* name) { Performers()->DeletePerformerByName(name); }

// One row of the table: a way to record an action, a way to take its target away and the message
// expected afterwards. The action isn't put on the undo stack; the test owns it through the
// unique_ptr.
struct GoneCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Records the action while its target exists.
    std::function<std::unique_ptr<UndoAction>()> record;
    // Takes the target away.
    std::function<void()> remove;
    // What the log says ("" for a silent skip).
    const char* message;
};

// The caller owns the group. In the table it dies when the record function returns, so an action
// given its address mustn't use that pointer in a later step.
std::unique_ptr<PerformerGroup> GroupOf(std::initializer_list<const char*> names) {
    auto group = std::make_unique<PerformerGroup>("", false, false);
    for (const char* name : names) group->Add(Named(name));
    return group;
}

// The functions stored here run inside the test body, after SetUp has built the drill; filling the
// table doesn't touch the singletons.
const GoneCase kCases[] = {
    {"FormOfADeletedSet",
     [] {
         // Set 4 is made current before the form is added to it. Once the set is deleted, the
         // message has to name the same number, 4.
         Sets()->SetCurrentSetAndCount(4, 0);
         auto line = std::make_shared<FormLine>();
         line->AddFirstDot(VECTOR3(1, 1, 0));
         Sets()->GetDrillSetAt(4)->AddForm(line);
         return std::make_unique<UAChangeForm>(line);
     },
     [] { SetCommands::DeleteSet(4, 0, true, true); }, "UAChangeForm::HandleUndo drillSet does not exist: 4"},
    {"FormsOfADeletedSet",
     [] {
         // The pod is local, so the action can't rely on its address afterwards. It gets a new
         // line if the subset has no forms, so it is never empty.
         FormPod pod;
         pod.AddForm(Sets()->GetSubset(4, 0)->GetForms().empty() ? std::make_shared<FormLine>()
                                                                 : Sets()->GetSubset(4, 0)->GetForms()[0]);
         return std::make_unique<UAPasteForms>(4, 0, &pod, false);
     },
     [] { SetCommands::DeleteSet(4, 0, true, true); }, "UAPasteForms::HandleUndo drillSet does not exist: 4"},
    {"MoveInADeletedSet",
     [] {
         auto group = GroupOf({"1", "2"});
         return std::make_unique<UAMovePerformer>(4, 0, group.get());
     },
     [] { SetCommands::DeleteSet(4, 0, true, true); }, "UAMovePerformer::HandleUndo drill set does not exist: 4"},
    {"MoveOfDeletedPerformers",
     [] {
         // Set 2 stays, unlike in the case before: here the performers go, and the step is
         // expected to skip them without a message.
         auto group = GroupOf({"1", "2"});
         return std::make_unique<UAMovePerformer>(2, 0, group.get());
     },
     [] { DeletePerformer("1"), DeletePerformer("2"); }, ""},
    {"ContentOfADeletedSubset",
     [] { return std::make_unique<UASubsetChange>(Sets()->GetSubset(2, 1), 2, 1); },
     [] { SetCommands::DeleteSet(2, 1, true, true); }, "UASubsetChange::HandleUndo subset 1 of set 2 does not exist"},
    {"ColourOfADeletedPerformer", [] { return std::make_unique<UAPerformerColour>(Named("3")); },
     [] { DeletePerformer("3"); }, ""},
    {"PropOfADeletedPerformer",
     [] {
         Named("3")->SetProp(new Prop);
         return std::make_unique<UAChangeProp>("3", Named("3")->GetProp());
     },
     [] { DeletePerformer("3"); }, "UAChangeProp::HandleUndo performer '3' does not exist"},
    {"PropTakenFromItsPerformer",
     [] {
         // Performer 3 survives this time and only the prop is taken away, so the lookup by name
         // succeeds and the step has to notice the missing prop. The case before covers a failed
         // lookup.
         Named("3")->SetProp(new Prop);
         return std::make_unique<UAChangeProp>("3", Named("3")->GetProp());
     },
     [] { Named("3")->SetProp(nullptr); }, "UAChangeProp::HandleUndo performer '3' carries no prop"},
    {"LabelOfADeletedPerformer", [] { return std::make_unique<UAPerformerLabel>(Named("3"), 1, 0); },
     [] { DeletePerformer("3"); }, ""},
    {"HiddenDeletedPerformers",
     [] {
         auto group = GroupOf({"4"});
         return std::make_unique<UAHide>(group.get(), true);
     },
     [] { DeletePerformer("4"); }, ""},
    {"PathOfADeletedPerformer",
     [] {
         auto group = GroupOf({"2"});
         return std::make_unique<UAChangePath>(1, 0, group.get());
     },
     [] { DeletePerformer("2"); }, "PerformerSetRecords::Swap performer with name 2 doesn't exist"},
    {"EventOfADeletedPerformer",
     [] {
         // The event is a local too, so the action needs its own copy to have anything left once
         // this function returns.
         const CEAngleLowerBody event(10.0f);
         return std::make_unique<UACreatePerformerEvent>(1, 1, Named("2"), &event, false);
     },
     [] { DeletePerformer("2"); }, ""},
    {"DeletedGroup", [] { return std::make_unique<UAChangeGroup>(Performers()->GetGroups().FindGroup("Brass")); },
     [] { Performers()->GetGroups().DeleteGroup("Brass", false); },
     "UAChangeGroup::HandleUndo group 'Brass' does not exist"},
    {"DeletedTextBox",
     [] {
         const DrillTextCtrlObj& box = Sets()->GetSubset(1, 0)->GetTextCtrlList().front();
         return std::make_unique<UADrillTextCtrl>(&box, 1, 0, false, false);
     },
     [] {
         // Nothing changes the list between recording and removal, so the front box is still the
         // one the action was made for.
         Subset* subset = Sets()->GetSubset(1, 0);
         subset->RemoveTextCtrl(subset->GetTextCtrlList().front().GetId());
     },
     "UADrillTextCtrl::HandleUndo: TextCtrl doesn't exist"},
};

class GoneTarget : public ::testing::TestWithParam<GoneCase> {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        // The singletons outlive a single test, so leftovers are cleared here as well as in
        // TearDown. The undo stack goes first both times, so recorded actions don't outlast the
        // sets and performers they refer to.
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        FieldView::Get().GetFieldSettings().SetDefaults();
        // The cases look up set 4, subset 1 of set 2, performers 1 to 4, the group Brass and a
        // text box in subset 0 of set 1. A smaller drill would break them while recording.
        cdz::test::BuildDrill(4, 6);
    }
    void TearDown() override {
        UndoSingleton::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    std::string Bytes() { return cdz::test::DrillFileBytes(); }
};

TEST_P(GoneTarget, StepChangesNothingAndSaysWhy) {
    std::unique_ptr<UndoAction> action = GetParam().record();
    GetParam().remove();
    // Taken after the removal, so that the deletion itself doesn't count as a change made by the
    // action.
    const std::string before = Bytes();
    cdz::test::LogCapture log;
    action->HandleUndo();
    // The second call takes the place of a redo: the first one must not have left the action in a
    // state where the next step does something.
    action->HandleUndo();
    // Comparing inside EXPECT_TRUE keeps a failure short; EXPECT_EQ would print both drills in
    // full.
    EXPECT_TRUE(Bytes() == before) << "the drill changed";
    // An empty message skips the log check, so for a case such as LabelOfADeletedPerformer only
    // the unchanged drill is tested.
    if (*GetParam().message) {
        EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().message;
    }
}

// The row's name replaces the default index, giving names such as
// EveryKind/GoneTarget.StepChangesNothingAndSaysWhy/DeletedGroup.
INSTANTIATE_TEST_SUITE_P(EveryKind, GoneTarget, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

TEST(GoneTargetNames, NamesOfDeletedPerformersMakeNoGroupMembers) {
    cdz::test::FreshHome();
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(1, 3);
    auto group = GroupOf({"1", "2", "3"});
    PerformerNames names(group.get());
    // The group goes before the performer does, so MakeGroup has to work from what PerformerNames
    // kept and not from the group it was built with.
    group.reset();
    DeletePerformer("2");
    std::unique_ptr<PerformerGroup> again = names.MakeGroup();
    ASSERT_EQ(again->GetCount(), 2);
    // Names 1, 2 and 3 without 2 leave 1 and 3: the gap is closed, the order is kept and no null
    // member takes the missing place.
    EXPECT_EQ(again->GetPerformerAt(1)->GetName(), "3");
    DrillSetListSingleton::DeleteInstance();
    PerformerListSingleton::DestroyInstance();
}

}  // namespace gone_targets
