#include "app/DrillFrame.h"
#include "dialogs/DialogExport.h"
#include "widgets/myPropertiesButtonHalf.h"
#include "widgets/myStaticText.h"
#include "view/CommandIds.h"

#include <wx/checklst.h>
#include "forms/BullPen.h"
#include "forms/FormLine.h"
#include "foundation/AdministrationSettings.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/JsonValue.h"
#include "foundation/Misc.h"
#include "LogCapture.h"
#include "ManualClock.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "documents/DrillDocument.h"
#include "documents/TimelineRecord.h"
#include "sets/ProductionInfo.h"
#include "timeline/PanelTimeline.h"
#include "motion/CEEquipmentTexture.h"
#include "models/DrumSet.h"
#include "models/DrumSetSingleton.h"
#include "models/Flag.h"
#include "models/FlagSingleton.h"
#include "models/ModelControl.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerSetData.h"
#include "foundation/PerformerModels.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "sets/Subset.h"
#include "app/PanelMain.h"
#include "sets/SetCommands.h"
#include "undo/UADeleteSet.h"
#include "undo/UndoSingleton.h"
#include "view/CanvasGridIterator.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <wx/zipstrm.h>

#include <map>
#include <memory>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

// How many performers wait in the staging area.
int StagedCount() {
    int n = 0;
    std::string row;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) n += performer->IsInBullPen(row);
    return n;
}

std::string ReadAll(const wxString& path) {
    std::ifstream in(path.ToStdString(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One entry of a zip archive, "" when it has none of that name.
std::string ReadZipEntry(const wxString& archive, const wxString& name) {
    wxFFileInputStream file(archive);
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (entry->GetName(wxPATH_UNIX) == name) {
            std::string bytes;
            char buffer[4096];
            while (zip.Read(buffer, sizeof(buffer)).LastRead() > 0) bytes.append(buffer, zip.LastRead());
            return bytes;
        }
    }
    return std::string();
}

void ClickButton(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// A started main frame in a fresh home, with scripted prompts.
class FrameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        frame = cdz::test::OpenStartupFrame(wxSize(980, 750), cdz::test::kFreshPerformers, &home);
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
        wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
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
    wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
    frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ Opener.drl");
    EXPECT_TRUE(frame->HasFile());
    EXPECT_EQ(frame->GetProductionInfo().GetProductionPath(), Drills("Fall.Cdz"));
    EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetFullPath(), Drills("Opener.drl"));

    // A named drill saves over its own file without asking for any name.
    const size_t asked = prompts->Asked().size();
    UndoSingleton::Instance()->SetSaved(false);
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    frame->GetEventHandler()->ProcessEvent(save);
    EXPECT_EQ(prompts->Asked().size(), asked);
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
}

// Opening a drill over one with performers on forms and in the staging area, over several
// sets, lets the old one go quietly: nothing in the log says a set or a dot was wrong.
TEST_F(FrameFiles, ReopeningADrillOverItselfLogsNoFalseFaults) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerGroup onLine("onLine", false, false);
    PerformerGroup staged("section", true, false);
    for (int i = 0; i < 4; ++i) {
        onLine.Add(performers->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kMaleModelName));
        staged.Add(performers->AddNewPerformer(2.0f * i, 8.0f, PerformerModels::kFemaleModelName));
    }
    auto line = std::make_shared<FormLine>();
    line->SetEndPoint(VECTOR2(0.0f, 0.0f), 0);
    line->SetEndPoint(VECTOR2(6.0f, 0.0f), 1);
    line->Initialize(true);
    sets->GetDrillSetAt(1)->AddForm(line);
    line->InsertGroup(onLine);
    ASSERT_EQ(line->GetPerformerCount(), 4);
    SetCommands::AddSet();
    SetCommands::AddSet();
    ASSERT_EQ(sets->GetNumberOfSets(), 3);
    FieldView::Get().GetBullPen()->InsertGroup(&staged);
    ASSERT_EQ(StagedCount(), 4);
    UndoSingleton::Instance()->SetSaved(false);
    SaveAs(Drills("Again"), Drills("Again"));
    ASSERT_EQ(StagedCount(), 4);
    ASSERT_TRUE(wxFileExists(Drills("Again.drl")));
    for (int time = 0; time < 2; ++time) {
        cdz::test::LogCapture log;
        prompts->AnswerFile(Drills("Again.drl"));
        wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
        frame->GetEventHandler()->ProcessEvent(open);
        ASSERT_EQ(performers->GetPerformerCount(), 8) << time;
        ASSERT_EQ(sets->GetNumberOfSets(), 3) << time;
        EXPECT_EQ(log.Count(wxLOG_Error), 0) << time << ":\n" << log.Lines(wxLOG_Error);
        EXPECT_FALSE(log.Contains("already on this dot")) << time << ":\n" << log.Lines(wxLOG_Warning);
        EXPECT_EQ(StagedCount(), 4) << time;
    }
}

// Performers waiting in the staging area (as the wizard leaves its band) stay there whichever
// set Drill > Add is used on, wait at their spot in every set it adds, survive the next tidy of
// the staging area, and come back so from the saved drill with nothing logged.
TEST_F(FrameFiles, AddingSetsAnywhereKeepsTheStagingAreaThroughSaveAndReopen) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerGroup staged("section", true, false);
    for (int i = 0; i < 4; ++i) staged.Add(performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
    FieldView::Get().GetBullPen()->InsertGroup(&staged);
    const auto atTheirSpot = [&] {
        int n = 0;
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            bool same = true;
            for (int set = 2; set <= sets->GetNumberOfSets(); ++set)
                same = same && performer->GetPositionAt(set, 0) == performer->GetPositionAt(1, 0);
            n += same;
        }
        return n;
    };
    for (int set : {1, 2, 1, 3}) {
        sets->SetCurrentSetAndCount(set, 0);
        wxCommandEvent add(wxEVT_MENU, cdz::kCmdAddSet);
        frame->GetEventHandler()->ProcessEvent(add);
        EXPECT_EQ(StagedCount(), 4) << "added at set " << set;
    }
    ASSERT_EQ(sets->GetNumberOfSets(), 5);
    EXPECT_EQ(atTheirSpot(), 4);
    FieldView::Get().GetBullPen()->Tidy();
    EXPECT_EQ(StagedCount(), 4);
    SaveAs(Drills("Staged"), Drills("Staged"));
    ASSERT_TRUE(wxFileExists(Drills("Staged.drl")));

    cdz::test::LogCapture log;
    prompts->AnswerFile(Drills("Staged.drl"));
    wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
    frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(sets->GetNumberOfSets(), 5);
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
    EXPECT_EQ(StagedCount(), 4);
    EXPECT_EQ(atTheirSpot(), 4);
}

