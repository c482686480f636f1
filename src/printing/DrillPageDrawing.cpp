// The drawing of a drill page: the same routine for the screen, the printer's
// page bitmap and PDF documents.
#include "foundation/Ids.h"
#include "view/FrameAccess.h"
#include "foundation/Misc.h"
#include "foundation/PagePainter.h"
#include "performers/Performer.h"
#include "motion/Bezier.h"
#include "performers/PerformerListSingleton.h"
#include "printing/DrillPanel.h"
#include "printing/HighlightTextCtrl.h"
#include "printing/PdfDC.h"
#include "printing/PrintHelpers.h"
#include "view/PixelHeightFont.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/ProductionSegment.h"
#include "sets/Subset.h"
#include "view/GUI.h"

#include <wx/control.h>
#include <wx/datetime.h>
#include <wx/dc.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The frame's production, or none (a page drawn without the main window).
const ProductionInfo* PageProduction() {
    FrameAccess* frame = FrameAccess::Get();
    return frame != nullptr ? &frame->GetProductionInfo() : nullptr;
}

wxString SegmentText(const wxString& (ProductionSegment::*get)() const) {
    const ProductionInfo* production = PageProduction();
    const ProductionSegment* segment = production != nullptr ? production->GetSegment(cdz::kCurrentSegment) : nullptr;
    return segment != nullptr ? (segment->*get)() : wxString();
}

}  // namespace

void DrillPanel::DrawDrillPage(wxDC& dc) {
    // Our PDF context places text by its top and measures in screen pixels, like
    // the screen: the page is drawn alike, and only its notes, gap and pictures differ.
    _pdfOutput = dynamic_cast<PdfDC*>(&dc) != nullptr;
    SetDrillSet(cdz::kCurrentSet);
    const wxSize size = dc.GetSize();
    SetPageSize(size.x, size.y);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (IsOnScreen()) {
        DrawDeskTexture(dc, _pageWidth);
    }
    const wxPageSetupDialogData& setup = GetPageSetup();
    const double p = _pixelsPerMM;
    const double leftMM = setup.GetMarginTopLeft().x, topMM = setup.GetMarginTopLeft().y;
    const double rightMM = setup.GetMarginBottomRight().x;
    const int L = int(leftMM * p), T = int(topMM * p);
    const double R = rightMM * p;
    const int W = _printableWidth, H = _printableHeight;
    dc.SetDeviceOrigin(L, T);
    const int h10 = H / 10;
    const int gap = GetFieldTopGap();
    _fieldOrigin = wxPoint(L, int(gap + h10 + topMM * p));
    double sx = 1.0, sy = 1.0;
    dc.GetUserScale(&sx, &sy);

    // The logo at the right of the header band.
    prv_ReadPictures();
    if (_logo.IsOk() && _logo.GetHeight() > 0) {
        const int lh = int(h10 * 0.75);
        const int lw = int(double(_logo.GetWidth()) * lh / _logo.GetHeight());
        const double scale = double(lh) / _logo.GetHeight();
        const int o = int(p * 10.3);
        dc.SetDeviceOrigin(W - lw + o, o);
        dc.SetUserScale(scale, scale);
        dc.DrawBitmap(_logo, 0, 0, false);
        dc.SetDeviceOrigin(L, T);
        dc.SetUserScale(sx, sy);
    }
    prv_DrawHeader(dc, h10);
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    const bool locked = subset != nullptr && subset->IsPageViewLocked();
    if (IsOnScreen() && locked) {
        DrawLockIcon(dc, h10);
    }
    if (h10 / 6 > 0) {
        _textFont = cdz::view::AtPixelHeight(_textFont, h10 / 6);
    }
    _textFont.SetWeight(wxFONTWEIGHT_NORMAL);
    dc.SetFont(_textFont);
    prv_DrawNotes(dc, h10);

    // The count strip at the right of the header band.
    const double u = h10 / 13.6;
    dc.SetDeviceOrigin(int(_pageWidth - R - 95 * u), int(h10 - 3.8 * u + topMM * p));
    DrawCountStrip(dc, u, false);
    dc.SetDeviceOrigin(0, 0);
    dc.DestroyClippingRegion();

    const wxRect fieldArea(_fieldOrigin, wxSize(W, H - 2 * h10));
    dc.SetClippingRegion(fieldArea);
    const std::vector<const Performer*> leftOut = DrawPageContent(dc, _pdfOutput, fieldArea);
    if (Group* group = _groups.FindGroup("DrillPanel")) {
        for (int i = 0; i < group->GetCount(); ++i) {
            if (auto* draw = dynamic_cast<DrillPanelGOFunction*>(group->GetObjectAt(i).get())) {
                draw->Call(*this, dc);
            }
        }
    }
    dc.DestroyClippingRegion();
    dc.SetDeviceOrigin(0, 0);
    dc.SetUserScale(sx, sy);
    prv_DrawPerformersOffPage(dc, fieldArea, leftOut);

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // One pixel at 96 pixels an inch, as thick on the printer's finer page as on screen and in the PDF.
    const int frameWidth = std::max(1, int(std::lround(p * 25.4 / 96)));
    wxPen frame(IsOnScreen() && locked ? *wxRED : *wxBLACK, frameWidth, wxPENSTYLE_SOLID);
    frame.SetCap(wxCAP_BUTT);
    dc.SetPen(frame);
    dc.DrawRectangle(fieldArea);
}

