/*
 * Drives the performer list through a fixture whose Build takes one inner list of subset counts
 * per set, so {{4, 4}, {8}} makes two sets of eight counts. Tests add performers at field points,
 * call the list, and read the outcome from performers, groups, log text and undo history. The
 * list, the undo history and the settings are singletons that outlive a single step, so expected
 * numbers are often offsets from a value read first. The tests hold performers by shared_ptr,
 * which is why a name can still be read after the list has dropped its performer.
 */
#include "performers/PerformerListSingleton.h"
#include "CaseNames.h"

#include "PerformerTestSupport.h"
#include "LogCapture.h"
#include "foundation/GlobalSettings.h"
#include "motion/CEUniformChange.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/PerformerSetData.h"
#include "props/Prop.h"
#include "sets/Subset.h"
#include "support/NamedPerformer.h"
#include "support/ScriptedPrompts.h"
#include "performers/PerformanceEventCount.h"
#include "undo/UAHide.h"
#include "undo/UndoSingleton.h"

#include <gtest/gtest.h>

class PerformerListTest : public PerformerFixture {
protected:
    // Keeps the group's order and skips empty slots, so comparing the result with a list of names
    // checks order as well as membership.
    std::vector<std::string> Names(const Group& group) const {
        std::vector<std::string> names;
        for (int i = 0; i < group.GetCount(); ++i) {
            if (auto p = group.GetPerformerAt(i))
                names.push_back(p->GetName());
        }
        return names;
    }
};

TEST_F(PerformerListTest, NumbersNewPerformersAndNeverReusesANumber) {
    Build({{8}, {8}, {8}});
    // The counter survives Reset, so names are checked as offsets from this start. Deleting b
    // frees before + 2, yet the next performer gets before + 4.
    const int before = list->GetLastPerformerNumber();
    auto a = Add(1, 2);
    auto b = Add(3, 4);
    auto c = Add(5, 6);
    EXPECT_EQ(a->GetName(), std::to_string(before + 1));
    EXPECT_EQ(b->GetName(), std::to_string(before + 2));
    EXPECT_EQ(c->GetName(), std::to_string(before + 3));
    EXPECT_EQ(c->GetTag(), c->GetName());
    for (int set = 1; set <= 3; ++set) {
        EXPECT_EQ(b->GetPositionAt(set, 0), VECTOR3(3, 4, 0));
    }
    list->DeletePerformerByName(wxString::FromUTF8(b->GetName()));
    auto d = Add(0, 0);
    EXPECT_EQ(d->GetName(), std::to_string(before + 4));
    cdz::test::LogCapture log;
    EXPECT_EQ(list->GetPerformerByName(b->GetName()), nullptr);
    EXPECT_TRUE(log.Contains("location is invalid (-1)"));
    // c was added after b, so the deletion can shift its place in the list; the lookup by name
    // must follow that shift.
    EXPECT_EQ(list->GetPerformerByName(c->GetName()), c);

    // A new drill keeps counting.
    list->Reset();
    EXPECT_EQ(list->GetPerformerCount(), 0);
    EXPECT_EQ(Add(0, 0)->GetName(), std::to_string(before + 5));
}

// A riser one unit high covering the square of side 2 around its carrier.
static Prop* NewRiser() {
    auto* riser = new Prop;
    // The sizes are half extents: 1 to either side gives the side of 2, and 0.5 up and down gives
    // the height of 1.
    riser->SetSize(VECTOR3(1.0f, 1.0f, 0.5f));
    return riser;
}

