// The dot sheets: rows in words checked against hand-worked positions, the layout
// of blocks on pages, and the sheets written to PDF.
#include "app/DrillFrame.h"
#include "app/PanelMain.h"
#include "forms/BullPen.h"
#include "foundation/CanvasGridNumbering.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PrintoutDotSheet.h"
#include "printing/ToolPrintDotSheet.h"
#include "tools/ToolSingleton.h"
#include "foundation/Ids.h"
#include "view/CommandIds.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "view/CanvasGridIterator.h"
#include "view/GUI.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"

#include "ChosenLanguage.h"
#include "CommandOutput.h"
#include "FieldMouse.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>
#include <sstream>
#include <vector>
#include <string>

namespace {

std::string DotsPdfText(const wxString& path) {
    return cdz::test::CommandOutput("pdftotext -layout '" + path.ToStdString() + "' - 2>/dev/null");
}

// The words of a PDF with their boxes in points, page by page, as pdftotext finds them.
struct SheetWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};
struct SheetPage {
    double width = 0, height = 0;
    std::vector<SheetWord> words;
};
std::vector<SheetPage> DotsPdfWords(const wxString& path) {
    const std::string html = cdz::test::CommandOutput("pdftotext -bbox '" + path.ToStdString() + "' - 2>/dev/null");
    std::vector<SheetPage> pages;
    static const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    static const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::istringstream lines(html);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, page)) {
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        } else if (!pages.empty() && std::regex_search(line, m, word)) {
            pages.back().words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
        }
    }
    return pages;
}

class DotSheets : public ::testing::Test {
protected:
    void SetUp() override {
        frame = cdz::test::OpenStartupFrame(wxSize(1280, 800), cdz::test::kFreshTools | cdz::test::kFreshPerformers);
        sets = DrillSetListSingleton::GetInstance();
        performers = PerformerListSingleton::GetInstance();
        frame->GetProductionInfo().GetSegment(-1)->SetTitle("Closer");
    }
    void TearDown() override {
        cdz::test::CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }
    // Sets of 8 counts up to count sets.
    void Sets(int count) {
        while (sets->GetNumberOfSets() < count) sets->AddNewSet(8, -1, true, true);
    }
    std::shared_ptr<Performer> Add(const std::string& tag) {
        auto performer = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
        performer->SetTag(tag);
        return performer;
    }
    // Three sets; the two tagged wait in the staging area as one section, and the first is
    // dragged onto `to` at a subset inserted at count 4 of set 2 (as a press on the field and a
    // drag there: the press gives the selection the subset). Returns the one dragged.
    std::shared_ptr<Performer> EnterAtASubsetOfSetTwo(const char* first, const char* second, const VECTOR3& to) {
        Sets(3);
        PerformerGroup section("section", true, false);
        for (const char* tag : {first, second}) section.Add(Add(tag));
        FieldView::Get().GetBullPen()->InsertGroup(&section);
        auto entering = section.GetPerformerAt(0);
        sets->SetCurrentSetAndCount(2, 4);
        cdz::test::SendFrameCommand(frame, cdz::kCmdInsertSubset);
        EXPECT_TRUE(sets->SubsetExists(2, 1));
        sets->SetCurrentSetAndSubset(2, 1, 0);
        performers->ClearSelection();
        performers->SelectPerformer(entering->GetName(), false);
        performers->AddSubsetForGroup(2, 1, sets->GetCurrentCount(), performers->GetSelection(false));
        performers->MoveSelectionBy(to - entering->GetPositionAt(2, 1));
        performers->ClearSelection();
        EXPECT_TRUE(entering->HasSubset(2, 1));
        sets->SetCurrentSetAndCount(1, 0);
        return entering;
    }
    int Layout(PrintoutDotSheet& printout) {
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        return maxPage;
    }
    // The dot-sheet tool's panel, opened in the print layout as the user opens it.
    ToolPDSPanel* OpenDotSheetTool() {
        frame->SetViewMode(cdz::kViewPrintLayout, true);
        if (!ToolSingleton::Instance()->SetTool(842)) return nullptr;
        return dynamic_cast<ToolPDSPanel*>(ToolSingleton::Instance()->GetActiveTool()->GetPanel());
    }
    // The sheets the panel saves as PDF in each of the four layouts, in order: their text and
    // the panel's last page.
    struct Saved {
        std::string text;
        int lastPage = 0;
    };
    static std::vector<Saved> PdfTextsOfEveryLayout(ToolPDSPanel* panel) {
        const wxString dir = wxFileName::CreateTempFileName("cdz-layouts");
        wxRemoveFile(dir);
        wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
        std::vector<Saved> texts;
        for (int format = 0; format < 4; ++format) {
            panel->SetFormat(format);
            const wxString path = dir + wxString::Format("/format%d.pdf", format);
            EXPECT_TRUE(panel->SavePdfTo(path)) << format;
            texts.push_back({DotsPdfText(path), panel->GetLastPage()});
        }
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        return texts;
    }
    // The dot-sheet tool's sheets in every layout, its confirmation saying one performer, waiting
    // in every set printed, is listed apart.
    std::vector<Saved> SheetsOfEveryLayoutWithOneListedApart() {
        ToolPDSPanel* panel = OpenDotSheetTool();
        if (panel == nullptr) return {};
        EXPECT_NE(panel->ConfirmationText(true).Find("1 performer waiting in the staging area is listed apart"),
                  wxNOT_FOUND)
            << panel->ConfirmationText(true);
        return PdfTextsOfEveryLayout(panel);
    }
    DrillFrame* frame = nullptr;
    DrillSetListSingleton* sets = nullptr;
    PerformerListSingleton* performers = nullptr;
};

