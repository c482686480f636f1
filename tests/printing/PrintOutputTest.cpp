// Drill pages and dot sheets to PDF, the printer's page bitmap and the print tools,
// driven through the main frame as a user drives them; PDFs read back with poppler.
#include "app/DrillFrame.h"
#include "dialogs/NewDrillWizardSelections.h"
#include "dialogs/WizardPerformerSections.h"
#include "forms/BullPen.h"
#include "performers/PerformerGroup.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "motion/Bezier.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PdfDC.h"
#include "printing/PrintHelpers.h"
#include "printing/PrintoutDotSheet.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/DrillTextCtrlObj.h"
#include "props/Prop.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "sets/Subset.h"
#include "app/PanelMain.h"
#include "undo/UndoSingleton.h"
#include "view/CommandIds.h"
#include "view/GUI.h"

#include "CommandOutput.h"
#include "FileText.h"
#include "PrintingFrame.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/fontenum.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/print.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

namespace {

std::string Shell(const std::string& command) { return cdz::test::CommandOutput(command); }

std::string PdfText(const wxString& path) {
    return Shell("pdftotext -layout '" + path.ToStdString() + "' - 2>/dev/null");
}

std::string PdfInfo(const wxString& path) { return Shell("pdfinfo '" + path.ToStdString() + "' 2>/dev/null"); }

// A drill of three sets: set 1 of 16 counts in three subsets (the second a halt),
// set 2 of 8 and set 3 of 8; two performers, a prop, a text box, an arrow and notes.
class PrintOutput : public cdz::test::PrintingFrame {
protected:
    PrintOutput() : PrintingFrame("cdz-print") {}
    void SetUp() override {
        PrintingFrame::SetUp();
        performers = PerformerListSingleton::GetInstance();
    }

    void BuildDrill() {
        while (sets->GetNumberOfSets() < 3) sets->AddNewSet(8, -1, true, true);
        sets->SetCountsForSet(1, 16);
        sets->SplitSubsetAt(1, 4);
        sets->SplitSubsetAt(1, 8);
        sets->GetSubset(1, 1)->SetHalt(true);
        a = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
        a->SetTag("T7");
        b = performers->AddNewPerformer(3, 2, PerformerModels::kMaleModelName);
        b->SetTag("Q12");
        prop = performers->AddNewPerformer(-4, -2, PerformerModels::kMaleModelName);
        prop->SetTag("P1");
        prop->SetIsProp(true);
        for (int set = 1; set <= 3; ++set) {
            a->SetFieldPosition(VECTOR3(1.5f * set, 0, 0), set, 0);
            b->SetFieldPosition(VECTOR3(-3.0f, 1.0f * set, 0), set, 0);
        }
        Subset* first = sets->GetSubset(1, 0);
        first->SetNotes("Horns up on count five");
        DrillTextCtrlObj box(true);
        box.SetCorners(-6.0f, 3.0f, 2.0f, 5.0f);
        box.SetFontHeight(0.6f);
        box.SetContent("Company front");
        first->AddTextCtrl(box);
        first->GetArrows().push_back(
            std::make_shared<Bezier>(2, std::vector<VECTOR3>{VECTOR3(-5, -3, 0), VECTOR3(4, -3, 0)}));
        frame->GetProductionInfo().GetSegment(-1)->SetTitle("Opener");
        sets->SetCurrentSetAndSubset(1, 0, 0);
    }
    DrillPanel* Page() { return frame->GetPanelMain()->GetDrillPanel(); }
    wxString Path(const wxString& name) const { return scratch + "/" + name; }
    // Leftovers in the scratch folder besides the names given.
    int FileCount() const {
        wxArrayString files;
        return static_cast<int>(wxDir::GetAllFiles(scratch, &files));
    }
    // Stored and frame print setup alike: the paper and its turn.
    void UsePaper(wxPaperSize paper, wxPrintOrientation orientation) {
        wxPrintData data = GlobalSettings::Instance()->GetPrintData();
        data.SetPaperId(paper);
        data.SetPaperSize(wxSize(-1, -1));
        data.SetOrientation(orientation);
        cdz::print::KeepChosenPaper(data, false);
    }