// Standing height is worked out by UpdateAllPositions, so each change of props is followed by that
// call before the height is read.
TEST_F(PerformerListTest, PerformersStandOnPropsAndStepDownWhenThePropGoes) {
    Build({{8}});
    auto carrier = Add(0, 0);
    auto riser = Add(0.5f, 0);
    auto beside = Add(5, 0);
    list->UpdateAllPositions();
    EXPECT_EQ(riser->GetPosition()[2], 0.0f);

    carrier->SetProp(NewRiser());
    list->UpdateAllPositions();
    // x = 0.5 lies within 1 of the carrier and is lifted by the full height; x = 5 lies outside.
    // The carrier is not lifted by its own prop.
    EXPECT_EQ(riser->GetPosition()[2], 1.0f);
    EXPECT_EQ(beside->GetPosition()[2], 0.0f);
    EXPECT_EQ(carrier->GetPosition()[2], 0.0f);

    // ReleaseProp hands the prop back to the caller, who has to delete it.
    delete carrier->ReleaseProp();
    list->UpdateAllPositions();
    EXPECT_EQ(riser->GetPosition()[2], 0.0f);

    // A prop leaves the floor with the performer that carries it.
    carrier->SetProp(NewRiser());
    list->UpdateAllPositions();
    EXPECT_EQ(riser->GetPosition()[2], 1.0f);
    list->DeletePerformerByName(wxString::FromUTF8(carrier->GetName()));
    // Drops the test's own reference as well, so that it does not keep the deleted carrier and its
    // prop alive for the next update.
    carrier.reset();
    list->UpdateAllPositions();
    EXPECT_EQ(riser->GetPosition()[2], 0.0f);
}

TEST_F(PerformerListTest, ANewDrillKeepsTheCallbackThatDrawsThePerformers) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    list->Clear();
    Groups& functions = list->GetFunctionList();
    ASSERT_EQ(functions.GetGroupMemberCount("PLS"), 1);
    EXPECT_EQ(functions.FindGroup("PLS")->GetObjectAt(0)->GetName(), "DrawAllPerformers");
}

// Stop is offered whether or not anything plays: with nothing playing it leaves the place
// alone (stopping playback returns to the start of the subset it stopped in).
TEST_F(PerformerListTest, StoppingWhileNothingPlaysKeepsTheCount) {
    Build({{4, 4}, {8}});
    // Set 1 has 4 + 4 counts, so count 6 is in its second subset. Going back to that subset's
    // start would show as count 4.
    dls->SetCurrentSetAndCount(1, 6);
    ASSERT_FALSE(list->IsPlaying());
    list->StopPlayback();
    EXPECT_EQ(dls->GetCurrentSet(), 1);
    EXPECT_EQ(dls->GetCurrentCount(), 6);
}

TEST_F(PerformerListTest, FirstPerformerOfTheProgramIsOne) {
    // The number counter goes away with the instance. The fixture's pointer must be renewed before
    // its next use, because the old one dangles.
    PerformerListSingleton::DestroyInstance();
    list = PerformerListSingleton::GetInstance();
    Build({{8}});
    EXPECT_EQ(Add(0, 0)->GetName(), "1");
    EXPECT_EQ(Add(0, 0)->GetName(), "2");
}

TEST_F(PerformerListTest, LookupByNameRejectsBadNamesAndStaysSmallForHugeNumbers) {
    Build({{8}});
    // A name is looked up by its numeric value. A table indexed directly by that value would need
    // two billion slots for this one performer.
    auto a = cdz::test::AddNamedPerformer("2000000000");
    auto b = cdz::test::AddNamedPerformer("5");
    EXPECT_EQ(list->GetPerformerByName("2000000000"), a);
    EXPECT_EQ(list->GetPerformerByName("5"), b);
    cdz::test::LogCapture log;
    EXPECT_EQ(list->GetPerformerByName(""), nullptr);
    EXPECT_TRUE(log.Contains("PLS::GetPerformerByName cannot convert performer name '' to long"));
    EXPECT_EQ(list->GetPerformerByName("twelve"), nullptr);
    EXPECT_EQ(list->GetPerformerByName("0"), nullptr);
    EXPECT_TRUE(log.Contains("PLS::GetPerformerByName performer 0 location is invalid (-1)"));
    EXPECT_EQ(list->GetPerformerByName("3000000000"), nullptr);
    EXPECT_TRUE(log.Contains("PLS::GetPerformerByName location out of range: 3000000000"));
    EXPECT_EQ(list->GetPerformerByName("-4"), nullptr);

    // Adding a performer rebuilds the lookup table. A name that is no number is logged and passed
    // over, and the other performers stay findable.
    auto unnamed = cdz::test::AddNamedPerformer("x7");
    EXPECT_TRUE(log.Contains("PLS::ResetPerformerHashMap cannot convert performerperformer x7 name to long"));
    EXPECT_EQ(list->GetPerformerByName("5"), b);
}

