// Every kind of drill edit, recorded as the program records it: undo gives back
// the drill file of before the edit byte for byte, redo the one of after it.
#include "documents/DrillBuilder.h"
#include "DrillFileBytes.h"

#include "FakeWindowSide.h"
#include "TestHome.h"
#include "documents/DrillDocument.h"
#include "archive/TextOArchive.h"
#include "documents/TimelineRecord.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "sets/Subset.h"
#include "forms/FormLine.h"
#include "forms/FormPod.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "motion/CountObject.h"
#include "motion/MotionControl.h"
#include "performers/Group.h"
#include "performers/PerformerSetData.h"
#include "undo/UAChangeColour.h"
#include "undo/UAChangeFieldType.h"
#include "undo/UAChangeForm.h"
#include "undo/UAChangeForms.h"
#include "undo/UAChangeGridDistance.h"
#include "undo/UAChangeGroup.h"
#include "undo/UAChangeProp.h"
#include "undo/UAChangeMinorGrid.h"
#include "undo/UAChangePath.h"
#include "undo/UACreateGroup.h"
#include "undo/UACreatePerformerEvent.h"
#include "undo/UADrillTextCtrl.h"
#include "undo/UAPasteForms.h"
#include "undo/UAPerformanceEvents.h"
#include "undo/UAPerformerColour.h"
#include "undo/UAPerformerLabel.h"
#include "undo/UAPerformerLabelFont.h"
#include "undo/UAResetColour.h"
#include "undo/UARevert.h"
#include "undo/UASmoothPaths.h"
#include "undo/UASwitchPerformers.h"
#include "undo/UAMoveSetFlag.h"
#include "undo/UAMoveSubset.h"
#include "undo/SetEdits.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Records drill edits on the undo stack and checks that undo and redo reproduce the drill file
// text of before and after. The edits sit in a table of named lambdas; one parameterized test runs
// each on a freshly built drill, and separate tests cover mixed undo order, a large drill, event
// ranges and the last set's flag. All of them work on the shared set list, performer list, undo
// stack and field settings, so the fixture resets these before each test. A position must be made
// current before a command that acts on the current set and count.
DrillSetListSingleton* Sets() { return DrillSetListSingleton::GetInstance(); }
PerformerListSingleton* Performers() { return PerformerListSingleton::GetInstance(); }
UndoSingleton* Stack() { return UndoSingleton::GetInstance(); }

// The first difference of two drill files, by word, with some words around it.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    // Both files are split at white space, so i is the index of the first differing word. If one
    // file is a prefix of the other, i is the length of the shorter one.
    std::istringstream a(actual);
    std::istringstream b(expected);
    std::vector<std::string> wordsA{std::istream_iterator<std::string>(a), {}};
    std::vector<std::string> wordsB{std::istream_iterator<std::string>(b), {}};
    size_t i = 0;
    while (i < wordsA.size() && i < wordsB.size() && wordsA[i] == wordsB[i]) ++i;
    // Shows up to 12 words before the difference and 12 from it on: for i = 20 words 8 to 31, for
    // i = 5 words 0 to 16. The differing word stands in brackets; a text that ends at i has no
    // word to bracket.
    auto around = [i](const std::vector<std::string>& words) {
        std::string text;
        for (size_t k = i > 12 ? i - 12 : 0; k < std::min(words.size(), i + 12); ++k) {
            text += (k == i ? "[" : "") + words[k] + (k == i ? "] " : " ");
        }
        return text;
    };
    return "word " + std::to_string(i) + " of " + std::to_string(wordsA.size()) + "/" + std::to_string(wordsB.size()) +
           "\n  actual:   " + around(wordsA) + "\n  expected: " + around(wordsB);
}

// The actual text is evaluated once, because it is usually a call that writes the whole drill.
// Comparing inside EXPECT_TRUE keeps whole files out of the failure message, and FirstDifference
// runs only on failure. The step stays without parentheses so that a caller can pass a streamed
// chain such as "undo to state " << i - 1.
#define EXPECT_SAME_DRILL(actual, expected, step)                                       \
    do {                                                                                \
        const std::string actualText = (actual);                                        \
        EXPECT_TRUE(actualText == (expected)) << step << ": " << FirstDifference(actualText, (expected)); \
    } while (false)

// A case given only a name and an edit gets the empty prepare, so the test can call prepare
// without asking whether it is set.
struct EditCase {
    const char* name;
    std::function<void()> edit;
    // Sets the drill up for the edit, before the file of before is taken.
    std::function<void()> prepare = [] {};
};