    PerformerListSingleton* performers = nullptr;
    std::shared_ptr<Performer> a, b, prop;
};

TEST_F(PrintOutput, DrillPagesToPdfAreVectorTextOnLetterLandscape) {
    BuildDrill();
    ASSERT_EQ(sets->GetNumberOfPages(), 4);  // the halt does not print
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.AnswerFile(Path("show"));
    ASSERT_TRUE(frame->PrintToPdf(0, sets->GetNumberOfPages()));
    const wxString pdf = Path("show.pdf");
    ASSERT_TRUE(wxFileExists(pdf));
    EXPECT_EQ(FileCount(), 1);
    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("Pages:           4\n"), std::string::npos) << info;
    EXPECT_NE(info.find("792 x 612"), std::string::npos) << info;
    EXPECT_NE(Shell("pdffonts '" + pdf.ToStdString() + "'").find(" yes "), std::string::npos);  // embedded
    const std::string text = PdfText(pdf);
    for (const char* expected : {"Opener", "Set 1", "Set 2", "Set 3", "T7", "Q12", "Company front",
                                 "Horns up on count five", "16cts", "Printed on:"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The user stays on the page they were at.
    int subset = -1;
    EXPECT_EQ(sets->GetCurrentSet(&subset), 1);
    EXPECT_EQ(subset, 0);
}

// The staging rows near the field print above it; rows stacked further out fall beyond the
// page. The count at the foot says how many more wait there, not as if those shown were all.
TEST_F(PrintOutput, AStagingAreaCutByThePageCountsOnlyThoseBeyondIt) {
    frame->NewDrill();
    BullPen* pen = FieldView::Get().GetBullPen();
    ASSERT_NE(pen, nullptr);
    std::vector<std::string> tags;
    for (int row = 0; row < BullPen::kRowsPerColumn; ++row) {
        PerformerGroup group("section", true, false);
        for (int i = 0; i < 2; ++i) {
            auto performer = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
            tags.push_back(std::string("W") + char('A' + 2 * row + i));
            performer->SetTag(tags.back());
            group.Add(performer);
        }
        pen->InsertGroup(&group);
    }
    sets->SetCurrentSetAndSubset(1, 0, 0);
    const wxString pdf = Path("staged.pdf");
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, pdf, GlobalSettings::Instance()->GetPrintData()).written);
    const std::string text = PdfText(pdf);
    int shown = 0;
    for (const std::string& tag : tags) shown += text.find(tag) != std::string::npos ? 1 : 0;
    ASSERT_GT(shown, 0) << text;
    ASSERT_LT(shown, int(tags.size())) << text;
    const size_t at = text.find(" more performers wait in the staging area, beyond this page.");
    ASSERT_NE(at, std::string::npos) << text;
    const size_t start = text.find_last_not_of("0123456789", at - 1) + 1;
    const int more = std::stoi(text.substr(start, at - start));
    // A row the page's edge cuts is left out whole and counted: every staged performer
    // is either readable on the page or in the count, never both, never neither.
    EXPECT_EQ(shown + more, int(tags.size())) << text;
}

TEST_F(PrintOutput, PaperSizeAndTurnComeFromThePrintSetup) {
    BuildDrill();
    struct Case {
        wxPaperSize paper;
        wxPrintOrientation orientation;
        const char* size;
    };
    for (const Case& c : {Case{wxPAPER_A4, wxPORTRAIT, "595.276 x 841.89"}, Case{wxPAPER_A4, wxLANDSCAPE, "841.89 x 595.276"},
                          Case{wxPAPER_LETTER, wxPORTRAIT, "612 x 792"}}) {
        UsePaper(c.paper, c.orientation);
        const wxString pdf = Path(wxString::Format("p%d%d.pdf", int(c.paper), int(c.orientation)));
        const auto result = cdz::print::WriteDrillPagesPdf(*Page(), 0, 2, pdf, GlobalSettings::Instance()->GetPrintData());
        ASSERT_TRUE(result.written) << result.error;
        EXPECT_NE(PdfInfo(pdf).find(c.size), std::string::npos) << c.size << "\n" << PdfInfo(pdf);
        EXPECT_NE(PdfText(pdf).find("Company"), std::string::npos) << PdfText(pdf);
    }
}