// A subset at which only some performers stop reads back from its file as it was saved: the
// others get no stop there, and their paths through the set stay whole.
TEST_F(FrameFiles, ADrillWithASubsetAtWhichSomeStopReadsBackAsSaved) {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerGroup stopping("stopping", false, false);
    std::vector<std::shared_ptr<Performer>> band;
    for (int i = 0; i < 4; ++i) band.push_back(performers->AddNewPerformer(2.0f * i, 0.0f, PerformerModels::kMaleModelName));
    wxCommandEvent add(wxEVT_MENU, cdz::kCmdAddSet);
    frame->GetEventHandler()->ProcessEvent(add);
    ASSERT_EQ(sets->GetNumberOfSets(), 2);
    for (int i = 0; i < 4; ++i) band[i]->SetFieldPosition(VECTOR3(2.0f * i, 4.0f, 0.0f), 2, 0);
    sets->SetCurrentSetAndCount(1, 4);
    wxCommandEvent insert(wxEVT_MENU, cdz::kCmdInsertSubset);
    frame->GetEventHandler()->ProcessEvent(insert);
    ASSERT_TRUE(sets->SubsetExists(1, 1));
    sets->SetCurrentSetAndSubset(1, 1, 0);
    performers->ClearSelection();
    for (int i = 0; i < 2; ++i) performers->SelectPerformer(band[i]->GetName(), false);
    performers->AddSubsetForGroup(1, 1, sets->GetCurrentCount(), performers->GetSelection(false));
    performers->MoveSelectionBy(VECTOR3(0.0f, -3.0f, 0.0f));
    performers->ClearSelection();
    const auto stops = [&] {
        std::vector<bool> at;
        for (const auto& performer : band) at.push_back(performer->HasSubset(1, 1));
        return at;
    };
    ASSERT_EQ(stops(), (std::vector<bool>{true, true, false, false}));
    const auto exported = [&](const wxString& name) {
        prompts->AnswerFile(Drills(name));
        wxCommandEvent exportJson(wxEVT_MENU, cdz::kCmdExportJson);
        frame->GetEventHandler()->ProcessEvent(exportJson);
        JsonValue drill = JsonValue::parse(ReadAll(Drills(name + ".json")));
        drill["productionData"].erase("saveDate");  // the clock's, not the drill's
        return drill;
    };
    const JsonValue saved = exported("saved");
    SaveAs(Drills("Subset"), Drills("Subset"));
    ASSERT_TRUE(wxFileExists(Drills("Subset.drl")));
    frame->NewDrill();
    prompts->AnswerFile(Drills("Subset.drl"));
    wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
    frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(performers->GetPerformerCount(), 4);
    band.clear();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) band.push_back(performer);
    EXPECT_EQ(stops(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(exported("read").dump(1), saved.dump(1));
}

// Undoing and redoing an added set, at the first set and after it, leaves the drill on a set
// that exists and logs no fault.
TEST_F(FrameFiles, UndoingAnAddedSetLogsNoFault) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    UndoSingleton* undo = UndoSingleton::Instance();
    for (int set : {1, 2, 1}) {
        sets->SetCurrentSetAndCount(set, 0);
        wxCommandEvent add(wxEVT_MENU, cdz::kCmdAddSet);
        frame->GetEventHandler()->ProcessEvent(add);
    }
    ASSERT_EQ(sets->GetNumberOfSets(), 4);
    cdz::test::LogCapture log;
    for (int left : {3, 2, 1}) {
        undo->Undo();
        EXPECT_EQ(sets->GetNumberOfSets(), left);
        EXPECT_GE(sets->GetCurrentSet(), 1);
        EXPECT_LE(sets->GetCurrentSet(), left);
    }
    for (int made : {2, 3, 4}) {
        undo->Redo();
        EXPECT_EQ(sets->GetNumberOfSets(), made);
    }
    EXPECT_EQ(log.Count(wxLOG_Error), 0) << log.Lines(wxLOG_Error);
}

// The number of the first set lives in the drill's production segment: opening
// the drill and saving it again keep it, in memory and in the file.
TEST_F(FrameFiles, OpenAndSaveKeepTheSegmentsStartingSet) {
    MakeDrill();
    DrillSetListSingleton::GetInstance()->SetStartingSet(3);
    SaveAs(Drills("Third"), Drills("Show"));
    frame->NewDrill();

    // Reading the file into an empty production gives it the segment as the file has it.
    frame->GetProductionInfo().Clear();
    wxString error;
    long code = 0;
    ASSERT_TRUE(frame->GetDocument().ReadFile(Drills("Third.drl"), error, code)) << error;
    EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetStartingSet(), 3);
    frame->NewDrill();

    prompts->AnswerFile(Drills("Third.drl"));
    wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
    frame->GetEventHandler()->ProcessEvent(open);
    ASSERT_EQ(frame->GetTitle(), "Cadenzia ~ Third.drl");
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetStartingSet(), 3);
    EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetStartingSet(), 3);

    UndoSingleton::Instance()->SetSaved(false);
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    frame->GetEventHandler()->ProcessEvent(save);
    ProductionSegment written;
    ASSERT_TRUE(DrillDocument::ReadSegment(Drills("Third.drl"), written));
    EXPECT_EQ(written.GetStartingSet(), 3);
}

// The renderer shows the field settings the drill files read and write: after a
// root of any version, its values and the grid it drew from them are the file's
// field record (inline or in the canvas file), or, where the root holds none,
// the field as it was.
TEST_F(FrameFiles, EveryRootVersionGivesTheRendererTheFilesField) {
    Gui* gui = Gui::Instance();
    ASSERT_EQ(&FieldView::Get(), gui);
    auto shown = [gui] {
        std::ostringstream text;
        text << gui->GetFieldType() << " " << gui->GetHalfWidth() << " " << gui->GetHalfDepth() << " "
             << gui->GetColour(409).GetAsString(wxC2S_HTML_SYNTAX) << " "
             << gui->GetFieldSettings().GetMajorDistance(0) << " " << gui->GetFieldSettings().GetMajorDistance(1);
        for (int axis = 0; axis < 2; ++axis) {
            if (CanvasGridIterator* lines = gui->GetGridIterator(axis)) {
                for (float line : lines->GetBigLines()) text << " " << line;
                text << " |";
                for (float line : lines->GetSmallLines()) text << " " << line;
            }
            text << " ||";
        }
        return text.str();
    };
    auto reset = [gui] {
        const int type = gui->GetFieldType();
        gui->GetFieldSettings().SetDefaults();
        gui->OnFieldSettingsLoaded(type);
    };
    MakeDrill();
    TimelineRecord& timeline = frame->GetTimelineRecord();
    timeline.countPositions = {7};
    timeline.setTimes = {0, 4000};
    timeline.showLength = 61234;
    gui->SetFieldType(FieldSettings::kHighSchoolFootball, true);
    gui->SetColour(409, wxColour(10, 120, 10));
    gui->SetGridDistanceBetweenMajorLines(15.0f, FieldSettings::kAxisWidth);
    gui->SetGridDistanceBetweenMajorLines(10.0f, FieldSettings::kAxisDepth);
    const std::string field = shown();
    ASSERT_TRUE(gui->SaveField(Drills("field.cnv").utf8_string()));
    const wxString canvas = gui->GetCanvasName();
    ASSERT_NE(canvas, DrillDocument::kNoCanvas);
    wxString error;
    ASSERT_TRUE(frame->GetDocument().WriteFile(Drills("canvas.drl"), error)) << error;
    gui->SetCanvasName(DrillDocument::kNoCanvas);
    ASSERT_TRUE(frame->GetDocument().WriteFile(Drills("inline.drl"), error)) << error;
    reset();
    const std::string defaults = shown();
    ASSERT_NE(defaults, field);

    // Older roots from today's files: the class version, no file version below 5,
    // and below 3 the music part after a timeline record of version 0.
    auto older = [](std::string text, int version) {
        text.replace(text.find(" 18 0 5 30 "), 11, " 18 0 " + std::to_string(version) + " ");
        if (version < 3) {
            const std::string music = " 0 1 0 1 0 7 2 0 0 4000 0 61234 0";
            const size_t at = text.rfind(music);
            EXPECT_NE(at, std::string::npos);
            text.replace(at, 4, " 0 0");
        }
        return text;
    };
    const std::string inlineText = ReadAll(Drills("inline.drl"));
    const std::string canvasText = ReadAll(Drills("canvas.drl"));
    const std::string path = canvas.utf8_string();
    std::string noneText = canvasText;
    noneText.replace(noneText.find(" " + std::to_string(path.size()) + " " + path + " "),
                     path.size() + std::to_string(path.size()).size() + 3, " 4 NONE ");
    struct Case { int version; std::string text; bool fromFile; };
    std::vector<Case> cases{{5, inlineText, true}, {4, older(inlineText, 4), true}};
    for (int version = 1; version <= 5; ++version) {
        cases.push_back({version, version == 5 ? canvasText : older(canvasText, version), true});
    }
    for (int version = 1; version <= 3; ++version) cases.push_back({version, older(noneText, version), false});
    for (const Case& c : cases) {
        std::ofstream(Drills("old.drl").fn_str(), std::ios::binary) << c.text;
        reset();
        long code = 0;
        ASSERT_TRUE(frame->GetDocument().ReadFile(Drills("old.drl"), error, code)) << c.version << " " << error;
        EXPECT_EQ(shown(), c.fromFile ? field : defaults) << "root version " << c.version;
    }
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

// The open dialog dispatches on the extension in any letter case (LOUD.DRL is read as a
// drill, and this one is damaged).
TEST_F(FrameFiles, OpenRefusesShowFilesAndUnknownExtensions) {
    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c : {Case{"show.Cdz", "You cannot open a .Cdz file directly."},
                          Case{"other.cdz", "You cannot open a .Cdz file directly."},
                          Case{"LOUD.DRL", "An Error occurred while trying to load this file"},
                          Case{"notes.txt", "That file type cannot be opened."}}) {
        std::ofstream(Drills(c.name).ToStdString()) << "x";
        prompts->AnswerFile(Drills(c.name));
        prompts->AnswerMessage(wxOK);
        wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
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

// A file that cannot be read is refused before anything of the open drill goes:
// the unsaved drill, its name and its unsaved mark stay, and the message names
// the file and says in plain words what is wrong with it.
TEST_F(FrameFiles, AFileThatCannotBeReadKeepsTheOpenDrill) {
    MakeDrill();
    SaveAs(Drills("Good.drl"), Drills("Good.Cdz"));
    std::string text = ReadAll(Drills("Good.drl"));
    std::string newer = text;
    newer.replace(newer.find(" 0 5 30 "), 8, " 0 5 31 ");
    PerformerListSingleton::GetInstance()->AddNewPerformer(5.0f, 5.0f, PerformerModels::kMaleModelName);
    UndoSingleton::Instance()->SetSaved(false);
    struct Case {
        const char* name;
        std::string bytes;
        const char* words;
    };
    for (const Case& c : {Case{"Random.drl", "\x8f\x01 PK garbage \xff\xfe", "This file is not a Cadenzia drill."},
                          Case{"Empty.drl", "", "The file is empty"},
                          Case{"Cut.drl", text.substr(0, text.size() / 2), "The file is damaged or cut short."},
                          Case{"Newer.drl", newer, "from a newer version of Cadenzia"}}) {
        std::ofstream(Drills(c.name).ToStdString(), std::ios::binary) << c.bytes;
        cdz::test::LogCapture log;
        prompts->AnswerMessage(wxNO);  // do not save the open drill first
        prompts->AnswerFile(Drills(c.name));
        prompts->AnswerMessage(wxOK);
        wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
        frame->GetEventHandler()->ProcessEvent(open);
        const auto& shown = prompts->Asked().back();
        EXPECT_EQ(shown.caption, "Cadenzia Error") << c.name;
        EXPECT_TRUE(shown.message.Contains(c.words)) << c.name << ": " << shown.message;
        EXPECT_TRUE(shown.message.Contains(Drills(c.name))) << c.name;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3) << c.name;
        EXPECT_TRUE(frame->HasFile()) << c.name;
        EXPECT_TRUE(frame->GetTitle().StartsWith("Cadenzia ~ Good.drl")) << c.name;
        EXPECT_TRUE(frame->HasUnsavedChanges()) << c.name;
        EXPECT_EQ(frame->GetProductionInfo().GetSegment(-1)->GetFullPath(), Drills("Good.drl")) << c.name;
        EXPECT_LE(log.Count(wxLOG_Error), 2) << c.name << ":\n" << log.Lines(wxLOG_Error);
    }
    // Still the drill it was: saving writes it back to its own file.
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    frame->GetEventHandler()->ProcessEvent(save);
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
    frame->NewDrill();
    ASSERT_TRUE(frame->Load(Drills("Good.drl"), false));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 3);
}

