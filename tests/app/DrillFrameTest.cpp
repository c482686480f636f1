#include "app/DrillFrame.h"
#include "forms/BullPen.h"
#include "foundation/DrillListener.h"
#include "foundation/FieldView.h"
#include "foundation/PerformerModels.h"
#include "forms/FormLine.h"
#include "ChosenLanguage.h"
#include "LogCapture.h"
#include "performers/PerformerGroup.h"
#include "sets/DrillSet.h"
#include "app/ToggleToolbar.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/UndoSingleton.h"
#include "printing/DrillPanel.h"
#include "sets/ProductionSegment.h"
#include "app/PanelMain.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "view/FrameAccess.h"
#include "view/MainView.h"
#include "view/Selection.h"
#include "view/CommandIds.h"
#include "foundation/Ids.h"

#include <optional>

#include <gtest/gtest.h>
#include <wx/tglbtn.h>
#include <wx/app.h>
#include <wx/filename.h>
// The generic dialog's header needs the message dialog's base declared first.
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <fstream>

// A main frame built as at start-up, in a fresh home, without its application.
class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        _frame = cdz::test::OpenStartupFrame(wxSize(980, 750), cdz::test::kFreshPerformers);
    }
    void TearDown() override {
        cdz::test::CloseStartupFrame(_frame);
        GlobalSettings::DeleteInstance();
        cdz::test::ScriptedPrompts::Uninstall();
    }

    // Runs the deferred start-up work the application queues.
    void RunDeferredStart() {
        wxCommandEvent start(wxEVT_MENU, cdz::kCmdInit);
        _frame->GetEventHandler()->ProcessEvent(start);
    }

    DrillFrame* _frame = nullptr;
};

TEST_F(MainFrame, DeferredStartClearsTheCleanExitFlagAtOnce) {
    EXPECT_EQ(GetDrillFrame(), _frame);
    EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kView2D);
    // The main panel's start: one set of one eight-count subset, set 1 count 0 current.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(sets->GetCountsForSet(1), 8);
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    RunDeferredStart();
    EXPECT_EQ(_frame->GetAutoSaveFilePath(), cdz::misc::GetAutoSavePath());
    // Read back from the file: a crash from here on leaves the flag cleared. The frame goes
    // first, without its close (which would set the flag): its views hold the settings.
    cdz::test::CloseStartupFrame(_frame);
    _frame = nullptr;
    GlobalSettings::DeleteInstance();
    EXPECT_FALSE(GlobalSettings::Instance()->GetAdministrationSettings()->IsClosedProperly());
}

// A session that ends as the window comes up closes the frame before its deferred start
// runs; the start then does nothing, and the next start finds the session closed properly.
TEST_F(MainFrame, AFrameClosedBeforeItsDeferredStartDoesNotStart) {
    EXPECT_TRUE(_frame->Close());
    ASSERT_TRUE(DrillFrame::IsShutDown());
    RunDeferredStart();
    EXPECT_TRUE(_frame->GetAutoSaveFilePath().empty()) << "no autosave is set up";
    GlobalSettings::DeleteInstance();
    EXPECT_TRUE(GlobalSettings::Instance()->GetAdministrationSettings()->IsClosedProperly());
}

TEST_F(MainFrame, StartsWithRectangleSelectionPressedAndATimelineOfItsMinimumSize) {
    RunDeferredStart();
    auto toggle = [this](int id) { return wxDynamicCast(_frame->GetToggleToolbar()->FindWindow(id), wxBitmapToggleButton); };
    ASSERT_NE(toggle(1150), nullptr);
    EXPECT_TRUE(toggle(1150)->GetValue());
    EXPECT_FALSE(toggle(1151)->GetValue());
    EXPECT_FALSE(toggle(1152)->GetValue());
    EXPECT_EQ(_frame->GetAuiManager()->GetPane("PanelTimeline").min_size, wxSize(800, 76));
}

