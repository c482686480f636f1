/*
 * Prints drill pages by making each page's set and subset current in the shared set list and
 * letting the print-layout panel draw it. The printer and the preview get a page by way of a
 * bitmap stretched onto their DC, whereas the PDF export hands its own DC to the panel. Both mark
 * the panel as printing only around the drawing.
 */
#include "printing/DrillPrintout.h"

#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/PdfDC.h"
#include "printing/PrintHelpers.h"
#include "sets/DrillSetListSingleton.h"

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/dcprint.h>

namespace {

// On landscape paper GTK moves the origin into the printable area by the margins turned with
// the page, and the toolkit moves it back by the margins unturned, which leaves the page some
// millimetres off the paper. Where the page is not turned, its origin goes back to the paper's corner.
void PutOriginOnPaperCorner(wxDC& dc) {
    // Other DCs, such as the memory DC a preview draws in, keep their origin.
    if (dynamic_cast<wxPrinterDC*>(&dc) == nullptr) return;
    auto* cr = static_cast<cairo_t*>(dc.GetHandle());
    if (cr == nullptr) return;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // A turned page has cross terms in its matrix, and a zero scale could not be divided by below.
    if (matrix.xy != 0 || matrix.yx != 0 || matrix.xx == 0 || matrix.yy == 0) return;
    double x = 0, y = 0;
    cairo_user_to_device(cr, &x, &y);
    // The translation is in user units: an origin at device 30 under a scale of 0.5 moves by -60
    // units, which is -30 on the device.
    cairo_translate(cr, -x / matrix.xx, -y / matrix.yy);
}

}  // namespace

DrillPrintout::DrillPrintout(const wxString& title)
    : wxPrintout(title),
      _performers(PerformerListSingleton::GetInstance()),
      _sets(DrillSetListSingleton::GetInstance()),
      _font(wxFontInfo(1500).Family(wxFONTFAMILY_SWISS).Bold()) {}

DrillPrintout::~DrillPrintout() = default;

bool DrillPrintout::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

void DrillPrintout::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    const int pages = _sets->GetNumberOfPages();
    *minPage = 1;
    *maxPage = pages;
    *selPageFrom = 1;
    *selPageTo = pages;
}

bool DrillPrintout::HasPage(int page) { return page >= 1 && page <= _sets->GetNumberOfPages(); }

// Only the width is tested, and both sides halve together to keep the proportions: 9921 x 7016
// becomes 4960 x 3508, then 2480 x 1754.
wxSize DrillPrintout::PageBitmapSize(wxSize paper) {
    while (paper.x > kMaxBitmapWidth) {
        paper.x /= 2;
        paper.y /= 2;
    }
    return paper;
}

bool DrillPrintout::OnPrintPage(int page) {
    int set = 1, subset = 0;
    // The print framework counts pages from 1, the set list from 0.
    _sets->GetSetAndSubsetFromPage(page - 1, &set, &subset);
    const wxRect paper = GetLogicalPaperRect();
    wxLogDebug("DrillPrintout::OnPrintPage: pageSize (%d, %d)", paper.width, paper.height);
    const wxSize size = PageBitmapSize(paper.GetSize());
    wxDC* target = GetDC();
    // Returning true leaves this page blank and lets the job go on; false would cancel it.
    if (target == nullptr || _page == nullptr || size.x <= 0 || size.y <= 0) return true;
    wxBitmap bitmap(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
    {
        // A preview draws pages while the user works on; neither it nor the printer moves them.
        const cdz::print::KeepUsersPlace keep;
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        memory.SetFont(_font);
        memory.SetPen(*wxBLACK_PEN);
        memory.SetBrush(*wxBLACK_BRUSH);
        memory.SetMapMode(wxMM_TEXT);
        memory.Clear();
        _sets->SetCurrentSetAndSubset(set, subset, 0);
        _page->SetRedraw(true);
        _page->SetPrinting(true);
        _page->DrawDrillPage(memory);
        _page->SetPrinting(false);
    }
    int w = 0, h = 0;
    target->GetSize(&w, &h);
    // The drawing DC is gone by now, as a bitmap can be selected into only one memory DC at a
    // time.
    wxMemoryDC source(bitmap);
    PutOriginOnPaperCorner(*target);
    target->StretchBlit(0, 0, w, h, &source, 0, 0, size.x, size.y, wxCOPY, false);
    return true;
}

namespace cdz::print {

PdfExport WriteDrillPagesPdf(DrillPanel& page, int pageStart, int pageEnd, const wxString& path,
                             const wxPrintData& printData, const std::function<bool(int)>& progress) {
    PdfExport result;
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    const int pages = sets->GetNumberOfPages();
    // An empty range is refused too. The message counts from 1, so indexes 8 up to 12 read as
    // pages 9 to 12.
    if (pageStart < 0 || pageEnd > pages || pageStart >= pageEnd) {
        result.error = wxString::Format(_("There are no pages %d to %d to write: the drill has %d pages."),
                                        pageStart + 1, pageEnd, pages);
        return result;
    }
    wxPrintData data(printData);
    data.SetFilename(path);
    PdfDC dc(data);
    if (!dc.IsOk() || !dc.StartDoc(_("Printing ..."))) {
        result.error = dc.GetError();
        return result;
    }
    // Taken after the early returns, so a refused export changes neither the current set nor the
    // printing flag.
    const KeepUsersPlace keep;
    page.SetPrinting(true);
    for (int p = pageStart; p < pageEnd; ++p) {
        int set = 1, subset = 0;
        sets->GetSetAndSubsetFromPage(p, &set, &subset);
        sets->SetCurrentSetAndSubset(set, subset, 0);
        dc.StartPage();
        page.DrawDrillPage(dc);
        dc.EndPage();
        // Counts pages of this export: indexes 4 up to 7 report 1, 2, 3. Stopping breaks out
        // rather than returns, so the flag is still reset and the document still finished.
        if (progress && !progress(p - pageStart + 1)) {
            result.stopped = true;
            break;
        }
    }
    page.SetPrinting(false);
    FinishPdf(dc, result);
    return result;
}

// A stopped export must not reach EndDoc, which would put the partial document at its path. The
// error is read after EndDoc because a failure to finish or store the file is recorded there.
void FinishPdf(PdfDC& dc, PdfExport& result) {
    if (result.stopped) {
        dc.Discard();
        return;
    }
    dc.EndDoc();
    result.error = dc.GetError();
    result.written = result.error.empty();
}

}  // namespace cdz::print