void DrillPanel::prv_DrawHeader(wxDC& dc, int h10) {
    const ProductionInfo* production = PageProduction();
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    _textFont.SetWeight(wxFONTWEIGHT_NORMAL);
    if (h10 / 3 > 0) {
        _textFont = cdz::view::AtPixelHeight(_textFont, h10 / 3);
    }
    dc.SetFont(_textFont);
    cdz::misc::DrawTextAt(&dc, production != nullptr ? production->GetName() : wxString(), wxPoint(0, 0), false);
    cdz::misc::DrawTextAt(&dc, SegmentText(&ProductionSegment::GetTitle), wxPoint(0, h10 / 3), false);
    if (h10 / 6 > 0) {
        _textFont = cdz::view::AtPixelHeight(_textFont, h10 / 6);
    }
    dc.SetFont(_textFont);
    cdz::misc::DrawTextAt(&dc, SegmentText(&ProductionSegment::GetWriter), wxPoint(0, 2 * (h10 / 3)), false);
    dc.SetFont(_textFont.Bold());
    cdz::misc::DrawTextAt(&dc, _("Printed on: ") + wxDateTime::Now().Format("%Y.%m.%d"),
                          wxPoint(0, 2 * (h10 / 3) + h10 / 6), false);
}

void DrillPanel::prv_DrawNotes(wxDC& dc, int h10) {
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    const wxString notes = subset != nullptr ? subset->GetNotes() : wxString();
    const wxPageSetupDialogData& setup = GetPageSetup();
    const double p = _pixelsPerMM;
    const int L = int(setup.GetMarginTopLeft().x * p);
    const double top = setup.GetMarginTopLeft().y * p;
    const int W = _printableWidth, H = _printableHeight;
    if (_pdfOutput) {
        // Flowed over at most six lines of the band.
        const auto [wrapped, breaks] = notes.empty() ? std::pair<wxString, int>() : prv_FormatTextBoxString(dc, notes, W);
        (void)breaks;
        wxStringTokenizer lines(wrapped, "\n", wxTOKEN_RET_EMPTY_ALL);
        const int lineHeight = std::max(1, h10 / 6);
        int y = int(H + top - h10 + 2 * p);
        for (int i = 0; i < 6 && lines.HasMoreTokens(); ++i, y += lineHeight) {
            dc.DrawText(lines.GetNextToken(), L, y);
        }
        return;
    }
    if (_printing) {
        dc.SetDeviceOrigin(L, int(H + top - h10));
        dc.SetClippingRegion(0, 0, W, h10 + 24);
        dc.DrawText(notes, 0, 5);
        dc.DestroyClippingRegion();
        dc.SetDeviceOrigin(L, int(top));
        return;
    }
    // On screen the editor shows the notes.
    _notesEditor->ChangeValue(notes);
    _notesEditor->SetInsertionPointEnd();
    _notesEditor->Move(L, int(H + top - h10 + 5.0));
    _notesEditor->SetSize(wxSize(W, h10 + 24));
    _notesEditor->SetFont(_textFont);
    ShowNotesEditor(true);
}

