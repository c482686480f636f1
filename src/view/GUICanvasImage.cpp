/*
 * Paints the field on a two-dimensional device context without using the GL lists. DrawCanvasImage
 * sets the layers: floor picture, grid, yard markings, then the outline and the words Front and
 * Back, so each later layer lies over the earlier ones. It passes the field's size to the two
 * helpers and keeps the field's centre in _canvasImageOffset, which the markings read. One major
 * depth step stays free above and below the field, and grid lines and labels reach negative
 * coordinates, so a caller must leave room around the origin.
 */
#include "view/GUI.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "view/CanvasGridIterator.h"
#include "view/PixelHeightFont.h"

#include <wx/dc.h>
#include <wx/intl.h>

// Makes each font on first use and keeps it. The helpers dereference both pointers, so this has to
// run before them.
void Gui::prv_EnsureFonts() {
    if (_numberFont == nullptr) {
        _numberFont = std::make_unique<wxFont>(
            cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), 80));
    }
    if (_labelFont == nullptr) {
        _labelFont = std::make_unique<wxFont>(
            cdz::view::AtPixelHeight(wxFont(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold()), 28));
    }
}

void Gui::DrawCanvasImage(wxDC* dc, bool pdf) {
    prv_EnsureFonts();
    const FieldSettings& settings = GetFieldSettings();
    // Half sizes are in units of ten feet, so doubling and scaling to 10 units a foot gives 200: a
    // half width of 18 becomes 3600.
    const float fieldWidth = settings.GetHalfWidth() * 200.0f;
    const float fieldDepth = settings.GetHalfDepth() * 200.0f;
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    // For a 3600 by 1600 field with a major depth step of 150 the centre is (1800, 950). It must
    // be set before prv_DrawImageMarkings, which draws the centre mark there.
    _canvasImageOffset[0] = static_cast<int>(fieldWidth / 2.0f);
    _canvasImageOffset[1] = static_cast<int>(fieldDepth / 2.0f + majorDepth);

    const bool textured = GlobalSettings::Instance()->IsCanvasTexturesEnabled();
    // The size checks also keep the divisions below from dividing by zero.
    if (settings.IsUseFloorTexture() && textured && _floorBitmap.IsOk() && _floorBitmap.GetWidth() > 0 &&
        _floorBitmap.GetHeight() > 0) {
        double sx = 1.0, sy = 1.0;
        dc->GetUserScale(&sx, &sy);
        const double fx = fieldWidth / _floorBitmap.GetWidth();
        const double fy = fieldDepth / _floorBitmap.GetHeight();
        dc->SetUserScale(sx * fx, sy * fy);
        // The position is scaled along with the bitmap, so the top margin is divided by fy first:
        // with fy 2, a margin of 150 is passed as 75 and lands at 150 again.
        dc->DrawBitmap(_floorBitmap, 0, static_cast<wxCoord>(majorDepth / fy), false);
        // Everything after the picture is measured in the unstretched scale.
        dc->SetUserScale(sx, sy);
    }
    if (GlobalSettings::Instance()->GetCurrentDisplaySettings().IsShowGrid()) {
        prv_DrawImageGrid(dc, pdf, fieldWidth, fieldDepth);
    }
    if (settings.GetFieldType() != FieldSettings::kCustom) {
        prv_DrawImageMarkings(dc, pdf, fieldWidth, fieldDepth);
    }
    const wxColour marking = settings.GetColour(411);
    dc->SetPen(wxPen(marking, settings.GetBorderWidth()));
    // The helpers leave a solid brush behind; without the transparent one the rectangle would
    // cover the whole field.
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->DrawRectangle(0, static_cast<wxCoord>(majorDepth), static_cast<wxCoord>(fieldWidth),
                      static_cast<wxCoord>(fieldDepth));
    dc->SetTextForeground(marking);

    // This is a copy, so resizing it on the next line leaves _labelFont at its own height for the
    // grid labels.
    wxFont font = cdz::misc::IsChineseLocale() ? wxFont(wxFontInfo(20).FaceName("STSongStd-Light-Acro")) : *_labelFont;
    dc->SetFont(cdz::view::AtPixelHeight(font, settings.GetFieldType() == FieldSettings::kCustom ? 15 : 45));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int x0 = _canvasImageOffset[0];
    cdz::misc::DrawTextCentred(dc, _("Front"), wxPoint(x0, static_cast<int>(2 * majorDepth + fieldDepth)), pdf);
    const wxString back = _("Back");
    cdz::misc::DrawTextCentred(dc, back, wxPoint(x0, -dc->GetTextExtent(back).GetHeight()), pdf);
}