// A file that fails part way through, after the read has begun to fill the lists,
// leaves the edited drill as it was: the same bytes, the same undo step (which
// still undoes), the same place, selection and unsaved mark.
TEST_F(FrameFiles, AFailedOpenOverAnEditedDrillKeepsItsBytesAndItsUndo) {
    MakeDrill();
    SaveAs(Drills("Good.drl"), Drills("Good.Cdz"));
    const std::string saved = ReadAll(Drills("Good.drl"));
    // What saving would write now (the timeline's record taken from its panel).
    const auto bytes = [this] {
        EXPECT_TRUE(frame->SaveDrl(Drills("Now.drl")));
        return ReadAll(Drills("Now.drl"));
    };
    ASSERT_EQ(bytes(), saved);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(1, 0);
    UndoSingleton::Instance()->AddAction(new UADeleteSet(2, -1, 0, true, false));
    SetCommands::AddSet();
    ASSERT_EQ(sets->GetNumberOfSets(), 2);
    sets->SetCurrentSetAndCount(1, 3);
    ASSERT_EQ(sets->GetCurrentCount(), 3);
    performers->SelectPerformer("2", true);
    const std::string edited = bytes();
    ASSERT_NE(edited, saved);
    ASSERT_FALSE(UndoSingleton::Instance()->IsSaved());
    const std::shared_ptr<Performer> first = performers->GetPerformerByName("1");

    // Cut inside the performers, and at the end, after the performers and sets were read.
    for (const auto& [name, cut] : {std::pair<const char*, std::string>{"Half.drl", saved.substr(0, saved.size() / 2)},
                                      {"Late.drl", saved.substr(0, saved.size() - 40)}}) {
        std::ofstream(Drills(name).ToStdString(), std::ios::binary) << cut;
        prompts->AnswerMessage(wxNO);  // do not save the open drill first
        prompts->AnswerFile(Drills(name));
        prompts->AnswerMessage(wxOK);
        wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
        frame->GetEventHandler()->ProcessEvent(open);
        EXPECT_EQ(prompts->Asked().back().caption, "Cadenzia Error") << name;
        EXPECT_EQ(bytes(), edited) << name;
        EXPECT_EQ(performers->GetPerformerByName("1"), first) << name << ": the same performer, not a copy";
        EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 1) << name;
        EXPECT_FALSE(UndoSingleton::Instance()->IsSaved()) << name;
        EXPECT_TRUE(frame->HasUnsavedChanges()) << name;
        EXPECT_EQ(sets->GetCurrentSet(), 1) << name;
        EXPECT_EQ(sets->GetCurrentCount(), 3) << name;
        ASSERT_NE(performers->GetSelection(false), nullptr) << name;
        EXPECT_EQ(performers->GetSelection(false)->GetCount(), 1) << name;
        EXPECT_TRUE(performers->GetSelection(false)->Contains("2")) << name;
    }
    // The kept step undoes the added set: the drill is the saved one again.
    UndoSingleton::Instance()->Undo();
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_TRUE(UndoSingleton::Instance()->IsSaved());
    EXPECT_EQ(bytes(), saved);
    UndoSingleton::Instance()->Redo();
    EXPECT_EQ(bytes(), edited);
}

// The autosave runs on the program's clock, whether or not the window is active:
// an edit followed by a click into another program survives a crash there. A
// recovered drill is unsaved work until the user saves it.
TEST_F(FrameFiles, AutosaveWritesOnlyUnsavedChangesAndRecoveryReopensThem) {
    cdz::test::ManualClock clock;
    wxCommandEvent start(wxEVT_MENU, cdz::kCmdInit);
    frame->GetEventHandler()->ProcessEvent(start);
    const wxString autosave = frame->GetAutoSaveFilePath();
    wxTimer timer;
    wxTimerEvent tick(timer);
    prompts->AnswerDialog(nullptr);  // the start's new-drill wizard, cancelled
    // Another window of the desktop holds the focus.
    auto* other = new wxFrame(nullptr, wxID_ANY, "another program");
    other->Show();
    other->Raise();
    other->SetFocus();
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
    {
        cdz::test::LogCapture log;
        frame->OnTimerAutoSave(tick);
        EXPECT_TRUE(log.Contains("Saved."));
        EXPECT_TRUE(wxFileExists(autosave));
        EXPECT_FALSE(frame->HasFile());
        EXPECT_FALSE(UndoSingleton::Instance()->IsSaved());
    }
    other->Destroy();
    wxTheApp->Yield();

    // The next start finds the file and offers it.
    frame->NewDrill();
    prompts->AnswerMessage(wxYES);
    EXPECT_TRUE(frame->PromptOpenRecoveredFile());
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Cadenzia did not close properly"));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_TRUE(frame->GetTitle().StartsWith("Cadenzia ~ Recovered File"));
    EXPECT_FALSE(frame->HasFile());
    EXPECT_TRUE(frame->HasUnsavedChanges());
    EXPECT_NE(GlobalSettings::Instance()->GetAdministrationSettings()->GetRecentDrill(0), autosave);
    // Leaving the recovered drill asks to save it (Cancel keeps it).
    prompts->AnswerMessage(wxCANCEL);
    EXPECT_FALSE(frame->PromptSaveChanges());
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Warning: Some changes have not been saved,"));

    prompts->AnswerMessage(wxNO);
    EXPECT_FALSE(frame->PromptOpenRecoveredFile());
    EXPECT_TRUE(wxFileExists(autosave));
}

}  // namespace

