/*
 * Runs the commands that add, insert, prepend and delete sets on a drill with staged performers,
 * and checks that performers, forms and the staging area still agree. The fixture builds the
 * drill, using the add command itself for the sets after the first. The parameterized test then
 * makes one edit, undoes it, redoes it, saves the drill as text and reads it back, calling the
 * same consistency check after these steps. Performers, sets, staging rows and the undo history
 * live in shared singletons, so they are emptied between tests and before the reread, and the
 * fixture's pointers are fetched again afterwards.
 */
#include "SetsTestSupport.h"
#include "documents/DrillDocument.h"
#include "documents/TimelineRecord.h"
#include "forms/BullPen.h"
#include "forms/Dot.h"
#include "forms/FormLine.h"
#include "foundation/FieldView.h"
#include "foundation/PerformerModels.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerSetData.h"
#include "sets/ProductionInfo.h"
#include "support/DrillFileBytes.h"
#include "undo/SetEdits.h"
#include "undo/UndoSingleton.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Sets of 8 counts (three unless a case asks otherwise); three performers wait in the staging
// area, two stand on a line of set 1.
class StagedDrill : public SetListFixture {
protected:
    // Called from SetUp, when the object is fully built, so the override of a derived fixture
    // takes effect.
    virtual int SetsToBuild() const { return 3; }
    void SetUp() override {
        SetListFixture::SetUp();
        UndoSingleton::Instance()->Clear();
        // Only one set is built directly. The others come from the loop below, after the forms and
        // the staging area are filled, so they hold what the real command carries over.
        Build({{8}});
        list = PerformerListSingleton::GetInstance();
        pen = FieldView::Get().GetBullPen();
        ASSERT_NE(pen, nullptr);
        PerformerGroup waiting("section", true, false);
        PerformerGroup onLine("line", false, false);
        for (int i = 0; i < 3; ++i) {
            waiting.Add(list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
            // Names are noted in the order of insertion, which is the order the staging row is
            // later compared with.
            staged.push_back(waiting.GetPerformerAt(i)->GetName());
        }
        for (int i = 0; i < 2; ++i) onLine.Add(list->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kFemaleModelName));
        auto line = std::make_shared<FormLine>();
        line->SetEndPoint(VECTOR2(0.0f, 0.0f), 0);
        line->SetEndPoint(VECTOR2(6.0f, 0.0f), 1);
        line->Initialize(true);
        // Two dots, one for each performer in the group inserted below.
        line->SetDotCount(2);
        dls->GetDrillSetAt(1)->AddForm(line);
        line->InsertGroup(onLine);
        pen->InsertGroup(&waiting);
        // Goes to count 0 of the last set and adds one there until the wanted number is reached. A
        // failed add ends SetUp through the assertion, so the loop cannot run forever.
        while (dls->GetNumberOfSets() < SetsToBuild()) {
            dls->SetCurrentSetAndCount(dls->GetNumberOfSets(), 0);
            ASSERT_TRUE(SetEdits::AddSetAtCurrentPosition());
        }
        ASSERT_EQ(dls->GetNumberOfSets(), SetsToBuild());
        // Drops the steps recorded while building, so that the single Undo in the test takes back
        // the edit under test.
        UndoSingleton::Instance()->Clear();
    }
    void TearDown() override {
        // The staging area belongs to the shared field view and would otherwise carry its rows
        // into the next test.
        pen->RestoreRows({});
        UndoSingleton::Instance()->Clear();
        SetListFixture::TearDown();
    }

    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "BullPen 1" passes, "My BullPen 1" does not.
    static bool IsPenName(const std::string& name) { return name.rfind("BullPen ", 0) == 0; }