// a is selected and in the group, b is just in the group, c is just selected. Deleting the group's
// performers therefore has to take a out of the selection, leave c in it, and empty the group
// object passed in.
TEST_F(PerformerListTest, DeletingAGroupsPerformersEmptiesSelectionAndGroup) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(1, 0);
    auto c = Add(2, 0);
    // True starts a new selection, false adds to the present one.
    ASSERT_TRUE(list->SelectPerformer(a->GetName(), true));
    ASSERT_TRUE(list->SelectPerformer(c->GetName(), false));
    PerformerGroup group("G", true, false);
    group.Add(a);
    group.Add(b);
    list->DeleteGroupPerformers(&group);
    EXPECT_EQ(group.GetCount(), 0);
    EXPECT_EQ(list->GetPerformerCount(), 1);
    EXPECT_EQ(Names(*list->GetSelection(true)), (std::vector<std::string>{c->GetName()}));
    list->DeleteSelectedPerformers();
    EXPECT_EQ(list->GetPerformerCount(), 0);
    EXPECT_EQ(list->GetSelection(false), nullptr);
    EXPECT_TRUE(list->IsSubsetStationary(1, 0));
}

// Instances are counted per model. With a's instance gone, b and c each move down by one to close
// the gap, while guard, which uses another model, keeps its index.
TEST_F(PerformerListTest, DeletingAModelInstanceRenumbersOnlyThatModelsHigherInstances) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    auto c = Add(0, 0);
    auto guard = Add(0, 0);
    guard->SetModel(PerformerModels::kFemaleModelName);
    const int bIndex = b->GetModelIndex();
    const int cIndex = c->GetModelIndex();
    const int guardIndex = guard->GetModelIndex();
    list->DeleteCallyModel(wxString::FromUTF8(a->GetName()));
    EXPECT_EQ(b->GetModelIndex(), bIndex - 1);
    EXPECT_EQ(c->GetModelIndex(), cIndex - 1);
    EXPECT_EQ(guard->GetModelIndex(), guardIndex);
    cdz::test::LogCapture log;
    list->DeleteCallyModel("99999");
    EXPECT_TRUE(log.Contains("PLS::DeleteCallyModel performer doesn't exist: '99999'"));
}

struct StepTextCase {
    float distance;
    bool colloquial;
    const char* text;
};
class PerformerStepText : public ::testing::TestWithParam<StepTextCase> {};
TEST_P(PerformerStepText, NamesTheStepSize) {
    GlobalSettings::Instance()->SetColloquialStepSize(GetParam().colloquial);
    EXPECT_EQ(PerformerListSingleton::GetStepSizeText(GetParam().distance), GetParam().text);
    // The setting is global, so a value left at true would change the step texts seen by later
    // tests.
    GlobalSettings::Instance()->SetColloquialStepSize(false);
}
// Eight steps of 0.1875 cover 1.5 field units, the 5 yards of an "8 to 5" step; the same distance
// reads Medium in colloquial wording. The expected text also names the case, so two cases with the
// same text would clash.
INSTANTIATE_TEST_SUITE_P(Distances, PerformerStepText,
                         ::testing::Values(StepTextCase{0.0f, false, "Halt"}, StepTextCase{0.1875f, false, "8.00 to 5"},
                                           StepTextCase{0.1875f, true, "Medium"}, StepTextCase{0.09375f, true, "Small"},
                                           StepTextCase{0.5f, true, "Large"}),
                         [](const auto& info) { return cdz::test::TestNameOf(info.param.text); });

