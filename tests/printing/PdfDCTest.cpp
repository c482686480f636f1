// The PDF device context's own drawing of lines and pictures: lines drawn under
// a scale are written on the page's measure and gathered into one path per pen,
// yet each shape still covers what was drawn before it and stays inside the clip
// it was drawn in. Pages are read back with poppler.
#include "printing/PdfDC.h"
#include "support/CommandOutput.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/fontutil.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

namespace pdfdc_test {

// The page's content streams, inflated, one after another.
std::string PageContent(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (file.IsOpened()) {
        bytes.resize(size_t(file.Length()));
        file.Read(bytes.data(), bytes.size());
    }
    std::string content;
    size_t at = 0;
    while ((at = bytes.find("stream", at)) != std::string::npos) {
        size_t start = at + 6;
        if (start < bytes.size() && bytes[start] == '\r') ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
        const size_t end = bytes.find("endstream", start);
        if (end == std::string::npos) break;
        // "endstream" holds "stream" too: skip past it.
        at = end + 9;
        const bool flate = bytes.rfind("/FlateDecode", start) != std::string::npos &&
                           bytes.rfind("/FlateDecode", start) > bytes.rfind("obj", start);
        if (!flate) continue;
        wxMemoryInputStream raw(bytes.data() + start, end - start);
        wxZlibInputStream inflated(raw, wxZLIB_ZLIB);
        char buffer[4096];
        while (inflated.Read(buffer, sizeof buffer).LastRead() > 0) content.append(buffer, inflated.LastRead());
    }
    return content;
}

// How often an operator stands as a word of its own in the content.
int Operators(const std::string& content, const std::string& op) {
    int n = 0;
    size_t at = 0;
    while ((at = content.find(op, at)) != std::string::npos) {
        const bool before = at == 0 || content[at - 1] == ' ' || content[at - 1] == '\n';
        const size_t after = at + op.size();
        if (before && (after == content.size() || content[after] == ' ' || content[after] == '\n')) ++n;
        at = after;
    }
    return n;
}

class PdfLines : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = wxFileName::CreateTempFileName("cdz-pdfdc");
        wxRemoveFile(scratch);
        wxFileName::Mkdir(scratch, 0777, wxPATH_MKDIR_FULL);
        data.SetPaperId(wxPAPER_A4);
        data.SetOrientation(wxPORTRAIT);
        data.SetFilename(scratch + "/lines.pdf");
    }
    void TearDown() override { wxFileName::Rmdir(scratch, wxPATH_RMDIR_RECURSIVE); }

    // A page at 96 to the inch, as the context measures it.
    wxImage Rendered(int number = 1) {
        const std::string out = (scratch + "/page").ToStdString();
        const std::string command = "pdftoppm -r 96 -png -singlefile -f " + std::to_string(number) + " -l " +
                                    std::to_string(number) + " '" + data.GetFilename().ToStdString() + "' '" + out +
                                    "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        wxImage image;
        image.LoadFile(out + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }
    // The top left width × height pixels of a document's first page at 600 to the inch.
    wxImage RenderedFine(const wxString& pdf, const std::string& name, int width, int height,
                         bool grey = false) {
        const std::string out = (scratch + "/").ToStdString() + name;
        const std::string command = std::string("pdftoppm -r 600 ") + (grey ? "-gray " : "") +
                                    "-png -singlefile -x 0 -y 0 -W " + std::to_string(width) + " -H " +
                                    std::to_string(height) + " '" + pdf.ToStdString() + "' '" + out +
                                    "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        wxImage image;
        image.LoadFile(out + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }
    static bool Dark(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
    }
    static bool White(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) > 230 && image.GetGreen(x, y) > 230 && image.GetBlue(x, y) > 230;
    }

    wxString scratch;
    wxPrintData data;
};

}  // namespace pdfdc_test

using pdfdc_test::PdfLines;

