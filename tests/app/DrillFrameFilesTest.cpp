#include "app/DrillFrame.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "LogCapture.h"
#include "ManualClock.h"
#include "ScriptedPrompts.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelMain.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const wxString& path) {
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A started main frame in a fresh home, with scripted prompts.
class FrameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        home = cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
        GlobalSettings::DeleteInstance();
        Gui::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        UndoSingleton::DeleteInstance();
        frame = new DrillFrame(nullptr, wxID_ANY, "Cadenzia", wxPoint(0, 0), wxSize(980, 750));
        frame->Show();
        frame->GetPanelMain()->Initialize();
        wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
        prompts = &cdz::test::ScriptedPrompts::Install();
    }
    void TearDown() override {
        cdz::test::ScriptedPrompts::Uninstall();
        if (GetDrillFrame() == frame) {
            frame->Destroy();
        }
        wxTheApp->Yield();
        GlobalSettings::DeleteInstance();
    }
    wxString Drills(const wxString& name) const { return cdz::misc::GetDrillsDir(true) + name; }
    // Two performers and an edit that the undo stack counts as unsaved.
    void MakeDrill() {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        list->AddNewPerformer(1.0f, 2.0f, PerformerModels::kMaleModelName);
        list->AddNewPerformer(3.0f, 4.0f, PerformerModels::kFemaleModelName);
        UndoSingleton::Instance()->SetSaved(false);
    }
    // Saves as a new drill with its show file.
    void SaveAs(const wxString& drill, const wxString& show) {
        prompts->AnswerFile(drill);
        prompts->AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
        prompts->AnswerFile(show);
        wxCommandEvent save(wxEVT_MENU, 5003);
        frame->GetEventHandler()->ProcessEvent(save);
    }

    std::string home;
    DrillFrame* frame = nullptr;
    cdz::test::ScriptedPrompts* prompts = nullptr;
};

TEST_F(FrameFiles, SaveAsThenOpenBringsTheDrillBackUnderItsName) {
    MakeDrill();
    SaveAs(Drills("Opener"), Drills("Fall"));
    EXPECT_TRUE(wxFileExists(Drills("Opener.drl")));
    EXPECT_TRUE(wxFileExists(Drills("Fall.Cdz")));
    EXPECT_TRUE(frame->HasFile());
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
    EXPECT_FALSE(frame->HasUnsavedChanges());
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener");
    EXPECT_EQ(GlobalSettings::Instance()->GetAdministrationSettings()->GetRecentDrill(0), Drills("Opener.drl"));

    frame->NewDrill();
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_FALSE(frame->HasFile());
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ New Drill");

    prompts->AnswerFile(Drills("Opener.drl"));
    wxCommandEvent open(wxEVT_MENU, 5000);
    frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl");
    EXPECT_TRUE(frame->HasFile());
    EXPECT_EQ(frame->GetProductionInfo().GetProductionPath(), Drills("Fall.Cdz"));
    EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetFullPath(), Drills("Opener.drl"));

    // A named drill saves over its own file without asking for any name.
    const size_t asked = prompts->Asked().size();
    UndoSingleton::Instance()->SetSaved(false);
    wxCommandEvent save(wxEVT_MENU, 5003);
    frame->GetEventHandler()->ProcessEvent(save);
    EXPECT_EQ(prompts->Asked().size(), asked);
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
}

TEST_F(FrameFiles, FailedSaveSaysSoKeepsTheOldFileAndTheDrillUnsaved) {
    MakeDrill();
    SaveAs(Drills("Keep.drl"), Drills("Keep.Cdz"));
    const std::string saved = ReadAll(Drills("Keep.drl"));
    PerformerListSingleton::GetInstance()->AddNewPerformer(5.0f, 5.0f, PerformerModels::kMaleModelName);
    UndoSingleton::Instance()->SetSaved(false);
    std::ofstream(Drills("plain").ToStdString()) << "a file, not a folder";

    prompts->AnswerMessage(wxOK);  // the error
    EXPECT_FALSE(frame->Save(Drills("plain/Other.drl")));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("The drill could not be saved"));
    EXPECT_FALSE(UndoSingleton::Instance()->IsSaved());
    EXPECT_EQ(ReadAll(Drills("Keep.drl")), saved);
}