namespace {

TEST_F(FrameFiles, JsonImportAsksToSaveFirstAndKeepsTheDrillWhenTheFileIsWrong) {
    MakeDrill();
    prompts->AnswerFile(Drills("export"));
    wxCommandEvent exportJson(wxEVT_MENU, cdz::kCmdExportJson);
    frame->GetEventHandler()->ProcessEvent(exportJson);
    ASSERT_TRUE(wxFileExists(Drills("export.json")));
    const JsonValue exported = JsonValue::parse(ReadAll(Drills("export.json")));
    ASSERT_EQ(exported["setData"].size(), 1u);

    // The unsaved drill is offered for saving; Cancel keeps it and imports nothing.
    wxCommandEvent importJson(wxEVT_MENU, cdz::kCmdImportJson);
    prompts->AnswerMessage(wxCANCEL);
    frame->GetEventHandler()->ProcessEvent(importJson);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Warning: Some changes have not been saved,"));

    // Broken, or well-formed with members of the wrong kind: refused whole,
    // saying what and where, and the open drill stays.
    JsonValue wrongTypes = exported;
    wrongTypes["setData"].push_back("a set");
    wrongTypes["performers"][1]["id"] = 7;
    JsonValue wrongSubsets = exported;
    wrongSubsets["setData"][0]["subsets"] = JsonValue::object();
    JsonValue noPositions = exported;
    noPositions.erase("positionData");
    struct Case {
        const char* name;
        std::string text;
        std::vector<const char*> reasons;
    };
    for (const Case& c : {Case{"broken.json", "{\"setData\": [", {"parse error"}},
                          Case{"empty.json", "", {"parse error"}},
                          Case{"types.json", wrongTypes.dump(), {"/setData/1: an object was expected, not string",
                                                                  "/performers/1/id: a text was expected, not number"}},
                          Case{"subsets.json", wrongSubsets.dump(), {"/setData/0/subsets: an array was expected"}},
                          Case{"nothing.json", "{}", {"holds no sets and no performers: it is not a drill"}},
                          Case{"positions.json", noPositions.dump(),
                               {"/positionData: missing; 2 performers have no positions"}},
                          Case{"zeros.json", "[0, 0, 0]", {"the document is not a drill"}}}) {
        std::ofstream(Drills(c.name).ToStdString()) << c.text;
        prompts->AnswerMessage(wxNO);  // do not save the open drill
        prompts->AnswerFile(Drills(c.name));
        prompts->AnswerMessage(wxOK);
        frame->GetEventHandler()->ProcessEvent(importJson);
        const wxString shown = prompts->Asked().back().message;
        EXPECT_TRUE(shown.StartsWith("An Error occurred while trying to load this file")) << c.name;
        EXPECT_TRUE(shown.Contains(Drills(c.name))) << c.name;
        for (const char* reason : c.reasons) EXPECT_TRUE(shown.Contains(reason)) << c.name << ": " << shown;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2) << c.name;
        EXPECT_TRUE(frame->HasUnsavedChanges()) << c.name;
    }

    // A sound file replaces the drill; the imported drill has no file yet, so
    // Save asks where to put it.
    SaveAs(Drills("Named.drl"), Drills("Named.Cdz"));
    ASSERT_TRUE(frame->HasFile());
    prompts->AnswerFile(Drills("export.json"));
    frame->GetEventHandler()->ProcessEvent(importJson);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_TRUE(frame->GetTitle().StartsWith("Cadenzia ~ Imported Json"));
    EXPECT_EQ(frame->GetProductionInfo().GetSegmentCount(), 1);
    EXPECT_TRUE(frame->HasUnsavedChanges());
    EXPECT_FALSE(frame->HasFile());
    const size_t asked = prompts->Asked().size();
    prompts->AnswerFile(wxEmptyString);  // the save dialog, cancelled
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    frame->GetEventHandler()->ProcessEvent(save);
    ASSERT_EQ(prompts->Asked().size(), asked + 1);
    EXPECT_EQ(prompts->Asked().back().caption, "Save Drill As");
    EXPECT_FALSE(wxFileExists("/.drl"));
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
    wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
    frame->GetEventHandler()->ProcessEvent(exportShow);
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");

    // Another account: a fresh documents folder that already holds Two.drl.
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
    std::ofstream(Drills("Two.drl").ToStdString()) << "mine";
    prompts->AnswerDialog([](wxDialog& dialog) {  // No: keep my Two.drl
        EXPECT_EQ(dialog.GetTitle(), "Overwrite?");
        return int(wxID_NO);
    });
    prompts->AnswerMessage(wxOK);  // congratulations
    EXPECT_TRUE(frame->ImportProduction(archive, true));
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
    for (const char* folder : {"Canvases", "Music", "Flags", "Drums", "Uniforms/Male/Parade"}) {
        wxFileName::Mkdir(docs + folder, 0777, wxPATH_MKDIR_FULL);
    }
    wxImage(4, 4).SaveFile(docs + "Canvases/grass.png", wxBITMAP_TYPE_PNG);
    // Music the loader takes: a tag, then silent MPEG frames (128 kbit/s at 44.1 kHz, 417 bytes each).
    std::string music("ID3\x03\0\0\0\0\0\0", 10);
    for (int i = 0; i < 8; ++i) music += std::string("\xFF\xFB\x90\0", 4) + std::string(413, '\0');
    std::ofstream((docs + "Music/show.mp3").ToStdString(), std::ios::binary) << music;
    // Small but whole flags and drum set: the libraries list only files they can read.
    for (const char* name : {"Silk", "Unused"}) {
        Flag flag;
        flag.SetName(name);
        flag.SetTexture(wxImage(4, 4));
        flag.SetShape(wxImage(4, 4));
        flag.LoadBanner(wxFileName(docs + "Canvases/grass.png"));
        ASSERT_TRUE(flag.WriteFlagFile(wxFileName(docs + "Flags/" + name + ".flag")));
    }
    DrumSet drums;
    drums.SetName("Snare");
    drums.SetBanner(wxImage(4, 4));
    ASSERT_TRUE(drums.WriteDrumSetFile(wxFileName(docs + "Drums/Snare.drum")));
    FlagSingleton::DeleteInstance();
    DrumSetSingleton::DeleteInstance();
    // A uniform of the male model with its logo and one region's material.
    std::ofstream((docs + "Uniforms/Male/Parade.uni").ToStdString())
        << "#\n# Cadenzia Uniform File (.Uni)\n#\n\nDirectory = Parade/\n\nName = Parade\n\nLogo = Banner.jpg\n\n"
           "0\t=\tHead_material.xrf\n";
    std::ofstream((docs + "Uniforms/Male/Parade/Banner.jpg").ToStdString()) << "banner";
    std::ofstream((docs + "Uniforms/Male/Parade/Head_material.xrf").ToStdString())
        << "<MATERIAL VERSION=\"1000\" NUMMAPS=\"0\">\n <AMBIENT>1 2 3 255</AMBIENT>\n <DIFFUSE>1 2 3 255</DIFFUSE>\n"
           " <SPECULAR>0 0 0 255</SPECULAR>\n <SHININESS>0</SHININESS>\n</MATERIAL>\n";
    FieldSettings& field = FieldView::Get().GetFieldSettings();
    field.SetMarbleVariant(2);
    field.SetFloorTextureName(docs + "Canvases/grass.png");
    ASSERT_TRUE(Gui::Instance()->SaveField((docs + "Canvases/Stadium.cnv").utf8_string()));
    ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName)->LoadUniformProfiles();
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

    // Every item of the export dialog ticked.
    std::vector<wxString> labels;
    prompts->AnswerDialog([&labels](wxDialog& dialog) {
        auto& exporter = dynamic_cast<DialogExport&>(dialog);
        for (const ExportItem& item : exporter.GetItems()) labels.push_back(item.label);
        ClickButton(exporter.GetButtonAll());
        ClickButton(exporter.GetButtonExport());
        return exporter.GetReturnCode();
    });
    prompts->AnswerFile(cdz::test::CurrentHome() + "/show");
    prompts->AnswerMessage(wxOK);  // export complete
    wxCommandEvent exportProduction(wxEVT_MENU, cdz::kCmdExportProduction);
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    ASSERT_FALSE(labels.empty());
    EXPECT_TRUE(labels[0].StartsWith("Production 1: ")) << labels[0];
    labels[0] = "drill";
    EXPECT_EQ(labels, (std::vector<wxString>{"drill", "Canvas: grass.png", "Prop: " + wxString::FromUTF8(performers[1]->GetTag()),
                                             "Flag: Silk", "Drum Set: Snare", "Music: show.mp3",
                                             PerformerModels::kMaleModelName + " Uniform: Parade"}));
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    std::map<std::string, std::string> originals;
    for (const char* file : {"Canvases/grass.png", "Music/show.mp3", "Flags/Silk.flag", "Drums/Snare.drum",
                             "Uniforms/Male/Parade.uni", "Uniforms/Male/Parade/Head_material.xrf"}) {
        originals[file] = ReadAll(docs + file);
    }
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"));
    // The user's own files are as they were, and no temporary folder is left.
    EXPECT_EQ(ReadAll(Drills("One.drl")), savedDrill);
    EXPECT_FALSE(wxDirExists(cdz::misc::GetUserDataDir(true) + "TEMPSS"));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");

    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const wxString clean = cdz::misc::GetCdzDocumentsDir(true);
    prompts->AnswerMessage(wxOK);  // congratulations
    EXPECT_TRUE(frame->ImportProduction(archive, true));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Congratulations!")) << prompts->Asked().back().message;
    for (const char* file : {"Drills/One.drl", "Drills/Show.Cdz", "Canvases/Stadium.cnv", "Canvases/grass.png",
                             "Music/show.mp3", "Flags/Silk.flag", "Drums/Snare.drum", "Uniforms/Male/Parade.uni",
                             "Uniforms/Male/Parade/Banner.jpg", "Uniforms/Male/Parade/Head_material.xrf"}) {
        EXPECT_TRUE(wxFileExists(clean + file)) << file;
    }
    EXPECT_FALSE(wxFileExists(clean + "Flags/Unused.flag"));
    EXPECT_EQ(ReadAll(clean + "Music/show.mp3"), music);
    // What the drill uses comes back byte for byte; the drill and the canvas as the archive holds them.
    for (const auto& [file, bytes] : originals) {
        EXPECT_EQ(ReadAll(clean + file), bytes) << file;
    }
    for (const char* file : {"Drills/One.drl", "Drills/Show.Cdz", "Canvases/Stadium.cnv"}) {
        EXPECT_EQ(ReadAll(clean + file), ReadZipEntry(archive, file)) << file;
    }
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