TEST_F(PdfLines, LinesKeepTheirPlaceInTheDrawingTheirClipAndTheirWidth) {
    wxBitmap red(20, 20, 24);
    {
        wxMemoryDC paint(red);
        paint.SetBackground(*wxRED_BRUSH);
        paint.Clear();
    }
    int linesDrawn = 0;
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("lines"));
        dc.StartPage();
        // Drawn at half scale, 100 pixels in, as the field is drawn on a drill page.
        dc.SetDeviceOrigin(100, 100);
        dc.SetUserScale(0.5, 0.5);
        // A black band 10 pixels wide along y = 100 from x = 100 to 600 ...
        dc.SetPen(wxPen(*wxBLACK, 20));
        dc.DrawLine(0, 0, 1000, 0);
        ++linesDrawn;
        // ... covered by a red picture at x 500-510, white text at x 150- and a white box at x 300-400.
        dc.DrawBitmap(red, 800, -20, false);
        dc.SetFont(wxFontInfo(wxSize(0, 60)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText("MMMM", 100, -30);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(400, -40, 200, 80);
        // A line across the page while a clip holds the left part: y = 250, clipped at x = 300.
        dc.SetPen(wxPen(*wxBLACK, 20));
        dc.SetClippingRegion(0, 200, 400, 200);
        dc.DrawLine(0, 300, 1000, 300);
        ++linesDrawn;
        dc.DestroyClippingRegion();
        // A dashed line goes the toolkit's way, dashes and all: y = 400.
        wxPen dashed(*wxBLACK, 8, wxPENSTYLE_LONG_DASH);
        dashed.SetCap(wxCAP_BUTT);
        dc.SetPen(dashed);
        dc.DrawLine(0, 600, 1000, 600);
        ++linesDrawn;
        // Forty thin rules in one pen, at y = 500 and below.
        dc.SetPen(wxPen(*wxBLACK, 2));
        for (int i = 0; i < 40; ++i, ++linesDrawn) dc.DrawLine(0, 800 + 20 * i, 1000, 800 + 20 * i);
        // A pen nobody sees draws nothing.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawLine(0, 1800, 1000, 1800);
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }

    const wxImage page = Rendered();
    ASSERT_TRUE(page.IsOk());
    ASSERT_EQ(page.GetSize(), wxSize(794, 1123));
    // The band: 10 pixels wide, black where nothing covers it.
    EXPECT_TRUE(Dark(page, 120, 100));
    EXPECT_TRUE(Dark(page, 280, 96) && Dark(page, 280, 103));
    EXPECT_TRUE(White(page, 280, 91) && White(page, 280, 109));
    EXPECT_TRUE(Dark(page, 450, 100));
    // What was drawn after it lies over it.
    EXPECT_TRUE(White(page, 350, 100));
    EXPECT_EQ(page.GetRed(505, 97), 255);
    EXPECT_LT(page.GetGreen(505, 97), 40);
    int whiteInText = 0;
    for (int x = 150; x < 260; ++x) whiteInText += White(page, x, 100) ? 1 : 0;
    EXPECT_GT(whiteInText, 10);
    // The clipped line ends at the clip.
    EXPECT_TRUE(Dark(page, 200, 250));
    EXPECT_TRUE(White(page, 350, 250));
    EXPECT_TRUE(White(page, 550, 250));
    // The dashed line has its gaps.
    int dark = 0, light = 0;
    for (int x = 105; x < 595; ++x) (Dark(page, x, 400) ? dark : light) += White(page, x, 400) || Dark(page, x, 400);
    EXPECT_GT(dark, 100);
    EXPECT_GT(light, 30);
    // Every thin rule is there, and nothing where the unseen pen went.
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(White(page, 300, 500 + 10 * i)) << "rule " << i;
    EXPECT_TRUE(White(page, 300, 1000));

    // Written as plain paths: no save, matrix and restore per line, one path for the forty rules.
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    ASSERT_FALSE(content.empty());
    EXPECT_LT(pdfdc_test::Operators(content, "cm"), 6) << content;
    EXPECT_LT(pdfdc_test::Operators(content, "S"), 8) << content;
    EXPECT_GT(linesDrawn, 40);
}