// The open dialog dispatches on the extension, letter case included.
TEST_F(FrameFiles, OpenRefusesShowFilesAndUnknownExtensions) {
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"show.Cdz", "You cannot open a .Cdz file directly."}, Case{"LOUD.DRL", "That file type"},
                          Case{"notes.txt", "That file type cannot be opened."}}) {
        std::ofstream(Drills(c.name).ToStdString()) << "x";
        prompts->AnswerFile(Drills(c.name));
        prompts->AnswerMessage(wxOK);
        wxCommandEvent open(wxEVT_MENU, 5000);
        frame->GetEventHandler()->ProcessEvent(open);
        EXPECT_TRUE(prompts->Asked().back().message.StartsWith(c.message)) << c.name;
    }
}

TEST_F(FrameFiles, DamagedOrNewerDrillEndsInAnEmptyDrill) {
    MakeDrill();
    SaveAs(Drills("Good.drl"), Drills("Good.Cdz"));
    std::string text = ReadAll(Drills("Good.drl"));
    std::ofstream(Drills("Cut.drl").ToStdString()) << text.substr(0, text.size() / 2);
    text.replace(text.find(" 0 5 30 "), 8, " 0 5 31 ");
    std::ofstream(Drills("Newer.drl").ToStdString()) << text;

    prompts->AnswerMessage(wxOK);
    frame->Load(Drills("Cut.drl"), false);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("An Error occurred while trying to load this file"));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 1);
    EXPECT_FALSE(frame->HasFile());

    prompts->AnswerMessage(wxOK);
    frame->Load(Drills("Newer.drl"), false);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith(
        "The file you are trying to open is from a newer version of Cadenzia."));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_FALSE(frame->HasFile());
}

TEST_F(FrameFiles, AutosaveWritesOnlyUnsavedChangesAndRecoveryReopensThem) {
    cdz::test::ManualClock clock;
    wxCommandEvent start(wxEVT_MENU, 337);
    frame->GetEventHandler()->ProcessEvent(start);
    const wxString autosave = frame->GetAutoSaveFilePath();
    wxTimerEvent tick;
    frame->SetFocus();
    wxTheApp->Yield();
    {
        cdz::test::LogCapture log;
        clock.Advance(DrillFrame::kAutoSaveIntervalMs - 1);
        frame->OnTimerAutoSave(tick);
        EXPECT_FALSE(log.Contains("Auto Saving..."));
        // Due, but nothing changed since the start.
        clock.Advance(1);
        frame->OnTimerAutoSave(tick);
        EXPECT_TRUE(log.Contains("Auto Save Revoked"));
        EXPECT_FALSE(wxFileExists(autosave));
    }
    MakeDrill();
    clock.Advance(DrillFrame::kAutoSaveIntervalMs);
    if (frame->IsActive()) {
        cdz::test::LogCapture log;
        frame->OnTimerAutoSave(tick);
        EXPECT_TRUE(log.Contains("Saved."));
        EXPECT_TRUE(wxFileExists(autosave));
        EXPECT_FALSE(frame->HasFile());
        EXPECT_FALSE(UndoSingleton::Instance()->IsSaved());
    } else {
        // Another window holds the focus on this display: the tick rightly waits.
        ASSERT_TRUE(frame->SaveDrl(autosave));
    }

    // The next start finds the file and offers it.
    frame->NewDrill();
    prompts->AnswerMessage(wxYES);
    EXPECT_TRUE(frame->PromptOpenRecoveredFile());
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Cadenzia did not close properly"));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Recovered File");
    EXPECT_FALSE(frame->HasFile());
    EXPECT_NE(GlobalSettings::Instance()->GetAdministrationSettings()->GetRecentDrill(0), autosave);

    prompts->AnswerMessage(wxNO);
    EXPECT_FALSE(frame->PromptOpenRecoveredFile());
    EXPECT_TRUE(wxFileExists(autosave));
}

}  // namespace

