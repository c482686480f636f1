#pragma once

#include "foundation/SetCountPosition.h"
#include "sets/SetCountRange.h"

#include <wx/font.h>
#include <wx/hashmap.h>
#include <wx/print.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class FrameAccess;
class DrillSetListSingleton;
class Performer;
class PerformerGroup;
class PerformerListSingleton;

// One block of a dot-sheet page: a performer and the run of rows printed for it there; or one
// line of the list of performers who wait in the staging area, off the field, without a sheet.
struct DotSheetEntry {
    SetCountRange rows;     // first and last row (set and subset)
    std::string performer;  // the performer's name
    bool waiting = false;   // a line of the staging area's list: no rows
};

// The dot sheets: for each chosen performer, one row per subset of the drill (or
// of the chosen range) with the set label, rehearsal mark, counts in and out,
// the position in words and the step size. Performers waiting in the staging area
// stand nowhere on the field: a set they wait in says so, and those who wait in every
// set printed get no sheet and are listed on pages of their own after the sheets. Lays
// the sheets out on pages and draws any page on any device context: printer, preview,
// PDF and the dot-sheet tool's page on screen.
class PrintoutDotSheet : public wxPrintout {
public:
    PrintoutDotSheet(FrameAccess* frame, int fontSize, const wxString& title);
    ~PrintoutDotSheet() override;

    bool OnBeginDocument(int startPage, int endPage) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    // Lays the sheets out; the pages stay valid until the next call.
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

    // Draws page (from 1) on dc; pageWidth in device pixels, 0 or less for the dc's width.
    void DrawDotSheet(wxDC* dc, int page, int pageWidth);
    void SetRange(const SetCountPosition& start, const SetCountPosition& end);
    void SetFontSize(int size) { _fontSize = size; }
    int GetFontSize() const { return _fontSize; }
    // The performers who get a sheet, without and with a prop, and those listed as waiting
    // in the staging area.
    void CountPerformers(int* withoutProp, int* withProp, int* waiting = nullptr);

    int GetPageCount() const { return _pageCount; }
    const std::vector<std::vector<DotSheetEntry>>& GetPages() const { return _pages; }

    // The cells of one row in words, as the sheet prints them.
    struct Row {
        wxString set, rehearsalMark, countsIn, across, depth, countsOut, stepSize;
        bool stops = true;  // false: "You don't stop on this subset"
        bool waiting = false;  // in the staging area, not on the field: no position at all
        int stepSizeClass = 0;  // -1 small steps, 1 large, 0 medium (as GetStepSizeClass)
    };
    // The row of performer for (set, subset).
    static Row MakeRow(const std::string& performer, int set, int subset);
    // text cut to width on dc with ".." appended where it does not fit.
    static wxString CutToWidth(wxDC& dc, const wxString& text, int width);

private:
    std::unique_ptr<PerformerGroup> prv_PerformersToPrint();
    // Waits in the staging area in every set printed: listed apart, without a sheet.
    bool prv_WaitsThroughout(const Performer& performer) const;
    SetCountPosition prv_FirstRow() const;
    SetCountPosition prv_LastRow() const;
    void prv_NextRow(int& set, int& subset) const;
    int prv_CountRows(SetCountPosition from, const SetCountPosition& to) const;
    SetCountPosition prv_RowAfter(const SetCountPosition& from, int rows) const;
    void prv_DrawBlock(wxDC& dc, const DotSheetEntry& entry, int x0, int& y, int blockWidth);
    // A page of the list of performers waiting in the staging area, width wide.
    void prv_DrawWaitingList(wxDC& dc, const std::vector<DotSheetEntry>& entries, int width);
    // Text sizes are asked for again and again (the same counts, headings and
    // step sizes on every sheet): they are measured once per font and context.
    void prv_SetFont(wxDC& dc, const wxFont& font);
    wxSize prv_Extent(wxDC& dc, const wxString& text);
    void prv_DrawCentred(wxDC& dc, const wxString& text, int x, int y);
    // Draws text inside the cell from left, width wide, in font (already the dc's): a
    // text too wide is drawn smaller, down to a floor, and cut with ".." below that.
    enum class Align { kLeft, kCentre, kRight };
    // Seven tenths of the font's height: below it a text is cut rather than drawn smaller.
    static int prv_SmallestHeight(const wxFont& font);
    void prv_DrawInCell(wxDC& dc, const wxFont& font, const wxString& text, int left, int width, Align align, int y);

    wxFont _font;
    FrameAccess* _frame = nullptr;
    int _pageCount = 1;
    int _fontSize = 12;
    bool _useRange = false;
    SetCountPosition _rangeStart{1, 0, 0};
    SetCountPosition _rangeEnd{1, 0, 0};
    std::vector<std::vector<DotSheetEntry>> _pages;
    DrillSetListSingleton* _sets = nullptr;
    PerformerListSingleton* _performers = nullptr;
    wxString _contextKey;  // the kind of dc and its scale
    wxString _extentKey;   // _contextKey and the dc's font
    std::unordered_map<wxString, wxSize, wxStringHash, wxStringEqual> _extents;
};

namespace cdz::print {

struct PdfExport;

// Writes the printout's pages firstPage to lastPage (from 1, as last laid out)
// to one PDF file in portrait. progress is told the pages finished and returns
// false to stop; the file appears at path only when it is whole.
PdfExport WriteDotSheetsPdf(PrintoutDotSheet& printout, int firstPage, int lastPage, const wxString& path,
                            const wxPrintData& printData, const std::function<bool(int)>& progress = {});

}  // namespace cdz::print
