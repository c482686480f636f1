/*
 * Lays out and draws dot sheets: a table for each performer with position, counts and step size at
 * every row of the range. GetPageInfo must run first: it fills _pages with the entries of each
 * page, and DrawDotSheet draws one of those pages, or a notice where there is none. Both work out
 * the lines per page from the font size and read the format from the settings, so neither may
 * change in between. Performers who wait in the staging area throughout are listed on pages at the
 * end. The printout callbacks and WriteDotSheetsPdf share the same drawing.
 */
#include "printing/PrintoutDotSheet.h"

#include "foundation/Ids.h"
#include "view/FrameAccess.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/DrillPrintout.h"
#include "printing/PdfDC.h"
#include "printing/PrintHelpers.h"
#include "view/PixelHeightFont.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "view/GUI.h"

#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>
#include <typeinfo>

namespace {

// Compared with the number held in the settings, so the values are fixed: one performer to a page,
// several under one another while there is room, two side by side, or four in a two by two grid.
enum Format { kSingle = 0, kMultiple = 1, kHalves = 2, kQuarters = 3 };

// The blank lines at the foot of every block and of the waiting list: the page's scale lets
// them fall in the bottom margin, so every page's text keeps them.
constexpr int kFootLines = 2;

// The table's columns by relative width; 0 where the option leaves a column out.
struct Columns {
    // The order here is the order of the widths below and of the columns from left to right; Count
    // has to stay last, as it sizes the array.
    enum { Margin, Set, RM, CtsIn, Across, Depth, CtsOut, StepSize, Margin2, Count };
    double width[Count] = {};
    double total = 0;
    Columns(bool rehearsal, bool step) {
        // Counts-in gives up 6 of its 16 shares when the rehearsal marks are shown. The shares add
        // up to 104 with both options on and to 79 with both off.
        const double widths[Count] = {1, 5, rehearsal ? 16.0 : 0.0, rehearsal ? 10.0 : 16.0, 25, 21, 10,
                                      step ? 15.0 : 0.0, 1};
        for (int i = 0; i < Count; ++i) {
            width[i] = widths[i];
            total += widths[i];
        }
    }
    // The left edge of a column, cut to whole units. Callers take Left(column + 1) as the right
    // edge, so neighbours share one edge: with both options off and a block 600 wide, Across runs
    // from 167 to 356, where Depth begins.
    int Left(int column, int blockWidth) const {
        double before = 0;
        for (int i = 0; i < column; ++i) before += width[i];
        return int(before / total * blockWidth);
    }
    int Centre(int column, int blockWidth) const {
        double before = 0;
        for (int i = 0; i < column; ++i) before += width[i];
        return int((before + width[column] / 2) / total * blockWidth);
    }
};

// Blocks of half the page's width use the short names whatever the option says.
bool ShortNames() {
    const GlobalSettings* settings = GlobalSettings::Instance();
    const int format = settings->GetDotSheetFormat();
    return settings->IsUseShortGridNames() || format == kHalves || format == kQuarters;
}

wxString SegmentTitle(FrameAccess* frame) {
    if (frame == nullptr) frame = FrameAccess::Get();
    if (frame == nullptr) return wxString();
    const ProductionSegment* segment = frame->GetProductionInfo().GetSegment(cdz::kCurrentSegment);
    return segment != nullptr ? segment->GetTitle() : wxString();
}

}  // namespace

PrintoutDotSheet::PrintoutDotSheet(FrameAccess* frame, int fontSize, const wxString& title)
    : wxPrintout(title),
      _frame(frame),
      _fontSize(fontSize),
      _sets(DrillSetListSingleton::GetInstance()),
      _performers(PerformerListSingleton::GetInstance()) {
    // Only the face lasts from here: GetPageInfo and DrawDotSheet both set the height again from
    // _fontSize.
    if (cdz::misc::IsChineseLocale()) {
        _font = cdz::print::ChineseFont(11);
    } else {
        _font = wxFont(wxSize(0, 11), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    }
}

PrintoutDotSheet::~PrintoutDotSheet() = default;

bool PrintoutDotSheet::OnBeginDocument(int startPage, int endPage) {
    return wxPrintout::OnBeginDocument(startPage, endPage);
}

// The count is at least 1 once GetPageInfo has run, so a document without performers still prints
// one page, with the notice.
bool PrintoutDotSheet::HasPage(int page) { return page <= _pageCount; }

bool PrintoutDotSheet::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr) {
        wxLogError("PrintoutDotSheet::OnPrintPage: Cannot Create dc.");
        return false;
    }
    DrawDotSheet(dc, page, 0);
    return true;
}

// Has to be called before GetPageInfo to have an effect on the pages. The counts are dropped
// because rows are compared as positions at count 0: with a count left in the end, its own row
// would still come before it and the walk would go on.
void PrintoutDotSheet::SetRange(const SetCountPosition& start, const SetCountPosition& end) {
    _rangeStart = SetCountPosition(start.set, start.subset, 0);
    _rangeEnd = SetCountPosition(end.set, end.subset, 0);
    _useRange = true;
}