// What is alike on every page is drawn once and placed on each page at that
// page's origin and scale, inside its clip; the document holds its lines and
// text once.
TEST_F(PdfLines, ASharedDrawingIsWrittenOnceAndPlacedAtEachPagesScaleAndClip) {
    int drawn = 0;
    const auto field = [&drawn](wxDC& dc) {
        ++drawn;
        // Forty rules 2 units thick, 40 apart, from y = 0, and a word below them.
        dc.SetPen(wxPen(*wxBLACK, 8));
        for (int i = 0; i < 40; ++i) dc.DrawLine(0, 40 * i, 1000, 40 * i);
        dc.SetFont(wxFontInfo(wxSize(0, 60)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText("MMMM", 0, 1700);
    };
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("shared"));
        // Page 1 at half scale from (100, 100); page 2 at a quarter from (300, 200),
        // clipped to the left of x = 400 on the page.
        dc.StartPage();
        dc.SetDeviceOrigin(100, 100);
        dc.SetUserScale(0.5, 0.5);
        dc.DrawShared("field", field);
        dc.EndPage();
        dc.StartPage();
        dc.SetDeviceOrigin(300, 200);
        dc.SetUserScale(0.25, 0.25);
        dc.SetClippingRegion(0, 0, 400, 4000);
        // Each placing leaves the DC as the drawing left it.
        dc.SetTextForeground(*wxRED);
        dc.SetPen(*wxGREEN_PEN);
        dc.DrawShared("field", field);
        EXPECT_EQ(dc.GetTextForeground(), *wxBLACK);
        EXPECT_EQ(dc.GetPen().GetWidth(), 8);
        dc.DestroyClippingRegion();
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    // Once to find its bounds, once into the recording the pages place.
    EXPECT_EQ(drawn, 2);

    // Page 1: rules at y = 100 + 20 i from x = 100 to 600; the word at y = 950.
    const wxImage first = Rendered(1);
    ASSERT_TRUE(first.IsOk());
    for (int i = 0; i < 40; i += 13) {
        EXPECT_TRUE(Dark(first, 300, 100 + 20 * i)) << "rule " << i;
        EXPECT_TRUE(White(first, 300, 110 + 20 * i)) << "between rules " << i;
    }
    EXPECT_TRUE(White(first, 620, 100));
    int ink = 0;
    for (int x = 100; x < 260; ++x) ink += Dark(first, x, 965) ? 1 : 0;
    EXPECT_GT(ink, 10);
    // Page 2: rules at y = 200 + 10 i from x = 300, cut at the clip (x = 400 on the page).
    const wxImage second = Rendered(2);
    ASSERT_TRUE(second.IsOk());
    EXPECT_TRUE(Dark(second, 350, 200));
    EXPECT_TRUE(Dark(second, 350, 300));
    EXPECT_TRUE(White(second, 350, 305));
    EXPECT_TRUE(White(second, 450, 200));
    EXPECT_TRUE(White(second, 250, 200));

    // The forty rules and the word are written once for both pages.
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    EXPECT_EQ(pdfdc_test::Operators(content, "m"), 40) << content;
    EXPECT_EQ(pdfdc_test::Operators(content, "BT"), 1) << content;
}

// A font used in a shared drawing and on the page itself is embedded once.
TEST_F(PdfLines, AFontOfASharedDrawingAndOfThePageIsEmbeddedOnce) {
    const wxFont bold = wxFontInfo(wxSize(0, 30)).Family(wxFONTFAMILY_SWISS).Bold();
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("fonts"));
        dc.StartPage();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxBLACK);
        dc.SetFont(bold);
        dc.DrawText("Page 12", 100, 50);
        dc.DrawShared("field", [&bold](wxDC& shared) {
            shared.SetFont(bold);
            shared.DrawText("Field 30", 100, 300);
        });
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    wxFFile file(data.GetFilename(), "rb");
    wxString bytes;
    ASSERT_TRUE(file.ReadAll(&bytes, wxConvISO8859_1));
    int fonts = 0;
    for (size_t at = 0; (at = bytes.find("/Type /FontDescriptor", at)) != wxString::npos; ++at) ++fonts;
    EXPECT_EQ(fonts, 1);
    const std::string text =
        cdz::test::CommandOutput("pdftotext '" + data.GetFilename().ToStdString() + "' - 2>/dev/null");
    EXPECT_NE(text.find("Page 12"), std::string::npos) << text;
    EXPECT_NE(text.find("Field 30"), std::string::npos) << text;
}

// A shared drawing is placed within the reach cairo finds for its ink: the round
// ends of a thick slanting line, its outermost ink on every side, are not cut off.
TEST_F(PdfLines, ASharedDrawingKeepsTheRoundEndsOfItsOutermostLine) {
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("ends"));
        dc.StartPage();
        // From (100, 100) to (300, 300) on the page, 20 pixels wide: each end reaches 10 pixels out.
        dc.SetDeviceOrigin(100, 100);
        dc.SetUserScale(0.5, 0.5);
        dc.DrawShared("line", [](wxDC& shared) {
            shared.SetPen(wxPen(*wxBLACK, 40));
            shared.DrawLine(0, 0, 400, 400);
        });
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const wxImage page = Rendered();
    ASSERT_TRUE(page.IsOk());
    // Eight and a half pixels out along x and y from each end: inside the ends, beyond the sides.
    for (const wxPoint& p : {wxPoint(91, 100), wxPoint(100, 91), wxPoint(308, 300), wxPoint(300, 308)}) {
        EXPECT_TRUE(Dark(page, p.x, p.y)) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(White(page, 87, 100));
    EXPECT_TRUE(White(page, 312, 300));
}