// The PDF page rendered by poppler and the same page drawn for the printer agree
// within anti-aliasing: compared as grey levels of 8 x 8 pixel cells.
TEST_F(PrintOutput, PdfPageLooksLikeThePageDrawnOnScreen) {
    BuildDrill();
    sets->GetSubset(1, 0)->SetNotes("");
    const wxString pdf = Path("look.pdf");
    const auto result = cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, pdf, GlobalSettings::Instance()->GetPrintData());
    ASSERT_TRUE(result.written) << result.error;
    Shell("pdftoppm -r 96 -png -singlefile '" + pdf.ToStdString() + "' '" + Path("look").ToStdString() + "'");
    wxImage rendered;
    ASSERT_TRUE(rendered.LoadFile(Path("look.png"), wxBITMAP_TYPE_PNG));

    sets->SetCurrentSetAndSubset(1, 0, 0);
    wxBitmap bitmap(rendered.GetWidth(), rendered.GetHeight(), 24);
    {
        wxMemoryDC dc(bitmap);
        Page()->SetPrinting(true);
        Page()->DrawDrillPage(dc);
        Page()->SetPrinting(false);
    }
    const wxImage screen = bitmap.ConvertToImage();
    ASSERT_EQ(screen.GetSize(), rendered.GetSize());
    const auto grey = [](const wxImage& image, int x, int y) {
        return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3.0;
    };
    const int cell = 8;
    int cells = 0, different = 0, inked = 0;
    double worst = 0;
    for (int cy = 0; cy + cell <= screen.GetHeight(); cy += cell) {
        for (int cx = 0; cx + cell <= screen.GetWidth(); cx += cell) {
            double s = 0, r = 0;
            for (int y = cy; y < cy + cell; ++y) {
                for (int x = cx; x < cx + cell; ++x) {
                    s += grey(screen, x, y);
                    r += grey(rendered, x, y);
                }
            }
            s /= cell * cell;
            r /= cell * cell;
            ++cells;
            if (s < 250 || r < 250) ++inked;
            worst = std::max(worst, std::abs(s - r));
            if (std::abs(s - r) > 40) ++different;
        }
    }
    EXPECT_GT(inked, cells / 50);           // there is a page to compare
    EXPECT_LT(different, cells / 100) << "cells differing: " << different << " of " << cells << ", worst " << worst;
}

TEST_F(PrintOutput, BadPdfRequestsAreRefusedAndLeaveNothingBehind) {
    BuildDrill();
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    const int pages = sets->GetNumberOfPages();
    // Ranges beyond the drill or empty: refused before any dialog.
    EXPECT_FALSE(frame->PrintToPdf(0, pages + 1));
    EXPECT_FALSE(frame->PrintToPdf(-1, 3));
    EXPECT_FALSE(frame->PrintToPdf(2, 2));
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_FALSE(cdz::print::WriteDrillPagesPdf(*Page(), 0, pages + 3, Path("x.pdf"),
                                                GlobalSettings::Instance()->GetPrintData()).error.empty());

    // A folder that does not exist: the user is told, no file appears.
    prompts.AnswerFile(Path("missing/dir/show.pdf"));
    prompts.AnswerMessage(wxOK);
    EXPECT_TRUE(frame->PrintToPdf(0, pages));
    ASSERT_FALSE(prompts.Asked().empty());
    EXPECT_NE(prompts.Asked().back().message.Find("could not be saved"), wxNOT_FOUND);
    EXPECT_EQ(FileCount(), 0);

    // A full disk (writes fail past 2 kB): told, and neither the PDF nor its partial file is left.
    const wxString full = Path("full.pdf");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 2048;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto result = cdz::print::WriteDrillPagesPdf(*Page(), 0, pages, full, GlobalSettings::Instance()->GetPrintData());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(result.written);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(FileCount(), 0);

    // An existing good file survives a failed overwrite.
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, full, GlobalSettings::Instance()->GetPrintData()).written);
    const wxULongLong before = wxFileName::GetSize(full);
    setrlimit(RLIMIT_FSIZE, &small);
    signal(SIGXFSZ, SIG_IGN);
    EXPECT_FALSE(cdz::print::WriteDrillPagesPdf(*Page(), 0, pages, full, GlobalSettings::Instance()->GetPrintData()).written);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(wxFileName::GetSize(full), before);
    EXPECT_EQ(FileCount(), 1);

    // Stopping part-way leaves no file.
    const auto stopped = cdz::print::WriteDrillPagesPdf(*Page(), 0, pages, Path("stop.pdf"),
                                                        GlobalSettings::Instance()->GetPrintData(),
                                                        [](int done) { return done < 2; });
    EXPECT_TRUE(stopped.stopped);
    EXPECT_FALSE(wxFileExists(Path("stop.pdf")));
    // The drill itself is as it was.
    EXPECT_EQ(sets->GetNumberOfSets(), 3);
    EXPECT_EQ(sets->GetSubset(1, 0)->GetTextCtrlList().size(), 1u);
}