// An absent or empty selection falls back to all performers. The caller owns the group either way,
// as the selection is copied and not handed out.
std::unique_ptr<PerformerGroup> PrintoutDotSheet::prv_PerformersToPrint() {
    if (GlobalSettings::Instance()->GetDotSheetPerformers() == 1) {
        if (PerformerGroup* selection = _performers->GetSelection(false); selection != nullptr && !selection->IsEmpty()) {
            return std::make_unique<PerformerGroup>(*selection);
        }
    }
    return std::unique_ptr<PerformerGroup>(_performers->CreateAllPerformersGroup(1, 0));
}

void PrintoutDotSheet::CountPerformers(int* withoutProp, int* withProp, int* waiting) {
    int people = 0, props = 0, staged = 0;
    const auto group = prv_PerformersToPrint();
    for (int i = 0; i < group->GetCount(); ++i) {
        if (auto performer = group->GetPerformerAt(i)) {
            // Asked first, so a performer who waits throughout is counted as waiting alone, even
            // when it is or has a prop.
            if (prv_WaitsThroughout(*performer)) {
                ++staged;
            } else {
                (performer->GetProp() != nullptr || performer->IsProp() ? props : people) += 1;
            }
        }
    }
    if (withoutProp != nullptr) *withoutProp = people;
    if (withProp != nullptr) *withProp = props;
    if (waiting != nullptr) *waiting = staged;
}

// True when the performer is in the staging area at every row of the range, both ends included;
// one row on the field is enough for false.
bool PrintoutDotSheet::prv_WaitsThroughout(const Performer& performer) const {
    // Row by row: a subset it enters the field at gives it a sheet as much as a set does.
    SetCountPosition row = prv_FirstRow();
    const SetCountPosition last = prv_LastRow();
    // The guard bounds the walk should the last row never be met; a step that leads nowhere ends
    // it as well.
    for (int guard = _sets->GetTotalSubsetCount(); guard >= 0; --guard) {
        if (!performer.IsInBullPenAt(row.set, row.subset)) {
            return false;
        }
        if (!(row < last)) {
            break;
        }
        const SetCountPosition before = row;
        prv_NextRow(row.set, row.subset);
        if (row == before) {
            break;
        }
    }
    return true;
}

SetCountPosition PrintoutDotSheet::prv_FirstRow() const { return _useRange ? _rangeStart : SetCountPosition(1, 0, 0); }

// Without a range the rows end at the last set, and at set 1 when there are no sets, so the last
// row never lies before the first.
SetCountPosition PrintoutDotSheet::prv_LastRow() const {
    return _useRange ? _rangeEnd : SetCountPosition(std::max(1, _sets->GetNumberOfSets()), 0, 0);
}

// Moves to the row that follows. The results start out as the present place, so a list that leaves
// them untouched gives the same row back, which the callers take as the end of the drill.
void PrintoutDotSheet::prv_NextRow(int& set, int& subset) const {
    int nextSet = set, nextSubset = subset;
    if (GlobalSettings::Instance()->IsMergeSubsetHalts()) {
        _sets->GetNextNonHaltSubset(set, subset, &nextSet, &nextSubset);
    } else {
        _sets->GetNextSubset(set, subset, &nextSet, &nextSubset);
    }
    set = nextSet;
    subset = nextSubset;
}

// Counts both ends: where the rows are (1,0), (1,1) and (2,0), the range from the first to the
// last has 3, and a range of one place has 1.
int PrintoutDotSheet::prv_CountRows(SetCountPosition from, const SetCountPosition& to) const {
    int rows = 1;
    for (int guard = _sets->GetTotalSubsetCount(); guard > 0 && from < to; --guard) {
        const SetCountPosition before = from;
        prv_NextRow(from.set, from.subset);
        if (from == before) break;
        ++rows;
    }
    return rows;
}

// Jumps by number where prv_NextRow goes step by step: the place becomes a running number, rows is
// added, and the sum is turned back into a place. An offset of 0 means from itself. Both methods
// choose by the same setting, and they must agree on what a row is or split tables would repeat or
// lose rows.
SetCountPosition PrintoutDotSheet::prv_RowAfter(const SetCountPosition& from, int rows) const {
    SetCountPosition row = from;
    int set = row.set, subset = row.subset;
    if (GlobalSettings::Instance()->IsMergeSubsetHalts()) {
        _sets->GetSetAndSubsetFromPage(_sets->GetPageNumber(from.set, from.subset) + rows, &set, &subset);
    } else {
        _sets->GetSetAndSubsetFromIndex(_sets->GetRunningSubsetIndex(from.set, from.subset) + rows, &set, &subset);
    }
    return SetCountPosition(set, subset, 0);
}

