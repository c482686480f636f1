/*
 * Drives form selection, the clipboard, forms files and undo through the set list, as the commands
 * and mouse hits would. Each test starts with three sets of 8 counts, a fresh home directory and
 * form mode, then adds lines to the current subset. The results are read back as form names,
 * selection counts and file bytes. Adding a form also selects it, so the selection is rarely empty
 * when a test begins its real work. Comparing the bytes of saved forms or of the whole drill shows
 * that nothing was lost on the way.
 */
#include "documents/DrillDocument.h"
#include "DrillFileBytes.h"
#include "documents/TimelineRecord.h"
#include "forms/FormLine.h"
#include "sets/ProductionInfo.h"
#include "undo/UAPasteForms.h"
#include "undo/UndoSingleton.h"
#include "foundation/WidgetRotate.h"
#include "foundation/Misc.h"

#include "FakeWindowSide.h"
#include "ScriptedPrompts.h"
#include "SetsTestSupport.h"
#include "TestHome.h"
#include "archive/TextOArchive.h"

#include <filesystem>
#include <fstream>
#include <sstream>

class FormSelection : public SetListFixture {
protected:
    // The base set-up runs first, since Build works on the set list it provides. Form mode is
    // needed because clicks on forms don't change the selection in another mode.
    void SetUp() override {
        SetListFixture::SetUp();
        _home = cdz::test::FreshHome();
        Build({{8}, {8}, {8}});
        tools.toolMode = cdz::kToolModeForms;
    }
    // Scripted prompts are removed here for every test, so a test that installs them needn't clean
    // up, even when an assertion ends it early.
    void TearDown() override {
        cdz::test::ScriptedPrompts::Uninstall();
        SetListFixture::TearDown();
    }
    // A line of three dots from (x, 0) to (x + 4, 0) added to the current subset.
    std::shared_ptr<FormLine> AddLine(float x) {
        auto line = std::make_shared<FormLine>();
        line->SetEndPoint(VECTOR2(x, 0), 0);
        line->SetEndPoint(VECTOR2(x + 4, 0), 1);
        line->Initialize(true);
        line->SetDotCount(3);
        // Set index -1 is the current set, so moving the position beforehand decides where the
        // line goes. The line also becomes the whole selection.
        dls->GetDrillSetAt(-1)->AddForm(line);
        return line;
    }
    std::vector<std::string> FormNames(int set) {
        std::vector<std::string> names;
        for (const auto& form : dls->GetDrillSetAt(set)->GetSubset(0)->GetForms()) names.push_back(form->GetName());
        return names;
    }
    std::string File(const std::string& name) { return _home + "/" + name; }
    // Binary mode keeps the bytes as they are on disk, which the comparisons of saved files rely
    // on.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Tests steer clicks through these two fakes: the tool mode decides whether a hit selects, and
    // the modifiers whether it adds to the selection.
    cdz::test::FakeToolHandOver tools;
    cdz::test::FakeFieldView view;
    std::string _home;
};

TEST_F(FormSelection, ClickingSelectsOneFormOrAddsWithControl) {
    auto first = AddLine(0);
    auto second = AddLine(10);
    dls->ClearFormSelection();
    // The second name of the hit is the form's index in the subset: 0 picks the first line and 1
    // the second. Without Control each hit replaces the selection.
    dls->ProcessFormHit(2, {201, 0});
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    dls->ProcessFormHit(2, {201, 1});
    ASSERT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    EXPECT_EQ(dls->GetFormSelection().GetFormAt(0), second);
    EXPECT_FALSE(first->IsEditMode());

    view.modifiers = wxMOD_CONTROL;
    dls->ProcessFormHit(2, {201, 0});
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 2);

    // The rotate handle records the selection's change, unless Control is held.
    const int undos = UndoSingleton::Instance()->GetUndoCount();
    // Control is still held from the step above, so this hit adds no undo step. The same hit after
    // the modifiers are cleared adds one.
    dls->ProcessFormHit(2, {902, 903});
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undos);
    view.modifiers = 0;
    dls->ProcessFormHit(2, {902, 903});
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), undos + 1);

    // Outside form mode a click only keeps the names it had.
    tools.toolMode = cdz::kToolModePerformers;
    // In form mode this plain click would have reduced the selection to one form; here both stay
    // selected.
    dls->ProcessFormHit(2, {201, 1});
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 2);
}

TEST_F(FormSelection, TheRotateHandleIsTheFormsOwnOrTheSnappedCentreOfTheSelection) {
    auto first = AddLine(0);
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    EXPECT_EQ(dls->GetRotateHandle().GetCentre(), first->GetRotateWidget().GetCentre());
    AddLine(10);
    // The indexes -1 and -1 mean the current set and subset. Adding the second line had left it as
    // the only selected form, so both must be selected again for a joint handle.
    dls->SelectAllFormsInSubset(-1, -1);
    ASSERT_EQ(dls->GetFormSelection().GetFormCount(), 2);
    // The joint box runs from x 0 to 14: its centre is 7.
    EXPECT_NEAR(dls->GetRotateHandle().GetCentre()[0], 7.0f, 1e-4f);
    EXPECT_NEAR(dls->GetRotateHandle().GetAngle(), 0.0, 1e-9);
}