std::vector<const Performer*> DrillPanel::DrawPageContent(wxDC& dc, bool /*pdf*/, const wxRect& fieldArea) {
    if (_drillSet == nullptr) return {};
    const double s = _pageScale;
    const PageView view = GetPageView();
    const VECTOR2 t = view.translation;
    const double z = view.zoom.second * s;
    dc.SetDeviceOrigin(int(t[0] * s), int(GetFieldTopGap() + t[1] * s));
    dc.SetUserScale(z, z);
    // Text goes by its top on every context here, so the content is drawn as for the screen.
    // The field is alike on every page of a document: the document holds it once.
    if (auto* pdf = dynamic_cast<PdfDC*>(&dc)) {
        pdf->DrawShared("field", [](wxDC& field) { Gui::Instance()->DrawCanvasImage(&field, false); });
    } else {
        Gui::Instance()->DrawCanvasImage(&dc, false);
    }
    std::vector<const Performer*> leftOut = PerformerListSingleton::GetInstance()->DrawPerformersOnPage(
        dc, false, cdz::kCurrentSet, cdz::kCurrentSubset, &fieldArea);
    DrawTextBoxes(dc, false);
    DrawArrows(dc);
    return leftOut;
}

void DrillPanel::prv_DrawPerformersOffPage(wxDC& dc, const wxRect& fieldArea,
                                           const std::vector<const Performer*>& leftOut) {
    if (_drillSet == nullptr) return;
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    const PageView view = GetPageView();
    const double s = _pageScale;
    const double z = view.zoom.second * s;
    const wxPoint offset = PagePainter::Get().GetCanvasImageOffset();
    wxArrayString beyond;
    // Those still waiting in the staging area are no part of the picture: counted, not named.
    int waiting = 0;
    // Staging rows the page does show: the count then names only the others.
    int waitingShown = 0;
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        if (!performer || !performer->IsDisplayed() || !performer->HasSubset(set, subset)) continue;
        const VECTOR3 at = performer->GetPosition();
        const double x = view.translation[0] * s + z * (at[0] * 100.0 + offset.x);
        const double y = GetFieldTopGap() + view.translation[1] * s + z * (-at[1] * 100.0 + offset.y);
        if (performer->IsInBullPenAt(set, subset)) {
            // Shown only when drawn whole: one the page's edge would cut was left out.
            const bool drawn = std::find(leftOut.begin(), leftOut.end(), performer.get()) == leftOut.end();
            (drawn ? waitingShown : waiting) += 1;
            continue;
        }
        if (!fieldArea.Contains(int(std::floor(x)), int(std::floor(y)))) {
            // A performer without a label is named by its number.
            const wxString label = performer->GetLabel();
            beyond.Add(label.empty() ? wxString::FromUTF8(performer->GetName()) : label);
        }
    }
    if (beyond.empty() && waiting == 0) return;
    // A line at the foot of the field area, on white, cut to its width.
    const int h10 = _printableHeight / 10;
    wxFont font = _textFont;
    if (h10 / 6 > 0) font = cdz::view::AtPixelHeight(font, h10 / 6);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    wxString staged;
    if (waiting > 0 && waitingShown > 0) {
        staged = wxString::Format(wxPLURAL("%d more performer waits in the staging area, beyond this page. ",
                                           "%d more performers wait in the staging area, beyond this page. ", waiting),
                                  waiting);
    } else if (waiting > 0) {
        staged = wxString::Format(
            wxPLURAL("%d performer waits in the staging area. ", "%d performers wait in the staging area. ", waiting),
            waiting);
    }
    const wxString head =
        beyond.empty() ? staged
                       : staged + wxString::Format(wxPLURAL("%d performer is beyond this page: ",
                                                            "%d performers are beyond this page: ", int(beyond.size())),
                                                   int(beyond.size()));
    // The line found is most often the last one measured: that measure sizes the band.
    wxString measured;
    wxSize extent;
    const auto measure = [&](const wxString& text) {
        if (measured.empty() || text != measured) {
            measured = text;
            extent = dc.GetTextExtent(text);
        }
        return extent;
    };
    const wxString line =
        FitNamesLine(head, beyond, fieldArea.width - 8, [&](const wxString& text) { return measure(text).GetWidth(); });
    measure(line);
    const wxRect band(fieldArea.x + 1, fieldArea.GetBottom() - extent.y - 4, std::min(extent.x + 8, fieldArea.width - 2),
                      extent.y + 4);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(band);
    dc.SetTextForeground(*wxBLACK);
    dc.SetClippingRegion(band);
    dc.DrawText(line, band.x + 4, band.y + 2);
    dc.DestroyClippingRegion();
}