    // The performers stay staged, at their spot in every set, every form name a performer's set
    // holds is a form of that set (or the pen's, in set 1) with the performer on a dot of it, and
    // every performer on a dot of a set's form names that form in its record of the set.
    void ExpectStagedAndNamesAgree(const std::string& when) const {
        // Expects exactly one row with all staged names in order. A failure here leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(pen->GetRowNames(), std::vector<std::vector<std::string>>{staged}) << when;
        for (const std::string& name : staged) {
            const std::shared_ptr<Performer> performer = list->GetPerformerByName(name);
            std::string row;
            EXPECT_TRUE(performer->IsInBullPen(row)) << when << ": " << name;
            for (int set = 2; set <= dls->GetNumberOfSets(); ++set) {
                EXPECT_EQ(performer->GetPositionAt(set, 0), performer->GetPositionAt(1, 0)) << when << ": set " << set;
            }
        }
        for (const std::shared_ptr<Performer>& performer : PerformerListSingleton::GetPerformerList()) {
            for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
                // This pass goes from the performer's record to the form and looks at subset 0
                // only; the pass further down goes from dots to records and covers the other
                // subsets too.
                const std::string form = performer->GetSetData(set)->GetFormName(0);
                if (form.empty()) continue;
                std::vector<std::string> onDots;
                if (IsPenName(form)) {
                    EXPECT_EQ(set, 1) << when << ": " << performer->GetName() << " holds " << form;
                    for (const auto& row : pen->GetForms())
                        if (row->GetName() == form)
                            for (const auto& dot : row->GetDotList()) onDots.push_back(dot->GetPerformerName());
                } else {
                    // If the set has no form of that name, the list of dots stays empty and the
                    // expectation below fails, so a stale name is caught as well.
                    const std::shared_ptr<Form> found = dls->GetDrillSetAt(set)->GetFormByName(form);
                    if (found)
                        for (const auto& dot : found->GetDotList()) onDots.push_back(dot->GetPerformerName());
                }
                EXPECT_NE(std::find(onDots.begin(), onDots.end(), performer->GetName()), onDots.end())
                    << when << ": " << performer->GetName() << " in set " << set << " names " << form;
            }
        }
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            const DrillSet* drillSet = dls->GetDrillSetAt(set);
            for (int subset = 0; subset < drillSet->GetSubsetCount(); ++subset) {
                for (const std::shared_ptr<Form>& form : drillSet->GetSubset(subset)->GetForms()) {
                    for (const auto& dot : form->GetDotList()) {
                        const std::shared_ptr<Performer> performer = list->GetPerformerByName(dot->GetPerformerName());
                        // A dot whose name matches no performer in the list has no record to
                        // compare.
                        if (!performer) continue;
                        EXPECT_EQ(performer->GetSetData(set)->GetFormName(subset), form->GetName())
                            << when << ": " << performer->GetName() << " in set " << set;
                    }
                }
            }
        }
    }

    PerformerListSingleton* list = nullptr;
    BullPen* pen = nullptr;
    // Kept as names, not pointers, so they stay usable after the performer list is destroyed and
    // read again.
    std::vector<std::string> staged;
};

// One case: the set and count to stand on, the edit to run, and the number of sets expected
// afterwards. The default of three sets lets most rows leave out the last value.
struct SetEdit {
    const char* name;
    int set;
    int count;
    std::function<bool()> edit;
    int setsAfter;
    int setsBefore = 3;
};

// Makes the test library print the case by its name instead of its raw bytes.
void PrintTo(const SetEdit& edit, std::ostream* out) { *out << edit.name; }

class StagingAcrossSetEdits : public StagedDrill, public ::testing::WithParamInterface<SetEdit> {
protected:
    int SetsToBuild() const override { return GetParam().setsBefore; }
};