// The PDF went through "<name>.part": the user's own file of that name was overwritten and
// removed, through a link the file it named was written, and a stopped export removed the
// PDF already there. The pages go to a temporary file only the program names; the user's
// files stay as they were, and a stopped export leaves the PDF it would have replaced.
TEST_F(PrintOutput, PdfPagesLeaveTheUsersFilesAsTheyWere) {
    BuildDrill();
    const wxPrintData& data = GlobalSettings::Instance()->GetPrintData();
    const std::string outside = (scratch + "/outside").ToStdString();
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/mine.txt") << "mine";
    std::filesystem::create_symlink(outside + "/mine.txt", Path("linked.pdf.part").ToStdString());
    std::ofstream(Path("show.pdf.part").ToStdString()) << "my notes";
    std::ofstream(Path("show.pdf").ToStdString()) << "my earlier pages";
    const std::string before = cdz::test::ReadAll(Path("show.pdf").ToStdString());

    EXPECT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 2, Path("show.pdf"), data, [](int done) { return done < 1; })
                    .stopped);
    EXPECT_EQ(cdz::test::ReadAll(Path("show.pdf").ToStdString()), before);
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, Path("linked.pdf"), data).written);
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, Path("show.pdf"), data).written);
    EXPECT_EQ(cdz::test::ReadAll(Path("show.pdf").ToStdString()).substr(0, 5), "%PDF-");
    EXPECT_EQ(cdz::test::ReadAll(Path("linked.pdf").ToStdString()).substr(0, 5), "%PDF-");
    EXPECT_EQ(cdz::test::ReadAll(Path("show.pdf.part").ToStdString()), "my notes");
    EXPECT_EQ(cdz::test::ReadAll(outside + "/mine.txt"), "mine");
    EXPECT_TRUE(std::filesystem::is_symlink(Path("linked.pdf.part").ToStdString()));
    // Nothing else is left beside them.
    EXPECT_EQ(FileCount(), 5);
}

// A printer page is drawn into one bitmap of at most 4400 pixels across: 600 dpi
// Letter (5100 x 6600) into 2550 x 3300, about 25 MB at 24 bits.
TEST_F(PrintOutput, PrinterPagesGoThroughOneBoundedBitmap) {
    EXPECT_EQ(DrillPrintout::PageBitmapSize(wxSize(5100, 6600)), wxSize(2550, 3300));
    EXPECT_EQ(DrillPrintout::PageBitmapSize(wxSize(4400, 3400)), wxSize(4400, 3400));
    EXPECT_EQ(DrillPrintout::PageBitmapSize(wxSize(20000, 10000)), wxSize(2500, 1250));

    BuildDrill();
    DrillPrintout printout("Cadenzia Drill");
    printout.SetDrillPanel(Page());
    printout.SetFrame(frame);
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(maxPage, 4);
    EXPECT_TRUE(printout.HasPage(4));
    EXPECT_FALSE(printout.HasPage(5));
    EXPECT_FALSE(printout.HasPage(0));
    wxBitmap paper(660, 510, 24);
    wxMemoryDC target(paper);
    target.SetBackground(*wxBLUE_BRUSH);
    target.Clear();
    printout.SetDC(&target);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(660, 510);
    printout.SetPaperRectPixels(wxRect(0, 0, 660, 510));
    EXPECT_TRUE(printout.OnPrintPage(3));  // set 2
    target.SelectObject(wxNullBitmap);
    EXPECT_EQ(sets->GetCurrentSet(), 1) << "printing a page moves nobody to it";
    const wxImage image = paper.ConvertToImage();
    EXPECT_EQ(image.GetRed(5, 5), 255);  // the page, stretched over the whole printer page
    EXPECT_EQ(image.GetBlue(650, 500), 255);
    EXPECT_EQ(image.GetRed(650, 500), 255);
}