// On the standard field (8 steps to 5 yards, hashes 2 field units from the middle,
// sidelines at 8): each row's words worked out by hand from its position.
TEST_F(DotSheets, PositionsInWordsOnTheStandardField) {
    Sets(7);
    auto p = Add("B3");
    struct Row {
        float x, y;
        const char* across;
        const char* depth;
    };
    const Row rows[] = {
        {0.0f, 2.0f, "On 50 ", "On Back Hash"},                                   // the middle, on the back hash
        {4.875f, 0.5f, "2.00 Outside 35 Stage Left", "8.00 In Front Back Hash"},  // 15 yd + 2 steps; 1.5 in front
        {-2.625f, 3.5f, "2.00 Inside 40 Stage Right", "8.00 Behind Back Hash"},   // 10 yd - 2 steps; 1.5 behind
        {-7.5f, -7.25f, "On 25 Stage Right", "4.00 Behind Front Sideline"},       // 25 yd; 0.75 off the sideline
        {1.6875f, -1.0f, "1.00 Outside 45 Stage Left", "5.25 Behind Front Hash"}, // 5 yd + 1 step; 1 in front of mid
        {1.6875f, -1.0f, "1.00 Outside 45 Stage Left", "5.25 Behind Front Hash"}, // a hold
        {0.0f, 7.625f, "On 50 ", "2.00 In Front Back Sideline"},                  // 0.375 before the back sideline
    };
    for (int set = 1; set <= 7; ++set) {
        p->SetFieldPosition(VECTOR3(rows[set - 1].x, rows[set - 1].y, 0), set, 0);
    }
    for (int set = 1; set <= 7; ++set) {
        const auto row = PrintoutDotSheet::MakeRow(p->GetName(), set, 0);
        SCOPED_TRACE(set);
        EXPECT_TRUE(row.stops);
        EXPECT_EQ(row.set, sets->GetSetSubsetLabel(set, 0));
        EXPECT_EQ(row.across, rows[set - 1].across);
        EXPECT_EQ(row.depth, rows[set - 1].depth);
        EXPECT_EQ(row.countsIn, set == 1 ? "" : "8");
        EXPECT_EQ(row.countsOut, set == 7 ? "" : "8");
    }
}

// Performers waiting in the staging area stand nowhere on the field. The dot-sheet tool gives them
// no sheet and no position in words (their row beside the field would read "On -10 Stage Right,
// 4.00 Behind Back Sideline"): in every format they are listed apart after the sheets, and the
// confirmation says so. A performer on a goal line keeps its "0".
TEST_F(DotSheets, PerformersInTheStagingAreaAreListedApartWithoutAPosition) {
    Sets(3);
    auto onGoalLine = Add("F1");
    onGoalLine->SetFieldPosition(VECTOR3(-15.0f, 0.0f, 0.0f), 1, 0);
    PerformerGroup section("section", true, false);
    for (const char* tag : {"T1", "T2"}) section.Add(Add(tag));
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    ASSERT_EQ(FieldView::Get().GetFieldSettings().GetHalfWidth(), 18.0f);
    for (int set = 1; set <= 3; ++set) {
        const auto row = PrintoutDotSheet::MakeRow(section.GetPerformerAt(0)->GetName(), set, 0);
        EXPECT_TRUE(row.waiting);
        EXPECT_EQ(row.across, "");
        EXPECT_EQ(row.depth, "");
    }
    ToolPDSPanel* panel = OpenDotSheetTool();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->ConfirmationText(false).Find("ALL 1 Performer"), wxNOT_FOUND) << panel->ConfirmationText(false);
    EXPECT_NE(panel->ConfirmationText(true).Find("2 performers waiting in the staging area are listed apart"),
              wxNOT_FOUND);
    const std::vector<Saved> texts = PdfTextsOfEveryLayout(panel);
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        const std::string& text = texts[format].text;
        for (const char* absent : {"-10", "Back Sideline", "You don't stop"}) {
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
        }
        for (const char* present : {"Label: F1", "On 0 St", "Not on the field: waiting in the staging area",
                                    "Label: T1", "Label: T2"}) {
            EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
        }
        // The list comes after the sheet, on a page of its own.
        EXPECT_EQ(texts[format].lastPage, 2);
        EXPECT_LT(text.find("Label: F1"), text.find("Not on the field"));
    }
}