// The frame's set commands at a set and count, as the Drill menu runs them.
void AddSetAt(int set, int count) {
    // The set command takes no position and works at the current one, so this must come first.
    Sets()->SetCurrentSetAndCount(set, count);
    // A failed ASSERT leaves only this helper, not the test that called it. Callers that must stop
    // ask HasFatalFailure afterwards.
    ASSERT_TRUE(SetEdits::AddSetAtCurrentPosition());
}

void DeleteAt(int set, int count) {
    Sets()->SetCurrentSetAndCount(set, count);
    ASSERT_TRUE(SetEdits::DeleteCurrentSet());
}

std::shared_ptr<Performer> Named(const char* name) { return Performers()->GetPerformerByName(name); }

// Performers 1 and 2 selected at a set and count.
PerformerGroup* SelectTwo(int set, int count) {
    // Set, count and selection are shared state: the commands that follow, such as HideSelection,
    // take the performers from here and not from an argument.
    Sets()->SetCurrentSetAndCount(set, count);
    Performers()->SelectPerformer("1", true);
    Performers()->SelectPerformer("2", false);
    return Performers()->GetSelection(false);
}

// The caller owns the group, which dies at the end of the edit while the action recorded with it
// stays on the undo stack. An action may therefore use the group only while it is being built.
std::unique_ptr<PerformerGroup> FirstThree() {
    auto group = std::make_unique<PerformerGroup>("", false, false);
    for (const char* name : {"1", "2", "3"}) group->Add(Named(name));
    return group;
}

void NewPathsInSet(int set, int subset, float bend) {
    for (const char* name : {"1", "2", "3"}) {
        // The curve begins where the performer stands at the start of the subset and ends at an
        // offset of (bend, 2): with bend 3 a performer at (10, 5) gets a path to (13, 7).
        const VECTOR3 start = Named(name)->GetPositionAt(set, subset);
        auto curve = std::make_shared<Bezier>(2, std::vector<VECTOR3>{start, start + VECTOR3(bend, 2.0f, 0.0f)});
        Named(name)->SetPathForSubset(set, curve, subset);
    }
}

FieldSettings& Field() { return FieldView::Get().GetFieldSettings(); }