TEST(PerformerLabelLetters, InstrumentIdsGiveOneLetter) {
    EXPECT_EQ(PerformerListSingleton::GetLabelLetters(1809), "");
    EXPECT_EQ(PerformerListSingleton::GetLabelLetters(2005), "G");
    EXPECT_EQ(PerformerListSingleton::GetLabelLetters(1813), "D");
    EXPECT_EQ(PerformerListSingleton::GetLabelLetters(1907), "U");
}

// SelectPerformer returns true when it added the performer: a repeat or an unknown name gives
// false. GetSelection(false) gives null while nothing is selected, GetSelection(true) gives an
// object even then.
TEST_F(PerformerListTest, SelectionAddsOnceAndDeselects) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    auto c = Add(0, 0);
    EXPECT_EQ(list->GetSelection(false), nullptr);
    EXPECT_NE(list->GetSelection(true), nullptr);
    EXPECT_TRUE(list->SelectPerformer(a->GetName(), false));
    EXPECT_FALSE(list->SelectPerformer(a->GetName(), false));
    EXPECT_FALSE(list->SelectPerformer("424242", false));
    EXPECT_TRUE(a->IsSelected());
    PerformerGroup group("G", false, false);
    group.Add(a);
    group.Add(b);
    // False although b was added, because a was already selected. Starting afresh with true adds
    // both, which gives true.
    EXPECT_FALSE(list->SelectGroup(&group, false));
    EXPECT_EQ(Names(*list->GetSelection(false)), (std::vector<std::string>{a->GetName(), b->GetName()}));
    EXPECT_TRUE(list->SelectGroup(&group, true));
    list->SelectPerformer(c->GetName(), false);
    list->DeselectGroup(&group);
    EXPECT_EQ(Names(*list->GetSelection(false)), (std::vector<std::string>{c->GetName()}));
    // The selection does not track membership: performers never learn its name.
    EXPECT_TRUE(c->GetGroupNames().empty());
    list->DeselectPerformer(c->GetName());
    EXPECT_EQ(list->GetSelection(false), nullptr);
}

TEST_F(PerformerListTest, HideFlipAndBoundsActOnTheSelection) {
    Build({{8}, {8}});
    auto a = Add(2, 1);
    auto b = Add(6, 5);
    list->UpdateAllPositions();
    const int undoBefore = UndoSingleton::Instance()->GetUndoCount();
    list->SelectPerformer(a->GetName(), true);
    list->SelectPerformer(b->GetName(), false);
    list->UpdateSelectionBounds(true, true);
    // The centre is the middle of the bounds, ((2 + 6) / 2, (1 + 5) / 2) = (4, 3). The expand
    // widget keeps the highest corner first and the lowest second.
    EXPECT_EQ(list->GetRotateWidget().GetCentre(), VECTOR2(4, 3));
    EXPECT_EQ(list->GetExpandWidget().GetFirst(), VECTOR2(6, 5));
    EXPECT_EQ(list->GetExpandWidget().GetSecond(), VECTOR2(2, 1));
    // Mirrors x about the centre 4, so 2 becomes 6 and 6 becomes 2, with y kept. Set 2 keeps its
    // positions, and the flip of both performers is a single undo step.
    list->FlipSelection(0);
    ExpectPoint(a->GetPositionAt(1, 0), VECTOR3(6, 1, 0));
    ExpectPoint(b->GetPositionAt(1, 0), VECTOR3(2, 5, 0));
    ExpectPoint(a->GetPositionAt(2, 0), VECTOR3(2, 1, 0));
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undoBefore + 1);

    list->HideSelection();
    EXPECT_FALSE(a->IsDisplayed());
    EXPECT_FALSE(b->IsDisplayed());
    EXPECT_TRUE(list->HasHiddenPerformers());
    EXPECT_EQ(list->GetSelection(false), nullptr);
    EXPECT_NE(dynamic_cast<UAHide*>(
                  UndoSingleton::Instance()->GetUndoAction(UndoSingleton::Instance()->GetUndoCount() - 1)),
              nullptr);
    a->SetShown(true);
    b->SetShown(true);
    // The list keeps its hidden flag apart from the performers' own state; after performers are
    // shown directly it has to be recomputed.
    list->UpdateHiddenFlag();
    EXPECT_FALSE(list->HasHiddenPerformers());
}