// In another language the grid-name boxes of a show begun in English show the names the
// sheets print ("Vordere Seitenlinie", "VS"), not the English defaults they are kept as.
TEST_F(DotSheets, TheGridNameBoxesShowTheNamesTheSheetsPrint) {
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    GlobalSettings::Instance()->ResetGridNames();
    cdz::test::ChosenLanguage german(prompts, "German");
    ASSERT_TRUE(german.IsChosen());
    ToolPDSPanel* panel = OpenDotSheetTool();
    ASSERT_NE(panel, nullptr);
    std::set<wxString> shown;
    for (wxWindow* child : panel->GetChildren()) {
        if (auto* box = dynamic_cast<wxTextCtrl*>(child)) shown.insert(box->GetValue());
    }
    for (const char* english : {"Front Sideline", "FS", "Stage Right"}) {
        EXPECT_EQ(shown.count(english), 0u) << english;
        EXPECT_EQ(shown.count(wxGetTranslation(english)), 1u) << wxGetTranslation(english);
    }
}

// With real names shown, a performer who has no name is headed by its label alone, not by an
// empty "Name:" before it; a named one by both.
TEST_F(DotSheets, ASheetNamesOnlyAPerformerWhoHasAName) {
    Sets(2);
    Add("F1");
    Add("F2")->SetDisplayName("Ana");
    GlobalSettings::Instance()->SetShowRealNames(true);
    ToolPDSPanel* panel = OpenDotSheetTool();
    ASSERT_NE(panel, nullptr);
    const std::vector<Saved> texts = PdfTextsOfEveryLayout(panel);
    GlobalSettings::Instance()->SetShowRealNames(false);
    const std::regex emptyName("Name:\\s+Label:");
    for (size_t format = 0; format < texts.size(); ++format) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(std::regex_search(texts[format].text, emptyName)) << texts[format].text;
        EXPECT_NE(texts[format].text.find("Name: Ana"), std::string::npos) << texts[format].text;
        EXPECT_NE(texts[format].text.find("Label: F1"), std::string::npos) << texts[format].text;
    }
}

// With everyone waiting in the staging area the confirmation still reads as a count, not "()".
TEST_F(DotSheets, TheConfirmationCountsNoSheetsWhenEveryoneWaits) {
    Sets(2);
    PerformerGroup section("section", true, false);
    for (const char* tag : {"T1", "T2"}) section.Add(Add(tag));
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    ToolPDSPanel* panel = OpenDotSheetTool();
    ASSERT_NE(panel, nullptr);
    const wxString text = panel->ConfirmationText(true);
    EXPECT_NE(text.Find("ALL 0 Performers\n(0 People)\n"), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find("2 performers waiting in the staging area are listed apart"), wxNOT_FOUND) << text;
}

// Staging performers who enter the field in a later set: a set in which one waits says so, with
// no position made up from its spot beside the field, and every set it stands on the field in gives
// its place, in every layout. T1 enters in set 2 (follow-the-leader sets its position there), G21 is
// dragged out in set 3, T2 waits throughout and alone is listed apart.
TEST_F(DotSheets, PerformersWhoEnterLaterReadWaitingUntilTheyStandOnTheField) {
    Sets(3);
    PerformerGroup section("section", true, false);
    for (const char* tag : {"G21", "T1", "T2"}) section.Add(Add(tag));
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    auto g21 = section.GetPerformerAt(0);
    auto t1 = section.GetPerformerAt(1);
    for (int set = 2; set <= 3; ++set) t1->SetFieldPosition(VECTOR3(4.875f, 0.5f, 0), set, 0);
    sets->SetCurrentSetAndCount(3, 0);
    performers->ClearSelection();
    performers->SelectPerformer(g21->GetName(), false);
    performers->MoveSelectionBy(VECTOR3(0.0f, 2.0f, 0.0f) - g21->GetPositionAt(3, 0));
    performers->ClearSelection();
    sets->SetCurrentSetAndCount(1, 0);
    struct Expected {
        std::shared_ptr<Performer> performer;
        int firstOnField;
        const char* across;
        const char* depth;
    };
    for (const Expected& e : {Expected{g21, 3, "On 50 ", "On Back Hash"},
                              Expected{t1, 2, "2.00 Outside 35 Stage Left", "8.00 In Front Back Hash"}}) {
        for (int set = 1; set <= 3; ++set) {
            SCOPED_TRACE(e.performer->GetTag() + " set " + std::to_string(set));
            const auto row = PrintoutDotSheet::MakeRow(e.performer->GetName(), set, 0);
            EXPECT_EQ(row.waiting, set < e.firstOnField);
            EXPECT_EQ(row.across, set < e.firstOnField ? "" : e.across);
            EXPECT_EQ(row.depth, set < e.firstOnField ? "" : e.depth);
        }
    }
    const std::vector<Saved> texts = SheetsOfEveryLayoutWithOneListedApart();
    ASSERT_EQ(texts.size(), 4u);
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        const std::string& text = texts[format].text;
        for (const char* absent : {"-10", "Back Sideline", "You don't stop"}) {
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
        }
        for (const char* present : {"Label: G21", "Label: T1", "On 50", "35 St", "Label: T2"}) {
            EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
        }
        // The sheets say where their performers wait, before the list of those who wait throughout.
        const size_t list = text.find("These performers have no dots");
        ASSERT_NE(list, std::string::npos) << text;
        EXPECT_LT(text.find("Not on the field"), list) << text;
        EXPECT_GT(text.find("Label: T2"), list);
    }
}