void PrintoutDotSheet::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) {
    const int f = std::max(1, _fontSize);
    _font = cdz::view::AtPixelHeight(_font, f);
    // Size 11 gives 60 lines, size 12 gives 55. DrawDotSheet repeats this division to find its
    // scale, so the two must change together.
    const int lines = 660 / f;
    _pages.clear();
    std::vector<DotSheetEntry> current;
    const int format = GlobalSettings::Instance()->GetDotSheetFormat();
    // A slot is the group of performers laid out at the same height or on the same grid. All its
    // blocks are broken at the same rows, so the space is reckoned once per slot.
    const int slotSize = format == kHalves ? 2 : format == kQuarters ? 4 : 1;
    // A quarter has half of the lines, 30 out of 60, because two blocks stand above one another.
    const int area = format == kQuarters ? lines / 2 : lines;
    int left = area;
    // Stores the entries gathered so far as a page and makes the whole area free again.
    const auto closePage = [&] {
        _pages.push_back(current);
        current.clear();
        left = area;
    };
    // Performers waiting in the staging area have no place on the field to print: they are
    // listed apart after the sheets.
    const auto chosen = prv_PerformersToPrint();
    const auto group = std::make_unique<PerformerGroup>("", false, false);
    std::vector<std::string> waiting;
    for (int i = 0; i < chosen->GetCount(); ++i) {
        if (auto performer = chosen->GetPerformerAt(i)) {
            if (prv_WaitsThroughout(*performer)) {
                waiting.push_back(performer->GetName());
            } else {
                group->AddDistinct(performer);
            }
        }
    }
    const int count = group->GetCount();
    // Rounded up, so a last slot may be partly filled: 10 performers in quarters make 3 slots, the
    // last one with 2.
    const int slots = count / slotSize + (count % slotSize != 0 ? 1 : 0);
    const SetCountPosition first = prv_FirstRow();
    const SetCountPosition last = prv_LastRow();
    for (int i = 0; i < slots; ++i) {
        const int d = i * slotSize;
        if (!group->GetPerformerAt(d)) {
            wxLogWarning("PrintoutDotSheet::GetPageInfo performer at %i doesn't exist", d);
            continue;
        }
        // Subsets at which a performer doesn't stop have a row too, so this count holds for
        // everyone in the slot.
        int rows = prv_CountRows(first, last);
        SetCountPosition o = first;
        const auto addEntries = [&](const SetCountPosition& end) {
            for (int k = d; k < d + slotSize && k < count; ++k) {
                if (auto performer = group->GetPerformerAt(k)) {
                    DotSheetEntry entry;
                    entry.rows.SetStart(o);
                    entry.rows.SetEnd(end);
                    // Kept by name and looked up again when drawn; a performer no longer found
                    // then is passed over.
                    entry.performer = performer->GetName();
                    current.push_back(entry);
                }
            }
        };
        // Each pass places the rest of the table, places a part of it or opens a new page. At size
        // 11 in the single format, 100 rows make two pages: 55 rows fill the first, and the 45
        // left fit on the second.
        for (int guard = rows + 2 * _sets->GetTotalSubsetCount() + 4; guard > 0; --guard) {
            // What a block costs besides its rows: two header lines, the column headings and the
            // two foot lines.
            left -= 5;
            if (left >= rows) {
                left -= rows;
                addEntries(last);
                break;
            }
            const bool fresh = left >= area - 5;
            // A new page is taken rather than a split when the table would begin on a page already
            // in use, when the remaining rows fit on one whole page, or when no line is left for a
            // row.
            if ((o == first && !fresh) || rows <= area - 5 || left <= 0) {
                closePage();
                continue;
            }
            const int fit = left;
            rows -= fit;
            // The end is included, hence fit - 1; the next part begins at the row after it.
            const SetCountPosition end = prv_RowAfter(o, fit - 1);
            addEntries(end);
            int set = end.set, subset = end.subset;
            prv_NextRow(set, subset);
            o = SetCountPosition(set, subset, 0);
            closePage();
        }
        // Only the multiple format leaves a page open, and only while 6 lines remain: the 5 a
        // block costs and one row. With 60 lines and 20 rows each, two performers use 50 lines,
        // and the third finds too little room and opens a page.
        if (format != kMultiple || left < 6 || i == slots - 1) closePage();
    }
    // The list takes whole pages: two lines of heading and a blank one, then a line each, and
    // the foot lines a block leaves, which keep the page above its bottom margin.
    if (!current.empty()) closePage();
    // 55 names to a page at size 11. At least 1, as the division below would otherwise be by zero
    // with a very large font.
    const std::size_t perPage = static_cast<std::size_t>(std::max(1, lines - 3 - kFootLines));
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (i > 0 && i % perPage == 0) closePage();
        DotSheetEntry entry;
        entry.performer = waiting[i];
        // The sheets' last page was closed before, so waiting entries don't share a page with
        // sheets, and DrawDotSheet can tell the kind of page from its first entry.
        entry.waiting = true;
        current.push_back(entry);
    }
    if (!current.empty()) closePage();
    _pageCount = std::max<int>(1, static_cast<int>(_pages.size()));
    *minPage = 1;
    *maxPage = _pageCount;
    *selPageFrom = 1;
    *selPageTo = _pageCount;
}

