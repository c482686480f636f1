// The toolkit's own page-setup and print dialogs, opened for real from the frame's
// commands, and its printing to a file through GTK's "Print to File" printer (no
// printer installed); the file read back with poppler.
#include "app/DialogPromptService.h"
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "foundation/PerformerModels.h"
#include "foundation/PromptService.h"
#include "forms/FormLine.h"
#include "forms/FormPod.h"
#include "performers/PerformerGroup.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PdfDC.h"
#include "printing/PrintoutDotSheet.h"
#include "app/PanelMain.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "printing/PrintHelpers.h"
#include "printing/ToolPrintDotSheet.h"
#include "sets/DrillSetListSingleton.h"
#include "tools/ToolSingleton.h"
#include "view/CommandIds.h"

#include "CommandOutput.h"
#include "PrintingFrame.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/gtk/print.h>
#include <wx/module.h>
#include <wx/paper.h>
#include <wx/print.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include <dlfcn.h>

// Named, not anonymous: the folder's tests are compiled together.
namespace printer_test {

using namespace std::chrono_literals;

// GTK's calls, found in the toolkit already loaded; the tests build without GTK's headers.
template <typename Function>
Function Gtk(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GList {
    void* data;
    GList* next;
    GList* prev;
};

constexpr int kResponseOk = -5;
constexpr int kResponseCancel = -6;

// The first shown GTK dialog of typeName is answered with response once ready holds for it.
// GTK runs its dialogs in a loop of its own; a GLib timeout reaches into that loop.
class GtkDialogAnswer {
public:
    GtkDialogAnswer(const char* typeName, int response, std::function<bool(void*)> ready = {})
        : _typeName(typeName), _response(response), _ready(std::move(ready)) {
        _source = Gtk<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add")(50, &prv_Tick, this);
    }
    GtkDialogAnswer(const GtkDialogAnswer&) = delete;
    GtkDialogAnswer& operator=(const GtkDialogAnswer&) = delete;
    ~GtkDialogAnswer() {
        if (!_answered)
            Gtk<int (*)(unsigned)>("g_source_remove")(_source);
    }
    // Answered as asked; a dialog still not ready after half a minute is cancelled instead.
    bool Answered() const { return _answered && !_late; }

private:
    static int prv_Tick(void* self) {
        auto* answer = static_cast<GtkDialogAnswer*>(self);
        GList* windows = Gtk<GList* (*)()>("gtk_window_list_toplevels")();
        for (GList* item = windows; item != nullptr && !answer->_answered; item = item->next) {
            const char* type = Gtk<const char* (*)(void*)>("g_type_name_from_instance")(item->data);
            if (type == nullptr || answer->_typeName != type ||
                !Gtk<int (*)(void*)>("gtk_widget_get_visible")(item->data)) {
                continue;
            }
            answer->_late = std::chrono::steady_clock::now() > answer->_deadline;
            if (answer->_ready && !answer->_late && !answer->_ready(item->data))
                continue;
            answer->_answered = true;
            Gtk<void (*)(void*, int)>("gtk_dialog_response")(item->data,
                                                             answer->_late ? kResponseCancel : answer->_response);
        }
        Gtk<void (*)(GList*)>("g_list_free")(windows);
        return answer->_answered ? 0 : 1;
    }

    std::string _typeName;
    int _response;
    std::function<bool(void*)> _ready;
    unsigned _source = 0;
    std::chrono::steady_clock::time_point _deadline = std::chrono::steady_clock::now() + 30s;
    bool _answered = false;
    bool _late = false;
};

// The printer the print dialog shows chosen, or "" while it still lists the printers.
std::string ChosenPrinter(void* dialog) {
    void* printer = Gtk<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer")(dialog);
    return printer != nullptr ? Gtk<const char* (*)(void*)>("gtk_printer_get_name")(printer) : "";
}

// What the program makes in its application's constructor is made before the toolkit's
// modules start: the toolkit's printing is not yet in place there.
class PrintingNotYetStarted {
public:
    PrintingNotYetStarted() { wxPrintFactory::SetPrintFactory(new wxNativePrintFactory); }
    ~PrintingNotYetStarted() {
        std::unique_ptr<wxModule> gtkPrinting(wxDynamicCast(wxCreateDynamicObject("wxGtkPrintModule"), wxModule));
        if (gtkPrinting)
            gtkPrinting->Init();
    }
};

std::string Shell(const std::string& command) { return cdz::test::CommandOutput(command); }

// The printer writes its file after the dialog has closed, while the toolkit runs.
bool WaitForWholePdf(const wxString& path) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        std::ifstream in(path.ToStdString(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.size() > 5 && bytes.find("%%EOF", bytes.size() - 8) != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Grey levels of 8 x 8 pixel cells of two renderings of one page: how many cells differ
// clearly, and how many hold ink in either.
struct CellComparison {
    int cells = 0;
    int inked = 0;
    int different = 0;
};
// Cells of 8 points (16 pixels at the 144 pixels an inch the pages are read at): fine
// enough to see a performer or a word move, coarse enough that a thin line drawn as
// vectors and the same line in the printer's picture of the page come out alike.
CellComparison CompareCells(const wxImage& a, const wxImage& b, int rows) {
    const auto grey = [](const wxImage& image, int x, int y) {
        return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3.0;
    };
    CellComparison result;
    const int cell = 16;
    for (int cy = 0; cy + cell <= std::min(rows, a.GetHeight()); cy += cell) {
        for (int cx = 0; cx + cell <= a.GetWidth(); cx += cell) {
            double sa = 0, sb = 0;
            for (int y = cy; y < cy + cell; ++y) {
                for (int x = cx; x < cx + cell; ++x) {
                    sa += grey(a, x, y);
                    sb += grey(b, x, y);
                }
            }
            sa /= cell * cell;
            sb /= cell * cell;
            ++result.cells;
            if (sa < 250 || sb < 250)
                ++result.inked;
            if (std::abs(sa - sb) > 40)
                ++result.different;
        }
    }
    return result;
}

class Printer : public cdz::test::PrintingFrame {
protected:
    Printer() : PrintingFrame("cdz-printer") {}

    // Four sets, the first split in two printed subsets: five drill pages; three performers.
    void BuildDrill() {
        while (sets->GetNumberOfSets() < 4) sets->AddNewSet(8, -1, true, true);
        sets->SplitSubsetAt(1, 4);
        PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
        for (int i = 0; i < 3; ++i) {
            performers->AddNewPerformer(2.0f * i, 1.0f, PerformerModels::kMaleModelName)
                ->SetTag("T" + std::to_string(i + 1));
        }
        sets->SetCurrentSetAndSubset(1, 0, 0);
    }

    // The paper as the page setup would store it.
    void UsePaper(wxPaperSize paper, wxPrintOrientation orientation) {
        wxPrintData data = GlobalSettings::Instance()->GetPrintData();
        data.SetPaperId(paper);
        data.SetOrientation(orientation);
        cdz::print::KeepChosenPaper(data, false);
    }

    // The frame's next print goes to GTK's file printer, writing a PDF at path.
    void PrintToFile(const wxString& path) {
        wxPrintData& data = frame->GetPrintDialogData()->GetPrintData();
        data.SetPrinterName("Print to File");
        data.ConvertToNative();
        auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
        auto set = Gtk<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
        set(native->GetPrintConfig(), "output-uri", ("file://" + path).utf8_string().c_str());
        set(native->GetPrintConfig(), "output-file-format", "pdf");
    }

    static GtkDialogAnswer PrintWhenTheFilePrinterIsChosen() {
        return GtkDialogAnswer("GtkPrintUnixDialog", kResponseOk,
                               [](void* dialog) { return ChosenPrinter(dialog) == "Print to File"; });
    }

    // File > Print, answered with the file printer, until the whole PDF is at path.
    void PrintFromTheFileMenu(const wxString& path) {
        PrintToFile(path);
        {
            GtkDialogAnswer print = PrintWhenTheFilePrinterIsChosen();
            cdz::test::SendFrameCommand(frame, wxID_PRINT);
            ASSERT_TRUE(print.Answered());
        }
        ASSERT_TRUE(WaitForWholePdf(path));
    }

};

// The settings are made where the program makes them, before the toolkit's printing
// starts; Page Setup, Print and the preview's printer button then open the toolkit's
// dialogs. Cancelling leaves the stored setup as it was; a paper chosen is kept.
TEST_F(Printer, PageSetupAndPrintDialogsOpenCancelAndKeepThePaper) {
    GlobalSettings::DeleteInstance();
    {
        PrintingNotYetStarted early;
        GlobalSettings::Instance();
    }
    UsePaper(wxPAPER_A4, wxLANDSCAPE);
    auto previous = PromptService::Swap(std::make_unique<DialogPromptService>());
    {
        GtkDialogAnswer cancel("GtkPageSetupUnixDialog", kResponseCancel);
        cdz::test::SendFrameCommand(frame, cdz::kCmdPageSetup);
        EXPECT_TRUE(cancel.Answered());
    }
    {
        GtkDialogAnswer cancel("GtkPrintUnixDialog", kResponseCancel);
        cdz::test::SendFrameCommand(frame, wxID_PRINT);
        EXPECT_TRUE(cancel.Answered());
    }
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintOrientation(), wxLANDSCAPE);
    // A4 portrait chosen in the dialog reaches the settings, the page layout and the PDF export.
    {
        GtkDialogAnswer choose("GtkPageSetupUnixDialog", kResponseOk, [](void* dialog) {
            void* setup = Gtk<void* (*)()>("gtk_page_setup_new")();
            void* a4 = Gtk<void* (*)(const char*)>("gtk_paper_size_new")("iso_a4");
            Gtk<void (*)(void*, void*)>("gtk_page_setup_set_paper_size_and_default_margins")(setup, a4);
            Gtk<void (*)(void*, int)>("gtk_page_setup_set_orientation")(setup, 0);  // portrait
            Gtk<void (*)(void*, void*)>("gtk_page_setup_unix_dialog_set_page_setup")(dialog, setup);
            Gtk<void (*)(void*)>("gtk_paper_size_free")(a4);
            Gtk<void (*)(void*)>("g_object_unref")(setup);
            return true;
        });
        cdz::test::SendFrameCommand(frame, cdz::kCmdPageSetup);
        EXPECT_TRUE(choose.Answered());
    }
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintData().GetPaperSize(), wxSize(210, 297));
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintOrientation(), wxPORTRAIT);
    EXPECT_EQ(frame->GetPageSetupData()->GetPaperSize(), wxSize(210, 297));
    sets->SetCurrentSetAndSubset(1, 0, 0);
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    prompts.AnswerFile(scratch + "/a4.pdf");
    ASSERT_TRUE(frame->PrintToPdf(0, 1));
    EXPECT_NE(Shell("pdfinfo '" + (scratch + "/a4.pdf").ToStdString() + "'").find("595.276 x 841.89 pts (A4)"),
              std::string::npos);
    PromptService::Swap(std::make_unique<DialogPromptService>());
    UsePaper(wxPAPER_A4, wxLANDSCAPE);

    // The printer button of the print preview.
    cdz::test::SendFrameCommand(frame, cdz::kCmdPrintPreview);
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window); found != nullptr && !found->IsBeingDeleted()) {
            preview = found;
        }
    }
    ASSERT_NE(preview, nullptr);
    wxWindow* printButton = preview->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(printButton, nullptr);
    {
        GtkDialogAnswer cancel("GtkPrintUnixDialog", kResponseCancel);
        wxCommandEvent press(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
        press.SetEventObject(printButton);
        printButton->GetEventHandler()->ProcessEvent(press);
        EXPECT_TRUE(cancel.Answered());
    }
    preview->Close(true);
    wxTheApp->Yield(true);
    PromptService::Swap(std::move(previous));
}