// A staging performer dragged onto the field at a subset inserted into set 2 stands there from that
// subset on: its row of the subset gives its place, the rows of set 2's start and of set 3 (where it
// still stands on its spot) say it waits, and it gets a sheet of its own, in every layout. B2 waits
// throughout and alone is listed apart.
TEST_F(DotSheets, PerformersWhoEnterAtASubsetReadTheirPlaceFromThatSubsetOn) {
    auto b1 = EnterAtASubsetOfSetTwo("B1", "B2", VECTOR3(0.0f, 2.0f, 0.0f));
    ASSERT_FALSE(HasFailure());
    struct Expected {
        int set, subset;
        bool waiting;
    };
    for (const Expected& e :
         {Expected{1, 0, true}, Expected{2, 0, true}, Expected{2, 1, false}, Expected{3, 0, true}}) {
        SCOPED_TRACE(std::to_string(e.set) + "." + std::to_string(e.subset));
        const auto row = PrintoutDotSheet::MakeRow(b1->GetName(), e.set, e.subset);
        EXPECT_EQ(row.waiting, e.waiting);
        EXPECT_EQ(row.across, e.waiting ? "" : "On 50 ");
        EXPECT_EQ(row.depth, e.waiting ? "" : "On Back Hash");
        EXPECT_EQ(b1->GetFormName(e.set, e.subset).rfind("BullPen ", 0) == 0, e.waiting);
    }
    const std::vector<Saved> texts = SheetsOfEveryLayoutWithOneListedApart();
    ASSERT_EQ(texts.size(), 4u);
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        const std::string& text = texts[format].text;
        const size_t list = text.find("These performers have no dots");
        ASSERT_NE(list, std::string::npos) << text;
        EXPECT_LT(text.find("Label: B1"), list) << text;
        EXPECT_LT(text.find("On 50"), list) << text;
        EXPECT_LT(text.find("Not on the field: waiting in the staging area"), list) << text;
        EXPECT_GT(text.find("Label: B2"), list) << text;
    }
}

// A staged performer who leaves the staging area at a subset of set 2, for a spot off the page,
// is named beyond the page on the subset's page: it no longer waits there, though it still does
// at the set's start.
TEST_F(DotSheets, APerformerWhoEntersAtASubsetIsNamedBeyondThePageNotCountedAsWaiting) {
    auto w1 = EnterAtASubsetOfSetTwo("W1", "W2", VECTOR3(0.0f, -40.0f, 0.0f));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(w1->IsInBullPenAt(2, 0));
    ASSERT_FALSE(w1->IsInBullPenAt(2, 1));
    const wxString pdf = wxFileName::CreateTempFileName("cdz-entering");
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*frame->GetPanelMain()->GetDrillPanel(), 0, sets->GetNumberOfPages(),
                                               pdf, GlobalSettings::Instance()->GetPrintData())
                    .written);
    const std::string text = DotsPdfText(pdf);
    wxRemoveFile(pdf);
    EXPECT_NE(text.find("1 performer is beyond this page: W1"), std::string::npos) << text;
    EXPECT_EQ(text.find("waits in the staging area"), std::string::npos) << text;
}