// Finds by halving the longest beginning that fits together with "..". With 8 letters of which 3
// fit, it tries 5 (too wide), 3 (fits), 4 (too wide) and 3 again, which ends the search.
wxString PrintoutDotSheet::CutToWidth(wxDC& dc, const wxString& text, int width) {
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    if (w <= width) return text;
    int low = 1, high = static_cast<int>(text.length());
    bool found = false;
    while (low <= high) {
        const int probe = (low + high + 1) / 2;
        dc.GetTextExtent(text.Left(probe) + "..", &w, &h);
        if (w <= width) {
            found = true;
            if (low == probe) break;
            low = probe;
        } else {
            high = probe - 1;
        }
    }
    // Where not even one letter fits, the first is kept all the same, so the result can then be
    // wider than asked for.
    return (found ? text.Left(low) : text.Left(1)) + "..";
}

// Gathers the texts of one table row without drawing. A name that isn't found still gives a row
// with its set label and counts, but without position or step size.
PrintoutDotSheet::Row PrintoutDotSheet::MakeRow(const std::string& name, int set, int subset) {
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    Row row;
    row.set = sets->GetSetSubsetLabel(set, subset);
    if (sets->HasRehearsalMark(set, subset)) row.rehearsalMark = sets->GetRehearsalMarkText(set, subset);
    // The very first row has nothing before it to count from, so its cell stays empty; in the same
    // way the last set has no counts out and no step size.
    if (set > 1 || subset > 0) row.countsIn = wxString::Format("%i", sets->GetCountsFromPreviousSubset(set, subset));
    std::shared_ptr<Performer> performer = PerformerListSingleton::GetInstance()->GetPerformerByName(name);
    // Comes before the HasSubset test, so a performer in the staging area is shown as waiting
    // whatever that test would say.
    if (performer && performer->IsInBullPenAt(set, subset)) {
        // Its row beside the field is no place on it.
        row.waiting = true;
        row.stops = false;
    } else if (performer && performer->HasSubset(set, subset)) {
        const VECTOR3 at = performer->ComputePositionAt(set, sets->GetSubsetStartCount(set, subset, 0));
        // Returns the left-right text and fills row.depth with the front-back one.
        row.across = Gui::Instance()->GetReadablePosition(at, row.depth, ShortNames());
    } else {
        row.stops = false;
    }
    if (set < sets->GetNumberOfSets()) {
        row.countsOut = wxString::Format("%i", sets->GetCountsToNextSubset(set, subset));
        if (performer) {
            const float step = performer->GetLargestStepSize(set, subset);
            row.stepSize = PerformerListSingleton::GetStepSizeText(step);
            row.stepSizeClass = PerformerListSingleton::GetStepSizeClass(step);
        }
    }
    return row;
}