// The export dialog starts with nothing ticked; All and None tick and untick
// everything; the drill alone gives the drill and production files only.
TEST_F(FrameFiles, ExportDialogWritesOnlyTheTickedItems) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const wxString home = cdz::test::CurrentHome();
    prompts->AnswerDialog([](wxDialog& dialog) {
        auto& exporter = dynamic_cast<DialogExport&>(dialog);
        wxCheckListBox* list = exporter.GetCheckList();
        EXPECT_EQ(list->GetCount(), exporter.GetItems().size());
        for (unsigned int i = 0; i < list->GetCount(); ++i) EXPECT_FALSE(list->IsChecked(i));
        ClickButton(exporter.GetButtonAll());
        for (unsigned int i = 0; i < list->GetCount(); ++i) EXPECT_TRUE(list->IsChecked(i));
        ClickButton(exporter.GetButtonNone());
        for (unsigned int i = 0; i < list->GetCount(); ++i) EXPECT_FALSE(list->IsChecked(i));
        wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
        selected.SetEventObject(list);
        selected.SetInt(0);
        list->GetEventHandler()->ProcessEvent(selected);
        EXPECT_TRUE(exporter.GetDescription()->GetLabel().StartsWith("This is the current drill file."));
        list->Check(0, true);
        ClickButton(exporter.GetButtonExport());  // the file dialog is cancelled: the dialog stays
        EXPECT_EQ(exporter.GetReturnCode(), 0);
        ClickButton(exporter.GetButtonExport());
        return exporter.GetReturnCode();
    });
    prompts->AnswerFile("");
    prompts->AnswerFile(home + "/only.cadenzia");
    prompts->AnswerMessage(wxOK);
    wxCommandEvent exportProduction(wxEVT_MENU, cdz::kCmdExportProduction);
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    // A lower-case extension is the archive's own: nothing is added.
    const wxString archive = home + "/only.cadenzia";
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_EQ(prompts->Asked().back().message, "Exporting to file only.cadenzia has been completed successfully!");
    std::vector<wxString> names;
    {
        wxFFileInputStream file(archive);
        wxZipInputStream zip(file);
        while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) names.push_back(entry->GetName(wxPATH_UNIX));
    }
    EXPECT_EQ(names, (std::vector<wxString>{"Drills/One.drl", "Drills/Show.Cdz"}));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");

    // Cancel writes nothing.
    prompts->AnswerDialog([](wxDialog& dialog) {
        auto& exporter = dynamic_cast<DialogExport&>(dialog);
        ClickButton(exporter.GetButtonCancel());
        return exporter.GetReturnCode();
    });
    const size_t asked = prompts->Asked().size();
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    EXPECT_EQ(prompts->Asked().size(), asked + 1);  // the dialog alone
}

// The archive's save dialog proposes a name in the drills folder: Export Show the show's title
// (or the drill's name while the show has none), Export Production the drill's name.
TEST_F(FrameFiles, ArchiveExportsProposeAFileName) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
    wxCommandEvent exportProduction(wxEVT_MENU, cdz::kCmdExportProduction);
    const auto proposed = [&](wxCommandEvent& command) {
        if (command.GetId() == cdz::kCmdExportProduction) {
            prompts->AnswerDialog([](wxDialog& dialog) {
                auto& exporter = dynamic_cast<DialogExport&>(dialog);
                ClickButton(exporter.GetButtonExport());
                ClickButton(exporter.GetButtonCancel());
                return exporter.GetReturnCode();
            });
        }
        prompts->AnswerFile(wxEmptyString);  // the save dialog, cancelled: nothing is written
        const size_t asked = prompts->Asked().size();
        frame->GetEventHandler()->ProcessEvent(command);
        for (size_t i = asked; i < prompts->Asked().size(); ++i) {
            const auto& a = prompts->Asked()[i];
            if (a.caption != "Save Archive As") continue;
            EXPECT_EQ(a.message, cdz::misc::GetDrillsDir(true));
            return a.file;
        }
        ADD_FAILURE() << "no archive name was asked for";
        return wxString();
    };
    EXPECT_EQ(proposed(exportShow), "One.Cadenzia");
    EXPECT_EQ(proposed(exportProduction), "One.Cadenzia");
    frame->GetProductionInfo().SetName(" Autumn/Winter ");
    EXPECT_EQ(proposed(exportShow), "Autumn-Winter.Cadenzia");
    EXPECT_EQ(proposed(exportProduction), "One.Cadenzia");
    wxDir drills(cdz::misc::GetDrillsDir(false));
    wxString found;
    EXPECT_FALSE(drills.GetFirst(&found, "*.Cadenzia")) << found;
}

TEST_F(FrameFiles, ExportProductionWantsTheProductionSaved) {
    MakeDrill();
    prompts->AnswerMessage(wxNO);
    prompts->AnswerMessage(wxOK);
    wxCommandEvent exportProduction(wxEVT_MENU, cdz::kCmdExportProduction);
    frame->GetEventHandler()->ProcessEvent(exportProduction);
    ASSERT_GE(prompts->Asked().size(), 2u);
    EXPECT_TRUE(prompts->Asked()[prompts->Asked().size() - 2].message.StartsWith(
        "Warning: This Production must be saved before exporting,"));
    EXPECT_EQ(prompts->Asked().back().message, "Exporting has been cancelled");
}