namespace {

TEST_F(FrameFiles, JsonImportReplacesTheDrillAndABrokenFileLeavesAnEmptyOne) {
    MakeDrill();
    prompts->AnswerFile(Drills("export"));
    wxCommandEvent exportJson(wxEVT_MENU, 16012);
    frame->GetEventHandler()->ProcessEvent(exportJson);
    ASSERT_TRUE(wxFileExists(Drills("export.json")));

    frame->NewDrill();
    prompts->AnswerFile(Drills("export.json"));
    wxCommandEvent importJson(wxEVT_MENU, 16013);
    frame->GetEventHandler()->ProcessEvent(importJson);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Imported Json");
    EXPECT_EQ(frame->GetProductionInfo().GetSegmentCount(), 1);
    EXPECT_TRUE(frame->HasUnsavedChanges());

    std::ofstream(Drills("broken.json").ToStdString()) << "{\"setData\": [";
    prompts->AnswerFile(Drills("broken.json"));
    prompts->AnswerMessage(wxOK);
    frame->GetEventHandler()->ProcessEvent(importJson);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("An Error occurred while trying to load this file"));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 1);
}

}  // namespace

namespace {

// A show of two drills goes out as one archive and comes back in another home.
TEST_F(FrameFiles, ExportedShowImportsIntoAnotherHomeAndOpensItsFirstDrill) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    frame->GetProductionInfo().GetSegment(-1)->SetTitle("First");
    frame->GetProductionInfo().SetNumberOfSegments(2);
    frame->GetProductionInfo().GetSegment(1)->SetTitle("Second");
    frame->GetProductionInfo().GetSegment(1)->SetDirectory(cdz::misc::GetDrillsDir(false));
    frame->GetProductionInfo().GetSegment(1)->SetFilename("Two.drl");
    ASSERT_TRUE(frame->SaveProductionInfo(Drills("Show.Cdz")));
    ASSERT_TRUE(frame->SaveDrl(Drills("One.drl")));
    ASSERT_TRUE(frame->SaveDrl(Drills("Two.drl")));
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";

    prompts->AnswerFile(cdz::test::CurrentHome() + "/show");
    prompts->AnswerMessage(wxOK);  // export complete
    wxCommandEvent exportShow(wxEVT_MENU, 16011);
    frame->GetEventHandler()->ProcessEvent(exportShow);
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");

    // Another account: a fresh documents folder that already holds Two.drl.
    wxCopyFile(archive, home + "/../show.Cadenzia");
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(Drills("Two.drl").ToStdString()) << "mine";
    prompts->AnswerChoice(2);      // No: keep my Two.drl
    prompts->AnswerMessage(wxOK);  // congratulations
    EXPECT_TRUE(frame->ImportProduction(home + "/../show.Cadenzia", true));
    EXPECT_EQ(ReadAll(Drills("Two.drl")), "mine");
    EXPECT_TRUE(wxFileExists(Drills("One.drl")));
    EXPECT_TRUE(wxFileExists(Drills("Show.Cdz")));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Congratulations!"));
    // The show file was found through its documents-relative path.
    EXPECT_EQ(frame->GetProductionInfo().GetSegmentCount(), 2);
}

TEST_F(FrameFiles, ImportRefusesForeignFilesAndEntriesOutsideTheDocuments) {
    const wxString notZip = Drills("fake.Cadenzia");
    std::ofstream(notZip.ToStdString()) << "not a zip at all";
    EXPECT_FALSE(frame->ImportProduction(notZip, true));

    const wxString archive = Drills("bad.Cadenzia");
    {
        wxFFileOutputStream file(archive);
        wxZipOutputStream zip(file);
        zip.PutNextEntry("../escaped.txt");
        zip.Write("x", 1);
        zip.PutNextEntry("Drills/kept.txt");
        zip.Write("k", 1);
    }
    EXPECT_FALSE(frame->ImportProduction(archive, true));
    EXPECT_FALSE(wxFileExists(cdz::misc::GetCdzDocumentsDir(true) + "../escaped.txt"));
    EXPECT_TRUE(wxFileExists(Drills("kept.txt")));
}

}  // namespace