// Draws one performer's table with y as its top and leaves y at the top of the block that may
// follow. The caller must have checked that the performer exists and have set the brush and pen
// for the shaded rows, as DrawDotSheet does.
void PrintoutDotSheet::prv_DrawBlock(wxDC& dc, const DotSheetEntry& entry, int x0, int& y, int Wb) {
    const GlobalSettings* settings = GlobalSettings::Instance();
    const int f = std::max(1, _fontSize);
    // The text height and 6 units of space. DrawDotSheet works its scale out from the same f + 6.
    const int lh = f + 6;
    std::shared_ptr<Performer> performer = _performers->GetPerformerByName(entry.performer);
    const Columns columns(settings->IsShowRehearsalMark(), settings->IsShowStepSize());
    const bool allBlack = settings->IsAllTextBlack();
    const wxColour grey(110, 110, 110);

    // _font is shared by the whole printout, so the bold put on here is taken off again after the
    // headings.
    _font.SetWeight(wxFONTWEIGHT_BOLD);
    prv_SetFont(dc, _font);
    dc.SetTextForeground(*wxBLACK);
    // Each header line holds a text at the left and one at the right of the block; where
    // both do not fit, the right one keeps at most a third and the left one the rest.
    const int gap = 2 * f;
    const auto headerLine = [&](const wxString& left, const wxString& right,
                                const std::function<wxString(int)>& shorten = nullptr) {
        const int leftWidth = prv_Extent(dc, left).x;
        const int rightWidth = right.empty() ? 0 : prv_Extent(dc, right).x;
        int rightRoom = rightWidth, leftRoom = Wb;
        if (rightWidth > 0 && leftWidth + gap + rightWidth > Wb) {
            // The right text gets a third, or more if the left one leaves it. In a block of 600
            // with a gap of 22, texts of 500 and 250 get 378 and 200, while texts of 200 and 450
            // get 200 and 378.
            rightRoom = std::min(rightWidth, std::max(Wb / 3, Wb - gap - leftWidth));
        }
        if (rightRoom > 0) {
            leftRoom = Wb - gap - rightRoom;
            prv_DrawInCell(dc, _font, right, x0 + Wb - rightRoom, rightRoom, Align::kRight, y);
        }
        prv_DrawInCell(dc, _font, shorten ? shorten(leftRoom) : left, x0, leftRoom, Align::kLeft, y);
    };
    const wxString label = wxString::FromUTF8(performer->GetTag());
    const wxString name = performer->GetDisplayName();
    const wxString tail = _("  Label: ") + label;
    // A performer without a name is headed by its label alone, as in the list of those waiting.
    const bool named = settings->IsShowRealNames() && !name.empty();
    const wxString who = named ? _("Name: ") + name + tail : _("Label: ") + label;
    // The label is what finds a performer's sheet: where the line cannot hold both even at
    // the smallest size a cell draws, the name gives way (cut, then left out) before the label.
    const auto shortenWho = [&](int room) -> wxString {
        if (!named || prv_Extent(dc, who).x <= room) return who;
        // Measured at the smallest height because prv_DrawInCell shrinks a text that far before
        // cutting it; only what is too wide even then has to lose part of the name.
        prv_SetFont(dc, cdz::view::AtPixelHeight(_font, prv_SmallestHeight(_font)));
        wxString shown = who;
        if (prv_Extent(dc, who).x > room) {
            const int nameRoom = room - prv_Extent(dc, _("Name: ") + tail).x;
            // The name stays as long as its first letter and ".." fit beside the label.
            shown = nameRoom >= prv_Extent(dc, name.Left(1) + "..").x
                        ? _("Name: ") + CutToWidth(dc, name, nameRoom) + tail
                        : _("Label: ") + label;
        }
        // prv_DrawInCell measures with the font that is set, so the normal height has to be back
        // before it gets the text.
        prv_SetFont(dc, _font);
        return shown;
    };
    headerLine(who, SegmentTitle(_frame), shortenWho);
    y += lh;
    headerLine(_("Printed on: ") + wxDateTime::Now().Format("%Y.%m.%d"), "Cadenzia");
    y += lh;
    const bool shortNames = ShortNames();
    wxString acrossHeading = _("Left-Right"), depthHeading = _("Front-Back");
    if (settings->IsStepfolioNextFormat()) {
        const auto name = [&](int index) { return settings->GetShownGridName(index, shortNames); };
        acrossHeading = name(GlobalSettings::kStageLeft) + "-" + name(GlobalSettings::kStageRight);
        depthHeading = name(GlobalSettings::kFrontHash) + "-" + name(GlobalSettings::kBackHash);
    }
    // A cell is its column less a padding at the right (centred texts: half on each side),
    // so that neighbouring texts never touch.
    const int pad = std::max(2, f / 2);
    const auto leftCell = [&](const wxFont& font, int column, const wxString& text) {
        const int left = columns.Left(column, Wb);
        prv_DrawInCell(dc, font, text, x0 + left, columns.Left(column + 1, Wb) - left - pad, Align::kLeft, y);
    };
    const auto centredCell = [&](const wxFont& font, int column, const wxString& text) {
        const int left = columns.Left(column, Wb);
        prv_DrawInCell(dc, font, text, x0 + left + pad / 2, columns.Left(column + 1, Wb) - left - pad,
                       Align::kCentre, y);
    };
    leftCell(_font, Columns::Set, _("Set"));
    if (settings->IsShowRehearsalMark()) leftCell(_font, Columns::RM, _("RM"));
    centredCell(_font, Columns::CtsIn, _("Cts In"));
    leftCell(_font, Columns::Across, acrossHeading);
    leftCell(_font, Columns::Depth, depthHeading);
    centredCell(_font, Columns::CtsOut, _("Cts Out"));
    if (settings->IsShowStepSize()) centredCell(_font, Columns::StepSize, _("Stepsize"));
    _font.SetWeight(wxFONTWEIGHT_NORMAL);
    prv_SetFont(dc, _font);

    const int sets = _sets->GetNumberOfSets();
    int set = entry.rows.GetStart().set, subset = entry.rows.GetStart().subset;
    bool havePrevious = false;
    VECTOR3 previous;
    // The line moves down before each row, which takes the first one below the headings, and it
    // doesn't move for a missing subset, so no gap is left.
    for (int row = 1, guard = _sets->GetTotalSubsetCount() + 1; guard > 0; ++row, --guard) {
        if (!_sets->SubsetExists(set, subset)) {
            wxLogWarning("Performer: %s Subset (%i, %i) is not in range!", performer->GetTag(), set, subset);
        } else {
            y += lh;
            if (row % 2 == 1) {
                // Comes before the texts, which it would cover otherwise. The band starts 3 above
                // the text and is 6 taller than it, so 3 remain below.
                dc.DrawRectangle(x0, y - 3, Wb, lh);
            }
            const Row cells = MakeRow(entry.performer, set, subset);
            leftCell(_font, Columns::Set, cells.set);
            if (cells.stops) {
                const VECTOR3 at =
                    performer->ComputePositionAt(set, _sets->GetSubsetStartCount(set, subset, 0));
                // A hold is the same place as in the last row with a stop; rows without one in
                // between don't matter. Nothing carries over from an earlier block, so the first
                // such row of a continued table is not greyed.
                const bool hold = havePrevious && at[0] == previous[0] && at[1] == previous[1] && at[2] == previous[2];
                if (hold && !allBlack) dc.SetTextForeground(grey);
                leftCell(_font, Columns::Across, cells.across);
                leftCell(_font, Columns::Depth, cells.depth);
                dc.SetTextForeground(*wxBLACK);
                previous = at;
                havePrevious = true;
            } else {
                if (!allBlack) dc.SetTextForeground(grey);
                // The message is centred across both position columns and reaches equally far to
                // each side, up to the nearer limit. With both options off, a block of 600 and
                // size 11, the middle is 349 and half is 165, so the text has 184 to 514.
                const int middle =
                    (columns.Centre(Columns::Across, Wb) + columns.Centre(Columns::Depth, Wb)) / 2;
                const int half = std::min(middle - columns.Left(Columns::Across, Wb),
                                          columns.Left(Columns::CtsOut, Wb) - middle) - pad / 2;
                prv_DrawInCell(dc, _font,
                               cells.waiting ? _("Not on the field: waiting in the staging area")
                                             : _("You don't stop on this subset"),
                               x0 + middle - half, 2 * half, Align::kCentre, y);
                dc.SetTextForeground(*wxBLACK);
            }
            if (settings->IsShowRehearsalMark() && !cells.rehearsalMark.empty()) {
                const int width = columns.Left(Columns::RM + 1, Wb) - columns.Left(Columns::RM, Wb) - pad;
                // Drawn at full size and cut, where the other cells shrink their text first.
                dc.DrawText(CutToWidth(dc, cells.rehearsalMark, width), x0 + columns.Left(Columns::RM, Wb), y);
            }
            if (!cells.countsIn.empty()) centredCell(_font, Columns::CtsIn, cells.countsIn);
            if (!cells.countsOut.empty()) centredCell(_font, Columns::CtsOut, cells.countsOut);
            if (settings->IsShowStepSize() && !cells.stepSize.empty()) {
                // Weighed by the step itself: the text is in the user's language.
                const int size = settings->IsExpressiveStepSize() ? cells.stepSizeClass : 0;
                wxFont font(_font);
                if (size != 0) {
                    font.SetWeight(size < 0 ? wxFONTWEIGHT_LIGHT : wxFONTWEIGHT_BOLD);
                    // At a height of 11 the light text gets 9 and the bold one 12. The font is set
                    // on the DC at once, since prv_DrawInCell takes its measure from there.
                    font = cdz::view::AtPixelHeight(font, int(_font.GetPixelSize().y * (size < 0 ? 0.85 : 1.15)));
                    prv_SetFont(dc, font);
                }
                centredCell(font, Columns::StepSize, cells.stepSize);
                if (size != 0) prv_SetFont(dc, _font);
            }
        }
        // Tested after the row is drawn, so the end row is part of the table.
        if (SetCountPosition(set, subset, 0) >= entry.rows.GetEnd()) break;
        if (set >= sets) {
            wxLogError("set is out of range. set=%d, totalSets=%d", set, sets);
            break;
        }
        // Packs the place into one number to see whether the step led anywhere; a repeated place
        // would otherwise be drawn until the guard ran out.
        const int before = set * 100000 + subset;
        prv_NextRow(set, subset);
        if (set * 100000 + subset == before) break;
    }
    // One line for the row just drawn and one left blank. The block thus moves y by its rows and 4
    // lines, one fewer than GetPageInfo reckons, so stacked blocks stay within the page.
    y += 2 * lh;
}