// The pages' Chinese face is a CJK font that is installed, and its text reaches the PDF as text.
TEST_F(PrintOutput, ChineseTextPrintsInAnInstalledCjkFace) {
    EXPECT_TRUE(wxFontEnumerator::IsValidFacename(cdz::print::ChineseFaceName())) << cdz::print::ChineseFaceName();
    wxPrintData data(GlobalSettings::Instance()->GetPrintData());
    data.SetFilename(Path("cjk.pdf"));
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("cjk"));
        dc.StartPage();
        dc.SetFont(cdz::print::ChineseFont(20));
        dc.DrawText(wxString::FromUTF8("\xe6\x8e\x92\xe7\xbb\x83 Set 1"), 50, 50);
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    EXPECT_NE(PdfText(Path("cjk.pdf")).find("\xe6\x8e\x92\xe7\xbb\x83"), std::string::npos) << PdfText(Path("cjk.pdf"));
}

// The words of a PDF's first page with their boxes in points, as pdftotext finds them.
struct PdfWord {
    std::string text;
    double x0, y0, x1, y1;
};

std::vector<PdfWord> PdfWords(const wxString& path) {
    const std::string html = Shell("pdftotext -bbox -f 1 -l 1 '" + path.ToStdString() + "' - 2>/dev/null");
    const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        words.push_back({m[5].str(), std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                         std::stod(m[4].str())});
    }
    return words;
}

TEST_F(PrintOutput, PdfTextLiesWhereTheDeviceContextMeasuresIt) {
    wxPrintData data(GlobalSettings::Instance()->GetPrintData());
    data.SetFilename(Path("text.pdf"));
    struct Placed {
        std::string text;
        wxRect box;  // in the page's pixels, where the text must lie
    };
    std::vector<Placed> placed;
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("text"));
        dc.StartPage();
        dc.SetFont(wxFont(wxSize(0, 20), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        EXPECT_EQ(dc.GetTextExtent(wxString()), wxSize(0, 0));  // no text has no size
        const auto draw = [&](const wxString& text, int x, int y) {
            dc.DrawText(text, x, y);
            const wxSize size = dc.GetTextExtent(text);
            double sx = 1, sy = 1;
            dc.GetUserScale(&sx, &sy);
            placed.push_back({text.ToStdString(), wxRect(int(x * sx), int(y * sy), int(size.x * sx), int(size.y * sy))});
        };
        draw("Alpha", 100, 100);
        draw("Alpha", 400, 120);  // the same text again
        dc.SetTextForeground(*wxRED);
        draw("Gamma", 300, 300);
        dc.SetTextForeground(*wxBLACK);
        dc.SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD));
        draw("Epsilon", 700, 100);
        dc.SetUserScale(2.0, 2.0);
        draw("Beta", 100, 150);
        dc.SetUserScale(1.0, 1.0);
        // Turned upside down about its point: it lies up and to the left of it.
        const wxSize delta = dc.GetTextExtent("Delta");
        dc.DrawRotatedText("Delta", 600, 500, 180.0);
        placed.push_back({"Delta", wxRect(600 - delta.x, 500 - delta.y, delta.x, delta.y)});
        dc.DrawText("One\nTwo", 50, 600);
        // This toolkit lays text out as the document does: the document keeps its layouts.
        EXPECT_TRUE(dc.KeepsTextLayouts());
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const std::vector<PdfWord> words = PdfWords(Path("text.pdf"));
    constexpr double kPoints = 0.75;  // points per page pixel
    for (const Placed& p : placed) {
        const bool found = std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
            const double cx = (w.x0 + w.x1) / 2 / kPoints, cy = (w.y0 + w.y1) / 2 / kPoints;
            return w.text == p.text && std::abs(cx - (p.box.x + p.box.width / 2.0)) < 3 &&
                   std::abs(cy - (p.box.y + p.box.height / 2.0)) < p.box.height / 4.0 &&
                   std::abs((w.x1 - w.x0) / kPoints - p.box.width) < 3;
        });
        EXPECT_TRUE(found) << p.text << " at " << p.box.x << "," << p.box.y << " " << p.box.width << "x"
                           << p.box.height;
    }
    for (const char* line : {"One", "Two"}) {
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == line; }))
            << line;
    }
    // The coloured text keeps its colour.
    Shell("pdftoppm -r 96 -png -singlefile '" + Path("text.pdf").ToStdString() + "' '" + Path("text").ToStdString() +
          "'");
    wxImage page;
    ASSERT_TRUE(page.LoadFile(Path("text.png"), wxBITMAP_TYPE_PNG));
    int red = 0;
    for (int y = 300; y < 325; ++y) {
        for (int x = 300; x < 370; ++x) {
            if (page.GetRed(x, y) > 180 && page.GetGreen(x, y) < 80 && page.GetBlue(x, y) < 80) ++red;
        }
    }
    EXPECT_GT(red, 20);
}