wxString DrillPanel::FitNamesLine(const wxString& head, const wxArrayString& names, int room,
                                  const std::function<int(const wxString&)>& width) {
    const size_t count = names.size();
    const auto piece = [&names](size_t i) { return i == 0 ? names[0] : ", " + names[i]; };
    const auto tail = [count](size_t shown) {
        return shown < count ? wxString::Format(_(" and %d more"), int(count - shown)) : wxString();
    };
    const auto line = [&](size_t shown) {
        wxString text = head;
        for (size_t i = 0; i < shown; ++i) text += piece(i);
        return text + tail(shown);
    };
    // The first name always goes in; each later one while the line naming it, with the count
    // of those still left, fits. Measuring that whole line for every name costs the square of
    // their number: the widths of the pieces are added instead, each measured once, to find
    // where the line ends, and only the lines about that end are measured whole.
    if (count == 0) return head;
    size_t shown = 1;
    int prefix = width(head + piece(0));
    // Later counts are no longer than twice the first: measured only near the edge.
    const int tailBound = count > 1 ? 2 * width(tail(1)) : 0;
    while (shown < count) {
        const int next = prefix + width(piece(shown));
        if (next + tailBound > room && next + width(tail(shown + 1)) > room) break;
        prefix = next;
        ++shown;
    }
    // Pieces measured apart may sum to a little more or less than the line they make: the
    // lines about the end found are measured whole. Naming the last one drops the count, so
    // the line naming all may fit where the one before, with " and 1 more", did not.
    std::map<size_t, bool> fits;
    const auto lineFits = [&](size_t n) {
        auto known = fits.find(n);
        if (known == fits.end()) known = fits.emplace(n, width(line(n)) <= room).first;
        return known->second;
    };
    while (shown < count && lineFits(shown + 1)) ++shown;
    while (shown > 1 && (!lineFits(shown) || (shown == count && shown > 2 && !lineFits(shown - 1)))) --shown;
    return line(shown);
}

void DrillPanel::DrawArrows(wxDC& dc) {
    if (_drillSet == nullptr) return;
    Subset* subset = _drillSet->GetSubset(cdz::kCurrentSubset);
    if (subset == nullptr) return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    const wxPoint head[3] = {wxPoint(0, 10), wxPoint(20, -10), wxPoint(-20, -10)};
    for (const auto& arrow : subset->GetArrows()) {
        if (!arrow || arrow->GetNodeCount() < 2) continue;
        const VECTOR3 a3 = FieldToPage(arrow->GetPointAt(0.0f));
        const VECTOR3 b3 = FieldToPage(arrow->GetPointAt(1.0f));
        const wxPoint a{int(a3[0]), int(a3[1])};
        const wxPoint b{int(b3[0]), int(b3[1])};
        dc.DrawLine(a, b);
        const double angle = -arrow->GetAngleAt(0.99f) * M_PI / 180.0;
        wxPoint turned[3];
        for (int i = 0; i < 3; ++i) {
            turned[i] = wxPoint(int(head[i].x * std::cos(angle) - head[i].y * std::sin(angle)),
                                int(head[i].x * std::sin(angle) + head[i].y * std::cos(angle)));
        }
        dc.DrawPolygon(3, turned, b.x, b.y, wxODDEVEN_RULE);
        dc.DrawCircle(a, 10);
    }
}

void DrillPanel::DrawTextBoxes(wxDC& dc, bool /*pdf*/) {
    Subset* subset = DrillSetListSingleton::GetInstance()->GetSubset(cdz::kCurrentSet, cdz::kCurrentSubset);
    if (subset == nullptr) return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetTextForeground(*wxBLACK);
    for (DrillTextCtrlObj& box : subset->GetTextCtrlList()) {
        const float* hi = box.GetMaxCorner();
        const float* lo = box.GetMinCorner();
        wxRect rect(FieldToPagePoint(hi[0], hi[1]), FieldToPagePoint(lo[0], lo[1]));
        const int maxWidth = int(rect.width - 10);
        wxFont font = cdz::misc::IsChineseLocale() ? cdz::print::ChineseFont(20)
                                                    : box.GetFont();
        int pixels = FieldToPageRect(0, 0, 0, box.GetFontHeight()).height;
        if (pixels <= 0) pixels = 50;
        font = cdz::view::AtPixelHeight(font, pixels);
        dc.SetFont(font);
        dc.DrawRectangle(rect);
        // The editor's text while it has one, else the text kept with the box.
        const wxString text = box.GetText();
        if (!text.empty()) {
            const wxString formatted = prv_FormatTextBoxString(dc, text, maxWidth).first;
            if (formatted.empty()) {
                wxLogWarning("DrillPanel::DrawTextBoxes: text box is too small to fit any letters");
            } else {
                dc.DrawLabel(formatted, rect.Deflate(5), wxALIGN_LEFT | wxALIGN_TOP);
            }
        }
        if (IsOnScreen() && IsTextBoxHovered(box.GetId())) {
            box.GetExpand().DrawOnPage(dc, *this);
            box.GetRotate().DrawOnPage(dc, *this, true);
        }
    }
}