// The lambdas run only after SetUp has built the drill, so they look up sets and performers at
// that time. Each edit must change the drill file and leave exactly one action on the undo stack.
// Actions that keep an old state are added before the change; those that note something new are
// added once it exists.
const EditCase kEdits[] = {
    // Forms.
    {"ChangeAForm",
     [] {
         Sets()->SetCurrentSetAndCount(1, 0);
         std::shared_ptr<Form> form = Sets()->GetSubset(1, 0)->GetForms()[1];
         // The action is given only the form, so it has to take the old state now, before MoveBy
         // changes that same form.
         Stack()->AddAction(new UAChangeForm(form));
         form->MoveBy(VECTOR3(2.0f, 1.0f, 0.0f));
     }},
    {"ChangeSeveralForms",
     [] {
         Sets()->SetCurrentSetAndCount(1, 0);
         // Forms 0 and 2 are taken, leaving form 1 between them untouched, so undo has to put back
         // two forms that are not neighbours.
         FormPod pod;
         pod.AddForm(Sets()->GetSubset(1, 0)->GetForms()[0]);
         pod.AddForm(Sets()->GetSubset(1, 0)->GetForms()[2]);
         Stack()->AddAction(new UAChangeForms(&pod));
         pod.MoveAllBy(VECTOR3(-1.0f, 3.0f, 0.0f));
     }},
    {"CreateAForm",
     [] {
         Sets()->SetCurrentSetAndCount(1, 0);
         auto line = std::make_shared<FormLine>();
         line->AddFirstDot(VECTOR3(5.0f, 5.0f, 0.0f));
         // The form joins the set before it is recorded; the true passed to UAPasteForms marks
         // forms that were added, the false in the deletion below marks forms that go.
         Sets()->GetDrillSetAt(1)->AddForm(line);
         FormPod pod;
         pod.AddForm(line);
         Stack()->AddAction(new UAPasteForms(1, 0, &pod, true));
     }},
    {"DeleteTwoForms",
     [] {
         Sets()->SetCurrentSetAndCount(1, 0);
         FormPod pod;
         pod.AddForm(Sets()->GetSubset(1, 0)->GetForms()[1]);
         pod.AddForm(Sets()->GetSubset(1, 0)->GetForms()[3]);
         // Recorded while both forms are still in the set.
         Stack()->AddAction(new UAPasteForms(1, 0, &pod, false));
         // The loop runs over the pod and removes by name, so a removal cannot shift the form that
         // comes next.
         for (int i = 0; i < pod.GetFormCount(); ++i) {
             Sets()->GetDrillSetAt(1)->RemoveFormByName(pod.GetFormAt(i)->GetName());
         }
     }},
    {"PasteTwiceAsOneStep",
     [] {
         Sets()->SetCurrentSetAndCount(2, 0);
         // The record starts without forms and is handed to both pastes, then added to the stack
         // once. A single undo must therefore take back both.
         auto* record = new UAPasteForms(2, 0, nullptr, true);
         Sets()->PasteForms(record);
         Sets()->PasteForms(record);
         Stack()->AddAction(record);
     },
     [] {
         Sets()->SetCurrentSetAndCount(1, 0);
         Sets()->SelectAllFormsInSubset(-1, -1);
         Sets()->CopySelectionToClipboard();
         // The forms are on the clipboard by now; clearing the selection and moving on to set 2
         // leaves the paste as the edit's only work.
         Sets()->ClearFormSelection();
         Sets()->SetCurrentSetAndCount(2, 0);
     }},
    // Performers.
    {"FlipTheSelection", [] { SelectTwo(2, 0); Performers()->FlipSelection(0); }},
    {"HideTheSelection", [] { SelectTwo(2, 0); Performers()->HideSelection(); }},
    {"RemoveSelectedFromSubset",
     [] {
         SelectTwo(2, 8);
         ASSERT_TRUE(SetEdits::RemoveSelectionFromSubset());
     }},
    {"CropSelectedFromSubset",
     [] {
         SelectTwo(2, 8);
         ASSERT_TRUE(SetEdits::CropSelectionFromSubset());
     }},
    {"RevertToTheSetBefore",
     [] {
         PerformerGroup* selection = SelectTwo(3, 0);
         // The positions read set, subset, count: from the start of set 2 to the start of set 3,
         // which is the one that gets overwritten.
         Stack()->AddAction(new UARevert(SetCountPosition(2, 0, 0), SetCountPosition(3, 0, 0), selection, false));
         Performers()->RevertSelectionTo(2, 0, false);
     },
     [] {
         // Puts both performers at places of their own in set 3, so that reverting to set 2 has
         // something to change.
         Named("1")->SetFieldPosition(VECTOR3(4.0f, 4.0f, 0.0f), 3, 0);
         Named("2")->SetFieldPosition(VECTOR3(6.0f, 4.0f, 0.0f), 3, 0);
     }},
    {"SwitchPerformers",
     [] {
         // The switch tool records from the current position to the until set, then switches.
         PerformerGroup* selection = SelectTwo(2, 0);
         const SetCountPosition until(3, 0, 0);
         // Must be recorded before the switch, while the performers still have their own
         // positions.
         Stack()->AddAction(new UASwitchPerformers(Sets()->GetCurrentPosition(), until, selection, 1));
         ASSERT_TRUE(Performers()->SwitchPerformers(selection, 1, until.set, until.subset));
     }},
    {"MarkerColour",
     [] {
         Stack()->AddAction(new UAPerformerColour(Named("3")));
         Named("3")->SetMarkerColour(wxColour(200, 30, 40));
     }},
    {"LabelDirection",
     [] {
         Stack()->AddAction(new UAPerformerLabel(Named("2"), 1, 0));
         Named("2")->SetLabelVector(VECTOR2(0.0f, 1.0f), 2.5f, 1, 0);
     }},
    {"LabelFont",
     [] {
         Stack()->AddAction(new UAPerformerLabelFont(Performers()->GetLabelFont()));
         Performers()->SetLabelFont(wxFont(wxFontInfo(14).FaceName("Sans").Italic()));
     }},
    // Props, recorded by the props tool before it edits the carrier's prop.
    {"ChangeAProp",
     [] {
         std::shared_ptr<Performer> carrier = Named("4");
         // The prop is edited in place through the pointer below, so the action has to take its
         // state before the first setter runs.
         Stack()->AddAction(new UAChangeProp(wxString::FromUTF8(carrier->GetName()), carrier->GetProp()));
         // The cast is unchecked and relies on prepare having given performer 4 a plain Prop.
         auto* prop = static_cast<Prop*>(carrier->GetProp());
         prop->SetSize(VECTOR3(2.0f, 1.0f, 0.25f));
         prop->SetColor(VECTOR3(0.0f, 0.5f, 1.0f));
         prop->SetPropType(Prop::kCutout, false);
     },
     [] { Named("4")->SetProp(new Prop); }},
    {"ChangeACombinedProp",
     [] {
         std::shared_ptr<Performer> carrier = Named("5");
         Stack()->AddAction(new UAChangeProp(wxString::FromUTF8(carrier->GetName()), carrier->GetProp()));
         auto* group = static_cast<PropMulti*>(carrier->GetProp());
         // The second prop is coloured while it is still at index 1; after the removal of index 0
         // that index would no longer name it.
         group->GetProp(1)->SetColor(VECTOR3(1.0f, 0.0f, 0.0f));
         group->RemovePropAt(0);
         group->AddProp(new Prop, 45.0f, VECTOR3(0.0f, -2.0f, 0.0f));
     },
     [] {
         // Two props are needed, because the edit colours one and removes the other.
         auto* group = new PropMulti;
         auto* riser = new Prop;
         riser->SetSize(VECTOR3(1.0f, 1.0f, 0.5f));
         group->AddProp(riser, 0.0f, VECTOR3(0.0f, 0.0f, 0.0f));
         group->AddProp(new Prop, 90.0f, VECTOR3(0.0f, 2.0f, 0.0f));
         Named("5")->SetProp(group);
     }},
    // Paths and count events.
    {"ChangePaths",
     [] {
         auto group = FirstThree();
         // Recorded before NewPathsInSet replaces the paths, since the action gets only the subset
         // and the performers, not the old curves.
         Stack()->AddAction(new UAChangePath(1, 0, group.get()));
         NewPathsInSet(1, 0, 3.0f);
     }},
    {"DragAPathEndIntoTheNextSet",
     [] {
         // The paths tool and the canvas record the set of the path; its end is the next set's start.
         auto group = FirstThree();
         Stack()->AddAction(new UAChangePath(1, 1, group.get()));
         for (int i = 0; i < group->GetCount(); ++i) {
             std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
             // The new place is worked out from the present one, so each performer moves by the
             // same (1, 1.5) and keeps the distance to the others.
             performer->SetFieldPosition(performer->GetPositionAt(2, 0) + VECTOR3(1.0f, 1.5f, 0.0f), 2, 0);
         }
     }},
    {"SmoothPathsOverARange",
     [] {
         auto group = FirstThree();
         // The range runs from the start of set 1 to count 8 in subset 1 of set 2 and so takes in
         // all three subsets changed below, each with a bend of its own.
         Stack()->AddAction(new UASmoothPaths(SetCountPosition(1, 0, 0), SetCountPosition(2, 1, 8), group.get()));
         NewPathsInSet(1, 0, 1.0f);
         NewPathsInSet(1, 1, -1.0f);
         NewPathsInSet(2, 0, 2.0f);
     }},
    {"PlaceAnEvent",
     [] {
         auto group = FirstThree();
         const CEAngleLowerBody event(90.0f);
         // Each performer gets a copy of its own, as the event is a local that ends with this
         // lambda.
         for (int i = 0; i < group->GetCount(); ++i) group->GetPerformerAt(i)->AddCountEvent(2, 3, CountEvent::Copy(event));
         Stack()->AddAction(new UACreatePerformerEvent(2, 3, group.get(), &event, true));
     }},
    {"DeleteAnEvent",
     [] {
         std::shared_ptr<Performer> performer = Named("2");
         const CountEvent* event =
             performer->GetSetData(1)->GetMotionControl()->GetCountControl()->GetCountEventAt(4, 1704);
         // The action below needs a real event to record; without this check a drill built
         // differently would pass it a null pointer.
         ASSERT_NE(event, nullptr);
         // Has to come before DeleteCountEvent, while the event pointer still refers to an event
         // of the performer.
         Stack()->AddAction(new UACreatePerformerEvent(1, 4, performer, event, false));
         performer->DeleteCountEvent(1, 4, 1704);
     }},
    {"DeleteTheEventsOfARange",
     [] {
         auto group = FirstThree();
         Stack()->AddAction(new UAPerformanceEvents(SetCountPosition(1, 0, 0), SetCountPosition(1, 1, 6), group.get()));
         for (int i = 0; i < group->GetCount(); ++i) {
             std::shared_ptr<Performer> performer = group->GetPerformerAt(i);
             // Nine types at seven counts make 63 deletions per performer, tried without asking
             // first which events exist.
             for (int count = 0; count <= 6; ++count) {
                 for (int type = 1700; type <= 1708; ++type) performer->DeleteCountEvent(1, count, type);
             }
             // The events in force at the start of the later sets follow, as each event's redo leaves them.
             performer->RecomputeStartStates(1, performer->GetSetDataCount());
         }
     }},
    // Field.
    {"FieldColour",
     [] {
         Stack()->AddAction(new UAChangeColour(409, &FieldView::Get()));
         Field().SetColour(409, wxColour(10, 120, 10));
     }},
    {"ResetFieldColours",
     [] {
         // The reset is recorded first. Prepare has changed colour 403, so there is a colour for
         // the reset to put back.
         Stack()->AddAction(new UAResetColour(&FieldView::Get()));
         Field().ResetGrassColours();
     },
     [] { Field().SetColour(403, wxColour(1, 2, 3)); }},
    {"FieldType",
     [] {
         Stack()->AddAction(new UAChangeFieldType(&FieldView::Get()));
         Field().SetFieldType(FieldSettings::kHighSchoolFootball, true);
     }},
    {"GridDistance",
     [] {
         Stack()->AddAction(new UAChangeGridDistance(&FieldView::Get(), FieldSettings::kAxisWidth));
         Field().SetGridDistanceBetweenMajorLines(8.0f, FieldSettings::kAxisWidth);
     }},
    {"MinorGrid",
     [] {
         Stack()->AddAction(new UAChangeMinorGrid(&FieldView::Get(), FieldSettings::kAxisDepth));
         Field().SetGridDivisionsBetweenMajorLines(2, FieldSettings::kAxisDepth);
     }},
    // Groups and text boxes.
    {"ChangeAGroup",
     [] {
         Group* brass = Performers()->GetGroups().FindGroup("Brass");
         // One record must cover all three changes that follow: colour, description and the new
         // member.
         Stack()->AddAction(new UAChangeGroup(brass));
         brass->SetColour(VECTOR4(1.0f, 0.5f, 0.0f, 1.0f));
         brass->SetDescription("Front row");
         brass->Add(Named("5"));
     }},
    {"CreateAGroup",
     [] {
         Groups& groups = Performers()->GetGroups();
         groups.AddToPerformerGroup(Named("3"), "Drums");
         groups.AddToPerformerGroup(Named("4"), "Drums");
         // The group can be looked up only after the performers have been added to it, so creation
         // is recorded last. Deletion, below, is recorded first for the same reason.
         Stack()->AddAction(new UACreateGroup(&groups, groups.FindGroup("Drums"), true));
     }},
    {"DeleteAGroup",
     [] {
         Groups& groups = Performers()->GetGroups();
         Stack()->AddAction(new UACreateGroup(&groups, groups.FindGroup("Brass"), false));
         groups.DeleteGroup("Brass", false);
     }},
    {"AddATextBox",
     [] {
         DrillTextCtrlObj box(true);
         box.SetContent("Mark time");
         // The action is given the box that the subset holds, not the local one it was added from.
         DrillTextCtrlObj* added = Sets()->GetSubset(2, 0)->AddTextCtrl(box);
         Stack()->AddAction(new UADrillTextCtrl(added, 2, 0, true, false));
     }},
    {"RemoveATextBox",
     [] {
         // The last box: the subset's removal shifts later boxes by their assignment, which drops their text.
         Subset* subset = Sets()->GetSubset(1, 0);
         // A reference into the subset's own list, no longer valid once the box is removed. The
         // action is built and the id is read before that.
         const DrillTextCtrlObj& last = subset->GetTextCtrlList().back();
         Stack()->AddAction(new UADrillTextCtrl(&last, 1, 0, true, true));
         subset->RemoveTextCtrl(last.GetId());
     },
     [] {
         DrillTextCtrlObj second(true);
         second.SetContent("Second");
         Sets()->GetSubset(1, 0)->AddTextCtrl(second);
     }},
    // Sets and subsets.
    {"AddSetAtTheStartOfASet", [] { AddSetAt(2, 0); }},
    {"AddSetAfterTheLastSet", [] { AddSetAt(4, 0); }},
    {"AddSetInsideASubset", [] { AddSetAt(2, 3); }},
    {"DeleteTheFirstSet", [] { DeleteAt(1, 0); }},
    {"DeleteAMiddleSet", [] { DeleteAt(2, 0); }},
    {"DeleteTheLastSet", [] { DeleteAt(4, 0); }},
    {"DeleteASubset", [] { DeleteAt(2, 8); }},
    {"InsertASubset",
     [] {
         Sets()->SetCurrentSetAndCount(2, 4);
         ASSERT_TRUE(SetEdits::InsertSubsetAtCurrentCount());
     }},
    {"ConvertSetToSubset",
     [] {
         Sets()->SetCurrentSetAndCount(3, 0);
         SetEdits::ConvertPreviousSetToSubset();
     }},
    {"ConvertSubsetToSet",
     [] {
         Sets()->SetCurrentSetAndCount(2, 8);
         SetEdits::ConvertCurrentSubsetToSet();
     }},
    {"PrependSet", [] { SetEdits::PrependSet(); }},
    {"MoveSubsetStart",
     [] {
         // The old start count is read here, because MoveSubsetStart overwrites it on the next
         // line. That call takes the new count first, then set and subset.
         Stack()->AddAction(new UAMoveSubset(nullptr, 2, 1, Sets()->GetSubsetStartCount(2, 1, 0)));
         Sets()->MoveSubsetStart(5, 2, 1);
         // The performers are brought up to date separately, after the subset has its new start.
         Performers()->UpdateAllForSetAndCount(5, 2, 1);
     }},
    {"MoveSetFlag",
     [] {
         // The record names set 2 only, yet the edit also changes the tempo of set 3, so it has to
         // keep the following set's tempo as well.
         Stack()->AddAction(new UAMoveSetFlag(nullptr, 2));
         Sets()->SetTempo(120.0f, 2);
         Sets()->SetCountsForSet(2, 24);
         Sets()->SetTempo(90.0f, 3);
     }},
    {"ChangeInsideASubset",
     [] {
         Subset* subset = Sets()->GetSubset(1, 0);
         // Covers the subset as a whole: notes, rehearsal mark, an added and a changed text box,
         // and a dropped form all have to come back with one undo.
         Stack()->AddAction(new UASubsetChange(subset, 1, 0));
         subset->SetNotes("Horns up");
         subset->SetRehearsalMark(true);
         DrillTextCtrlObj box(true);
         box.SetContent("Hold");
         subset->AddTextCtrl(box);
         subset->GetTextCtrlList().front().SetContent("Changed");
         subset->GetForms().pop_back();
     }},
};