// Whichever set is added, inserted or deleted, the staging area keeps its performers in every
// set (also once it is tidied, as the next move tidies it), undo and redo give the bytes back,
// and the drill saved and read again holds the same, with nothing logged.
TEST_P(StagingAcrossSetEdits, KeepStagedPerformersAndFormNamesInStep) {
    const SetEdit& c = GetParam();
    dls->SetCurrentSetAndCount(c.set, c.count);
    // Taken after moving to the case's position, so that only the edit lies between this snapshot
    // and the next.
    const std::string before = cdz::test::DrillFileBytes();

    ASSERT_TRUE(c.edit());

    ASSERT_EQ(dls->GetNumberOfSets(), c.setsAfter);
    ExpectStagedAndNamesAgree("after the edit");
    const std::string after = cdz::test::DrillFileBytes();
    // The bytes after the edit are already stored, so the redo is compared with the result of the
    // edit and not with the tidied state.
    pen->Tidy();
    ExpectStagedAndNamesAgree("once tidied");
    UndoSingleton::Instance()->Undo();
    // Comparing inside EXPECT_TRUE keeps a failure from printing both drills in full.
    EXPECT_TRUE(cdz::test::DrillFileBytes() == before) << "undo gives other bytes";
    ExpectStagedAndNamesAgree("undone");
    UndoSingleton::Instance()->Redo();
    EXPECT_TRUE(cdz::test::DrillFileBytes() == after) << "redo gives other bytes";
    ExpectStagedAndNamesAgree("redone");

    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    const std::string saved = document.WriteText();
    UndoSingleton::Instance()->Clear();
    // As a drill opened afresh: no performer, set or staging row of this one stays behind.
    pen->RestoreRows({});
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    PerformerModels::Get().ReleaseModelInstances();
    // The old pointers refer to destroyed instances, and the helper reads through them, so both
    // are fetched anew before the reread.
    dls = DrillSetListSingleton::GetInstance();
    list = PerformerListSingleton::GetInstance();
    // Created only now, so that it collects what the reading logs and nothing from the edits
    // before.
    cdz::test::LogCapture log;
    wxString error;
    ASSERT_TRUE(document.ReadText(saved, error)) << error;
    pen = FieldView::Get().GetBullPen();  // the field read holds its own staging area
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Lines(wxLOG_Warning);
    ExpectStagedAndNamesAgree("reopened");
    EXPECT_TRUE(document.WriteText() == saved) << "reopened drill saves other bytes";
}

// Sets count from 1. Count 4 lies inside a set of 8 counts, so those cases insert within the set,
// while count 0 adds at its start position. PrependSet is wrapped to supply the bool an edit must
// return. The last argument turns the case name into the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SetEdits, StagingAcrossSetEdits,
    ::testing::Values(SetEdit{"AddAtFirstSet", 1, 0, SetEdits::AddSetAtCurrentPosition, 4},
                      SetEdit{"AddAtMiddleSet", 2, 0, SetEdits::AddSetAtCurrentPosition, 4},
                      SetEdit{"AddAtLastSet", 3, 0, SetEdits::AddSetAtCurrentPosition, 4},
                      SetEdit{"InsertInsideFirstSet", 1, 4, SetEdits::AddSetAtCurrentPosition, 4},
                      SetEdit{"AddAtOnlySet", 1, 0, SetEdits::AddSetAtCurrentPosition, 2, 1},
                      SetEdit{"InsertInsideOnlySet", 1, 4, SetEdits::AddSetAtCurrentPosition, 2, 1},
                      SetEdit{"PrependSet", 2, 0, [] { SetEdits::PrependSet(); return true; }, 4},
                      SetEdit{"PrependSetOnOneSet", 1, 0, [] { SetEdits::PrependSet(); return true; }, 2, 1},
                      SetEdit{"PrependSetOnTwoSets", 2, 0, [] { SetEdits::PrependSet(); return true; }, 3, 2},
                      SetEdit{"DeleteFirstSet", 1, 0, SetEdits::DeleteCurrentSet, 2},
                      SetEdit{"DeleteMiddleSet", 2, 0, SetEdits::DeleteCurrentSet, 2},
                      SetEdit{"DeleteFirstOfTwoSets", 1, 0, SetEdits::DeleteCurrentSet, 1, 2},
                      SetEdit{"DeleteLastOfTwoSets", 2, 0, SetEdits::DeleteCurrentSet, 1, 2}),
    [](const ::testing::TestParamInfo<SetEdit>& info) { return std::string(info.param.name); });

}  // namespace