std::pair<wxString, int> DrillPanel::prv_FormatTextBoxString(wxDC& dc, const wxString& text, int maxWidth) {
    wxLogStatus("DrillPanel::prv_FormatTextBoxString");
    if (maxWidth < 1 || text.empty()) return {wxString(), 0};
    wxStringTokenizer tokens(text, " \t\r\n", wxTOKEN_RET_DELIMS);
    wxString result, line;
    int words = 0, lines = 0;
    auto width = [&dc](const wxString& s) { return dc.GetTextExtent(s).GetWidth(); };
    while (tokens.HasMoreTokens()) {
        wxString w = tokens.GetNextToken();
        const bool brk = !w.empty() && (w.Last() == '\n' || w.Last() == '\r');
        for (;;) {
            const int measured = width(line + " " + w);
            if (measured <= maxWidth) {
                line += w;
                if (!brk && tokens.HasMoreTokens()) {
                    ++words;
                } else {
                    result += line;
                    words = 0;
                    line.clear();
                    ++lines;
                }
                break;
            }
            if (words != 0) {
                result += line + "\n";
                line.clear();
                words = 0;
                ++lines;
                continue;
            }
            // A word wider than the box is cut into pieces that fit.
            const int r = std::max(1, measured / maxWidth);
            bool found = false;
            for (int n = int(w.length()) / r; n >= 1; --n) {
                if (width(w.Left(n)) <= maxWidth) {
                    result += w.Left(n) + "\n";
                    ++lines;
                    w = w.Mid(n);
                    found = true;
                    break;
                }
            }
            if (!found) {
                result.clear();
                break;
            }
            if (w.empty()) break;
        }
    }
    if (result.empty()) {
        wxLogWarning("DrillPanel::prv_FormatTextBoxString text box is too small to fit any letters");
        return {result, lines};
    }
    result += line;
    return {result, lines};
}

void DrillPanel::DrawDeskTexture(wxDC& dc, int pageWidth) {
    dc.SetUserScale(1, 1);
    dc.SetDeviceOrigin(0, 0);
    const wxSize size = dc.GetSize();
    prv_ReadPictures();
    if (!_deskTexture.IsOk() || _deskTexture.GetWidth() == 0 || _deskTexture.GetHeight() == 0) {
        // No picture: a plain desk.
        dc.SetBrush(wxBrush(wxColour(150, 120, 90)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(pageWidth + 1, 0, size.x - pageWidth, size.y);
        return;
    }
    dc.DestroyClippingRegion();
    dc.SetClippingRegion(pageWidth + 1, 0, size.x - pageWidth, size.y);
    const double fx = double(size.x) / _deskTexture.GetWidth();
    const double fy = double(size.y) / _deskTexture.GetHeight();
    dc.SetUserScale(fx, fy);
    dc.DrawBitmap(_deskTexture, int(pageWidth / fx), 0, false);
    dc.DestroyClippingRegion();
    dc.SetUserScale(1, 1);
}

void DrillPanel::DrawLockIcon(wxDC& dc, int h10) {
    prv_ReadPictures();
    if (!_lockIcon.IsOk() || _lockIcon.GetHeight() == 0) return;
    double sx = 1, sy = 1;
    dc.GetUserScale(&sx, &sy);
    const wxPoint origin = dc.GetDeviceOrigin();
    const int height = int(h10 * 0.5);
    const double scale = double(height) / _lockIcon.GetHeight();
    const double p = _pixelsPerMM;
    dc.SetDeviceOrigin(int(p * 1.7), int(p * 30));
    dc.SetUserScale(scale, scale);
    dc.DrawBitmap(_lockIcon, int(p), int(p), false);
    dc.SetDeviceOrigin(origin.x, origin.y);
    dc.SetUserScale(sx, sy);
}

void DrillPanel::DrawSelectionSquare(wxDC& dc) {
    if (_printing) return;
    wxPen pen(wxColour(255, 165, 0), 8, wxPENSTYLE_LONG_DASH);
    pen.SetCap(wxCAP_BUTT);
    dc.SetPen(pen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    const VECTOR3 a = FieldToPage(performers->GetSelectRectStart());
    const VECTOR3 b = FieldToPage(performers->GetSelectRectEnd());
    const float x0 = std::min(a[0], b[0]), y0 = std::min(a[1], b[1]);
    dc.DrawRectangle(int(x0), int(y0), int(std::max(a[0], b[0]) - x0), int(std::max(a[1], b[1]) - y0));
}