// Serves the TEST_P and the TEST_F tests alike. The latter have no parameter, so SetUp must not
// call GetParam.
class DrillEditUndo : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        // The undo stack goes first, here and in TearDown, while the lists its actions were
        // recorded from still exist.
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        // The field view outlives each test and is not rebuilt, so the settings changed by the
        // field cases have to be put back to their defaults.
        FieldView::Get().GetFieldSettings().SetDefaults();
        cdz::test::BuildDrill(4, 6);
        // Empties the stack after the build, so that the edit under test is the only action
        // counted.
        Stack()->Clear();
    }
    void TearDown() override {
        UndoSingleton::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    std::string Bytes() { return cdz::test::DrillFileBytes(); }
};

TEST_P(DrillEditUndo, UndoGivesTheFileOfBeforeAndRedoTheFileOfAfter) {
    // Runs before the first file is taken, so its changes belong to the state that undo must
    // return to. It may not leave an action on the stack, or the count below would not be 1.
    GetParam().prepare();
    const std::string before = Bytes();
    // Saving changes nothing (it once struck every group from its members' group names).
    EXPECT_SAME_DRILL(Bytes(), before, "saved twice");
    GetParam().edit();
    // An ASSERT that fails inside the edit returns only from its lambda, so the test has to stop
    // here itself.
    ASSERT_FALSE(HasFatalFailure());
    const std::string after = Bytes();
    // Undo and redo would pass trivially for an edit without effect.
    ASSERT_TRUE(after != before) << "the edit changed nothing";
    ASSERT_EQ(Stack()->GetUndoCount(), 1);
    EXPECT_FALSE(Stack()->IsSaved());

    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), before, "undo");
    // The saved mark belongs to a place in the history: one step on the drill counts as unsaved,
    // one step back as saved again.
    EXPECT_TRUE(Stack()->IsSaved());
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), after, "redo");
    // A second round trip restores what the redo captured afresh.
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), before, "second undo");
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), after, "second redo");
}