TEST_F(MainFrame, CloseShutsDownInOrderAndOnlyOnce) {
    RunDeferredStart();
    const wxString autosave = _frame->GetAutoSaveFilePath();
    wxFileName::Mkdir(wxFileName(autosave).GetPath(), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(autosave.ToStdString()) << "autosaved";

    EXPECT_TRUE(_frame->Close());
    EXPECT_TRUE(DrillFrame::IsShutDown());
    EXPECT_FALSE(Gui::HasInstance());
    EXPECT_FALSE(wxFileExists(autosave));
    EXPECT_EQ(_frame->GetPanelMain(), nullptr);
    // The flag reached the settings file.
    EXPECT_TRUE(GlobalSettings::Instance()->GetAdministrationSettings()->IsClosedProperly());
    GlobalSettings::DeleteInstance();

    // A second close after the shutdown does nothing (nothing is created again).
    wxCloseEvent again(wxEVT_CLOSE_WINDOW);
    _frame->GetEventHandler()->ProcessEvent(again);
    EXPECT_FALSE(Gui::HasInstance());

    wxTheApp->Yield();
    EXPECT_EQ(GetDrillFrame(), nullptr) << "a destroyed frame must not be handed out";
}

// A drill whose performers stand on forms goes, by File > New or by Exit, without an error
// in the log: the forms let go of performers that are still there to find.
TEST_F(MainFrame, DroppingADrillWithPerformersOnFormsLogsNoError) {
    RunDeferredStart();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    auto seat = [&] {
        PerformerGroup group("onLine", false, false);
        for (int i = 0; i < 4; ++i) {
            group.Add(performers->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kMaleModelName));
        }
        auto line = std::make_shared<FormLine>();
        line->SetEndPoint(VECTOR2(0.0f, 0.0f), 0);
        line->SetEndPoint(VECTOR2(6.0f, 0.0f), 1);
        line->Initialize(true);
        sets->GetDrillSetAt(1)->AddForm(line);
        line->InsertGroup(group);
        ASSERT_EQ(line->GetPerformerCount(), 4);
        cdz::test::SendFrameCommand(_frame, cdz::kCmdAddSet);
    };
    seat();
    {
        cdz::test::LogCapture log;
        prompts.AnswerMessage(wxNO);
        cdz::test::SendFrameCommand(_frame, cdz::kCmdNewDrill);
        ASSERT_EQ(performers->GetPerformerCount(), 0);
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
    }
    seat();
    cdz::test::LogCapture log;
    prompts.AnswerMessage(wxNO);
    EXPECT_TRUE(_frame->Close());
    ASSERT_TRUE(DrillFrame::IsShutDown());
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
}

// A rubber band drawn once (rectangle, lasso or dot) weighs every performer not yet
// selected; the exit after it must find nobody still asking for them by name.
class MainFrameExitAfterSelecting : public MainFrame, public ::testing::WithParamInterface<int> {};

TEST_P(MainFrameExitAfterSelecting, LogsNoError) {
    RunDeferredStart();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    for (int i = 0; i < 4; ++i) {
        performers->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kMaleModelName);
    }
    Gui::Instance()->SetSelectionType(GetParam());
    Selection* shape = Gui::Instance()->GetSelection();
    ASSERT_NE(shape, nullptr);
    // The canvas gives the band's corner to the list at the press.
    performers->SetSelectRectStart(VECTOR3(-1.0f, -1.0f, 0.0f));
    shape->StartAt(VECTOR2(-1.0f, -1.0f));
    for (VECTOR2 p : {VECTOR2(0.0f, 0.0f), VECTOR2(-1.0f, 1.0f), VECTOR2(7.0f, 1.0f)}) shape->MoveTo(p);
    shape->Finish(VECTOR2(), nullptr);
    EXPECT_GT(performers->GetSelection(true)->GetCount(), 0);

    cdz::test::LogCapture log;
    prompts.AnswerMessage(wxNO);
    EXPECT_TRUE(_frame->Close());
    ASSERT_TRUE(DrillFrame::IsShutDown());
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MainFrameExitAfterSelecting, ::testing::Values(1150, 1151, 1152),
                         ::testing::PrintToStringParamName());

TEST_F(MainFrame, LoadErrorIsShownAndKeepsTheDrill) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    _frame->SetHasFile(true);
    _frame->SetTitle("Cadenzia ~ Mine.drl");
    prompts.AnswerMessage(wxOK);
    _frame->ShowLoadError("The file is damaged.");
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].message, "The file is damaged.");
    EXPECT_EQ(prompts.Asked()[0].caption, "Cadenzia Error");
    EXPECT_TRUE(prompts.Asked()[0].style & wxICON_ERROR);
    EXPECT_TRUE(_frame->HasFile());
    EXPECT_EQ(_frame->GetTitle(), "Cadenzia ~ Mine.drl");
}