// The longest step into a subset is kept between steps and frames: it must follow every
// edit of the moves, of the selection and of the list, and their undo.
TEST_F(PerformerListTest, TheLongestStepFollowsMovesSelectionListAndUndo) {
    Build({{8}, {8}});
    auto a = Add(0, 0);
    auto b = Add(2, 0);
    auto c = Add(4, 0);
    auto expectLongest = [this](const std::shared_ptr<Performer>& performer, float step) {
        float largest = -1.0f;
        EXPECT_EQ(list->FindLongestStep(2, 0, &largest), performer);
        EXPECT_NEAR(largest, step, 1e-5f);
    };
    expectLongest(a, 0.0f);  // nobody walks: the first one found
    // 4 units over 8 counts make a step of 0.5 per count.
    b->SetFieldPosition(VECTOR3(2, 4, 0), 2, 0);
    expectLongest(b, 0.5f);

    // c walks 8 units over 8 counts, in a move recorded for undo.
    dls->SetCurrentSetAndCount(2, 0);
    list->SelectPerformer(c->GetName(), true);
    // Opened before the positions change, so that the recorded move can put them back; Commit is
    // what places it in the undo history.
    std::unique_ptr<EditRecorder::OpenMove> move = list->BeginSelectionMove();
    ASSERT_NE(move, nullptr);
    list->MoveSelectionBy(VECTOR3(0, 8, 0));
    move->Commit();
    move.reset();
    expectLongest(c, 1.0f);
    // With a selection the search is limited to it: a alone gives 0 although c still walks 1.0, a
    // and b together give b's 0.5, and clearing the selection brings c back.
    list->SelectPerformer(a->GetName(), true);
    expectLongest(a, 0.0f);
    list->SelectPerformer(b->GetName(), false);
    expectLongest(b, 0.5f);
    list->ClearSelection();
    expectLongest(c, 1.0f);

    UndoSingleton::Instance()->Undo();
    expectLongest(b, 0.5f);
    UndoSingleton::Instance()->Redo();
    expectLongest(c, 1.0f);

    // Out of the list but still alive (as an undo would keep it): no move changed.
    list->DeletePerformerAt(2);
    // c was at index 2. The test's pointer keeps it alive with its step of 1.0 intact, so a kept
    // answer that watched moves alone would still name c.
    ASSERT_EQ(list->GetPerformerCount(), 2);
    expectLongest(b, 0.5f);
}