// A timeline with set times of its own, as the timeline panel keeps them.
class LayoutTimeline : public cdz::test::RecordingTimeline {
public:
    Layout GetLayout() const override { return layout; }
    void SetLayout(const Layout& given) override { layout = given; }
    // Sets count from 1 and the times from index 0: deleting set 2 of {0, 3000, 6000, 9000} erases
    // index 1 and leaves {0, 6000, 9000}. A set outside the list is ignored.
    void DeleteSetTime(int set) override {
        if (set >= 1 && set <= static_cast<int>(layout.setTimes.size())) {
            layout.setTimes.erase(layout.setTimes.begin() + (set - 1));
        }
    }
    Layout layout;
};

TEST_F(DrillEditUndo, EditsUndoneAndRedoneInMixedOrderGiveBackEachState) {
    LayoutTimeline timeline;
    timeline.layout.setTimes = {0, 3000, 6000, 9000};
    timeline.layout.scale[0] = 2.5;
    Sets()->SetTimeline(&timeline);
    // states[0] is the drill before any edit and states[n] the one after n edits, so the four
    // edits below end at states[4].
    std::vector<std::string> states{Bytes()};
    const std::vector<std::function<void()>> edits = {
        [] { DeleteAt(2, 0); },
        [] {
            Subset* subset = Sets()->GetSubset(1, 1);
            Stack()->AddAction(new UASubsetChange(subset, 1, 1));
            subset->SetNotes("Slide");
        },
        [] { AddSetAt(1, 5); },
        [] {
            Stack()->AddAction(new UAMoveSetFlag(nullptr, 1));
            Sets()->SetTempo(200.0f, 1);
        },
    };
    for (const auto& edit : edits) {
        edit();
        states.push_back(Bytes());
    }
    // Four times less the one of the deleted set; the set added later brings no time into this
    // layout.
    EXPECT_EQ(timeline.layout.setTimes.size(), 3u);
    // Two steps back from states[4] give states[2], and the redo after them gives states[3], with
    // the tempo edit still waiting to be redone.
    Stack()->Undo();
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), states[2], "two undone");
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "one redone");
    // Marks states[3] as saved, in the middle of the history, so that both leaving and reaching it
    // again can be checked.
    Stack()->SetSaved(true);
    Stack()->UndoAll();
    EXPECT_SAME_DRILL(Bytes(), states[0], "all undone");
    // The timeline is not part of the compared text, so its times and scale are checked on their
    // own.
    EXPECT_EQ(timeline.layout.setTimes, (std::vector<long>{0, 3000, 6000, 9000}));
    EXPECT_EQ(timeline.layout.scale[0], 2.5);
    EXPECT_FALSE(Stack()->IsSaved());
    Stack()->Redo();
    Stack()->Redo();
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "redone to the saved state");
    EXPECT_TRUE(Stack()->IsSaved());
    // The tempo edit lies beyond the saved state and was not redone.
    EXPECT_TRUE(Stack()->CanRedo());

    // A new edit drops the redo list; undoing it gives the saved drill again.
    Stack()->AddAction(new UASubsetChange(Sets()->GetSubset(1, 0), 1, 0));
    Sets()->GetSubset(1, 0)->SetNotes("Turn");
    EXPECT_FALSE(Stack()->CanRedo());
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "new edit undone");
    EXPECT_TRUE(Stack()->IsSaved());
    // The timeline is a local, while the set list lives on until TearDown, so the pointer has to
    // be taken back before the test ends.
    Sets()->SetTimeline(nullptr);
}