// Draws one page, numbered from 1, onto any DC. A pageWidth of 0 takes the width from the DC
// itself. Origin, scale, font and colours are set anew at each call, so pages can be drawn in any
// order.
void PrintoutDotSheet::DrawDotSheet(wxDC* dc, int page, int pageWidth) {
    if (dc == nullptr) return;
    const int f = std::max(1, _fontSize);
    const int lines = 660 / f;
    _font = cdz::view::AtPixelHeight(_font, f);
    _font.SetWeight(wxFONTWEIGHT_NORMAL);
    dc->SetTextBackground(wxColour(0, 0, 0, 0));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int dcWidth = 0, dcHeight = 0;
    dc->GetSize(&dcWidth, &dcHeight);
    const double P = pageWidth > 0 ? pageWidth : dcWidth;
    const double Hd = dcHeight;
    const wxPageSetupDialogData& setup = DrillPanel::GetPageSetup();
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    const double pw = std::max(1, setup.GetPaperSize().x);
    // Device units per millimetre, as margins and paper are in millimetres: 794 pixels for 210 mm
    // give about 3.78, and a margin of 10 mm starts the text at 37.
    const double c = P / pw;
    dc->SetDeviceOrigin(int(topLeft.x * c), int(topLeft.y * c));
    // The lines that carry text fill the paper between the two margins; the foot lines fall in
    // the bottom margin.
    const int textLines = std::max(1, lines - kFootLines);
    // Stretches the text lines to the height between the margins. With 1123 pixels, margins of 10
    // mm and size 11, 1047 pixels are shared by 58 lines of 17 units, a scale of about 1.06.
    // Margins taller than the page would turn it negative, hence the fallback to 1.
    double s = (Hd - (topLeft.y + bottomRight.y) * c) / (double(f + 6) * textLines);
    if (s <= 0) s = 1;
    dc->SetUserScale(s, s);
    // Text widths hold for one kind of DC, scale and resolution; when any of these changes, the
    // stored ones are thrown away.
    const wxString context = wxString::Format("%s %g %d", typeid(*dc->GetImpl()).name(), s, dc->GetPPI().x);
    if (context != _contextKey) {
        _contextKey = context;
        _extents.clear();
    }
    // Has to follow the new context key, which it builds into the key for the widths.
    prv_SetFont(*dc, _font);
    // From here on sizes are in user units, so the device sizes are divided by the scale.
    const int W = int((P - (topLeft.x + bottomRight.x) * c) / s);
    const int H = int((Hd - (topLeft.y + bottomRight.y) * c) / s);
    const int format = GlobalSettings::Instance()->GetDotSheetFormat();
    const bool split = format == kHalves || format == kQuarters;
    // Side-by-side blocks keep a gutter of two text heights between them.
    const int gutter = split ? 2 * f : 0;
    // A width of 700 at size 11 leaves two blocks of 339 with 22 between them; the right one
    // starts at W - Wb, which is 361.
    const int Wb = split ? (W - gutter) / 2 : W;

    if (_pages.empty() || page < 1 || page > static_cast<int>(_pages.size())) {
        wxFont big(_font);
        big = cdz::view::AtPixelHeight(big, 2 * f);
        prv_SetFont(*dc, big);
        dc->SetTextForeground(*wxBLACK);
        prv_DrawCentred(*dc, _("No dots to display"), W / 2, dcHeight / 2);
        return;
    }
    if (!_pages[page - 1].empty() && _pages[page - 1].front().waiting) {
        dc->SetTextForeground(*wxBLACK);
        prv_DrawWaitingList(*dc, _pages[page - 1], W);
        return;
    }
    dc->SetBrush(wxBrush(wxColour(220, 220, 220)));
    dc->SetPen(*wxTRANSPARENT_PEN);
    int y = 0;
    int column = 0;
    for (const DotSheetEntry& entry : _pages[page - 1]) {
        // A performer that is gone takes no place on the page: the next one moves up into it.
        if (!_performers->GetPerformerByName(entry.performer)) continue;
        const int x0 = column == 1 || column == 3 ? W - Wb : 0;
        prv_DrawBlock(*dc, entry, x0, y, Wb);
        if (format == kHalves) {
            column = (column + 1) % 2;
        } else if (format == kQuarters) {
            column = (column + 1) % 4;
        }
        // Quarters are filled top left, top right, bottom left, bottom right: y returns to 0 for
        // the second and to half the height for the third and fourth. In the single and multiple
        // formats column stays 0, and y runs on from the block above.
        if (column == 1) y = 0;
        if (column == 2 || column == 3) y = H / 2;
    }
}