// The page of a whole band waiting in the staging area, as the wizard's largest preset leaves
// it, with two more performers standing in the staging area outside the rows: every label the
// page prints is a word of its own, none lies over another text, and every performer is either
// named on the page or counted among those waiting beyond it.
TEST_F(PrintOutput, AWholeBandsPagePrintsEveryLabelApartAndClearOfOtherTexts) {
    NewDrillWizardSelections band;
    band.SetDrillFrame(frame);
    const auto& presets = WizardPerformerSections::GetPresets();
    const auto large = std::find_if(presets.begin(), presets.end(), [](const WizardPerformerSections::Preset& preset) {
        return wxString(preset.label).Contains("147");
    });
    ASSERT_NE(large, presets.end());
    for (const auto& [count, id] : large->sections) {
        const EquipmentTexture* equipment = Gui::Instance()->GetEquipmentTexture(id);
        ASSERT_NE(equipment, nullptr) << id;
        PerformerSection* section = band.AddSection();
        section->_equipment = equipment;
        section->_count = count;
        section->_modelName = PerformerModels::GetModelOfEquipment(id);
        section->_uniformName = "Cadenzia";
        section->_uniformFile = "Cadenzia.uni";
    }
    band.Apply();
    ASSERT_EQ(performers->GetPerformerCount(), 147);
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    // Outside the rows: one beside them, one at the right edge of what the page shows.
    const VECTOR3 strays[] = {VECTOR3(field.GetHalfWidth() - 1.0f, field.GetHalfDepth() + 0.5f, 0),
                              VECTOR3(field.GetHalfWidth() + 0.6f, field.GetHalfDepth() + 0.5f, 0)};
    for (int i = 0; i < 2; ++i) {
        auto stray = performers->AddNewPerformer(0, 0, PerformerModels::kMaleModelName);
        stray->SetTag("Y" + std::to_string(i + 1));
        stray->SetFieldPosition(strays[i], 1, 0);
    }
    sets->SetCurrentSetAndSubset(1, 0, 0);
    const wxString pdf = Path("band.pdf");
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 0, 1, pdf, GlobalSettings::Instance()->GetPrintData()).written);
    const std::vector<PdfWord> words = PdfWords(pdf);
    const std::string text = PdfText(pdf);
    std::set<std::string> tags;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) tags.insert(performer->GetLabel().ToStdString());
    std::set<std::string> named;
    for (const PdfWord& word : words) {
        std::string bare = word.text;
        while (!bare.empty() && (bare.back() == ',' || bare.back() == ':')) bare.pop_back();
        if (tags.count(bare) != 0) named.insert(bare);
    }
    int waiting = 0;
    std::smatch count;
    if (std::regex_search(text, count, std::regex("([0-9]+) (more )?performers? waits? in the staging area"))) {
        waiting = std::stoi(count[1].str());
    }
    EXPECT_GT(named.size(), 20u) << text;
    EXPECT_EQ(int(named.size()) + waiting, int(tags.size())) << text;
    EXPECT_TRUE(named.count("Y1") == 1 && named.count("Y2") == 1) << text;
    // No text over or against another on its line (two labels a hair apart read as one word):
    // the captions, the header, the labels, the line at the foot.
    constexpr double kApart = 1.0;  // points
    for (size_t i = 0; i < words.size(); ++i) {
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
            const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
            EXPECT_FALSE(across > -kApart && down > 0.5) << "\"" << a.text << "\" runs into \"" << b.text << "\"";
        }
    }
    // Each label the page names lies whole inside the field area's frame.
    const wxPoint origin = Page()->GetFieldOrigin();
    const int h10 = Page()->GetPrintableHeight() / 10;
    constexpr double kPoints = 0.75;  // points per page pixel
    const double left = origin.x * kPoints, top = origin.y * kPoints;
    const double right = (origin.x + Page()->GetPrintableWidth()) * kPoints;
    const double bottom = (origin.y + Page()->GetPrintableHeight() - 2 * h10) * kPoints;
    for (const PdfWord& word : words) {
        if (tags.count(word.text) == 0) continue;
        EXPECT_TRUE(word.x0 >= left && word.x1 <= right && word.y0 >= top && word.y1 <= bottom)
            << word.text << " is cut by the frame";
    }
}

