// Printing the band of PlaybackBand.h: its drill pages to one PDF, the dot sheets
// of all its performers to one PDF, and one repaint of its print-layout page.
#include "foundation/GlobalSettings.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PrintoutDotSheet.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "PlaybackBand.h"
#include "WindowBench.h"

#include "MainPanelFrame.h"

#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <memory>

namespace {

struct PrintField {
    cdz::test::MainPanelFrame window{wxSize(1280, 800)};
    wxString folder;

    PrintField() {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->Clear();
        cdz::bench::BuildBand();
        int n = 0;
        for (const auto& performer : PerformerListSingleton::GetInstance()->GetPerformerList()) {
            performer->SetTag(wxString::Format("%c%d", 'A' + n % 26, n / 26 + 1).ToStdString());
            ++n;
        }
        sets->SetCurrentSetAndCount(1, 0);
        for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
            DrillSet* drillSet = sets->GetDrillSetAt(set);
            for (int i = 0; i < drillSet->GetSubsetCount(); ++i) {
                drillSet->SetCurrentSubset(i);
                drillSet->SetPageZoom(0.07, 0.07);
            }
            drillSet->SetCurrentSubset(0);
        }
        folder = wxFileName::CreateTempFileName("cdz-print-bench");
        wxRemoveFile(folder);
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    // CDZ_PRINT_BENCH_KEEP=folder keeps the documents written there, to look at or to compare.
    ~PrintField() {
        wxString keep;
        if (wxGetEnv("CDZ_PRINT_BENCH_KEEP", &keep) && !keep.empty()) {
            for (const char* name : {"drill.pdf", "dots.pdf"}) {
                if (wxFileExists(folder + "/" + name)) {
                    wxCopyFile(folder + "/" + name, keep + "/" + name);
                }
            }
        }
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }
    DrillPanel* Page() { return window.panel->GetDrillPanel(); }
};

PrintField* gField = nullptr;

void BM_DrillPagesToPdf(benchmark::State& state) {
    // Not centred here: centring acts on the page's current set, which writing leaves at the
    // last page, so each run after the first would move that set's field and print another page.
    DrillPanel* page = gField->Page();
    const int pages = DrillSetListSingleton::GetInstance()->GetNumberOfPages();
    const wxString path = gField->folder + "/drill.pdf";
    const auto write = [&] {
        return cdz::print::WriteDrillPagesPdf(*page, 0, pages, path, GlobalSettings::Instance()->GetPrintData());
    };
    if (const auto first = write(); !first.written) {
        state.SkipWithError(first.error.utf8_str());
        return;
    }
    for (auto _ : state) {
        const auto result = write();
        if (!result.written) state.SkipWithError(result.error.utf8_str());
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = double(wxFileName::GetSize(path).GetValue()) / 1024.0;
}
// Each PDF bench writes its document once before the timed writes, which the fonts, pictures
// and caches a first write fills serve as they serve a user's next print; a figure is the
// mean of several writes, never one cold call.
constexpr int kPdfWrites = 6;
BENCHMARK(BM_DrillPagesToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kPdfWrites);

void BM_DotSheetsToPdf(benchmark::State& state) {
    const wxString path = gField->folder + "/dots.pdf";
    int pages = 0;
    const auto write = [&] {
        PrintoutDotSheet printout(nullptr, 12, "Dot Sheet");
        int minPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &pages, &from, &to);
        return cdz::print::WriteDotSheetsPdf(printout, 1, pages, path, GlobalSettings::Instance()->GetPrintData());
    };
    if (const auto first = write(); !first.written) {
        state.SkipWithError(first.error.utf8_str());
        return;
    }
    for (auto _ : state) {
        const auto result = write();
        if (!result.written) state.SkipWithError(result.error.utf8_str());
    }
    state.counters["pages"] = pages;
    state.counters["pdf_kB"] = double(wxFileName::GetSize(path).GetValue()) / 1024.0;
}
BENCHMARK(BM_DotSheetsToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kPdfWrites);

void BM_PrintLayoutRepaint(benchmark::State& state) {
    DrillPanel* page = gField->Page();
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(12, 0, 0);
    wxBitmap bitmap(1600, 1000, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        page->DrawDrillPage(dc);
    }
}
BENCHMARK(BM_PrintLayoutRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!cdz::bench::StartWindowBench(argc, argv, wxLOG_Error)) {
        return 2;
    }
    gField = new PrintField;
    benchmark::RunSpecifiedBenchmarks();
    delete gField;
    benchmark::Shutdown();
    return 0;
}