TEST_F(PerformerListTest, RemovingAndCroppingSubsetsOfGroups) {
    Build({{4, 4, 4}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    auto c = Add(0, 0);
    PerformerGroup all("", false, false);
    for (auto p : {a, b, c}) all.Add(p);
    // The count passed is where the subset starts: 4 + 4 = 8 for subset 2, and 4 for subset 1,
    // which is added afterwards.
    list->AddSubsetForGroup(1, 2, 8, &all);
    list->AddSubsetForGroup(1, 1, 4, &all);
    for (auto p : {a, b, c}) EXPECT_TRUE(p->HasSubset(1, 2));

    PerformerGroup selected("", false, false);
    selected.Add(a);
    list->RemoveGroupFromSubset(&selected, 1, 0);
    EXPECT_TRUE(a->HasSubset(1, 1));
    list->RemoveGroupFromSubset(&selected, 1, 2);
    EXPECT_FALSE(a->HasSubset(1, 2));
    EXPECT_EQ(a->GetSetData(1)->GetSubsetData(2, false), nullptr);
    EXPECT_EQ(a->GetSetData(1)->GetMotionControl()->GetTotalCounts(), 12);

    // The counterpart of removal: the subset stays with the group's members and is taken from the
    // others, whose subset 2 is untouched.
    list->CropGroupFromSubset(&selected, 1, 1);
    EXPECT_TRUE(a->HasSubset(1, 1));
    EXPECT_FALSE(b->HasSubset(1, 1));
    EXPECT_FALSE(c->HasSubset(1, 1));
    EXPECT_TRUE(b->HasSubset(1, 2));

    // The caller owns the returned group. It holds the performers that have the subset, and a lost
    // subset 2 above.
    std::unique_ptr<PerformerGroup> withTwo(list->CreateAllPerformersGroup(1, 2));
    EXPECT_EQ(Names(*withTwo), (std::vector<std::string>{b->GetName(), c->GetName()}));
}

TEST_F(PerformerListTest, CopiesPositionsAndLabelsOfAGroup) {
    Build({{8}});
    auto a = Add(3, 4);
    a->SetLabelVector(VECTOR2(1, 0), 25, 1, 0);
    PerformerGroup group("", false, false);
    group.Add(a);
    list->CopyPerformerPositions(&group, 1, 0);
    ASSERT_EQ(list->GetPositionClipboard().count(a->GetName()), 1u);
    const PerformerPositionCopy& copy = list->GetPositionClipboard().at(a->GetName());
    EXPECT_EQ(copy.position, VECTOR3(3, 4, 0));
    EXPECT_EQ(copy.labelDirection, VECTOR2(1, 0));
    EXPECT_FLOAT_EQ(copy.labelLength, 25.0f);
}

TEST_F(PerformerListTest, InstrumentAndPropGroupsAndTheCurrentSubsetsGroups) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    auto c = Add(0, 0);
    a->SetInstrument("A");
    b->SetInstrument("B");
    c->SetInstrument("A");
    std::unique_ptr<Groups> instruments(list->CreateInstrumentGroups());
    ASSERT_EQ(instruments->GetGroupCount(), 2);
    EXPECT_EQ(instruments->GetGroupList()[0]->GetName(), "A");
    EXPECT_EQ(Names(*instruments->FindGroup("A")), (std::vector<std::string>{a->GetName(), c->GetName()}));
    EXPECT_EQ(Names(*instruments->FindGroup("B")), (std::vector<std::string>{b->GetName()}));
    EXPECT_TRUE(a->GetGroupNames().empty());
    EXPECT_EQ(list->CreatePropsGroup()->GetCount(), 0);

    list->GetGroups().AddToPerformerGroup(a, "Mine");
    Subset* subset = dls->GetSubset(1, 0);
    subset->GetGroups().AddToPerformerGroup(b, "Front");
    subset->GetGroups().AddToPerformerGroup(c, "Back");
    list->LoadSetGroups();
    // Mine plus the subset's Front and Back. Loading puts marked copies into the list and leaves
    // the subset's own groups unmarked, so removal can pick out the copies and spare Mine.
    EXPECT_EQ(list->GetGroups().GetGroupCount(), 3);
    EXPECT_TRUE(list->GetGroups().FindGroup("Front")->IsFromSet());
    EXPECT_FALSE(subset->GetGroups().FindGroup("Front")->IsFromSet());
    list->RemoveSetGroups();
    ASSERT_EQ(list->GetGroups().GetGroupCount(), 1);
    EXPECT_EQ(list->GetGroups().GetGroupList()[0]->GetName(), "Mine");
}

TEST_F(PerformerListTest, SetGroupsNeverReplaceAUsersGroupOfTheSameName) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    list->GetGroups().AddToPerformerGroup(a, "Front");
    dls->GetSubset(1, 0)->GetGroups().AddToPerformerGroup(b, "Front");
    // Both groups are called Front. After loading and removing, the user's one must still be there
    // with a alone: b must neither replace a nor stay behind in it.
    list->LoadSetGroups();
    list->RemoveSetGroups();
    ASSERT_NE(list->GetGroups().FindGroup("Front"), nullptr);
    EXPECT_EQ(Names(*list->GetGroups().FindGroup("Front")), (std::vector<std::string>{a->GetName()}));
}

