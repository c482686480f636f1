#include "app/DrillFrame.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "LogCapture.h"
#include "ManualClock.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "files/TimelineRecord.h"
#include "timeline/PanelTimeline.h"
#include "motion/CEEquipmentTexture.h"
#include "models/ModelControl.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerSetData.h"
#include "performers/PerformerModels.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/Prop.h"
#include "sets/PropMulti.h"
#include "sets/Subset.h"
#include "timeline/PanelMain.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <set>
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
        frame = cdz::test::OpenStartupFrame(wxSize(980, 750), cdz::test::kKeepPerformersAndTools, &home);
        wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
        prompts = &cdz::test::ScriptedPrompts::Install();
    }
    void TearDown() override {
        cdz::test::ScriptedPrompts::Uninstall();
        cdz::test::CloseStartupFrame(frame);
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

// A drill that names a canvas file opens on that canvas; a canvas file that is
// damaged or gone is reported, the drill opens all the same and keeps naming it.
TEST_F(FrameFiles, DrillNamingACanvasFileOpensWithThatCanvas) {
    wxFileName::Mkdir(cdz::misc::GetCanvasesDir(false), 0777, wxPATH_MKDIR_FULL);
    const wxString canvas = cdz::misc::GetCanvasesDir(true) + "Stadium.cnv";
    FieldSettings& field = FieldView::Get().GetFieldSettings();
    field.SetFloorTextureName("painted.png");
    ASSERT_TRUE(Gui::Instance()->SaveField(canvas.utf8_string()));
    MakeDrill();
    SaveAs(Drills("Canvas.drl"), Drills("Canvas.Cdz"));
    const std::string canvasText = ReadAll(canvas);

    frame->NewDrill();
    ASSERT_EQ(field.GetFloorTextureName(), "");
    const size_t asked = prompts->Asked().size();
    frame->Load(Drills("Canvas.drl"), false);
    EXPECT_EQ(prompts->Asked().size(), asked);
    EXPECT_EQ(field.GetCanvasName(), canvas);
    EXPECT_EQ(field.GetFloorTextureName(), "painted.png");

    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        int answer;
        const char* message;
    };
    for (const Case& c : {Case{"damaged", canvasText.substr(0, canvasText.size() / 2), wxOK, "Could not load the canvas file"},
                          Case{"foreign", "PK\x03\x04 not a canvas", wxOK, "Could not load the canvas file"},
                          Case{"missing", "", wxNO, "The file \"Stadium.cnv\" cannot be found"}}) {
        wxRemoveFile(canvas);
        if (!c.text.empty()) {
            std::ofstream(canvas.ToStdString(), std::ios::binary) << c.text;
        }
        frame->NewDrill();
        prompts->AnswerMessage(c.answer);
        frame->Load(Drills("Canvas.drl"), false);
        EXPECT_TRUE(prompts->Asked().back().message.StartsWith(c.message)) << c.name << ": " << prompts->Asked().back().message;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2) << c.name;
        EXPECT_TRUE(frame->HasFile()) << c.name;
        // Nothing half-read: the field is the new drill's, still naming the canvas.
        EXPECT_EQ(field.GetFloorTextureName(), "") << c.name;
        EXPECT_EQ(field.GetCanvasName(), canvas) << c.name;
        ASSERT_TRUE(frame->SaveDrl(Drills("Again.drl")));
        EXPECT_NE(ReadAll(Drills("Again.drl")).find(canvas.utf8_string()), std::string::npos) << c.name;
    }
}

TEST_F(FrameFiles, NewDrillHasOneSetOfEightCountsZoomedForItsField) {
    MakeDrill();
    frame->NewDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    ASSERT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(sets->GetCountsForSet(1), 8);
    EXPECT_EQ(frame->GetProductionInfo().GetSegmentCount(), 1);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetDrillSetAt(1)->GetSubset(-1)->GetAuxPair(), (std::pair<double, double>(0.1, 0.1)));
    EXPECT_EQ(frame->GetPanelMain()->GetDrillPanel()->GetDrillSet(), sets->GetDrillSetAt(1));
}