// A marker picture of the test's own: a filled square, which the page recolours per performer.
void WriteSolidMarker(const wxString& name) {
    const wxString folder = cdz::misc::GetPerformerMarkersDir(true);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage image(64, 64);
    image.InitAlpha();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool inked = x >= 8 && x < 56 && y >= 8 && y < 56;
            image.SetRGB(x, y, inked ? 0 : 255, inked ? 0 : 255, inked ? 0 : 255);
            image.SetAlpha(x, y, inked ? 255 : 0);
        }
    }
    image.SaveFile(folder + name, wxBITMAP_TYPE_PNG);
}

// Where one performer's colour lies in the box of a page picture: how many pixels, and their middle.
struct ColourFound {
    int pixels = 0;
    double x = 0, y = 0;
};
ColourFound FindColour(const wxImage& image, const wxColour& colour, const wxRect& box) {
    ColourFound found;
    for (int y = std::max(0, box.y); y <= std::min(image.GetHeight() - 1, box.GetBottom()); ++y) {
        for (int x = std::max(0, box.x); x <= std::min(image.GetWidth() - 1, box.GetRight()); ++x) {
            const int dr = image.GetRed(x, y) - colour.Red(), dg = image.GetGreen(x, y) - colour.Green(),
                      db = image.GetBlue(x, y) - colour.Blue();
            if (dr * dr + dg * dg + db * db < 50 * 50) {
                ++found.pixels;
                found.x += x;
                found.y += y;
            }
        }
    }
    if (found.pixels > 0) {
        found.x /= found.pixels;
        found.y /= found.pixels;
    }
    return found;
}