// A later page that shows more of a shared drawing than the first did shows all of it.
TEST_F(PdfLines, ASharedDrawingShowsWholeOnAPageThatSeesMoreOfItThanTheFirst) {
    const auto line = [](wxDC& shared) {
        shared.SetPen(wxPen(*wxBLACK, 20));
        shared.DrawLine(0, 100, 800, 100);
    };
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("more"));
        // The line runs from (100, 150) to (500, 150) on both pages; the first shows it up to x = 200.
        for (const bool clipped : {true, false}) {
            dc.StartPage();
            dc.SetDeviceOrigin(100, 100);
            dc.SetUserScale(0.5, 0.5);
            if (clipped) dc.SetClippingRegion(0, 0, 200, 1000);
            dc.DrawShared("line", line);
            dc.DestroyClippingRegion();
            dc.EndPage();
        }
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const wxImage first = Rendered(1);
    const wxImage second = Rendered(2);
    ASSERT_TRUE(first.IsOk() && second.IsOk());
    EXPECT_TRUE(Dark(first, 150, 150));
    EXPECT_TRUE(White(first, 250, 150));
    for (int x : {150, 250, 450}) EXPECT_TRUE(Dark(second, x, 150)) << x;
}

namespace pdfdc_test {

// A picture size x size of one colour, clear but for a square from inset to size - inset;
// partly seen through there when alpha says so.
wxBitmap Marker(int size, int inset, const wxColour& colour, unsigned char alpha = 255) {
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool inside = x >= inset && x < size - inset && y >= inset && y < size - inset;
            image.SetAlpha(x, y, inside ? alpha : 0);
        }
    }
    return wxBitmap(image, 32);
}

bool Reddish(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
}
bool Blueish(const wxImage& image, int x, int y) {
    return image.GetBlue(x, y) > 200 && image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60;
}

}  // namespace pdfdc_test

// Markers (pictures of one colour, each pixel wholly seen or clear) are letters of
// one font, placed in one text per colour; texts are gathered too. Whatever is
// drawn after them still covers them, and they cover what was drawn before.
TEST_F(PdfLines, MarkersAndTextsAreGatheredYetCoverAndAreCoveredAsDrawn) {
    using pdfdc_test::Blueish;
    using pdfdc_test::Reddish;
    const wxBitmap red = pdfdc_test::Marker(20, 4, *wxRED);
    const wxBitmap blue = pdfdc_test::Marker(20, 4, *wxBLUE);
    const wxBitmap faint = pdfdc_test::Marker(20, 4, *wxRED, 128);
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("markers"));
        dc.StartPage();
        // At half scale from (100, 100): a marker covers 10 pixels, its square the middle 6.
        dc.SetDeviceOrigin(100, 100);
        dc.SetUserScale(0.5, 0.5);
        dc.SetFont(wxFontInfo(wxSize(0, 20)).Family(wxFONTFAMILY_SWISS));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxBLACK);
        dc.SetPen(wxPen(*wxBLACK, 2));
        // Twenty performers in a row at y = 100 (page), 30 apart, each a marker, a name and
        // a leader line, red and blue by turns in pairs.
        for (int i = 0; i < 20; ++i) {
            dc.DrawBitmap(i / 2 % 2 == 0 ? red : blue, 60 * i, 0, true);
            dc.DrawText(wxString::Format("%d", i), 60 * i, 40);
            dc.DrawLine(60 * i + 10, 20, 60 * i + 10, 40);
        }
        // A white box over markers 0 and 1, drawn after them.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, 80, 20);
        // A black band at y = 200, a marker over it, a white text over that marker,
        // and another marker over the text.
        dc.SetPen(wxPen(*wxBLACK, 40));
        dc.DrawLine(0, 200, 400, 200);
        dc.DrawBitmap(red, 0, 190, true);
        dc.SetFont(wxFontInfo(wxSize(0, 60)).Family(wxFONTFAMILY_SWISS).Bold());
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText("MMMM", 80, 170);
        dc.DrawBitmap(blue, 120, 190, true);
        // A picture partly seen through is a picture still.
        dc.DrawBitmap(faint, 600, 190, true);
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const wxImage page = Rendered();
    ASSERT_TRUE(page.IsOk());
    for (int i = 2; i < 20; ++i) {
        const int x = 100 + 30 * i;
        EXPECT_TRUE(i / 2 % 2 == 0 ? Reddish(page, x + 5, 105) : Blueish(page, x + 5, 105)) << "marker " << i;
        EXPECT_TRUE(White(page, x + 1, 101)) << "clear corner of marker " << i;
        // The name under it and the leader line between.
        int ink = 0;
        for (int y = 120; y < 132; ++y) ink += !White(page, x + 2, y) || !White(page, x + 4, y) ? 1 : 0;
        EXPECT_GT(ink, 0) << "name " << i;
        // A leader is a letter of the line font, which poppler places on whole pixels.
        bool leader = false;
        for (int lx = x + 3; lx <= x + 6; ++lx) leader = leader || !White(page, lx, 115);
        EXPECT_TRUE(leader) << "leader " << i;
    }
    EXPECT_TRUE(White(page, 105, 105));
    EXPECT_TRUE(White(page, 135, 105));
    // Over the band: the first marker, the text over the band and the marker drawn over the text.
    EXPECT_TRUE(Reddish(page, 105, 200));
    EXPECT_TRUE(Dark(page, 115, 200));
    EXPECT_TRUE(Blueish(page, 165, 200));
    int whiteOnBand = 0;
    for (int x = 140; x < 220; ++x) whiteOnBand += White(page, x, 200) ? 1 : 0;
    EXPECT_GT(whiteOnBand, 10);
    // The faint picture: half red over white.
    EXPECT_GT(page.GetRed(405, 200), 200);
    EXPECT_GT(page.GetGreen(405, 200), 80);
    EXPECT_LT(page.GetGreen(405, 200), 180);

    // One picture placed (the faint one); the markers are letters, in one text per colour run.
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    EXPECT_EQ(pdfdc_test::Operators(content, "Do"), 1) << content;
    EXPECT_LT(pdfdc_test::Operators(content, "BT"), 20) << content;
    wxFFile file(data.GetFilename(), "rb");
    wxString bytes;
    ASSERT_TRUE(file.ReadAll(&bytes, wxConvISO8859_1));
    EXPECT_NE(bytes.Find("/Type3"), wxNOT_FOUND);

    // The markers are no text: copying the page gives the names alone.
    const std::string text =
        cdz::test::CommandOutput("pdftotext '" + data.GetFilename().ToStdString() + "' - 2>/dev/null");
    EXPECT_NE(text.find("MMMM"), std::string::npos) << text;
    EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
}