// An archive's extension typed in another case is its extension: the archive is written
// under the name typed, and Open imports it.
TEST_F(FrameFiles, ArchiveExtensionTypedInAnyCaseIsTheExtension) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const wxString home = cdz::test::CurrentHome() + "/";
    struct Typed {
        int command;
        const char* typed;
        const char* written;
    };
    for (const Typed& c : {Typed{cdz::kCmdExportShow, "show.cadenzia", "show.cadenzia"},
                           Typed{cdz::kCmdExportShow, "LOUD.CADENZIA", "LOUD.CADENZIA"},
                           Typed{cdz::kCmdExportShow, "show.zip", "show.zip.Cadenzia"},
                           Typed{cdz::kCmdExportProduction, "production.cadenzia", "production.cadenzia"}}) {
        if (c.command == cdz::kCmdExportProduction) {
            prompts->AnswerDialog([](wxDialog& dialog) {
                auto& exporter = dynamic_cast<DialogExport&>(dialog);
                ClickButton(exporter.GetButtonExport());
                return exporter.GetReturnCode();
            });
        }
        prompts->AnswerFile(home + c.typed);
        prompts->AnswerMessage(wxOK);  // export complete
        wxCommandEvent command(wxEVT_MENU, c.command);
        frame->GetEventHandler()->ProcessEvent(command);
        EXPECT_TRUE(wxFileExists(home + c.written)) << c.typed;
        EXPECT_FALSE(wxFileExists(home + c.written + ".Cadenzia")) << c.typed;
        EXPECT_EQ(prompts->Asked().back().message,
                  wxString("Exporting to file ") + c.written + " has been completed successfully!");
    }

    // Another account opens the archive named in lower case: it is imported.
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    prompts->AnswerFile(home + "show.cadenzia");
    prompts->AnswerMessage(wxOK);  // congratulations
    wxCommandEvent open(wxEVT_MENU, cdz::kCmdOpen);
    frame->GetEventHandler()->ProcessEvent(open);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Congratulations!")) << prompts->Asked().back().message;
    EXPECT_TRUE(wxFileExists(Drills("One.drl")));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
}

// Export Show reads every drill of the show back from its file: work not yet saved is
// saved first, or nothing is exported; it is never dropped.
TEST_F(FrameFiles, ExportShowSavesUnsavedWorkFirstOrExportsNothing) {
    MakeDrill();
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
    // Yes, but the new drill's save dialog is cancelled: nothing is exported either.
    prompts->AnswerMessage(wxYES);
    prompts->AnswerFile(wxEmptyString);
    prompts->AnswerMessage(wxOK);  // exporting cancelled
    frame->GetEventHandler()->ProcessEvent(exportShow);
    EXPECT_EQ(prompts->Asked().back().message, "Exporting has been cancelled");
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_TRUE(frame->HasUnsavedChanges());

    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    wxCommandEvent add(wxEVT_MENU, cdz::kCmdAddSet);
    frame->GetEventHandler()->ProcessEvent(add);
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    ASSERT_EQ(sets->GetNumberOfSets(), 2);
    ASSERT_TRUE(frame->HasUnsavedChanges());

    prompts->AnswerMessage(wxNO);
    prompts->AnswerMessage(wxOK);  // exporting cancelled
    const size_t asked = prompts->Asked().size();
    frame->GetEventHandler()->ProcessEvent(exportShow);
    ASSERT_EQ(prompts->Asked().size(), asked + 2) << "no archive name is asked for";
    EXPECT_TRUE(prompts->Asked()[asked].message.StartsWith("Warning: This Production must be saved before exporting,"));
    EXPECT_EQ(prompts->Asked().back().message, "Exporting has been cancelled");
    EXPECT_FALSE(wxFileExists(archive));
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_TRUE(frame->HasUnsavedChanges());

    prompts->AnswerMessage(wxYES);
    prompts->AnswerFile(cdz::test::CurrentHome() + "/show");
    prompts->AnswerMessage(wxOK);  // export complete
    frame->GetEventHandler()->ProcessEvent(exportShow);
    ASSERT_TRUE(wxFileExists(archive));
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"));
    // The drill read back after the export is the one saved with the new set.
    EXPECT_EQ(sets->GetNumberOfSets(), 2);
    EXPECT_FALSE(frame->HasUnsavedChanges());
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
}

TEST_F(FrameFiles, ExportToAPlaceThatCannotBeWrittenSaysSo) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    std::ofstream(Drills("plain").ToStdString()) << "a file, not a folder";
    prompts->AnswerFile(Drills("plain/show"));
    prompts->AnswerMessage(wxOK);
    wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
    frame->GetEventHandler()->ProcessEvent(exportShow);
    EXPECT_TRUE(prompts->Asked().back().message.StartsWith("The archive could not be written to the file "));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2);
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
}

// Export Show to a name that was a link leading nowhere made the file where the link led and
// reported success. Both archive exports refuse it, saying why, and make nothing anywhere.
TEST_F(FrameFiles, ArchiveExportsRefuseALinkLeadingNowhere) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const std::string home = cdz::test::CurrentHome();
    const std::string nowhere = home + "/elsewhere/made.Cadenzia";
    std::filesystem::create_directories(home + "/elsewhere");
    std::filesystem::create_symlink(nowhere, home + "/show.Cadenzia");
    const std::pair<const char*, std::function<void()>> exports[] = {
        {"Export Show",
         [&] {
             prompts->AnswerFile(wxString::FromUTF8(home + "/show"));
             prompts->AnswerMessage(wxOK);
             wxCommandEvent command(wxEVT_MENU, cdz::kCmdExportShow);
             frame->GetEventHandler()->ProcessEvent(command);
             EXPECT_TRUE(prompts->Asked().back().message.StartsWith("The archive could not be written to the file "));
         }},
        {"Export Production",
         [&] {
             wxString reason;
             EXPECT_FALSE(frame->ExportProduction(wxString::FromUTF8(home + "/show.Cadenzia"), {}, reason));
         }},
    };
    for (const auto& [what, run] : exports) {
        SCOPED_TRACE(what);
        cdz::test::LogCapture log;
        run();
        EXPECT_TRUE(log.Contains("which does not exist")) << log.Lines(wxLOG_Error);
        EXPECT_TRUE(std::filesystem::is_empty(home + "/elsewhere"));
        EXPECT_TRUE(std::filesystem::is_symlink(home + "/show.Cadenzia"));
        EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
    }
}

// An archive export that cannot put a member in reported success with an archive
// lacking it. Now it says which member failed and why, and the archive already at
// the target stays as it was: the drill cannot be written (no scratch folder can
// be made, as root too), or a segment's drill file is gone.
TEST_F(FrameFiles, ArchiveExportsThatWouldLackAMemberSayWhichAndKeepTheOldArchive) {
    MakeDrill();
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const std::string data = cdz::misc::GetUserDataDir(false).utf8_string();
    const auto noScratchFolder = [&] {
        std::filesystem::rename(data, data + ".aside");
        std::ofstream(data) << "a file where the program's data folder belongs";
    };
    const auto scratchFolderBack = [&] {
        std::filesystem::remove(data);
        std::filesystem::rename(data + ".aside", data);
    };
    const auto exportShow = [&] {
        wxCommandEvent command(wxEVT_MENU, cdz::kCmdExportShow);
        frame->GetEventHandler()->ProcessEvent(command);
    };
    const auto exportProduction = [&] {
        prompts->AnswerDialog([](wxDialog& dialog) {
            auto& exporter = dynamic_cast<DialogExport&>(dialog);
            ClickButton(exporter.GetButtonAll());
            ClickButton(exporter.GetButtonExport());
            ClickButton(exporter.GetButtonCancel());
            return exporter.GetReturnCode();
        });
        wxCommandEvent command(wxEVT_MENU, cdz::kCmdExportProduction);
        frame->GetEventHandler()->ProcessEvent(command);
    };
    const auto secondSegmentGone = [&] {
        frame->GetProductionInfo().SetNumberOfSegments(2);
        frame->GetProductionInfo().GetSegment(1)->SetDirectory(cdz::misc::GetDrillsDir(false));
        frame->GetProductionInfo().GetSegment(1)->SetFilename("Two.drl");
        ASSERT_TRUE(frame->SaveProductionInfo(Drills("Show.Cdz")));
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<void()> run;
        std::function<void()> after;
        const char* member;
        const char* why;
    };
    const Case cases[] = {
        {"Export Show, no scratch folder", noScratchFolder, exportShow, scratchFolderBack, "'Drills/One.drl'",
         "Not a directory"},
        {"Export Production, no scratch folder", noScratchFolder, exportProduction, scratchFolderBack,
         "'Drills/One.drl'", "Not a directory"},
        {"Export Show, a segment's drill gone", secondSegmentGone, exportShow, [] {}, "'Drills/Two.drl'",
         "does not exist"},
    };
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(archive.utf8_string(), std::ios::binary | std::ios::trunc) << "the archive sent last week";
        c.before();
        prompts->AnswerFile(archive);
        prompts->AnswerMessage(wxOK);  // the refusal
        c.run();
        c.after();
        const wxString told = prompts->Asked().back().message;
        EXPECT_TRUE(told.StartsWith("The archive could not be written to the file " + archive)) << told;
        EXPECT_TRUE(told.Contains(c.member)) << told;
        EXPECT_TRUE(told.Contains(c.why)) << told;
        EXPECT_EQ(ReadAll(archive), "the archive sent last week");
        EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
    }
}