// Uses three lines before the first name (heading, sentence, blank), the same three that
// GetPageInfo takes off when it fills these pages.
void PrintoutDotSheet::prv_DrawWaitingList(wxDC& dc, const std::vector<DotSheetEntry>& entries, int width) {
    const int lh = std::max(1, _fontSize) + 6;
    const bool names = GlobalSettings::Instance()->IsShowRealNames();
    int y = 0;
    _font.SetWeight(wxFONTWEIGHT_BOLD);
    prv_SetFont(dc, _font);
    prv_DrawInCell(dc, _font, _("Not on the field: waiting in the staging area"), 0, width, Align::kLeft, y);
    _font.SetWeight(wxFONTWEIGHT_NORMAL);
    prv_SetFont(dc, _font);
    y += lh;
    prv_DrawInCell(dc, _font, _("These performers have no dots on the field and no dot sheet."), 0, width,
                   Align::kLeft, y);
    y += lh;
    for (const DotSheetEntry& entry : entries) {
        std::shared_ptr<Performer> performer = _performers->GetPerformerByName(entry.performer);
        if (!performer) continue;
        y += lh;
        const wxString label = _("Label: ") + wxString::FromUTF8(performer->GetTag());
        const wxString name = performer->GetDisplayName();
        // The label comes first because a line that is too long is cut at its end, which costs the
        // name and not the label.
        const wxString line = names && !name.empty() ? label + _("  Name: ") + name : label;
        prv_DrawInCell(dc, _font, line, 0, width, Align::kLeft, y);
    }
}