// The message tells the installed version, and what is new only when there are notes; once
// closed, the version is recorded so that the next start says nothing.
TEST_F(MainFrame, WhatsNewTellsTheVersionWithAnyNotesAndRecordsIt) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    const struct {
        const char* language;
        const char* notes;
        const char* message;
    } cases[] = {
        {"English", "", "You have just installed Cadenzia version 2.0.02"},
        {"English", "Faster forms",
         "You have just installed Cadenzia version 2.0.02\n\nWhat's new this version:\n\nFaster forms"},
        // The version stands where each language puts it, not always at the end.
        {"German", "", "Sie haben soeben die Cadenzia-Version 2.0.02 installiert"},
        {"Spanish", "", "Acaba de instalar la versi\u00f3n 2.0.02 de Cadenzia"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.language) + ": " + each.notes);
        std::optional<cdz::test::ChosenLanguage> language;
        if (std::string(each.language) != "English") {
            language.emplace(prompts, each.language);
            ASSERT_TRUE(language->IsChosen());
        }
        GlobalSettings::Instance()->SetLastInstalledVersion("1.9.9");
        wxString message, caption;
        prompts.AnswerDialog([&](wxDialog& dialog) {
            auto& shown = dynamic_cast<wxGenericMessageDialog&>(dialog);
            message = shown.GetMessage();
            caption = shown.GetTitle();
            return wxID_OK;
        });
        // Offered with no start-up wizard to wait for, it shows once the events are handled.
        _frame->OfferWhatsNew("2.0.02", each.notes);
        EXPECT_TRUE(message.empty());
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield();
        EXPECT_EQ(message, wxString::FromUTF8(each.message));
        if (!language) {
            EXPECT_EQ(caption, "Cadenzia - Marching Band Drill Design");
        }
        GlobalSettings::DeleteInstance();
        EXPECT_FALSE(GlobalSettings::Instance()->IsNewVersion("2.0.02"));
    }
}

TEST_F(MainFrame, PageSetupStartsWithTenMillimetreMargins) {
    ASSERT_NE(_frame->GetPageSetupData(), nullptr);
    EXPECT_EQ(_frame->GetPageSetupData()->GetMarginTopLeft(), wxPoint(10, 10));
    EXPECT_EQ(_frame->GetPageSetupData()->GetMarginBottomRight(), wxPoint(10, 10));
}

// Closing with unsaved changes asks first; only Cancel and a save that did not
// happen keep the frame, and then the autosave file stays for the next start.
TEST_F(MainFrame, CloseAsksToSaveAndKeepsTheAutosaveFileUnlessTheDrillMayGo) {
    RunDeferredStart();
    const wxString autosave = _frame->GetAutoSaveFilePath();
    wxFileName::Mkdir(wxFileName(autosave).GetPath(), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(autosave.ToStdString()) << "autosaved";
    UndoSingleton::Instance()->SetSaved(false);
    auto& prompts = cdz::test::ScriptedPrompts::Install();

    prompts.AnswerMessage(wxCANCEL);
    EXPECT_FALSE(_frame->Close());
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_TRUE(prompts.Asked()[0].message.StartsWith("Warning: Some changes have not been saved,"));
    EXPECT_TRUE(prompts.Asked()[0].style & wxCANCEL);
    EXPECT_FALSE(DrillFrame::IsShutDown());
    EXPECT_EQ(GetDrillFrame(), _frame);
    EXPECT_TRUE(Gui::HasInstance());
    EXPECT_TRUE(wxFileExists(autosave));
    EXPECT_FALSE(UndoSingleton::Instance()->IsSaved());
    EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), cdz::kView2D);

    // Yes with a save that did not write the drill (the save-as dialog cancelled):
    // the drill is not dropped.
    prompts.AnswerMessage(wxYES);
    prompts.AnswerFile("");
    EXPECT_FALSE(_frame->Close());
    EXPECT_FALSE(DrillFrame::IsShutDown());
    EXPECT_TRUE(wxFileExists(autosave));

    prompts.AnswerMessage(wxNO);
    EXPECT_TRUE(_frame->Close());
    EXPECT_EQ(prompts.Asked().size(), 4u);
    EXPECT_TRUE(DrillFrame::IsShutDown());
    EXPECT_FALSE(wxFileExists(autosave));
    GlobalSettings::DeleteInstance();
}

// A session that ends (logout, shutdown, a kill) cannot wait for an answer: the unsaved
// work goes to the autosave file, which the next start offers, and the frame closes
// asking nothing.
TEST_F(MainFrame, ASessionThatEndsKeepsTheUnsavedWorkAndClosesAskingNothing) {
    RunDeferredStart();
    const wxString autosave = _frame->GetAutoSaveFilePath();
    wxFileName::Mkdir(wxFileName(autosave).GetPath(), 0777, wxPATH_MKDIR_FULL);
    wxRemoveFile(autosave);
    UndoSingleton::Instance()->SetSaved(false);
    auto& prompts = cdz::test::ScriptedPrompts::Install();

    _frame->CloseForSessionEnd();
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_TRUE(DrillFrame::IsShutDown());
    ASSERT_TRUE(wxFileExists(autosave));
    EXPECT_GT(wxFileName::GetSize(autosave), 0);
    wxRemoveFile(autosave);
    GlobalSettings::DeleteInstance();
}

