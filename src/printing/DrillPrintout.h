#pragma once

#include <wx/cmndata.h>
#include <wx/font.h>
#include <wx/print.h>

#include <functional>

class DrillFrame;
class DrillPanel;
class DrillSetListSingleton;
class PerformerListSingleton;

// The drill pages for the printer and the print preview: one page for each
// printed subset. Each page is drawn by the print-layout page into a bitmap of
// the paper's size (halved until it is at most 4400 pixels wide, so one page
// never costs more than that bitmap) and stretched onto the printer's page.
class DrillPrintout : public wxPrintout {
public:
    explicit DrillPrintout(const wxString& title);
    ~DrillPrintout() override;

    void SetFrame(DrillFrame* frame) { _frame = frame; }
    void SetDrillPanel(DrillPanel* page) { _page = page; }

    bool OnBeginDocument(int startPage, int endPage) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

    // The bitmap a page of that paper rectangle is drawn into.
    static wxSize PageBitmapSize(wxSize paper);
    static constexpr int kMaxBitmapWidth = 4400;

private:
    PerformerListSingleton* _performers = nullptr;
    DrillSetListSingleton* _sets = nullptr;
    DrillFrame* _frame = nullptr;
    DrillPanel* _page = nullptr;
    wxFont _font;
};

class PdfDC;

namespace cdz::print {

// How a PDF export ended.
struct PdfExport {
    bool written = false;   // the file is complete at its path
    bool stopped = false;   // the user stopped it; nothing is left at the path
    wxString error;         // why nothing was written, for the user
};

// The end of a PDF export on dc: discarded when result says it was stopped, else the
// document ended and result told whether the file is complete.
void FinishPdf(PdfDC& dc, PdfExport& result);

// Writes the drill pages with index pageStart up to (not including) pageEnd to
// one PDF file, drawn by the print-layout page. progress is told the number of
// pages finished after each page and returns false to stop the export. The
// file appears at path only when the whole document is written.
PdfExport WriteDrillPagesPdf(DrillPanel& page, int pageStart, int pageEnd, const wxString& path,
                             const wxPrintData& printData, const std::function<bool(int)>& progress = {});

}  // namespace cdz::print