// Performers drawn one after another where each marker lies over the name before it,
// between others that lie apart from everything: each marker still covers that name,
// the names still cover the markers under them, and those apart go to the page
// together instead of one text object per performer. A name the clip hides wholly is
// left out of the page, so copying it gives only the names that show, even where it
// would have gone out in one text with names that do.
TEST_F(PdfLines, ShapesApartGoTogetherWhileThoseThatMeetKeepTheirOrderAndHiddenNamesStayOut) {
    using pdfdc_test::Blueish;
    using pdfdc_test::Reddish;
    const wxBitmap red = pdfdc_test::Marker(20, 4, *wxRED);
    const wxBitmap blue = pdfdc_test::Marker(20, 4, *wxBLUE);
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("tiers"));
        dc.StartPage();
        dc.SetClippingRegion(0, 60, 700, 400);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxBLACK);
        dc.SetPen(wxPen(*wxBLACK, 1));
        for (int i = 0; i < 8; ++i) {
            // A chain: this red marker over the name before it, its name reaching over the next.
            dc.SetFont(wxFontInfo(wxSize(0, 30)).Family(wxFONTFAMILY_SWISS).Bold());
            dc.DrawBitmap(red, 100 + 40 * i, 100, true);
            dc.DrawText("MMM", 100 + 40 * i + 10, 95);
            // A performer far from all else, with its name and leader.
            dc.SetFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS));
            dc.DrawBitmap(blue, 100 + 60 * i, 300, true);
            dc.DrawText(wxString::Format("B%d", i), 100 + 60 * i, 325);
            dc.DrawLine(100 + 60 * i + 10, 310, 100 + 60 * i + 10, 325);
        }
        // Names above the clip, wholly hidden, between names that show.
        dc.SetFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS));
        dc.DrawText("Shown", 100, 380);
        dc.DrawText("Hidden", 200, 20);
        dc.DrawText("Partly", 300, 52);
        dc.DrawText("Seen", 400, 380);
        dc.DestroyClippingRegion();
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const wxImage page = Rendered();
    ASSERT_TRUE(page.IsOk());
    for (int i = 0; i < 8; ++i) {
        // The middle of each red marker shows red over the name drawn before it.
        EXPECT_TRUE(Reddish(page, 100 + 40 * i + 10, 110)) << "marker " << i;
        EXPECT_TRUE(Blueish(page, 100 + 60 * i + 7, 308)) << "marker B" << i;
    }
    // The last name lies over nothing later: black strokes of its letters show.
    int ink = 0;
    for (int x = 100 + 40 * 7 + 12; x < 100 + 40 * 7 + 60; ++x) ink += Dark(page, x, 110) ? 1 : 0;
    EXPECT_GT(ink, 3);

    // The chain takes two text objects a step (its markers' colour, its names'); the
    // performers apart go out with its first step, not one text object each.
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    EXPECT_LE(pdfdc_test::Operators(content, "BT"), 2 * 8 + 2) << content;

    const std::string text =
        cdz::test::CommandOutput("pdftotext '" + data.GetFilename().ToStdString() + "' - 2>/dev/null");
    for (const char* shown : {"Shown", "Partly", "Seen", "B0", "B7"}) {
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
    }
    EXPECT_EQ(text.find("Hidden"), std::string::npos) << text;
}