// Music the loader takes: a tag, then `frames` silent MPEG frames (128 kbit/s at 44.1 kHz).
std::string SilentMp3(int frames) {
    std::string music("ID3\x03\0\0\0\0\0\0", 10);
    for (int i = 0; i < frames; ++i) music += std::string("\xFF\xFB\x90\0", 4) + std::string(413, '\0');
    return music;
}

// The entry names of a zip archive, in their order.
std::vector<wxString> ZipNames(const wxString& archive) {
    std::vector<wxString> names;
    wxFFileInputStream file(archive);
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) names.push_back(entry->GetName(wxPATH_UNIX));
    return names;
}

// Two drills, two prop pictures and two music files, each pair of one file name in two
// folders, went out as one member each: after the import the second segment showed the
// first one's picture and played its music, and the production named the first drill
// where it lay on the exporting machine. Each file now goes in under a name of its own,
// and every segment names its drill inside the archive.
TEST_F(FrameFiles, ExportedShowKeepsSameNamedFilesApartAndEverySegmentFindsItsDrill) {
    wxInitAllImageHandlers();
    const wxString band = cdz::test::CurrentHome() + "/band/";
    for (const char* folder : {"a", "b"}) wxFileName::Mkdir(band + folder, 0777, wxPATH_MKDIR_FULL);
    wxImage(8, 4).SaveFile(band + "a/logo.png", wxBITMAP_TYPE_PNG);
    wxImage(4, 8).SaveFile(band + "b/logo.png", wxBITMAP_TYPE_PNG);
    std::ofstream((band + "a/song.mp3").ToStdString(), std::ios::binary) << SilentMp3(8);
    std::ofstream((band + "b/song.mp3").ToStdString(), std::ios::binary) << SilentMp3(12);
    // Only what the show uses: no flag or drum set loaded before.
    FlagSingleton::DeleteInstance();
    DrumSetSingleton::DeleteInstance();
    MakeDrill();
    const auto carry = [&](const char* folder) {
        auto* prop = new Prop;
        ASSERT_TRUE(prop->LoadFaceImage(band + folder + "/logo.png", Prop::kFront, false));
        PerformerListSingleton::GetPerformerList()[0]->SetProp(prop);
        TimelineRecord withMusic;
        withMusic.hasMusic = true;
        withMusic.musicPath = band + folder + "/song.mp3";
        frame->GetPanelTimeline()->LoadRecord(withMusic);
    };
    carry("a");
    SaveAs(band + "a/opener.drl", Drills("Show.Cdz"));
    ProductionInfo& show = frame->GetProductionInfo();
    show.GetSegment(0)->SetTitle("First");
    show.SetNumberOfSegments(2);
    show.GetSegment(1)->SetTitle("Second");
    show.GetSegment(1)->SetFullPath(band + "b/opener.drl");
    ASSERT_TRUE(frame->SaveProductionInfo(Drills("Show.Cdz")));
    ASSERT_TRUE(frame->SaveDrl(band + "a/opener.drl"));
    show.SetCurrentSegment(1);
    carry("b");
    ASSERT_TRUE(frame->SaveDrl(band + "b/opener.drl"));
    ASSERT_TRUE(frame->Load(band + "a/opener.drl", false));
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";

    prompts->AnswerFile(archive);
    prompts->AnswerMessage(wxOK);  // export complete
    wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
    frame->GetEventHandler()->ProcessEvent(exportShow);
    ASSERT_TRUE(prompts->Asked().back().message.StartsWith("Exporting to file show.Cadenzia"))
        << prompts->Asked().back().message;
    const std::vector<wxString> names = ZipNames(archive);
    EXPECT_EQ(std::set<wxString>(names.begin(), names.end()),
              (std::set<wxString>{"Drills/opener.drl", "Drills/opener-2.drl", "Props/logo.png", "Props/logo-2.png",
                                  "Music/song.mp3", "Music/song-2.mp3", "Drills/Show.Cdz"}));
    EXPECT_EQ(names.size(), 7u);
    EXPECT_EQ(ReadZipEntry(archive, "Props/logo-2.png"), ReadAll(band + "b/logo.png"));
    EXPECT_EQ(ReadZipEntry(archive, "Music/song-2.mp3"), SilentMp3(12));

    // Another account imports it, the band's folders nowhere.
    wxFileName::Rmdir(band, wxPATH_RMDIR_RECURSIVE);
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const wxString clean = cdz::misc::GetCdzDocumentsDir(true);
    prompts->AnswerMessage(wxOK);  // congratulations
    ASSERT_TRUE(frame->ImportProduction(archive, true));
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ opener.drl");
    ASSERT_EQ(show.GetSegmentCount(), 2);
    const wxString drills[] = {"opener.drl", "opener-2.drl"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(wxFileName(show.GetSegment(i)->GetFullPath()).GetFullPath(),
                  wxFileName(clean + "Drills/" + drills[i]).GetFullPath());
    }
    // The second segment opens with its own picture and music.
    ASSERT_TRUE(frame->Load(show.GetSegment(1)->GetFullPath(), false));
    EXPECT_EQ(show.GetCurrentSegment(), 1);
    const PropBase* carried = PerformerListSingleton::GetPerformerList()[0]->GetProp();
    ASSERT_TRUE(carried != nullptr && !carried->IsMulti());
    const wxString face = static_cast<const Prop*>(carried)->GetFace(Prop::kFront).path;
    EXPECT_EQ(wxFileName(face).GetFullName(), "logo-2.png");
    EXPECT_EQ(ReadAll(face), ReadZipEntry(archive, "Props/logo-2.png"));
    EXPECT_EQ(wxFileName(frame->GetTimelineRecord().musicPath).GetFullName(), "song-2.mp3");
    EXPECT_EQ(ReadAll(clean + "Music/song-2.mp3"), SilentMp3(12));
}

// With a flag, a drum set or the music that the drill uses moved aside, both archive
// exports reported success and replaced last week's archive with one lacking it. Now
// they refuse with the missing member's name, and last week's archive stays.
TEST_F(FrameFiles, ArchiveExportsRefuseWhenAFlagDrumSetOrMusicTheDrillUsesIsMissing) {
    wxInitAllImageHandlers();
    const wxString docs = cdz::misc::GetCdzDocumentsDir(true);
    for (const char* folder : {"Music", "Flags", "Drums"}) wxFileName::Mkdir(docs + folder, 0777, wxPATH_MKDIR_FULL);
    std::ofstream((docs + "Music/show.mp3").ToStdString(), std::ios::binary) << SilentMp3(8);
    const wxString banner = cdz::test::CurrentHome() + "/banner.png";
    wxImage(4, 4).SaveFile(banner, wxBITMAP_TYPE_PNG);
    Flag flag;
    flag.SetName("Silk");
    flag.SetTexture(wxImage(4, 4));
    flag.SetShape(wxImage(4, 4));
    flag.LoadBanner(wxFileName(banner));
    ASSERT_TRUE(flag.WriteFlagFile(wxFileName(docs + "Flags/Silk.flag")));
    DrumSet drums;
    drums.SetName("Snare");
    drums.SetBanner(wxImage(4, 4));
    ASSERT_TRUE(drums.WriteDrumSetFile(wxFileName(docs + "Drums/Snare.drum")));
    FlagSingleton::DeleteInstance();
    DrumSetSingleton::DeleteInstance();
    MakeDrill();
    auto& performers = PerformerListSingleton::GetPerformerList();
    performers[0]->AddCountEvent(1, 2, new CEEquipmentTexture("Snare", CEEquipmentTexture::TYPE_DRUMSET));
    performers[1]->AddCountEvent(1, 3, new CEEquipmentTexture("Silk", CEEquipmentTexture::TYPE_FLAG));
    TimelineRecord withMusic;
    withMusic.hasMusic = true;
    withMusic.musicPath = docs + "Music/show.mp3";
    frame->GetPanelTimeline()->LoadRecord(withMusic);
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    const wxString aside = cdz::test::CurrentHome() + "/aside";

    struct Case {
        const char* file;
        const char* member;
        const char* why;
        // The drill read while its music is gone warns once per read.
        int readsWarn;
    };
    struct Command {
        const char* what;
        int drillReads;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"Export Show", 2,
         [&] {
             wxCommandEvent command(wxEVT_MENU, cdz::kCmdExportShow);
             frame->GetEventHandler()->ProcessEvent(command);
         }},
        {"Export Production", 1,
         [&] {
             prompts->AnswerDialog([](wxDialog& dialog) {
                 auto& exporter = dynamic_cast<DialogExport&>(dialog);
                 ClickButton(exporter.GetButtonAll());
                 ClickButton(exporter.GetButtonExport());
                 ClickButton(exporter.GetButtonCancel());
                 return exporter.GetReturnCode();
             });
             wxCommandEvent command(wxEVT_MENU, cdz::kCmdExportProduction);
             frame->GetEventHandler()->ProcessEvent(command);
         }},
    };
    for (const Case& c : {Case{"Flags/Silk.flag", "'Silk'", "no readable file of this name", 0},
                          Case{"Drums/Snare.drum", "'Snare'", "no readable file of this name", 0},
                          Case{"Music/show.mp3", "'Music/show.mp3'", "does not exist", 1}}) {
        ASSERT_TRUE(wxRenameFile(docs + c.file, aside));
        FlagSingleton::DeleteInstance();
        DrumSetSingleton::DeleteInstance();
        for (const Command& command : commands) {
            SCOPED_TRACE(wxString(command.what) + ", " + c.file);
            std::ofstream(archive.utf8_string(), std::ios::binary | std::ios::trunc) << "the archive sent last week";
            prompts->AnswerFile(archive);
            for (int i = 0; i < c.readsWarn * command.drillReads; ++i) prompts->AnswerMessage(wxOK);
            prompts->AnswerMessage(wxOK);  // the refusal
            command.run();
            const wxString told = prompts->Asked().back().message;
            EXPECT_TRUE(told.StartsWith("The archive could not be written to the file " + archive)) << told;
            EXPECT_TRUE(told.Contains(c.member)) << told;
            EXPECT_TRUE(told.Contains(c.why)) << told;
            EXPECT_EQ(ReadAll(archive), "the archive sent last week");
            EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
        }
        ASSERT_TRUE(wxRenameFile(aside, docs + c.file));
        FlagSingleton::DeleteInstance();
        DrumSetSingleton::DeleteInstance();
    }
}