// A drill of the size the program is used with: sets added and deleted at its start,
// middle and end, every step undone and then redone one by one.
TEST_F(DrillEditUndo, SetsAddedAndDeletedInALargeDrillUndoAndRedoByteForByte) {
    // SetUp has already built the small drill, so all three singletons are dropped again before
    // the large one is built.
    UndoSingleton::DeleteInstance();
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(35, 358);
    Stack()->Clear();
    LayoutTimeline timeline;
    // One time per set, from 0 for the first to 136000 for the 35th.
    for (int s = 0; s < 35; ++s) timeline.layout.setTimes.push_back(s * 4000L);
    Sets()->SetTimeline(&timeline);
    // An event in a middle set carries into the sets after it.
    Named("7")->AddCountEvent(12, 0, new CEUniformChange("Concert"));
    std::vector<std::string> states{Bytes()};
    // GetNumberOfSets is read when the edit runs, not when the list is made. Deletions and
    // additions alternate, so the count swings between 34 and 35 and the fifth edit deletes set
    // 35.
    const std::vector<std::function<void()>> edits = {
        [] { DeleteAt(12, 0); }, [] { AddSetAt(1, 0); },  [] { DeleteAt(1, 0); },
        [] { AddSetAt(20, 0); }, [] { DeleteAt(Sets()->GetNumberOfSets(), 0); },
        [] { AddSetAt(Sets()->GetNumberOfSets(), 0); }, [] { DeleteAt(11, 0); },
    };
    for (const auto& edit : edits) {
        edit();
        ASSERT_FALSE(HasFatalFailure());
        states.push_back(Bytes());
        // Each edit must change the file, or a step that does nothing would pass the checks below.
        ASSERT_NE(states.back(), states[states.size() - 2]);
    }
    // The index is unsigned, so it runs from 7 down to 1 and is lowered by one at the use;
    // counting down to 0 with >= would never end.
    for (size_t i = edits.size(); i > 0; --i) {
        Stack()->Undo();
        EXPECT_SAME_DRILL(Bytes(), states[i - 1], "undo to state " << i - 1);
    }
    for (size_t i = 1; i <= edits.size(); ++i) {
        Stack()->Redo();
        EXPECT_SAME_DRILL(Bytes(), states[i], "redo to state " << i);
    }
    Sets()->SetTimeline(nullptr);
}