// Drill pages through File > Print and dot sheets through the dot-sheet tool's Print
// button, each to GTK's file printer on A4: one page per printed subset in landscape,
// one dot-sheet page per performer in portrait.
TEST_F(Printer, DrillPagesAndDotSheetsPrintToAFileOnThePaperOfThePageSetup) {
    BuildDrill();
    ASSERT_EQ(sets->GetNumberOfPages(), 5);
    UsePaper(wxPAPER_A4, wxLANDSCAPE);

    const wxString pages = scratch + "/pages.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintFromTheFileMenu(pages));
    std::string info = Shell("pdfinfo -f 1 -l 9 '" + pages.ToStdString() + "'");
    EXPECT_NE(info.find("Pages:           5\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    5 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintData().GetPaperId(), wxPAPER_A4);
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintOrientation(), wxLANDSCAPE) << "the dialog's turn is kept";

    auto& prompts = cdz::test::ScriptedPrompts::Install();
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(842));
    auto* panel = dynamic_cast<ToolPDSPanel*>(ToolSingleton::Instance()->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    panel->SetFormat(0);
    const int sheets = panel->GetLastPage();
    ASSERT_EQ(sheets, 3);
    const wxString dots = scratch + "/dots.pdf";
    PrintToFile(dots);
    prompts.AnswerMessage(wxOK);
    {
        GtkDialogAnswer print = PrintWhenTheFilePrinterIsChosen();
        wxCommandEvent press(wxEVT_BUTTON);
        panel->OnButtonPrint(press);
        ASSERT_TRUE(print.Answered());
    }
    ASSERT_TRUE(WaitForWholePdf(dots));
    info = Shell("pdfinfo -f 1 -l 9 '" + dots.ToStdString() + "'");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    3 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_EQ(GlobalSettings::Instance()->GetPrintOrientation(), wxLANDSCAPE)
        << "dot sheets leave the drill pages' turn";
    if (const char* keep = std::getenv("CDZ_KEEP_PRINTS")) {
        ASSERT_TRUE(cdz::print::WriteDotSheetsPdf(*panel->GetPrintout(), 1, sheets, scratch + "/dots-export.pdf",
                                                  GlobalSettings::Instance()->GetPortraitPrintData())
                        .written);
        Shell("cp '" + scratch.ToStdString() + "'/* '" + keep + "'");
    }
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
}

// A show as a band director prints it: 60 performers over 5 sets on A4. Each page from
// the printer looks like the same page of the PDF export.
TEST_F(Printer, PrintedPagesLookLikeThePdfExport) {
    while (sets->GetNumberOfSets() < 5) sets->AddNewSet(16, -1, true, true);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    for (int i = 0; i < 60; ++i) {
        auto performer =
            performers->AddNewPerformer(float(i % 12) * 2 - 11, float(i / 12) * 2 - 4, PerformerModels::kMaleModelName);
        performer->SetTag(std::string(1, "TBSQF"[i / 12]) + std::to_string(i % 12 + 1));
        for (int set = 2; set <= 5; ++set) {
            const float angle = float(i) / 60.0f * 6.2832f;
            const float radius = 4.0f + float(set);
            performer->SetFieldPosition(VECTOR3(radius * std::cos(angle) + set, radius * std::sin(angle) * 0.6f, 0),
                                        set, 0);
        }
    }
    frame->GetProductionInfo().SetName("Northside Marching Band");
    frame->GetProductionInfo().GetSegment(-1)->SetTitle("Opener");
    sets->SetCurrentSetAndSubset(1, 0, 0);
    UsePaper(wxPAPER_A4, wxLANDSCAPE);
    ASSERT_EQ(sets->GetNumberOfPages(), 5);

    const wxString exported = scratch + "/export.pdf";
    DrillPanel* page = frame->GetPanelMain()->GetDrillPanel();
    const auto result =
        cdz::print::WriteDrillPagesPdf(*page, 0, 5, exported, GlobalSettings::Instance()->GetPrintData());
    ASSERT_TRUE(result.written) << result.error;
    const wxString printed = scratch + "/printed.pdf";
    ASSERT_NO_FATAL_FAILURE(PrintFromTheFileMenu(printed));
    EXPECT_EQ(Shell("pdfinfo '" + printed.ToStdString() + "' | grep -E '^(Pages|Page size)'"),
              Shell("pdfinfo '" + exported.ToStdString() + "' | grep -E '^(Pages|Page size)'"));
    for (int number : {1, 5}) {
        for (const wxString& pdf : {exported, printed}) {
            Shell(wxString::Format("pdftoppm -r 144 -png -singlefile -f %d -l %d '%s' '%s-%d'", number, number, pdf, pdf,
                                   number)
                      .ToStdString());
        }
        wxImage fromExport, fromPrinter;
        ASSERT_TRUE(fromExport.LoadFile(wxString::Format("%s-%d.png", exported, number), wxBITMAP_TYPE_PNG));
        ASSERT_TRUE(fromPrinter.LoadFile(wxString::Format("%s-%d.png", printed, number), wxBITMAP_TYPE_PNG));
        ASSERT_EQ(fromExport.GetSize(), fromPrinter.GetSize());
        const CellComparison cells = CompareCells(fromExport, fromPrinter, fromExport.GetHeight());
        EXPECT_GT(cells.inked, cells.cells / 50) << "page " << number;
        EXPECT_LT(cells.different, cells.cells / 100)
            << "page " << number << ": " << cells.different << " of " << cells.cells << " cells differ";
        // The band above the field: titles, the count strip and the logo.
        const CellComparison band = CompareCells(fromExport, fromPrinter, fromExport.GetHeight() / 7);
        EXPECT_LT(band.different, band.inked / 10)
            << "page " << number << ": " << band.different << " of " << band.inked << " inked cells of the band differ";
    }
    if (const char* keep = std::getenv("CDZ_KEEP_PRINTS")) {
        Shell("cp '" + scratch.ToStdString() + "'/* '" + keep + "'");
    }
}

// File > Print proposes the documents folder and the drill's name to GTK's "Print to File",
// not the program's own folder; a file the user chose in another folder stays proposed.
TEST_F(Printer, PrintToFileProposesTheDocumentsFolderAndTheDrillsName) {
    BuildDrill();
    frame->GetProductionInfo().GetSegment(-1)->SetTitle("Opener");
    frame->GetPrintDialogData()->GetPrintData().SetPrinterName("Print to File");
    const auto proposed = [this] {
        std::string uri;
        GtkDialogAnswer cancel("GtkPrintUnixDialog", kResponseCancel, [&uri](void* dialog) {
            if (ChosenPrinter(dialog) != "Print to File") return false;
            void* settings = Gtk<void* (*)(void*)>("gtk_print_unix_dialog_get_settings")(dialog);
            const char* held = Gtk<const char* (*)(void*, const char*)>("gtk_print_settings_get")(settings, "output-uri");
            uri = held != nullptr ? held : "";
            Gtk<void (*)(void*)>("g_object_unref")(settings);
            return true;
        });
        cdz::test::SendFrameCommand(frame, wxID_PRINT);
        EXPECT_TRUE(cancel.Answered());
        return uri;
    };
    const wxString documents = cdz::misc::GetUserDocumentsDir(true);
    EXPECT_EQ(proposed(), wxFileSystem::FileNameToURL(wxFileName(documents + "Opener.pdf")).ToStdString());
    frame->GetProductionInfo().GetSegment(-1)->SetTitle("Closer");
    EXPECT_EQ(proposed(), wxFileSystem::FileNameToURL(wxFileName(documents + "Closer.pdf")).ToStdString());
    const wxString elsewhere = scratch + "/mine.pdf";
    PrintToFile(elsewhere);
    EXPECT_EQ(proposed(), ("file://" + elsewhere).ToStdString());
}

// While the dot-sheet tool shows dot sheets, File > Print to PDF writes the dot sheets.
TEST_F(Printer, PrintToPdfWritesWhatTheDotSheetToolShows) {
    BuildDrill();
    UsePaper(wxPAPER_A4, wxLANDSCAPE);
    auto& prompts = cdz::test::ScriptedPrompts::Install();
    frame->SetViewMode(cdz::kViewPrintLayout, true);
    ASSERT_TRUE(ToolSingleton::Instance()->SetTool(cdz::kToolPrintDotSheet));
    auto* panel = dynamic_cast<ToolPDSPanel*>(ToolSingleton::Instance()->GetActiveTool()->GetPanel());
    ASSERT_NE(panel, nullptr);
    panel->SetFormat(0);
    const wxString path = scratch + "/sheets.pdf";
    prompts.AnswerMessage(wxOK);
    prompts.AnswerFile(path);
    cdz::test::SendFrameCommand(frame, cdz::kCmdPrintToPdf);
    ASSERT_TRUE(wxFileExists(path));
    const std::string info = Shell("pdfinfo '" + path.ToStdString() + "'");
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << "one sheet per performer\n" << info;
    EXPECT_NE(info.find("595.276 x 841.89"), std::string::npos) << "dot sheets are portrait\n" << info;
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
}

// However the pages are printed, the user stays where they were working: the set, subset
// and count, the selected performers and the selected form with its handle, so that the
// next edit lands there.
TEST_F(Printer, PrintingLeavesTheUserWhereTheyWere) {
    BuildDrill();
    UsePaper(wxPAPER_A4, wxLANDSCAPE);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    sets->SetCurrentSetAndCount(2, 3);
    auto line = std::make_shared<FormLine>();
    line->SetEndPoint(VECTOR2(-4, -2), 0);
    line->SetEndPoint(VECTOR2(4, -2), 1);
    line->Initialize(true);
    line->SetDotCount(3);
    sets->GetDrillSetAt(2)->AddForm(line);
    // At count 3 of set 2, with the line, its turned handle and two performers selected.
    const auto placeTheUser = [&] {
        sets->SetCurrentSetAndCount(2, 3);
        sets->AddFormToSelection(line);
        sets->GetRotateHandle().SetAngle(30.0);
        performers->SelectPerformer(PerformerListSingleton::GetPerformerList()[0]->GetName(), true);
        performers->SelectPerformer(PerformerListSingleton::GetPerformerList()[2]->GetName(), false);
    };

    // Every page of the preview that the frame opens with command id, as the user pages through.
    const auto pageThroughPreview = [this](int id, int pages) {
        cdz::test::SendFrameCommand(frame, id);
        const auto [previewFrame, preview] = cdz::test::OpenPreview();
        ASSERT_NE(previewFrame, nullptr);
        ASSERT_NE(preview, nullptr);
        for (int page = 1; page <= pages; ++page) {
            EXPECT_TRUE(preview->SetCurrentPage(page)) << page;
            preview->GetCanvas()->Update();  // the page is drawn when the preview paints
            wxTheApp->Yield(true);
        }
        previewFrame->Close(true);
        wxTheApp->Yield(true);
    };
    const struct {
        const char* way;
        std::function<void()> print;
    } ways[] = {
        {"File > Print to PDF",
         [&] {
             cdz::test::ScriptedPrompts::Install().AnswerFile(scratch + "/pages.pdf");
             cdz::test::SendFrameCommand(frame, cdz::kCmdPrintToPdf);
             cdz::test::ScriptedPrompts::Uninstall();
             EXPECT_TRUE(wxFileExists(scratch + "/pages.pdf"));
         }},
        {"File > Print to a file", [&] { PrintFromTheFileMenu(scratch + "/printed.pdf"); }},
        {"the print preview", [&] { pageThroughPreview(cdz::kCmdPrintPreview, 5); }},
        {"the dot sheets' preview", [&] { pageThroughPreview(cdz::kCmdPreviewDotSheets, 3); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        placeTheUser();
        way.print();
        int subset = -1;
        EXPECT_EQ(sets->GetCurrentSet(&subset), 2);
        EXPECT_EQ(subset, 0);
        EXPECT_EQ(sets->GetCurrentCount(), 3);
        EXPECT_EQ(sets->GetFormSelection().GetFormCount(), 1);
        EXPECT_EQ(sets->GetFormSelection().GetFormAt(0), line);
        EXPECT_TRUE(line->IsEditMode());
        EXPECT_DOUBLE_EQ(sets->GetRotateHandle().GetAngle(), 30.0);
        EXPECT_EQ(performers->GetSelection(true)->GetCount(), 2);
    }
}

}  // namespace printer_test