// A staged performer dragged onto the field in set 1 (Performer Mode, on the canvas) has entered
// the drill: the later sets it waited in put it where set 1 does, so its sheet gives that place in
// every set and the canvas draws it there. Undo puts it back in its row in every set, and redo
// onto the field in every set again.
TEST_F(DotSheets, APerformerDraggedOutOfTheStagingAreaInSetOneStandsOnTheFieldInLaterSets) {
    Sets(3);
    PerformerGroup section("section", true, false);
    for (const char* tag : {"Q1", "Q2"}) section.Add(Add(tag));
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    auto q1 = section.GetPerformerAt(0);
    sets->SetCurrentSetAndCount(1, 0);
    Gui::Instance()->SetSnapEnabled(false);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    GL_Window* canvas = frame->GetPanelMain()->GetGLWindow();
    canvas->display();
    const VECTOR3 staged = q1->GetPositionAt(1, 0);
    const auto mouse = [&](wxEventType type, float x, float y, bool down) {
        cdz::test::SendCanvasMouse(canvas, type, cdz::test::FieldWindowPoint(canvas, x, y), down);
    };
    mouse(wxEVT_LEFT_DOWN, staged[0], staged[1], true);
    ASSERT_TRUE(q1->IsSelected());
    mouse(wxEVT_MOTION, -3.0f, 2.0f, true);
    mouse(wxEVT_MOTION, -4.0f, 1.0f, true);
    mouse(wxEVT_LEFT_UP, -4.0f, 1.0f, false);
    std::string row;
    ASSERT_FALSE(q1->IsInBullPen(row));
    const VECTOR3 spot = q1->GetPositionAt(1, 0);
    EXPECT_NEAR(spot[0], -4.0f, 0.05f);
    EXPECT_NEAR(spot[1], 1.0f, 0.05f);
    const auto first = PrintoutDotSheet::MakeRow(q1->GetName(), 1, 0);
    EXPECT_FALSE(first.waiting);
    for (int set = 2; set <= 3; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(q1->GetPositionAt(set, 0), spot);
        const auto later = PrintoutDotSheet::MakeRow(q1->GetName(), set, 0);
        EXPECT_FALSE(later.waiting);
        EXPECT_EQ(later.across, first.across);
        EXPECT_EQ(later.depth, first.depth);
        sets->SetCurrentSetAndCount(set, 0);
        EXPECT_EQ(q1->GetPosition(), spot);
    }
    sets->SetCurrentSetAndCount(1, 0);

    const auto expectInEverySet = [&](const VECTOR3& at, bool waiting, const char* when) {
        EXPECT_EQ(q1->IsInBullPen(row), waiting) << when;
        for (int set = 1; set <= 3; ++set) {
            EXPECT_EQ(q1->GetPositionAt(set, 0), at) << when << " set " << set;
            EXPECT_EQ(PrintoutDotSheet::MakeRow(q1->GetName(), set, 0).waiting, waiting) << when << " set " << set;
        }
    };
    UndoSingleton::GetInstance()->Undo();
    expectInEverySet(staged, true, "undo");
    UndoSingleton::GetInstance()->Redo();
    expectInEverySet(spot, false, "redo");
}

// A custom canvas 120 x 80 ft with a 7.5 ft grid: width lines lettered from the
// centre line (A at x = 0, then B, C, ... every 0.75 units to either side), depth
// lines numbered from the front edge ('0' at y = -4, '1' at -3.25, ...). Its rows
// in words, worked out by hand, in steps of 8 to 5 (four divisions, a step of
// 0.1875 units) and of 6 to 5 (three divisions, a step of 0.25 units).
TEST_F(DotSheets, PositionsInWordsOnACustomCanvas) {
    Gui* gui = Gui::Instance();
    FieldSettings& field = gui->GetFieldSettings();
    const FieldSettings standard = field;
    struct Restore {
        Gui* gui;
        FieldSettings& field;
        const FieldSettings& kept;
        ~Restore() {
            field = kept;
            gui->GetGridIterator(0)->Calculate();
            gui->GetGridIterator(1)->Calculate();
        }
    } restore{gui, field, standard};
    field.SetFieldType(FieldSettings::kCustom, false);
    field.SetFieldSize(120.0f, 80.0f);
    field.SetGridAlignWidth(0.0f);
    field.SetGridAlignDepth(-40.0f);
    *field.GetNumbering().GetSide(1) = CanvasGridNumberingSide(CanvasGridNumberingSide::kLetters, true);
    *field.GetNumbering().GetSide(0) = CanvasGridNumberingSide(CanvasGridNumberingSide::kNumbers, false, 0, 1, true);

    Sets(6);
    auto p = Add("C7");
    struct Row {
        float x, y;
        const char* across[2];  // 8 to 5, 6 to 5
        const char* depth[2];
    };
    const Row rows[] = {
        // The centre line reads Stage Right; the front edge is line '0'.
        {0.0f, -4.0f, {"On 'A' Stage Right", "On 'A' Stage Right"}, {"On '0' ", "On '0' "}},
        // 0.375 beyond B (exactly half way to C: the nearer line is B); 0.25 in front of '3' at -1.75.
        {1.125f, -2.0f, {"2.00 Outside 'B' Stage Left", "1.50 Outside 'B' Stage Left"},
         {"1.25 In Front '3' ", "1.00 In Front '3' "}},
        // 0.25 inside D at -2.25; 0.125 behind '6' at 0.5.
        {-2.0f, 0.625f, {"1.25 Inside 'D' Stage Right", "1.00 Inside 'D' Stage Right"},
         {"0.75 Behind '6' ", "0.50 Behind '6' "}},
        // 0.125 outside G at 4.5; 0.375 behind '10' at 3.5 (half way to '11').
        {4.625f, 3.875f, {"0.75 Outside 'G' Stage Left", "0.50 Outside 'G' Stage Left"},
         {"2.00 Behind '10' ", "1.50 Behind '10' "}},
        // 0.125 inside C at 1.5; 0.25 behind '1' at -3.25.
        {1.375f, -3.0f, {"0.75 Inside 'C' Stage Left", "0.50 Inside 'C' Stage Left"},
         {"1.25 Behind '1' ", "1.00 Behind '1' "}},
        // On the lines E (-3.0) and '6' (0.5).
        {-3.0f, 0.5f, {"On 'E' Stage Right", "On 'E' Stage Right"}, {"On '6' ", "On '6' "}},
    };
    for (int set = 1; set <= 6; ++set) {
        p->SetFieldPosition(VECTOR3(rows[set - 1].x, rows[set - 1].y, 0), set, 0);
    }
    const int divisions[2] = {4, 3};
    for (int size = 0; size < 2; ++size) {
        for (int axis : {FieldSettings::kAxisWidth, FieldSettings::kAxisDepth}) {
            ASSERT_TRUE(field.SetGridDistanceBetweenMajorLines(7.5f, axis));
            ASSERT_TRUE(field.SetGridDivisionsBetweenMajorLines(divisions[size], axis));
        }
        gui->GetGridIterator(0)->Calculate();
        gui->GetGridIterator(1)->Calculate();
        for (int set = 1; set <= 6; ++set) {
            SCOPED_TRACE(testing::Message() << "divisions " << divisions[size] << ", set " << set);
            const auto row = PrintoutDotSheet::MakeRow(p->GetName(), set, 0);
            EXPECT_TRUE(row.stops);
            EXPECT_EQ(row.across, rows[set - 1].across[size]);
            EXPECT_EQ(row.depth, rows[set - 1].depth[size]);
        }
    }
}