// A subset is split in at a count inside the set where none starts yet; every
// performer gets a record for it.
TEST_F(FrameFiles, InsertSubsetSplitsOnlyWhereNoSubsetStarts) {
    frame->NewDrill();
    MakeDrill();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    for (int count : {0, 8, 9, -3}) {
        EXPECT_FALSE(frame->InsertSubset(1, 0, count)) << count;
    }
    EXPECT_FALSE(frame->InsertSubset(2, 0, 4));  // no second set
    EXPECT_EQ(sets->GetDrillSetAt(1)->GetSubsetCount(), 1);
    EXPECT_TRUE(frame->InsertSubset(-1, 0, 5));
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        std::set<int> subsets;
        for (const PerformerSubsetData& record : performer->GetSetData(1)->GetSubsetRecords()) {
            subsets.insert(record.GetSubset());
        }
        EXPECT_EQ(subsets, (std::set<int>{0, 1})) << performer->GetName();
    }
    EXPECT_FALSE(frame->InsertSubset(1, 0, 5));
    EXPECT_TRUE(frame->InsertSubset(1, 0, 2));
    const DrillSet* set = sets->GetDrillSetAt(1);
    ASSERT_EQ(set->GetSubsetCount(), 3);
    EXPECT_EQ((std::vector<int>{set->GetCountsForSubset(0), set->GetCountsForSubset(1), set->GetCountsForSubset(2)}),
              (std::vector<int>{2, 3, 3}));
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
    prompts->AnswerDialog(nullptr);  // the start's new-drill wizard, cancelled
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
    prompts->AnswerDialog([](wxDialog& dialog) {  // No: keep my Two.drl
        EXPECT_EQ(dialog.GetTitle(), "Overwrite?");
        return int(wxID_NO);
    });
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