// Labels gathered into runs of glyphs and dots written as closed points must
// look, and copy, as the same labels and dots drawn one by one through Pango
// and cairo's own stroking.
TEST_F(PdfLines, GatheredLabelsAndDotsLookAndCopyAsWhenDrawnOneByOne) {
    struct Label {
        const char* text;
        int x, y;
        bool underlined;
    };
    // Plain names, kerned pairs, ligatures, accents, a space, and one underlined (drawn by Pango itself).
    const Label labels[] = {{"A1", 40, 40, false},    {"B12", 90, 41, false},  {"AVAWAY", 150, 43, false},
                            {"fi ffl", 40, 90, false}, {"Zoë Ünï", 130, 92, false}, {"U5", 250, 95, true},
                            {"T.7", 300, 40, false},  {"W W", 300, 97, false}};
    const wxPoint dots[] = {{45, 70}, {101, 71}, {177, 73}, {330, 120}};
    const wxFont plain = wxFontInfo(wxSize(0, 20)).Family(wxFONTFAMILY_SWISS);
    const wxFont underlined = wxFontInfo(wxSize(0, 20)).Family(wxFONTFAMILY_SWISS).Underlined();
    const wxColour grey(169, 169, 169);
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("labels"));
        dc.StartPage();
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.SetTextForeground(*wxBLACK);
        for (const Label& label : labels) {
            dc.SetFont(label.underlined ? underlined : plain);
            dc.DrawText(wxString::FromUTF8(label.text), label.x, label.y);
        }
        dc.SetPen(wxPen(grey, 3));
        for (const wxPoint& dot : dots) dc.DrawLine(dot, dot);
        // A line of three points is stroked with the dots (one of two would be a letter).
        const wxPoint line[] = {{20, 130}, {40, 130}, {60, 130}};
        dc.DrawLines(int(std::size(line)), line);
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
        ASSERT_TRUE(dc.KeepsTextLayouts());
    }
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    EXPECT_EQ(pdfdc_test::Operators(content, "h"), int(std::size(dots))) << content;

    // The same, one label and one stroke at a time.
    const wxString reference = scratch + "/reference.pdf";
    {
        cairo_surface_t* surface = cairo_pdf_surface_create(reference.utf8_str(), 210 * 72 / 25.4, 297 * 72 / 25.4);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 0.75, 0.75);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Label& label : labels) {
            const wxFont& font = label.underlined ? underlined : plain;
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
            pango_layout_set_text(layout, label.text, -1);
            font.GTKSetPangoAttrs(layout);
            cairo_move_to(cr, label.x, label.y);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_new_path(cr);
        for (const wxPoint& dot : dots) {
            cairo_move_to(cr, dot.x, dot.y);
            cairo_line_to(cr, dot.x, dot.y);
        }
        cairo_move_to(cr, 20, 130);
        cairo_line_to(cr, 40, 130);
        cairo_line_to(cr, 60, 130);
        cairo_set_source_rgb(cr, grey.Red() / 255.0, grey.Green() / 255.0, grey.Blue() / 255.0);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
    const wxImage gathered = RenderedFine(data.GetFilename(), "gathered", 3000, 1200);
    const wxImage oneByOne = RenderedFine(reference, "one-by-one", 3000, 1200);
    ASSERT_TRUE(gathered.IsOk());
    ASSERT_TRUE(oneByOne.IsOk());
    ASSERT_EQ(gathered.GetSize(), oneByOne.GetSize());
    // The labels match pixel for pixel. A dot written as a point closed on itself, and
    // the line stroked with it, are shaded by poppler a grey level apart on their rims at most.
    int labelPixels = 0, rimPixels = 0;
    for (int y = 0; y < gathered.GetHeight(); ++y) {
        for (int x = 0; x < gathered.GetWidth(); ++x) {
            const int apart = std::max({std::abs(gathered.GetRed(x, y) - oneByOne.GetRed(x, y)),
                                        std::abs(gathered.GetGreen(x, y) - oneByOne.GetGreen(x, y)),
                                        std::abs(gathered.GetBlue(x, y) - oneByOne.GetBlue(x, y))});
            if (apart == 0) continue;
            // The line stroked in the same path shares its shading.
            bool onDot = std::abs(y - 130 * 600.0 / 96) < 12.0 && x > 20 * 600.0 / 96 - 12 && x < 60 * 600.0 / 96 + 12;
            for (const wxPoint& dot : dots) {
                onDot = onDot || std::hypot(x - dot.x * 600.0 / 96, y - dot.y * 600.0 / 96) < 12.0;
            }
            if (!onDot && labelPixels++ == 0) ADD_FAILURE() << "first label pixel apart at " << x << "," << y;
            if (onDot && apart > 1) ++rimPixels;
        }
    }
    EXPECT_EQ(labelPixels, 0);
    EXPECT_EQ(rimPixels, 0);
    // Ink there is, in both.
    EXPECT_FALSE(White(gathered, 45 * 600 / 96, 70 * 600 / 96));
    const auto copied = [](const wxString& pdf) {
        return cdz::test::CommandOutput("pdftotext '" + pdf.ToStdString() + "' - 2>/dev/null");
    };
    EXPECT_EQ(copied(data.GetFilename()), copied(reference));
    EXPECT_NE(copied(data.GetFilename()).find("Zoë Ünï"), std::string::npos);
}