TEST_F(FormSelection, CopyAndPasteIntoAnotherSetMakesNewNumberedSelectedForms) {
    dls->PasteForms();  // empty clipboard
    EXPECT_TRUE(FormNames(1).empty());

    AddLine(0);
    AddLine(10);
    dls->SelectAllFormsInSubset(-1, -1);
    dls->CopySelectionToClipboard();
    EXPECT_FALSE(dls->IsClipboardEmpty());

    dls->SetCurrentSetAndCount(2, 0);
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 0);
    dls->PasteForms();
    // The second paste continues the numbering, giving forms 2 and 3 after 0 and 1. The selection
    // then holds the two forms of the last paste, not all four.
    dls->PasteForms();
    EXPECT_EQ(FormNames(2), (std::vector<std::string>{"Form 0 Set 2 Subset 0", "Form 1 Set 2 Subset 0",
                                                       "Form 2 Set 2 Subset 0", "Form 3 Set 2 Subset 0"}));
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 2);
    // Index 1 is the second line of the first paste. Its start at (10, 0) shows that pasting into
    // another set keeps the geometry.
    auto pasted = std::dynamic_pointer_cast<FormLine>(dls->GetDrillSetAt(2)->GetSubset(0)->GetForms()[1]);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->GetEndPoint(0), VECTOR2(10, 0));
    EXPECT_EQ(FormNames(1).size(), 2u);
}

TEST_F(FormSelection, CopyingOneFormByNameKeepsOrDropsItsPerformers) {
    AddLine(0);
    SetsLogCapture log;
    EXPECT_EQ(dls->CopyFormEmpty("Form 0 Set 1 Subset 0", 1, 0, 3, 0), "Form 0 Set 3 Subset 0");
    EXPECT_EQ(dls->CopyFormNonEmpty("Form 0 Set 1 Subset 0", 1, 0, 3, 0), "Form 1 Set 3 Subset 0");
    // An empty name reports failure, both for a form that isn't in the source subset and, further
    // down, for target set 7 when only three sets were built.
    EXPECT_EQ(dls->CopyFormEmpty("Form 9 Set 1 Subset 0", 1, 0, 3, 0), "");
    EXPECT_TRUE(log.Contains("DLS::CopyFormEmpty form does NOT exist"));
    EXPECT_EQ(dls->CopyFormEmpty("Form 0 Set 1 Subset 0", 1, 0, 7, 0), "");
    // The copies are named after the set they are in, and the selection stays in the current subset.
    EXPECT_EQ(FormNames(3), (std::vector<std::string>{"Form 0 Set 3 Subset 0", "Form 1 Set 3 Subset 0"}));
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 0);
}

TEST_F(FormSelection, DeletingTheSelectionRemovesOnlySelectedForms) {
    AddLine(0);
    AddLine(10);
    dls->SelectForm("Form 0 Set 1 Subset 0");
    SetsLogCapture log;
    dls->SelectForm("Form 5 Set 1 Subset 0");
    EXPECT_TRUE(log.Contains("DLS::SelectForm() Form doesn't exist.  Form name: Form 5 Set 1 Subset 0"));
    // The second line was selected when it was added, so it has to be deselected by name before
    // the deletion, or it could be removed too.
    dls->DeselectAllFormsExcept("Form 0 Set 1 Subset 0");
    ASSERT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    dls->DeleteSelectedForms();
    // The remaining form keeps its number; deleting form 0 doesn't rename form 1.
    EXPECT_EQ(FormNames(1), std::vector<std::string>{"Form 1 Set 1 Subset 0"});
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 0);
}

TEST_F(FormSelection, FormFilesRoundTripIntoAnotherDrill) {
    AddLine(0);
    AddLine(10);
    dls->SelectAllFormsInSubset(-1, -1);
    wxString error;
    ASSERT_TRUE(dls->SaveSelectedFormsTo(File("two.frm"), error)) << error;
    const std::string bytes = ReadAll(File("two.frm"));

    // Another drill: a fresh set list.
    DrillSetListSingleton::DeleteInstance();
    // The old pointer is of no use once the instance is deleted, so it must be fetched again
    // before Build.
    dls = DrillSetListSingleton::GetInstance();
    Build({{8}, {8}});
    ASSERT_TRUE(dls->LoadFormsFrom(File("two.frm"), error)) << error;
    EXPECT_EQ(FormNames(1), (std::vector<std::string>{"Form 0 Set 1 Subset 0", "Form 1 Set 1 Subset 0"}));
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 2);

    dls->SelectAllFormsInSubset(-1, -1);
    ASSERT_TRUE(dls->SaveSelectedFormsTo(File("again.frm"), error)) << error;
    // Loading and saving again must give the same bytes, which covers everything a forms file
    // stores and not just the names checked above.
    EXPECT_EQ(ReadAll(File("again.frm")), bytes);
}