// Sets the font and the key for the widths together. A font set directly on the DC before a call
// of prv_Extent would make it return the widths of another font.
void PrintoutDotSheet::prv_SetFont(wxDC& dc, const wxFont& font) {
    dc.SetFont(font);
    _extentKey = _contextKey + "\n" + font.GetNativeFontInfoDesc() + "\n";
}

// Each text is measured once per font and context and then looked up. It relies on prv_SetFont
// having set the font now in use.
wxSize PrintoutDotSheet::prv_Extent(wxDC& dc, const wxString& text) {
    const wxString key = _extentKey + text;
    auto found = _extents.find(key);
    if (found == _extents.end()) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        found = _extents.emplace(key, wxSize(w, h)).first;
    }
    return found->second;
}

void PrintoutDotSheet::prv_DrawCentred(wxDC& dc, const wxString& text, int x, int y) {
    dc.DrawText(text, x - prv_Extent(dc, text).x / 2, y);
}

// Seven tenths of the height, rounded down: 7 for a height of 11.
int PrintoutDotSheet::prv_SmallestHeight(const wxFont& font) { return std::max(1, font.GetPixelSize().y * 7 / 10); }

// Expects font to be set on the DC already and leaves it set on return, even if a smaller one was
// used. An empty text or a cell without width draws nothing.
void PrintoutDotSheet::prv_DrawInCell(wxDC& dc, const wxFont& font, const wxString& text, int left, int width,
                                      Align align, int y) {
    if (text.empty() || width <= 0) return;
    wxString shown = text;
    int textWidth = prv_Extent(dc, text).x;
    const bool smaller = textWidth > width;
    if (smaller) {
        // Smaller, down to the smallest height a cell draws; what is still too wide is cut.
        const int height = font.GetPixelSize().y;
        const int floor = prv_SmallestHeight(font);
        // Starts from the height that proportion suggests and goes down, because widths don't
        // follow the height exactly. At height 11, a text of 130 in a cell of 100 is tried at 8
        // and then at 7; if it is still too wide it is cut at 7.
        for (int fitted = std::max(floor, int(double(height) * width / textWidth)); fitted >= floor; --fitted) {
            prv_SetFont(dc, cdz::view::AtPixelHeight(font, fitted));
            textWidth = prv_Extent(dc, text).x;
            if (textWidth <= width) break;
        }
        if (textWidth > width) {
            shown = CutToWidth(dc, text, width);
            textWidth = prv_Extent(dc, shown).x;
        }
    }
    int x = left;
    if (align == Align::kCentre) x = left + (width - textWidth) / 2;
    if (align == Align::kRight) x = left + width - textWidth;
    dc.DrawText(shown, x, y);
    if (smaller) prv_SetFont(dc, font);
}

namespace cdz::print {

// Writes pages firstPage to lastPage, both included. GetPageInfo must have run on the printout, as
// the page count and the pages come from it.
PdfExport WriteDotSheetsPdf(PrintoutDotSheet& printout, int firstPage, int lastPage, const wxString& path,
                            const wxPrintData& printData, const std::function<bool(int)>& progress) {
    PdfExport result;
    if (firstPage < 1 || lastPage > printout.GetPageCount() || firstPage > lastPage) {
        result.error = wxString::Format(_("There are no dot-sheet pages %d to %d to write: there are %d pages."),
                                        firstPage, lastPage, printout.GetPageCount());
        return result;
    }
    wxPrintData data(printData);
    // The sheets are upright whatever the print data says; the change is made to a copy, so the
    // caller's settings stay.
    data.SetOrientation(wxPORTRAIT);
    data.SetFilename(path);
    PdfDC dc(data);
    if (!dc.IsOk() || !dc.StartDoc(_("Saving ..."))) {
        result.error = dc.GetError();
        return result;
    }
    for (int page = firstPage; page <= lastPage; ++page) {
        dc.StartPage();
        printout.DrawDotSheet(&dc, page, 0);
        dc.EndPage();
        // Reports pages finished, not page numbers: writing 3 to 7 reports 1 to 5. A false answer
        // stops after the page just ended, and without a callback all pages are written.
        if (progress && !progress(page - firstPage + 1)) {
            result.stopped = true;
            break;
        }
    }
    // Reached after a stop as well as after the last page; stopped is already set in the result by
    // then.
    FinishPdf(dc, result);
    return result;
}

}  // namespace cdz::print
