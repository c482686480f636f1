#include "app/DrillFrame.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelMain.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <fstream>

// A main frame built as at start-up, in a fresh home, without its application.
class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
        GlobalSettings::DeleteInstance();
        Gui::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        _frame = new DrillFrame(nullptr, wxID_ANY, "Cadenzia", wxPoint(0, 0), wxSize(980, 750));
        _frame->Show();
        _frame->GetPanelMain()->Initialize();
    }
    void TearDown() override {
        if (GetDrillFrame() == _frame) {
            _frame->Destroy();
        }
        wxTheApp->Yield();
        GlobalSettings::DeleteInstance();
        cdz::test::ScriptedPrompts::Uninstall();
    }

    // Runs the deferred start-up work the application queues.
    void RunDeferredStart() {
        wxCommandEvent start(wxEVT_MENU, 337);
        _frame->GetEventHandler()->ProcessEvent(start);
    }

    DrillFrame* _frame = nullptr;
};

TEST_F(MainFrame, DeferredStartClearsTheCleanExitFlagAtOnce) {
    EXPECT_EQ(GetDrillFrame(), _frame);
    EXPECT_EQ(_frame->GetPanelMain()->GetViewMode(), 702);
    // The main panel's start: one set of one eight-count subset, set 1 count 0 current.
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(sets->GetCountsForSet(1), 8);
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 0);
    RunDeferredStart();
    EXPECT_EQ(_frame->GetAutoSaveFilePath(), cdz::misc::GetAutoSavePath());
    // Read back from the file: a crash from here on leaves the flag cleared.
    GlobalSettings::DeleteInstance();
    EXPECT_FALSE(GlobalSettings::Instance()->GetAdministrationSettings()->IsClosedProperly());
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

TEST_F(MainFrame, LoadErrorIsShownAndStartsANewDrill) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.AnswerMessage(wxOK);
    _frame->ShowLoadError("The file is damaged.");
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].message, "The file is damaged.");
    EXPECT_EQ(prompts.Asked()[0].caption, "Cadenzia Error");
    EXPECT_TRUE(prompts.Asked()[0].style & wxICON_ERROR);
    EXPECT_FALSE(_frame->HasFile());
    EXPECT_EQ(_frame->GetTitle(), "Cadenzia ~ New Drill");
}

TEST_F(MainFrame, PageSetupStartsWithTenMillimetreMargins) {
    ASSERT_NE(_frame->GetPageSetupData(), nullptr);
    EXPECT_EQ(_frame->GetPageSetupData()->GetMarginTopLeft(), wxPoint(10, 10));
    EXPECT_EQ(_frame->GetPageSetupData()->GetMarginBottomRight(), wxPoint(10, 10));
}