// Backspace on the field in the performers mode deletes the selected performers
// after asking; with nothing selected it asks nothing.
TEST_F(MainFrame, BackspaceOnTheFieldDeletesTheSelectedPerformersAfterAsking) {
    RunDeferredStart();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    GL_Window* canvas = _frame->GetPanelMain()->GetGLWindow();
    auto backspace = [&] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_BACK;
        key.SetEventObject(canvas);
        canvas->GetEventHandler()->ProcessEvent(key);
    };
    std::shared_ptr<Performer> first = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    list->AddNewPerformer(1.0f, 0.0f, PerformerModels::kMaleModelName);
    ASSERT_EQ(list->GetPerformerCount(), 2);

    backspace();
    EXPECT_TRUE(prompts.Asked().empty());

    ASSERT_TRUE(list->SelectPerformer(first->GetName(), true));
    prompts.AnswerMessage(wxNO);
    backspace();
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].message,
              "Are you sure you want to delete these Performers?\nThis action cannot be undone.");
    EXPECT_TRUE(prompts.Asked()[0].style & wxNO_DEFAULT);
    EXPECT_EQ(list->GetPerformerCount(), 2);

    prompts.AnswerMessage(wxYES);
    backspace();
    EXPECT_EQ(list->GetPerformerCount(), 1);
    EXPECT_EQ(list->GetSelection(false), nullptr);
    first.reset();
    list->Reset();
}

// The tools, the print page, the dialogs and the canvas reach the frame only through
// FrameAccess: it must be the living frame, and nothing once the frame is gone (a
// tool asking after that would call a destroyed window).
TEST(MainFrameAccess, IsTheLivingFrameAndNothingOnceItIsDestroyed) {
    DrillFrame* frame = cdz::test::OpenStartupFrame(wxSize(980, 750), cdz::test::kFreshPerformers);
    FrameAccess* access = FrameAccess::Get();
    ASSERT_EQ(access, static_cast<FrameAccess*>(frame));
    EXPECT_EQ(FrameAccess::GetWindow(), frame);
    // A tool panel finds the frame from its parent window.
    EXPECT_EQ(dynamic_cast<FrameAccess*>(static_cast<wxWindow*>(frame)), access);
    ASSERT_EQ(access->GetMainView(), static_cast<MainView*>(frame->GetPanelMain()));
    EXPECT_EQ(access->GetMainView()->GetGLWindow(), frame->GetPanelMain()->GetGLWindow());
    EXPECT_EQ(access->GetMainView()->GetViewWindow(), frame->GetPanelMain());
    EXPECT_EQ(access->GetPanelTimeline(), frame->GetPanelTimeline());
    // Outside the program there is no version, path or build switch to tell.
    EXPECT_EQ(access->GetProgramVersion(), "");
    EXPECT_FALSE(access->IsFeatureEnabled("ENABLE_CASCADE_TOOL"));

    cdz::test::CloseStartupFrame(frame);
    EXPECT_EQ(FrameAccess::Get(), nullptr);
    EXPECT_EQ(FrameAccess::GetWindow(), nullptr);
    EXPECT_EQ(FrameAccess::GetFramePanelTimeline(), nullptr);
    FrameAccess::RefreshFrameViews();  // no frame: nothing to repaint, and no call into a gone one
    GlobalSettings::DeleteInstance();
}

TEST(MainFrameAndSetList, TheFramesProductionAndPrintPageFollowTheSetList) {
    DrillSetListSingleton::DeleteInstance();
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    auto build = [dls] {
        for (int i = 0; i < 3; ++i) {
            dls->AddNewSet(8, -1, false, true);
        }
        dls->SetCurrentSetAndCount(1, 0);
    };
    build();
    dls->SetStartingSet(5);  // without a frame only the list keeps it
    EXPECT_EQ(dls->GetStartingSet(), 5);

    auto* frame = new DrillFrame(nullptr, wxID_ANY, "Cadenzia", wxPoint(0, 0), wxSize(600, 400));
    ProductionSegment* segment = frame->GetProductionInfo().GetSegment(-1);
    ASSERT_NE(segment, nullptr);
    dls->SetStartingSet(12);
    EXPECT_EQ(segment->GetStartingSet(), 12);
    dls->Clear();
    EXPECT_EQ(segment->GetStartingSet(), 1);
    build();

    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    ASSERT_NE(page, nullptr);
    page->SetRedraw(false);
    dls->SetCurrentSetAndCount(2, 3);
    EXPECT_EQ(page->GetDrillSet(), dls->GetDrillSetAt(2));
    EXPECT_TRUE(page->IsRedraw());
    dls->SetCurrentSetAndCount(9, 0);
    EXPECT_EQ(page->GetDrillSet(), dls->GetDrillSetAt(3));
    frame->Destroy();
    wxTheApp->Yield();
    DrillSetListSingleton::DeleteInstance();
}