// The step-size column in both forms the options offer: steps to five yards, and words.
TEST_F(DotSheets, StepSizesInNumbersAndInWords) {
    Sets(4);
    auto p = Add("S1");
    // 8 counts over 1.5 (8 to 5), over 3.0 (4 to 5), over 0.75 (16 to 5); then the end.
    const float xs[] = {0.0f, 1.5f, 4.5f, 5.25f};
    for (int set = 1; set <= 4; ++set) p->SetFieldPosition(VECTOR3(xs[set - 1], 0, 0), set, 0);
    struct Case {
        bool colloquial;
        const char* expected[3];
    };
    for (const Case& c : {Case{false, {"8.00 to 5", "4.00 to 5", "16.00 to 5"}}, Case{true, {"Medium", "Large", "Small"}}}) {
        GlobalSettings::Instance()->SetColloquialStepSize(c.colloquial);
        // The expressive weight comes from the step, whatever language the words are in.
        const int weights[] = {0, 1, -1};
        for (int set = 1; set <= 3; ++set) {
            const auto row = PrintoutDotSheet::MakeRow(p->GetName(), set, 0);
            EXPECT_EQ(row.stepSize, c.expected[set - 1]) << set;
            EXPECT_EQ(row.stepSizeClass, weights[set - 1]) << set;
        }
        EXPECT_EQ(PrintoutDotSheet::MakeRow(p->GetName(), 4, 0).stepSize, "");  // the last set has no move
    }
}

TEST_F(DotSheets, BlocksSplitAndSharePagesByTheLines) {
    GlobalSettings* settings = GlobalSettings::Instance();
    PrintoutDotSheet printout(frame, 12, "Dot Sheet");
    // Two performers of 20 rows share a page in the multiple format; five lines are left, so it is closed.
    Sets(20);
    auto first = Add("A");
    Add("B");
    Add("C");
    settings->SetDotSheetFormat(1);
    EXPECT_EQ(Layout(printout), 2);
    EXPECT_EQ(printout.GetPages()[0].size(), 2u);
    EXPECT_EQ(printout.GetPages()[1].size(), 1u);
    // Quarters at font size 9: four performers side by side on one page.
    settings->SetDotSheetFormat(3);
    Add("D");
    PrintoutDotSheet small(frame, 9, "Dot Sheet");
    EXPECT_EQ(Layout(small), 1);
    EXPECT_EQ(small.GetPages()[0].size(), 4u);
    // One selected performer, one to a page: 55 lines at 12 hold 50 rows and the block's 5 lines.
    settings->SetDotSheetFormat(0);
    settings->SetDotSheetPerformers(1);
    performers->SelectPerformer(first->GetName(), true);
    Sets(50);
    EXPECT_EQ(Layout(printout), 1);
    Sets(51);
    EXPECT_EQ(Layout(printout), 2);
    ASSERT_EQ(printout.GetPages()[0].size(), 1u);
    EXPECT_EQ(printout.GetPages()[0][0].rows.GetEnd().set, 50);
    EXPECT_EQ(printout.GetPages()[1][0].rows.GetStart().set, 51);
    EXPECT_EQ(printout.GetPages()[1][0].performer, first->GetName());
}