// Export Production carries what the drill uses: canvas and floor image, music,
// the flags and drum sets its events name, and its uniforms; imported into a clean
// documents folder, the drill opens on its canvas again.
TEST_F(FrameFiles, ExportedProductionCarriesWhatTheDrillUses) {
    wxInitAllImageHandlers();
    const wxString docs = cdz::misc::GetCdzDocumentsDir(true);
    for (const char* folder : {"Canvases", "Music", "Flags", "Drums", "Uniforms/Parade"}) {
        wxFileName::Mkdir(docs + folder, 0777, wxPATH_MKDIR_FULL);
    }
    wxImage(4, 4).SaveFile(docs + "Canvases/grass.png", wxBITMAP_TYPE_PNG);
    std::ofstream((docs + "Music/show.mp3").ToStdString()) << "ID3 music";
    std::ofstream((docs + "Flags/Silk.flag").ToStdString()) << "flag";
    std::ofstream((docs + "Flags/Unused.flag").ToStdString()) << "not named by the drill";
    std::ofstream((docs + "Drums/Snare.drum").ToStdString()) << "drums";
    std::ofstream((docs + "Uniforms/Parade/Parade.uni").ToStdString()) << "profile";
    FieldSettings& field = FieldView::Get().GetFieldSettings();
    field.SetMarbleVariant(2);
    field.SetFloorTextureName(docs + "Canvases/grass.png");
    ASSERT_TRUE(Gui::Instance()->SaveField((docs + "Canvases/Stadium.cnv").utf8_string()));
    Gui::Instance()->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName)->AddUniform(
        "Parade", docs + "Uniforms/Parade");
    MakeDrill();
    auto& performers = PerformerListSingleton::GetPerformerList();
    performers[0]->SetUniform("Parade");
    performers[0]->AddCountEvent(1, 2, new CEEquipmentTexture("Snare", CEEquipmentTexture::TYPE_DRUMSET));
    performers[1]->AddCountEvent(1, 3, new CEEquipmentTexture("Silk", CEEquipmentTexture::TYPE_FLAG));
    // A prop whose picture lies outside the documents folder.
    const wxString picture = cdz::test::CurrentHome() + "/banner.png";
    wxImage(8, 4).SaveFile(picture, wxBITMAP_TYPE_PNG);
    const std::string pictureBytes = ReadAll(picture);
    auto* banner = new Prop;
    ASSERT_TRUE(banner->LoadFaceImage(picture, Prop::kFront, false));
    auto* stage = new PropMulti;
    stage->AddProp(new Prop, 0, VECTOR3(0, 0, 0));
    stage->AddProp(banner, 0, VECTOR3(0, 2, 0));
    performers[1]->SetProp(stage);
    // The drill's music, as a drill file with music brings it in.
    TimelineRecord withMusic;
    withMusic.hasMusic = true;
    withMusic.musicPath = docs + "Music/show.mp3";
    frame->GetPanelTimeline()->LoadRecord(withMusic);
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const std::string savedDrill = ReadAll(Drills("One.drl"));

    prompts->AnswerFile(cdz::test::CurrentHome() + "/show");
    prompts->AnswerMessage(wxOK);  // export complete
    wxCommandEvent exportProduction(wxEVT_MENU, 16010);
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"));
    // The user's own files are as they were, and no temporary folder is left.
    EXPECT_EQ(ReadAll(Drills("One.drl")), savedDrill);
    EXPECT_FALSE(wxDirExists(cdz::misc::GetUserDataDir(true) + "TEMPSS"));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");

    wxCopyFile(archive, home + "/../production.Cadenzia");
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const wxString clean = cdz::misc::GetCdzDocumentsDir(true);
    prompts->AnswerMessage(wxOK);  // congratulations
    EXPECT_TRUE(frame->ImportProduction(home + "/../production.Cadenzia", true));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Congratulations!")) << prompts->Asked().back().message;
    for (const char* file : {"Drills/One.drl", "Drills/Show.Cdz", "Canvases/Stadium.cnv", "Canvases/grass.png",
                             "Music/show.mp3", "Flags/Silk.flag", "Drums/Snare.drum", "Uniforms/Parade/Parade.uni"}) {
        EXPECT_TRUE(wxFileExists(clean + file)) << file;
    }
    EXPECT_FALSE(wxFileExists(clean + "Flags/Unused.flag"));
    EXPECT_EQ(ReadAll(clean + "Music/show.mp3"), "ID3 music");
    // The drill opened on its canvas, which names the floor image where it now is.
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(field.GetCanvasName(), clean + "Canvases/Stadium.cnv");
    EXPECT_EQ(field.GetMarbleVariant(), 2);
    EXPECT_EQ(field.GetFloorTextureName(), "Canvases/grass.png");
    // The prop's face names its picture where the archive put it.
    const PropBase* carried = PerformerListSingleton::GetPerformerList()[1]->GetProp();
    ASSERT_TRUE(carried != nullptr && carried->IsMulti());
    const wxString face = static_cast<const PropMulti*>(carried)->GetProp(1)->GetFace(Prop::kFront).path;
    EXPECT_EQ(wxFileName(face).GetFullPath(), wxFileName(clean + "Props/banner.png").GetFullPath());
    EXPECT_EQ(ReadAll(face), pictureBytes);
}

TEST_F(FrameFiles, ExportProductionWantsTheProductionSaved) {
    MakeDrill();
    prompts->AnswerMessage(wxNO);
    prompts->AnswerMessage(wxOK);
    wxCommandEvent exportProduction(wxEVT_MENU, 16010);
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    ASSERT_GE(prompts->Asked().size(), 2u);
    EXPECT_TRUE(prompts->Asked()[prompts->Asked().size() - 2].message.StartsWith(
        "Warning: This Production must be saved before exporting,"));
    EXPECT_EQ(prompts->Asked().back().message, "Exporting has been cancelled");
}

TEST_F(FrameFiles, ExportToAPlaceThatCannotBeWrittenSaysSo) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    std::ofstream(Drills("plain").ToStdString()) << "a file, not a folder";
    prompts->AnswerFile(Drills("plain/show"));
    prompts->AnswerMessage(wxOK);
    wxCommandEvent exportShow(wxEVT_MENU, 16011);
    frame->GetEventHandler()->ProcessEvent(exportShow);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("The archive could not be written to the file "));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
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