// A band's first pages as a director meets them: a new drill of five sets, a line of six from
// the left goal line to the 10, one performer in each end zone, one on the far goal line and
// one on the 50. Every page, in the PDF and in the print preview, on A4 and Letter, shows
// each of them inside its field area, with the 50 in the middle of the page; a page zoomed
// in by hand names the performers it leaves out.
TEST_F(PrintOutput, EveryPageShowsTheWholeFieldCentredWithEveryPerformer) {
    frame->NewDrill();
    while (sets->GetNumberOfSets() < 5) sets->AddNewSet(8, -1, true, true);
    WriteSolidMarker("PageSolid.png");
    const FieldSettings& field = FieldView::Get().GetFieldSettings();
    const float goal = field.GetHalfWidth() - 3.0f;  // ten yards of end zone
    struct Placed {
        float x, y;
        wxColour colour;
        const char* tag;
    };
    std::vector<Placed> placed;
    const wxColour lineColours[6] = {wxColour(255, 0, 0),   wxColour(0, 170, 0),   wxColour(0, 0, 255),
                                     wxColour(255, 0, 255), wxColour(0, 190, 190), wxColour(255, 150, 0)};
    for (int i = 0; i < 6; ++i) placed.push_back({-goal + 0.6f * float(i), -3.0f, lineColours[i], "F"});
    placed.push_back({-goal - 2.0f, 2.0f, wxColour(140, 0, 255), "L"});
    placed.push_back({goal + 2.0f, -2.0f, wxColour(150, 90, 0), "R"});
    placed.push_back({goal, 3.0f, wxColour(255, 90, 160), "G"});
    placed.push_back({0.0f, 0.0f, wxColour(110, 160, 0), "C"});
    const size_t fifty = placed.size() - 1;
    for (size_t i = 0; i < placed.size(); ++i) {
        auto performer = performers->AddNewPerformer(placed[i].x, placed[i].y, PerformerModels::kMaleModelName);
        performer->SetTag(placed[i].tag + std::to_string(i + 1));
        performer->SetMarkerImage("PageSolid.png");
        performer->SetMarkerColour(placed[i].colour);
        for (int set = 1; set <= 5; ++set) performer->SetFieldPosition(VECTOR3(placed[i].x, placed[i].y, 0), set, 0);
    }
    const int pages = sets->GetNumberOfPages();
    ASSERT_EQ(pages, 5);

    // Checks one page picture: the field area found from the page's proportions.
    const auto checkPage = [&](const wxImage& image, const std::string& what) {
        DrillPanel* page = Page();
        const double kx = double(image.GetWidth()) / page->GetPageWidth();
        const double ky = double(image.GetHeight()) / page->GetPageHeight();
        const int h10 = page->GetPrintableHeight() / 10;
        const wxPoint origin = page->GetFieldOrigin();
        const wxRect area(int(origin.x * kx) + 2, int(origin.y * ky) + 2,
                          int(page->GetPrintableWidth() * kx) - 4, int((page->GetPrintableHeight() - 2 * h10) * ky) - 4);
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_GE(FindColour(image, placed[i].colour, area).pixels, 8) << what << ": performer " << i + 1;
        }
        const ColourFound middle = FindColour(image, placed[fifty].colour, area);
        EXPECT_NEAR(middle.x, area.x + area.width / 2.0, image.GetWidth() * 0.02) << what << ": the 50 across";
        EXPECT_NEAR(middle.y, area.y + area.height / 2.0, image.GetHeight() * 0.04) << what << ": the 50 down";
    };

    struct Paper {
        wxPaperSize paper;
        wxPrintOrientation orientation;
        const char* name;
    };
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    for (const Paper& paper : {Paper{wxPAPER_A4, wxLANDSCAPE, "A4 landscape"}, Paper{wxPAPER_LETTER, wxLANDSCAPE, "Letter landscape"},
                               Paper{wxPAPER_A4, wxPORTRAIT, "A4 portrait"}}) {
        UsePaper(paper.paper, paper.orientation);
        const wxString pdf = Path(wxString::Format("%s%d.pdf", wxString(paper.name).BeforeFirst(' '), int(paper.orientation)));
        prompts.AnswerFile(pdf);
        ASSERT_TRUE(frame->PrintToPdf(0, pages));
        ASSERT_TRUE(wxFileExists(pdf)) << paper.name;
        for (int number = 1; number <= pages; ++number) {
            const wxString png = Path(wxString::Format("page%d", number));
            Shell(wxString::Format("pdftoppm -r 192 -png -singlefile -f %d -l %d '%s' '%s'", number, number, pdf, png)
                      .ToStdString());
            wxImage image;
            ASSERT_TRUE(image.LoadFile(png + ".png", wxBITMAP_TYPE_PNG));
            checkPage(image, std::string(paper.name) + " PDF page " + std::to_string(number));
        }

        // The preview the frame opens draws the same pages.
        cdz::test::SendFrameCommand(frame, cdz::kCmdPrintPreview);
        const auto [previewFrame, preview] = cdz::test::OpenPreview();
        ASSERT_NE(previewFrame, nullptr);
        ASSERT_NE(preview, nullptr);
        // Each page as the preview has its printout draw it, on paper of 192 pixels to the inch.
        wxPrintout* printout = preview->GetPrintout();
        ASSERT_NE(printout, nullptr);
        wxSize mm = DrillPanel::GetPageSetup().GetPaperSize();
        if (paper.orientation == wxLANDSCAPE) mm = wxSize(mm.y, mm.x);
        const wxSize pixels(int(mm.x * 192 / 25.4), int(mm.y * 192 / 25.4));
        for (int number = 1; number <= pages; ++number) {
            wxBitmap shown(pixels.x, pixels.y, 24);
            {
                wxMemoryDC dc(shown);
                printout->SetDC(&dc);
                printout->SetPPIScreen(96, 96);
                printout->SetPPIPrinter(192, 192);
                printout->SetPageSizePixels(pixels.x, pixels.y);
                printout->SetPageSizeMM(mm.x, mm.y);
                printout->SetPaperRectPixels(wxRect(pixels));
                ASSERT_TRUE(printout->OnPrintPage(number));
                printout->SetDC(nullptr);
            }
            checkPage(shown.ConvertToImage(), std::string(paper.name) + " preview page " + std::to_string(number));
        }
        previewFrame->Close(true);
        wxTheApp->Yield(true);
    }

    // A page zoomed in by hand keeps its view, and says who is beyond it.
    sets->SetCurrentSetAndSubset(3, 0, 0);
    sets->GetDrillSetAt(3)->SetPageZoom(0.3, 0.3);
    sets->GetDrillSetAt(3)->SetPageTranslation(VECTOR2(-200, -50));
    const wxString zoomed = Path("zoomed.pdf");
    ASSERT_TRUE(cdz::print::WriteDrillPagesPdf(*Page(), 2, 3, zoomed, GlobalSettings::Instance()->GetPrintData()).written);
    const std::string text = PdfText(zoomed);
    EXPECT_NE(text.find("beyond this page"), std::string::npos) << text;
    EXPECT_NE(text.find("R8"), std::string::npos) << text;
}

}  // namespace