TEST_F(FormSelection, ADamagedFormFileIsRefusedAndChangesNothing) {
    AddLine(0);
    dls->SelectAllFormsInSubset(-1, -1);
    // One form goes to the clipboard first, so the loop can tell whether a failed load disturbs
    // it.
    dls->CopySelectionToClipboard();
    wxString error;
    ASSERT_TRUE(dls->SaveSelectedFormsTo(File("one.frm"), error));
    const std::string good = ReadAll(File("one.frm"));
    std::ofstream(File("cut.frm"), std::ios::binary) << good.substr(0, good.size() / 2);
    std::ofstream(File("foreign.frm"), std::ios::binary) << "PK\x03\x04 not a forms file";

    for (const char* name : {"cut.frm", "foreign.frm", "missing.frm"}) {
        // Clearing the text makes sure that each message comes from this load and not from the one
        // before.
        error.clear();
        EXPECT_FALSE(dls->LoadFormsFrom(File(name), error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(FormNames(1), std::vector<std::string>{"Form 0 Set 1 Subset 0"}) << name;
        EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 1) << name;
        EXPECT_EQ(dls->GetFormClipboard().GetFormCount(), 1) << name;
    }

    // Through the command, the user is told.
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    // The answers are queued in the order the command asks: first the file, then the message box.
    // That is why the error text is looked up at index 1.
    prompts.AnswerFile(File("cut.frm"));
    prompts.AnswerMessage(wxOK);
    dls->LoadFormsFile();
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_TRUE(prompts.Asked()[1].message.StartsWith("The forms file could not be read."));
}

TEST_F(FormSelection, CancellingTheFormFileDialogsChangesNothing) {
    AddLine(0);
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    // An empty file name stands for a cancelled dialog.
    prompts.AnswerFile("");
    dls->LoadFormsFile();
    prompts.AnswerFile("");
    dls->SaveSelectedForms();
    EXPECT_EQ(FormNames(1).size(), 1u);
    EXPECT_EQ(dls->GetFormSelection().GetFormCount(), 1);
    EXPECT_TRUE(dls->IsClipboardEmpty());
    // The directory may be missing or empty. The existence test has to come first, because
    // is_empty throws for a path that doesn't exist.
    EXPECT_FALSE(std::filesystem::exists(cdz::misc::GetFormsDir(true).utf8_string()) &&
                 !std::filesystem::is_empty(cdz::misc::GetFormsDir(true).utf8_string()));
}

// The drill as its file holds it.
static std::string DrillBytes() { return cdz::test::DrillFileBytes(); }

TEST_F(FormSelection, DeletingAndPastingAreUndoneToTheSameFile) {
    AddLine(0);
    AddLine(10);
    dls->SelectAllFormsInSubset(-1, -1);
    dls->CopySelectionToClipboard();
    // Adding the lines may have left undo steps, so the history is emptied for the counts below to
    // start from zero.
    UndoSingleton::Instance()->Clear();
    const std::string before = DrillBytes();

    dls->DeselectAllFormsExcept("Form 1 Set 1 Subset 0");
    dls->DeleteSelectedForms();
    const std::string deleted = DrillBytes();
    ASSERT_NE(deleted, before);
    UndoSingleton::Instance()->Undo();
    // Comparing inside EXPECT_TRUE keeps the drill's raw bytes out of the failure output.
    EXPECT_TRUE(DrillBytes() == before);
    UndoSingleton::Instance()->Redo();
    EXPECT_TRUE(DrillBytes() == deleted);
    // This brings both lines back and takes the deletion off the undo list, so the paste below is
    // the single step counted.
    UndoSingleton::Instance()->Undo();

    dls->SetCurrentSetAndCount(2, 0);
    const std::string beforePaste = DrillBytes();
    dls->PasteForms();
    ASSERT_NE(DrillBytes(), beforePaste);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1);
    UndoSingleton::Instance()->Undo();
    EXPECT_TRUE(DrillBytes() == beforePaste);

    // Two pastes gathered in one record are undone and redone as one step.
    auto* record = new UAPasteForms(2, 0, nullptr, true);
    // With a record passed in, the pastes collect in it instead of adding steps of their own. The
    // step exists once AddAction is called, and the record is then in the hands of the undo list.
    // Two forms pasted twice make the 4 names expected in set 2.
    dls->PasteForms(record);
    dls->PasteForms(record);
    UndoSingleton::Instance()->AddAction(record);
    const std::string pastedTwice = DrillBytes();
    EXPECT_EQ(FormNames(2).size(), 4u);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1);
    UndoSingleton::Instance()->Undo();
    EXPECT_TRUE(DrillBytes() == beforePaste);
    UndoSingleton::Instance()->Redo();
    EXPECT_TRUE(DrillBytes() == pastedTwice);
    UndoSingleton::Instance()->Undo();
    // The count of 0 at the end depends on this, as the steps above would otherwise still be in
    // the history.
    UndoSingleton::Instance()->Clear();

    // An empty clipboard, or no selection, records nothing.
    dls->ClearFormSelection();
    dls->GetFormClipboard().RemoveAllForms();
    dls->PasteForms();
    dls->GenerateUndoForSelectedForms();
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
}