TEST_F(DotSheets, SheetsToPdfHoldEveryRowAsText) {
    Sets(3);
    auto a = Add("T7");
    auto b = Add("");  // no label: the sheet still prints, headed by an empty label
    a->SetFieldPosition(VECTOR3(4.875f, 0.5f, 0), 2, 0);
    const wxString dir = wxFileName::CreateTempFileName("cdz-dots");
    wxRemoveFile(dir);
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    PrintoutDotSheet printout(frame, 12, "Dot Sheet");
    printout.SetRange(SetCountPosition(1, 0, 0), SetCountPosition(3, 0, 0));
    const int pages = Layout(printout);
    ASSERT_GE(pages, 1);
    const auto result = cdz::print::WriteDotSheetsPdf(printout, 1, pages, dir + "/dots.pdf",
                                                      GlobalSettings::Instance()->GetPrintData());
    ASSERT_TRUE(result.written) << result.error;
    const std::string text = DotsPdfText(dir + "/dots.pdf");
    for (const char* expected : {"Closer", "Label: T7", "Cts In", "Left-Right", "Front-Back", "2.00 Outside 35 Stage Left",
                                 "8.00 In Front Back Hash", "Stepsize", "Cadenzia"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    EXPECT_EQ(cdz::print::WriteDotSheetsPdf(printout, 1, pages + 1, dir + "/bad.pdf",
                                           GlobalSettings::Instance()->GetPrintData()).written, false);
    EXPECT_FALSE(wxFileExists(dir + "/bad.pdf"));

    // Nobody to print: one page saying so.
    performers->DeletePerformerAt(1);
    performers->DeletePerformerAt(0);
    EXPECT_EQ(Layout(printout), 1);
    ASSERT_TRUE(cdz::print::WriteDotSheetsPdf(printout, 1, 1, dir + "/none.pdf",
                                              GlobalSettings::Instance()->GetPrintData()).written);
    EXPECT_NE(DotsPdfText(dir + "/none.pdf").find("No dots to display"), std::string::npos);
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

// A full page stays inside the margins, equal or not: a block of as many rows as a page holds,
// and the list of those waiting in the staging area, which runs over two pages. Everyone
// waiting is named once.
TEST_F(DotSheets, AFullPageStaysInsideTheMargins) {
    Sets(50);
    Add("F1");
    PerformerGroup section("section", true, false);
    for (int i = 1; i <= 60; ++i) section.Add(Add("W" + std::to_string(i)));
    FieldView::Get().GetBullPen()->InsertGroup(&section);
    const wxString dir = wxFileName::CreateTempFileName("cdz-bottom");
    wxRemoveFile(dir);
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    const struct {
        wxPoint topLeft, bottomRight;
    } margins[] = {{{10, 10}, {10, 10}}, {{10, 40}, {10, 5}}, {{20, 5}, {5, 40}}, {{0, 0}, {0, 0}}};
    wxPageSetupDialogData& setup = *frame->GetPageSetupData();
    const double mm = 72.0 / 25.4;
    for (const auto& margin : margins) {
        SCOPED_TRACE(testing::Message() << "top " << margin.topLeft.y << " bottom " << margin.bottomRight.y);
        setup.SetMarginTopLeft(margin.topLeft);
        setup.SetMarginBottomRight(margin.bottomRight);
        PrintoutDotSheet printout(frame, 12, "Dot Sheet");
        const int pages = Layout(printout);
        const wxString path = dir + "/dots.pdf";
        ASSERT_TRUE(
            cdz::print::WriteDotSheetsPdf(printout, 1, pages, path, GlobalSettings::Instance()->GetPrintData())
                .written);
        const std::vector<SheetPage> read = DotsPdfWords(path);
        ASSERT_EQ(read.size(), 3u) << "the sheet, then the list on two pages";
        std::multiset<std::string> named;
        double lowest = 0;
        for (size_t p = 0; p < read.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const double top = margin.topLeft.y * mm;
            const double bottom = read[p].height - margin.bottomRight.y * mm;
            const double left = margin.topLeft.x * mm;
            const double right = read[p].width - margin.bottomRight.x * mm;
            // Within a point at the top and left: the page's origin is a whole device unit.
            for (const SheetWord& w : read[p].words) {
                EXPECT_GE(w.yMin, top - 1) << w.text;
                EXPECT_LE(w.yMax, bottom + 0.5) << w.text;
                EXPECT_GE(w.xMin, left - 1) << w.text;
                EXPECT_LE(w.xMax, right + 1) << w.text;
                if (p == 0) lowest = std::max(lowest, w.yMax);
                if (p > 0 && w.text.rfind("W", 0) == 0) named.insert(w.text);
            }
        }
        // The full page uses the paper: its last row ends within two lines of the bottom margin.
        EXPECT_GE(lowest, read[0].height - margin.bottomRight.y * mm - 2 * (read[0].height / 55)) << "unused paper";
        EXPECT_EQ(named.size(), 60u);
        EXPECT_EQ(named.count("W1"), 1u);
        EXPECT_EQ(named.count("W60"), 1u);
    }
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

// Every layout keeps each text inside its cell, with the longest names, labels, titles and
// coordinates: no two words of a line touch, nothing leaves the printable width, and the
// blocks side by side keep a gutter of at least a text height between them.
TEST_F(DotSheets, EveryLayoutKeepsEachTextInsideItsCell) {
    Sets(5);
    frame->GetProductionInfo().GetSegment(-1)->SetTitle("Opener: The Longest Movement Title A Show Ever Had");
    const float spots[][2] = {{-7.35f, 6.9f}, {7.1f, -7.7f}, {-0.35f, 2.6f}, {3.3f, -1.4f}, {-4.6f, 8.4f}};
    for (int i = 0; i < 4; ++i) {
        auto p = Add("SOUSAPHONE-1" + std::to_string(i));
        p->SetDisplayName("Maximiliana Featherstonehaugh-Worthington");
        for (int set = 1; set <= 5; ++set) {
            const float* at = spots[(set + i) % 5];
            p->SetFieldPosition(VECTOR3(at[0], at[1], 0), set, 0);
        }
    }
    GlobalSettings* settings = GlobalSettings::Instance();
    settings->SetStepfolioNextFormat(true);
    const wxPageSetupDialogData& setup = DrillPanel::GetPageSetup();
    const double mm = 72.0 / 25.4;
    const wxString dir = wxFileName::CreateTempFileName("cdz-cells");
    wxRemoveFile(dir);
    wxFileName::Mkdir(dir, 0777, wxPATH_MKDIR_FULL);
    for (int format = 0; format < 4; ++format) {
        SCOPED_TRACE(format);
        settings->SetDotSheetFormat(format);
        const bool split = format >= 2;
        PrintoutDotSheet printout(frame, split ? 9 : 12, "Dot Sheet");
        const int pages = Layout(printout);
        const wxString path = dir + wxString::Format("/format%d.pdf", format);
        ASSERT_TRUE(cdz::print::WriteDotSheetsPdf(printout, 1, pages, path, settings->GetPrintData()).written);
        const std::vector<SheetPage> read = DotsPdfWords(path);
        ASSERT_EQ(int(read.size()), pages);
        for (size_t p = 0; p < read.size(); ++p) {
            const SheetPage& page = read[p];
            ASSERT_FALSE(page.words.empty());
            // Each block's "Cadenzia" stands alone: nothing of a neighbouring text joins it.
            const auto alone = std::count_if(page.words.begin(), page.words.end(),
                                             [](const SheetWord& w) { return w.text == "Cadenzia"; });
            EXPECT_EQ(size_t(alone), printout.GetPages()[p].size());
            // The long name gives way before the label, which every block shows whole.
            const auto labels = std::count_if(page.words.begin(), page.words.end(), [](const SheetWord& w) {
                return w.text.size() == 13 && w.text.rfind("SOUSAPHONE-1", 0) == 0;
            });
            EXPECT_EQ(size_t(labels), printout.GetPages()[p].size());
            const double left = setup.GetMarginTopLeft().x * mm;
            const double right = page.width - setup.GetMarginBottomRight().x * mm;
            double height = 0;
            for (const SheetWord& w : page.words) height = std::max(height, w.yMax - w.yMin);
            double leftEnd = 0, rightStart = page.width;
            for (size_t i = 0; i < page.words.size(); ++i) {
                const SheetWord& a = page.words[i];
                EXPECT_GE(a.xMin, left - 1) << a.text;
                EXPECT_LE(a.xMax, right + 1) << a.text;
                if ((a.xMin + a.xMax) / 2 < (left + right) / 2) {
                    leftEnd = std::max(leftEnd, a.xMax);
                } else {
                    rightStart = std::min(rightStart, a.xMin);
                }
                for (size_t j = i + 1; j < page.words.size(); ++j) {
                    const SheetWord& b = page.words[j];
                    const double shared = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                    if (shared < 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin)) continue;
                    // Less than a point is the kerning of one word that the reader split.
                    EXPECT_TRUE(a.xMax - 1.0 <= b.xMin || b.xMax - 1.0 <= a.xMin)
                        << "\"" << a.text << "\" runs into \"" << b.text << "\"";
                }
            }
            if (split) {
                EXPECT_GE(rightStart - leftEnd, height) << "the gutter between the blocks";
            }
        }
    }
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