// A disk that filled under the archive was blamed on the member being copied ("... the
// file ... could not be read whole"). The user is told that the archive could not be
// written, and last week's archive stays.
TEST_F(FrameFiles, ExportOntoAFullDiskSaysTheArchiveCouldNotBeWritten) {
    wxInitAllImageHandlers();
    // A picture that no compression shrinks, larger than the disk takes.
    wxImage noise(300, 300);
    std::mt19937 random(7);
    unsigned char* pixels = noise.GetData();
    for (int i = 0; i < 300 * 300 * 3; ++i) pixels[i] = static_cast<unsigned char>(random());
    const wxString picture = cdz::test::CurrentHome() + "/noise.png";
    ASSERT_TRUE(noise.SaveFile(picture, wxBITMAP_TYPE_PNG));
    MakeDrill();
    auto* prop = new Prop;
    ASSERT_TRUE(prop->LoadFaceImage(picture, Prop::kFront, false));
    PerformerListSingleton::GetPerformerList()[0]->SetProp(prop);
    SaveAs(Drills("One.drl"), Drills("Show.Cdz"));
    const wxString archive = cdz::test::CurrentHome() + "/show.Cadenzia";
    std::ofstream(archive.utf8_string(), std::ios::binary) << "the archive sent last week";
    ASSERT_LT(ReadAll(Drills("One.drl")).size(), 64000u) << "the drill itself fits";
    ASSERT_GT(ReadAll(picture).size(), 200000u);

    prompts->AnswerFile(archive);
    prompts->AnswerMessage(wxOK);  // the refusal
    {
        // No file grows beyond 128 kB while the export runs.
        rlimit kept{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &kept), 0);
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = kept;
        small.rlim_cur = 128 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        wxCommandEvent exportShow(wxEVT_MENU, cdz::kCmdExportShow);
        frame->GetEventHandler()->ProcessEvent(exportShow);
        ::setrlimit(RLIMIT_FSIZE, &kept);
        std::signal(SIGXFSZ, signal);
    }
    const wxString told = prompts->Asked().back().message;
    EXPECT_TRUE(told.StartsWith("The archive could not be written to the file " + archive)) << told;
    EXPECT_TRUE(told.Contains("Writing the archive stopped part way")) << told;
    EXPECT_FALSE(told.Contains("noise.png")) << told;
    EXPECT_EQ(ReadAll(archive), "the archive sent last week");
    EXPECT_EQ(frame->GetTitle(), "Cadenzia ~ One.drl");
}

// An archive that cannot be imported whole changes no file, and says why.
TEST_F(FrameFiles, ImportThatFailsSaysWhyAndLeavesEveryFileAsItWas) {
    MakeDrill();
    SaveAs(Drills("Good.drl"), Drills("Good.Cdz"));
    const std::string good = ReadAll(Drills("Good.drl"));
    const std::string docs = cdz::misc::GetCdzDocumentsDir(true).ToStdString();
    // A sound archive: a new file first, then Good.drl over the existing one.
    const std::string sound = docs + "sound.Cadenzia";
    {
        wxFFileOutputStream file(sound);
        wxZipOutputStream zip(file);
        // Stored as they are, so that a byte of the data can be spoilt below.
        for (const char* name : {"Canvases/new.cnv", "Drills/Good.drl"}) {
            auto* entry = new wxZipEntry(name);
            entry->SetMethod(wxZIP_METHOD_STORE);
            zip.PutNextEntry(entry);
            const std::string data(20000, name[0] == 'C' ? 'c' : 'x');
            zip.Write(data.data(), data.size());
        }
    }
    const std::string bytes = ReadAll(sound);
    ASSERT_NE(bytes.find(std::string(20, 'x')), std::string::npos);
    std::string damaged = bytes;
    damaged[bytes.find(std::string(20, 'x')) + 100] = 'y';  // the drill's data no longer matches its check sum
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(docs + name, std::ios::binary) << text;
        return wxString(docs + name);
    };
    auto escaping = [&](const std::string& name) {
        wxFFileOutputStream file(docs + "escaping.Cadenzia");
        wxZipOutputStream zip(file);
        zip.PutNextEntry("Canvases/new.cnv");
        zip.Write("c", 1);
        zip.PutNextEntry(name);
        zip.Write("x", 1);
        return wxString(docs + "escaping.Cadenzia");
    };
    struct Case {
        wxString archive;
        const char* says;
    };
    for (const Case& c : {Case{write("damaged.Cadenzia", damaged), "Drills/Good.drl"},
                          Case{write("cut.Cadenzia", bytes.substr(0, bytes.size() * 2 / 3)), "cut short"},
                          Case{write("cutHead.Cadenzia", bytes.substr(0, 40)), "cut short"},
                          Case{write("foreign.Cadenzia", "not a zip at all"), "not a Cadenzia archive"},
                          Case{escaping("../escaped.txt"), "../escaped.txt"},
                          Case{escaping("Drills/../../escaped.txt"), "escaped.txt"}}) {
        prompts->AnswerDialog([](wxDialog&) { return int(wxID_YES); });  // overwrite Good.drl
        prompts->AnswerMessage(wxOK);
        EXPECT_FALSE(frame->ImportProduction(c.archive, true)) << c.archive;
        const auto& shown = prompts->Asked().back();
        EXPECT_EQ(shown.caption, "Cadenzia Error") << c.archive;
        EXPECT_TRUE(shown.message.Contains(c.says)) << c.archive << ": " << shown.message;
        EXPECT_TRUE(ReadAll(Drills("Good.drl")) == good) << c.archive;
        EXPECT_FALSE(wxFileExists(docs + "Canvases/new.cnv")) << c.archive;
        EXPECT_FALSE(wxDirExists(docs + "Canvases")) << c.archive;
        EXPECT_FALSE(wxFileExists(docs + "../escaped.txt")) << c.archive;
        EXPECT_TRUE(frame->HasUnsavedChanges() || frame->HasFile()) << c.archive;
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 2) << c.archive;
    }
    // No temporary file stays beside the targets.
    wxArrayString left;
    wxDir::GetAllFiles(docs, &left, ".*", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : left) EXPECT_FALSE(wxFileName(file).GetFullName().StartsWith(".")) << file;
}

}  // namespace