void Gui::prv_DrawImageGrid(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth) {
    const FieldSettings& settings = GetFieldSettings();
    const float majorWidth = settings.GetMajorDistance(0) * 10.0f;
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    const int divisions = settings.GetDivisions(0);
    // Used only to set the side labels further out; zero divisions give no extra gap instead of a
    // division by zero.
    const float minorWidth = divisions == 0 ? 0.0f : majorWidth / divisions;
    const bool custom = settings.GetFieldType() == FieldSettings::kCustom;
    auto px = [](float v) { return static_cast<wxCoord>(v); };
    // Lines of the settings as they are now, not of the last drawn grid.
    _depthIterator->Calculate();
    _widthIterator->Calculate();
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->SetPen(wxPen(settings.GetColour(413), 1));
    // Minor lines go first, so the thicker major lines cover them where they meet.
    while (_depthIterator->HasNextSmall()) {
        const float y = _depthIterator->GetNextSmallOnImage();
        dc->DrawLine(px(-majorWidth), px(y), px(fieldWidth + majorWidth), px(y));
    }
    while (_widthIterator->HasNextSmall()) {
        const float x = _widthIterator->GetNextSmallOnImage();
        dc->DrawLine(px(x), 0, px(x), px(2 * majorDepth + fieldDepth));
    }
    dc->SetPen(wxPen(settings.GetColour(412), 4));
    if (custom) {
        dc->SetFont(*_labelFont);
    }
    while (_widthIterator->HasNext()) {
        const float x = _widthIterator->GetNextOnImage();
        dc->DrawLine(px(x), 0, px(x), px(2 * majorDepth + fieldDepth));
        wxString label;
        // The comma fills label before it is tested, and only for a custom field; a line with an
        // empty label gets no text.
        if (custom && (_widthIterator->GetGridMarkerPruned(label), !label.empty())) {
            const wxSize size = dc->GetTextExtent(label);
            const int w = size.GetWidth();
            const int h = size.GetHeight();
            cdz::misc::DrawTextAt(dc, label, wxPoint(px(x) - w / 2, px(fieldDepth + 2 * majorDepth) + h - h / 2), pdf);
            // Text turned by 180 degrees runs left and up from its anchor, so the anchor is the
            // label's right end, x + w / 2, to keep it centred on the line.
            cdz::misc::DrawRotatedTextAt(dc, label, wxPoint(px(x) + w / 2, -(h - h / 2)), 180.0, pdf);
        }
    }
    while (_depthIterator->HasNext()) {
        const float y = _depthIterator->GetNextOnImage();
        dc->DrawLine(px(-majorWidth), px(y), px(fieldWidth + majorWidth), px(y));
        wxString label;
        if (custom && (_depthIterator->GetGridMarkerPruned(label), !label.empty())) {
            const wxSize size = dc->GetTextExtent(label);
            const int w = size.GetWidth();
            const int h = size.GetHeight();
            cdz::misc::DrawTextAt(dc, label, wxPoint(-w - px(majorWidth + minorWidth), px(y) - h / 2), pdf);
            cdz::misc::DrawRotatedTextAt(
                dc, label, wxPoint(px(fieldWidth + majorWidth + minorWidth) + w, px(y) + h / 2), 180.0, pdf);
        }
    }
}