// The events of a range come back on undo; events after the range that went
// meanwhile stay gone, and redo takes the range's events away again.
TEST_F(DrillEditUndo, EventsOfARangeUndoOnlyThatRange) {
    std::shared_ptr<Performer> performer = Performers()->GetPerformerList()[0];
    // Tells whether the performer has an event of any of the nine types at a count of set 1. The
    // control is fetched anew on each call, so no pointer is kept across undo and redo.
    auto at = [&](int count) {
        const CountControl* events = performer->GetSetData(1)->GetMotionControl()->GetCountControl();
        for (int type = 1700; type <= 1708; ++type) {
            if (events->HasCountEvent(type, count)) return true;
        }
        return false;
    };
    // Counts on both sides of the range's end at 6: 2 to 6 lie inside, 7, 9 and 10 outside.
    const std::vector<int> counts{2, 3, 4, 5, 6, 7, 9, 10};
    for (int count : counts) ASSERT_TRUE(at(count)) << count;
    PerformerGroup group("", false, false);
    group.Add(performer);
    // The later position is given first, so the action has to put the range in order itself. It is
    // held here at first so that its event count can be checked before the stack takes it over.
    auto action = std::make_unique<UAPerformanceEvents>(SetCountPosition(1, 1, 6), SetCountPosition(1, 0, 0), &group);
    // Counts 2 to 6, and the events every performer starts with at count 0.
    EXPECT_EQ(action->GetEventCount(), 5 + static_cast<int>(performer->GetSetData(1)
                                                             ->GetMotionControl()
                                                             ->GetCountControl()
                                                             ->GetCountObjects()
                                                             .at(0)
                                                             ->GetCountEvents()
                                                             .size()));
    Stack()->AddAction(action.release());
    // Deletes more than was recorded: the events at 7, 9 and 10 belong to no action and cannot
    // come back.
    for (int count : counts) {
        for (int type = 1700; type <= 1708; ++type) performer->DeleteCountEvent(1, count, type);
    }

    Stack()->Undo();
    for (int count : counts) EXPECT_EQ(at(count), count <= 6) << "undo, count " << count;
    Stack()->Redo();
    for (int count : counts) EXPECT_FALSE(at(count)) << "redo, count " << count;
}

TEST_F(DrillEditUndo, SetFlagOfTheLastSetTouchesOnlyThatSet) {
    const int last = Sets()->GetNumberOfSets();
    const float before = Sets()->GetTempo(last - 1);
    // Stays off the undo stack, so the test owns the action and calls HandleUndo directly.
    auto action = std::make_unique<UAMoveSetFlag>(nullptr, last);
    Sets()->SetTempo(100.0f, last);
    Sets()->SetTempo(250.0f, last - 1);
    // Only the last set returns to its recorded 160. The 250 given to the set before it after the
    // recording has to stay.
    action->HandleUndo();
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last), 160.0f);
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last - 1), 250.0f);
    // Undo swaps the kept tempo with the present one, so a second call brings back the 100.
    action->HandleUndo();
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last), 100.0f);
    // Makes sure that 250 was a real change; otherwise the check that it stayed would prove
    // nothing.
    EXPECT_NE(before, 250.0f);
}

// Makes one test per entry of kEdits, so a new case needs only a new entry. Its name becomes part
// of the test name and must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryEdit, DrillEditUndo, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