// A marker placed about a device point by the document itself is written exactly
// as the same marker drawn after setting that origin and scale on the DC.
TEST_F(PdfLines, AMarkerPlacedAtADevicePointIsWrittenAsUnderThatOriginAndScale) {
    const wxBitmap markers[] = {pdfdc_test::Marker(64, 12, *wxRED), pdfdc_test::Marker(64, 12, *wxBLUE),
                                pdfdc_test::Marker(20, 4, *wxRED, 128)};  // the last is no letter
    const wxPoint corners[] = {{101, 203}, {333, 97}, {47, 511}};
    const auto write = [&](const wxString& path, bool atDevicePoint) {
        wxPrintData print(data);
        print.SetFilename(path);
        PdfDC dc(print);
        EXPECT_TRUE(dc.StartDoc("markers"));
        dc.StartPage();
        dc.SetDeviceOrigin(13, 29);
        dc.SetUserScale(0.37, 0.37);
        for (size_t i = 0; i < std::size(markers); ++i) {
            if (atDevicePoint) {
                dc.DrawPictureAt(markers[i], corners[i], 0.5);
            } else {
                dc.SetDeviceOrigin(corners[i].x, corners[i].y);
                dc.SetUserScale(0.37 * 0.5, 0.37 * 0.5);
                dc.DrawBitmap(markers[i], 0, 0, true);
                dc.SetUserScale(0.37, 0.37);
                dc.SetDeviceOrigin(13, 29);
            }
            dc.DrawLine(0, 0, 40, 40);
        }
        dc.EndPage();
        dc.EndDoc();
        EXPECT_TRUE(dc.GetError().empty()) << dc.GetError();
        return pdfdc_test::PageContent(path);
    };
    const std::string placed = write(scratch + "/placed.pdf", true);
    EXPECT_FALSE(placed.empty());
    EXPECT_EQ(placed, write(scratch + "/scaled.pdf", false));
}