void Gui::prv_DrawImageMarkings(wxDC* dc, bool pdf, float fieldWidth, float fieldDepth) {
    const FieldSettings& settings = GetFieldSettings();
    const float majorDepth = settings.GetMajorDistance(1) * 10.0f;
    struct HashRows {
        int type;
        float upper, lower;
    };
    static const HashRows kRows[] = {{417, 600, 1000}, {418, 533.3f, 1066.6f}, {420, 600, 975},
                                     {421, 525, 1050}, {422, 720, 1230},       {423, 709, 893}};
    // Distances from the field's upper edge, used for a field type that has no row in the table.
    float upper = 600, lower = 1000;
    for (const HashRows& rows : kRows) {
        if (rows.type == settings.GetFieldType()) {
            upper = rows.upper;
            lower = rows.lower;
        }
    }
    const float hu = majorDepth + upper;
    const float hl = majorDepth + lower;
    const float tick = majorDepth / 3.0f;
    auto px = [](float v) { return static_cast<wxCoord>(v); };
    const wxColour marking = settings.GetColour(411);
    dc->SetPen(wxPen(marking, 5));
    // Steps of 150 are five yards, starting ten yards in from each end: a width of 3600 gives 21
    // lines, from 300 to 3300.
    for (float x = 300.0f; x <= fieldWidth - 300.0f; x += 150.0f) {
        dc->DrawLine(px(x - 37.5f), px(hu), px(x + 37.5f), px(hu));
        dc->DrawLine(px(x - 37.5f), px(hl), px(x + 37.5f), px(hl));
        dc->DrawLine(px(x), px(majorDepth), px(x), px(majorDepth + fieldDepth));
        // Four one-yard ticks fill the gap to the next line, at 330, 360, 390 and 420 after the
        // line at 300. The last line has no gap after it.
        if (x < fieldWidth - 300.0f) {
            for (int j = 1; j <= 4; ++j) {
                const float u = x + 30.0f * j;
                dc->DrawLine(px(u), px(majorDepth), px(u), px(majorDepth + tick));
                dc->DrawLine(px(u), px(majorDepth + fieldDepth), px(u), px(majorDepth + fieldDepth - tick));
                // Ticks at the two hash rows point away from each other, towards the nearer
                // sideline; those at the sidelines point into the field.
                dc->DrawLine(px(u), px(hu), px(u), px(hu - tick));
                dc->DrawLine(px(u), px(hl), px(u), px(hl + tick));
            }
        }
    }
    const wxFont numbers = cdz::view::AtPixelHeight(*_numberFont, pdf ? 110 : 80);
    dc->SetFont(numbers);
    dc->SetTextForeground(settings.GetColour(425));
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int n = 50; n >= 0; n -= 5) {
        const wxString text = wxString::Format("%d", n);
        wxCoord w = 0, h = 0, descent = 0, leading = 0;
        dc->GetTextExtent(text, &w, &h, &descent, &leading, &numbers);
        const int lowerRow = px(fieldDepth - 283.0f + majorDepth);
        const int upperRow = px(majorDepth + 283.0f) + leading;
        const int left = 300 + 30 * n;
        // Each number is placed from both ends: on a width of 3600, 20 stands at 900 and 2700,
        // while both places for 50 fall on 1800.
        for (int xn : {left, px(fieldWidth) - left}) {
            cdz::misc::DrawTextAt(dc, text, wxPoint(xn - w / 2, lowerRow), pdf);
            cdz::misc::DrawRotatedTextAt(dc, text, wxPoint(xn + w / 2, upperRow), 180.0, pdf);
        }
    }
    dc->SetPen(wxPen(marking, 1));
    dc->SetBrush(wxBrush(marking));
    const int x0 = _canvasImageOffset[0];
    const int y0 = _canvasImageOffset[1];
    // Two thin slanted bars, mirror images of each other, cross at the field's centre in a mark 60
    // wide and 40 high.
    const wxPoint first[4] = {wxPoint(x0 - 30, y0 - 20), wxPoint(px(x0 - 17.5f), y0 - 15), wxPoint(x0 + 30, y0 + 20),
                              wxPoint(px(x0 + 17.5f), y0 + 15)};
    const wxPoint second[4] = {wxPoint(x0 - 30, y0 + 20), wxPoint(px(x0 - 17.5f), y0 + 15), wxPoint(x0 + 30, y0 - 20),
                               wxPoint(px(x0 + 17.5f), y0 - 15)};
    dc->DrawPolygon(4, first, 0, 0, wxODDEVEN_RULE);
    dc->DrawPolygon(4, second, 0, 0, wxODDEVEN_RULE);
}