// Select All takes in the performers waiting in the staging area; Flip Horizontally turns the
// field's performers about their own middle and leaves the waiting ones in their rows.
TEST_F(MainFrame, FlipLeavesTheStagingAreaAlone) {
    RunDeferredStart();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const VECTOR3 field[] = {{-1.5f, 1.0f, 0.0f}, {-0.75f, 2.0f, 0.0f}, {0.75f, 3.0f, 0.0f}, {1.5f, 4.0f, 0.0f}};
    std::vector<std::shared_ptr<Performer>> onField;
    for (const VECTOR3& at : field) onField.push_back(list->AddNewPerformer(at[0], at[1], PerformerModels::kMaleModelName));
    PerformerGroup section("section", true, false);
    std::vector<std::shared_ptr<Performer>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
        section.Add(waiting.back());
    }
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    std::vector<VECTOR3> penSpots;
    for (const auto& p : waiting) penSpots.push_back(p->GetPositionAt(1, 0));

    cdz::test::SendFrameCommand(_frame, cdz::kCmdSelectAll);
    ASSERT_EQ(list->GetSelection(true)->GetCount(), 7);
    cdz::test::SendFrameCommand(_frame, cdz::kCmdFlipHorizontal);
    for (size_t i = 0; i < waiting.size(); ++i) {
        std::string pen;
        EXPECT_TRUE(waiting[i]->IsInBullPen(pen)) << i;
        EXPECT_EQ(waiting[i]->GetPositionAt(1, 0), penSpots[i]) << i;
    }
    for (size_t i = 0; i < onField.size(); ++i) {
        EXPECT_EQ(onField[i]->GetPositionAt(1, 0), VECTOR3(-field[i][0], field[i][1], 0.0f)) << i;
    }
    // One undo puts them back.
    UndoSingleton::Instance()->Undo();
    for (size_t i = 0; i < onField.size(); ++i) EXPECT_EQ(onField[i]->GetPositionAt(1, 0), field[i]) << i;
    list->Reset();
}

// After File > New the read-outs no longer show the drill before: neither a step of it
// nor the number of its performers that were selected.
TEST_F(MainFrame, NewDrillClearsTheLargestStepAndTheSelectedCount) {
    RunDeferredStart();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    struct Readouts : DrillListener {
        std::vector<wxString> largest;
        std::vector<wxString> selected;
        void OnReadoutChanged(Readout readout, const wxString& text) override {
            if (readout == Readout::LargestStep) largest.push_back(text);
            if (readout == Readout::SelectedCount) selected.push_back(text);
        }
    } readouts;
    DrillListener::Add(&readouts);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->AddNewSet(8, -1, false, true);
    auto p = PerformerListSingleton::GetInstance()->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    PerformerListSingleton::GetInstance()->AddNewPerformer(1.0f, 0.0f, PerformerModels::kMaleModelName);
    p->SetFieldPosition(VECTOR3(1.5f, 0.0f, 0.0f), 2, 0);  // 8 counts over five yards
    sets->SetCurrentSetAndCount(2, 0);
    ASSERT_FALSE(readouts.largest.empty());
    EXPECT_EQ(readouts.largest.back(), "Largest Step: 8.00 to 5");
    cdz::test::SendFrameCommand(_frame, cdz::kCmdSelectAll);
    ASSERT_FALSE(readouts.selected.empty());
    EXPECT_EQ(readouts.selected.back(), "# Selected: 2");
    p.reset();
    prompts.AnswerMessage(wxNO);  // leave the drill unsaved
    cdz::test::SendFrameCommand(_frame, cdz::kCmdNewDrill);
    DrillListener::Remove(&readouts);
    ASSERT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_EQ(readouts.largest.back(), "Largest Step: ");
    EXPECT_EQ(readouts.selected.back(), "# Selected: 0");
}