// A line of two points on a page is a letter of the document's line font, placed by
// its first point: the font holds each shape of line once, and the line looks as the
// pen would stroke it, whatever its direction, width and ends. A line too long for
// the font stays a stroked path.
TEST_F(PdfLines, LinesOfTwoPointsAreLettersThatLookAsStroked) {
    struct Line {
        wxPoint from, to;
        int width;
        wxPenCap cap;
    };
    // Leaders alike in shape at different places, and others of every direction, width and end.
    const Line lines[] = {
        {{40, 40}, {40, 70}, 2, wxCAP_ROUND},    {{90, 41}, {90, 71}, 2, wxCAP_ROUND},
        {{141, 43}, {141, 73}, 2, wxCAP_ROUND},  {{40, 100}, {75, 130}, 3, wxCAP_ROUND},
        {{120, 130}, {90, 100}, 3, wxCAP_BUTT},   {{150, 110}, {200, 110}, 6, wxCAP_PROJECTING},
        {{230, 60}, {260, 20}, 6, wxCAP_BUTT},    {{300, 30}, {300, 90}, 1, wxCAP_ROUND},
        {{20, 200}, {780, 200}, 4, wxCAP_ROUND},  // too long for the font: a path
    };
    const auto cairoCap = [](wxPenCap cap) {
        return cap == wxCAP_ROUND ? CAIRO_LINE_CAP_ROUND
                                  : cap == wxCAP_PROJECTING ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT;
    };
    const wxColour grey(169, 169, 169);
    {
        PdfDC dc(data);
        ASSERT_TRUE(dc.StartDoc("lines"));
        dc.StartPage();
        // At twice the page's measure from (10, 20): the widths and places in the reference below.
        dc.SetDeviceOrigin(10, 20);
        dc.SetUserScale(0.5, 0.5);
        for (const Line& line : lines) {
            wxPen pen(grey, 2 * line.width);
            pen.SetCap(line.cap);
            dc.SetPen(pen);
            dc.DrawLine(2 * line.from.x, 2 * line.from.y, 2 * line.to.x, 2 * line.to.y);
        }
        dc.EndPage();
        dc.EndDoc();
        ASSERT_TRUE(dc.GetError().empty()) << dc.GetError();
    }
    const wxString reference = scratch + "/reference.pdf";
    {
        cairo_surface_t* surface = cairo_pdf_surface_create(reference.utf8_str(), 210 * 72 / 25.4, 297 * 72 / 25.4);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 0.75, 0.75);
        cairo_translate(cr, 10, 20);
        cairo_set_source_rgb(cr, grey.Red() / 255.0, grey.Green() / 255.0, grey.Blue() / 255.0);
        for (const Line& line : lines) {
            cairo_move_to(cr, line.from.x, line.from.y);
            cairo_line_to(cr, line.to.x, line.to.y);
            cairo_set_line_width(cr, line.width);
            cairo_set_line_cap(cr, cairoCap(line.cap));
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }

    // No stroke but the long line's; the shapes are letters, the three alike leaders one letter.
    const std::string content = pdfdc_test::PageContent(data.GetFilename());
    EXPECT_EQ(pdfdc_test::Operators(content, "S"), 1) << content;
    wxFFile file(data.GetFilename(), "rb");
    wxString bytes;
    ASSERT_TRUE(file.ReadAll(&bytes, wxConvISO8859_1));
    EXPECT_NE(bytes.Find("/Type3"), wxNOT_FOUND);
    EXPECT_NE(bytes.Find("/LastChar 5\n"), wxNOT_FOUND) << "six shapes of line, six letters";
    // Lines are no text to copy.
    EXPECT_EQ(cdz::test::CommandOutput("pdftotext '" + data.GetFilename().ToStdString() + "' - 2>/dev/null")
                  .find_first_not_of(" \n\f"),
              std::string::npos);

    // Each line holds the ink of the pen's outline along it, as the stroked one does, and
    // nothing lies beyond the stroked lines' rims. Poppler places a letter on whole pixels,
    // and moves a stroke's edges onto them: the pixels differ on the rims.
    const wxImage letters = RenderedFine(data.GetFilename(), "letters", 6600, 1800, true);
    const wxImage stroked = RenderedFine(reference, "stroked", 6600, 1800, true);
    ASSERT_TRUE(letters.IsOk());
    ASSERT_TRUE(stroked.IsOk());
    ASSERT_EQ(letters.GetSize(), stroked.GetSize());
    constexpr double kPixels = 600.0 / 96;  // pixels of the rendering to a unit of the drawing
    const auto near = [&](const Line& line, int x, int y, double by) {
        const double ax = (10 + line.from.x) * kPixels, ay = (20 + line.from.y) * kPixels;
        const double bx = (10 + line.to.x) * kPixels, by2 = (20 + line.to.y) * kPixels;
        const double vx = bx - ax, vy = by2 - ay;
        const double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
        return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) <= line.width * kPixels / 2 * M_SQRT2 + by;
    };
    std::vector<double> inkLetters(std::size(lines)), inkStroked(std::size(lines));
    int astray = 0;
    for (int y = 0; y < letters.GetHeight(); ++y) {
        for (int x = 0; x < letters.GetWidth(); ++x) {
            const int a = 255 - letters.GetRed(x, y), b = 255 - stroked.GetRed(x, y);
            if (a == 0 && b == 0) continue;
            bool onLine = false;
            for (size_t i = 0; i < std::size(lines); ++i) {
                if (near(lines[i], x, y, 3.0)) {
                    inkLetters[i] += a;
                    inkStroked[i] += b;
                    onLine = true;
                    break;
                }
            }
            astray += onLine ? 0 : 1;
        }
    }
    EXPECT_EQ(astray, 0);
    for (size_t i = 0; i < std::size(lines); ++i) {
        const Line& line = lines[i];
        const double w = line.width * kPixels;
        const double length = std::hypot(line.to.x - line.from.x, line.to.y - line.from.y) * kPixels;
        const double area = line.cap == wxCAP_ROUND       ? length * w + M_PI * w * w / 4
                            : line.cap == wxCAP_PROJECTING ? (length + w) * w
                                                           : length * w;
        const double ink = area * (255 - grey.Red());
        EXPECT_NEAR(inkLetters[i] / ink, 1.0, 0.05) << "line " << i;
        // Stroked edges moved onto whole pixels: a pixel's width more or less.
        EXPECT_NEAR(inkStroked[i] / ink, 1.0, 1.0 / line.width / kPixels + 0.03) << "line " << i;
    }
}