TEST_F(PerformerListTest, TallyAsksEveryPerformerOfTheSelectionOrAll) {
    Build({{8}});
    auto a = Add(0, 0);
    auto b = Add(0, 0);
    b->AddCountEvent(1, 2, new CEUniformChange("Blue"));
    PerformanceEventCount tally;
    // With no selection the whole list is asked and b's event at count 2 is found. Once a alone is
    // selected, b is not asked, and the fresh tally cannot carry over b's earlier entry.
    EXPECT_TRUE(list->TallyPerformanceEvents(1, 2, &tally));
    EXPECT_EQ(Names(*tally.GetGroups()->FindGroup("uniformChange")), (std::vector<std::string>{b->GetName()}));
    list->SelectPerformer(a->GetName(), true);
    PerformanceEventCount selected;
    EXPECT_FALSE(list->TallyPerformanceEvents(1, 2, &selected));
}

TEST_F(PerformerListTest, RevertOfTheSelectionChoosesItsDirection) {
    Build({{8}, {8}, {8}});
    auto a = Add(0, 0);
    a->SetFieldPosition(VECTOR3(4, 0, 0), 2, 0);
    a->SetFieldPosition(VECTOR3(8, 0, 0), 3, 0);
    cdz::test::LogCapture log;
    list->RevertSelectionTo(1, 0, true);
    EXPECT_TRUE(log.Contains("PLS::RevertSelectionTo: Selection is null"));
    list->SelectPerformer(a->GetName(), true);
    dls->SetCurrentSetAndCount(3, 0);
    list->RevertSelectionTo(3, 0, true);
    EXPECT_TRUE(log.Contains("PLS::RevertSelectionTo: Reverting to current set, don't process"));
    // Stepping through from set 1 holds its position up to the current set.
    list->RevertSelectionTo(1, 0, true);
    // The old path was x = 0, 4, 8 over the three sets; sets 2 and 3 both take over the 0 of set
    // 1.
    ExpectPoint(a->GetPositionAt(2, 0), VECTOR3(0, 0, 0));
    ExpectPoint(a->GetPositionAt(3, 0), VECTOR3(0, 0, 0));
}

TEST_F(PerformerListTest, ChoosingTheLabelFontRecordsAnUndoStepOnlyWhenAFontIsChosen) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    const wxFont before = list->GetLabelFont();
    EXPECT_EQ(before.GetPointSize(), 24);
    const int undoBefore = UndoSingleton::Instance()->GetUndoCount();
    // A default wxFont is invalid and plays the part of a cancelled dialog: font and undo history
    // stay as they are.
    prompts.AnswerFont(wxFont());
    list->ChooseLabelFont();
    EXPECT_EQ(list->GetLabelFont(), before);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undoBefore);
    wxFont chosen(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    prompts.AnswerFont(chosen);
    list->ChooseLabelFont();
    EXPECT_EQ(list->GetLabelFont(), chosen);
    // The history holds at most 100 steps, so with a full one the count stays at 100 instead of
    // growing.
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), std::min(100, undoBefore + 1));
    UndoSingleton::Instance()->Undo();
    EXPECT_EQ(list->GetLabelFont(), before);
    cdz::test::ScriptedPrompts::Uninstall();
}
