#include "support/gui/GLTestWindow.h"
#include "support/LogCapture.h"
#include "support/FileText.h"
#include "support/TestHome.h"
#include "foundation/DrillPage.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "foundation/PagePainter.h"
#include "performers/PerformerTestSupport.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CountEventState.h"
#include "props/Prop.h"
#include "props/PropMulti.h"
#include "view/GUI.h"
#include "view/GuiPagePainter.h"
#include "printing/PdfDC.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/fontenum.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
// A marker picture: a black square stroke over the middle half, transparent elsewhere.
void WritePageMarker(const wxString& name, int width, int height) {
    const wxString folder = cdz::misc::GetPerformerMarkersDir(true);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage image(width, height);
    image.InitAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool stroke = x >= width / 4 && x < 3 * width / 4 && y >= height / 4 && y < 3 * height / 4;
            image.SetRGB(x, y, stroke ? 0 : 255, stroke ? 0 : 255, stroke ? 0 : 255);
            image.SetAlpha(x, y, stroke ? 255 : 0);
        }
    }
    image.SaveFile(folder + name, wxBITMAP_TYPE_PNG);
}

struct PrintingPage : DrillPage {
    bool IsPrinting() const override { return true; }
};
}  // namespace

// Performers drawn on a 400 by 400 page whose field origin lies at pixel (200, 200):
// a field point (x, y) is the pixel (200 + 100x, 200 − 100y).
class PerformerPage : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(64, 64);
        ASSERT_TRUE(_window->IsReady());
        Gui::DeleteInstance();
        _gui = Gui::Instance();
        _gui->GetCanvasImageOffset()[0] = 200;
        _gui->GetCanvasImageOffset()[1] = 200;
        WritePageMarker("PageSquare.png", 64, 64);
        WritePageMarker("PageTall.png", 64, 80);
    }
    void TearDown() override {
        GlobalSettings::Instance()->SetColourAllPerformers(false);
        DrillPage::Set(nullptr);
        Gui::DeleteInstance();
        _window.reset();
        PerformerFixture::TearDown();
    }
    std::shared_ptr<Performer> AddMarked(float x, float y, const char* marker, const wxColour& colour) {
        auto performer = Add(x, y);
        performer->SetMarkerImage(marker);
        performer->SetMarkerColour(colour);
        performer->SetTag("");
        return performer;
    }
    wxImage DrawPage(bool pdf = false) {
        wxBitmap bitmap(400, 400, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            list->DrawPerformersOnPage(dc, pdf, -1, -1);
        }
        return bitmap.ConvertToImage();
    }
    static wxColour At(const wxImage& image, int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // Pixels in the box that are far from white and not the given colour.
    static int Inked(const wxImage& image, int x0, int y0, int x1, int y1) {
        int inked = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) inked += image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 ? 1 : 0;
        return inked;
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    Gui* _gui = nullptr;
};

TEST_F(PerformerPage, EachPerformerIsItsMarkerAtHalfSizeInItsColourAndTallMarkersHangLower) {
    Build({{8}, {8}});
    AddMarked(0, 0, "PageSquare.png", *wxRED);
    auto tall = AddMarked(1, 1, "PageTall.png", wxColour(0, 0, 255));
    auto hidden = AddMarked(-1, -1, "PageSquare.png", *wxRED);
    hidden->SetShown(false);
    dls->SetCurrentSetAndCount(1, 0);
    const wxImage page = DrawPage();
    // 64 pixels become 32 page units: the stroke covers 192..208 around (200, 200).
    EXPECT_EQ(At(page, 196, 196), *wxRED);
    EXPECT_EQ(At(page, 205, 205), *wxRED);
    EXPECT_EQ(At(page, 189, 196), *wxWHITE) << "the transparent rim is masked";
    EXPECT_EQ(At(page, 211, 196), *wxWHITE);
    // 80 pixels high: 16 units further down, so the stroke covers 106..126 below (300, 100).
    EXPECT_EQ(At(page, 296, 120), wxColour(0, 0, 255));
    EXPECT_EQ(At(page, 296, 95), *wxWHITE);
    EXPECT_EQ(Inked(page, 90, 290, 110, 310), 0) << "a hidden performer is left out";

    // Another set: the set list moves there and the performers stand at their places in it.
    tall->SetFieldPosition(VECTOR3(-1, 1, 0), 2, 0);
    wxBitmap bitmap(400, 400, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        list->DrawPerformersOnPage(dc, false, 2, -1);
    }
    EXPECT_EQ(dls->GetCurrentSet(), 2);
    const wxImage second = bitmap.ConvertToImage();
    EXPECT_EQ(At(second, 96, 120), wxColour(0, 0, 255));
    EXPECT_EQ(At(second, 296, 120), *wxWHITE);
}

TEST_F(PerformerPage, TheTagIsCentredAgainstTheLabelVectorWithALeaderTowardsThePerformer) {
    Build({{8}});
    auto performer = AddMarked(0, 0, "PageSquare.png", *wxRED);
    performer->SetTag("WW");
    performer->SetLabelVector(VECTOR2(1, 0), 40, 1, 0);
    dls->SetCurrentSetAndCount(1, 0);
    const wxImage page = DrawPage();
    // The leader: dark grey from the performer 34 units to the left, none to the right.
    EXPECT_EQ(At(page, 180, 200), wxColour(169, 169, 169));
    EXPECT_EQ(At(page, 170, 200), wxColour(169, 169, 169));
    EXPECT_EQ(At(page, 225, 200), *wxWHITE);
    // The text centred 40 units to the left, none on the other side.
    EXPECT_GT(Inked(page, 145, 190, 175, 210), 10);
    EXPECT_EQ(Inked(page, 225, 190, 255, 210), 0);
}

TEST_F(PerformerPage, ASelectedPerformerIsMarkedOnScreenPagesButNotWhilePrinting) {
    _gui->CreateHighlightTextures();
    Build({{8}});
    auto performer = AddMarked(0, 0, "PageSquare.png", *wxRED);
    dls->SetCurrentSetAndCount(1, 0);
    list->SelectPerformer(performer->GetName(), true);
    // The mark's ring lies beyond the marker, within 26 units of the performer.
    auto ring = [](const wxImage& page) {
        int red = 0;
        for (int y = 174; y <= 226; ++y)
            for (int x = 174; x <= 226; ++x)
                if (std::abs(x - 200) > 17 || std::abs(y - 200) > 17)
                    red += page.GetRed(x, y) > 150 && page.GetGreen(x, y) < 100 ? 1 : 0;
        return red;
    };
    EXPECT_GT(ring(DrawPage()), 20);
    PrintingPage printing;
    DrillPage::Set(&printing);
    EXPECT_EQ(ring(DrawPage()), 0);
    DrillPage::Set(nullptr);
    list->DeselectPerformer(performer->GetName());
    EXPECT_EQ(ring(DrawPage()), 0);
}

TEST_F(PerformerPage, ColourAllDrawsTheMarkersOwnPictureAndAMissingOneDrawsNothing) {
    Build({{8}});
    auto performer = AddMarked(0, 0, "PageSquare.png", *wxRED);
    performer->SetTag("WW");
    dls->SetCurrentSetAndCount(1, 0);
    GlobalSettings::Instance()->SetColourAllPerformers(true);
    EXPECT_EQ(At(DrawPage(), 196, 196), *wxBLACK);
    performer->SetMarkerImage("NoSuchPageMarker.png");
    for (bool pdf : {false, true}) {
        cdz::test::LogCapture log;
        const wxImage page = DrawPage(pdf);
        EXPECT_TRUE(log.Contains(pdf ? "Performer::Draw(dc) failed. Marker does not exist!"
                                     : "Performer::Draw(dc) failed.  Marker does not exist!"));
        EXPECT_EQ(Inked(page, 0, 0, 399, 399), 0) << "neither marker nor label";
    }
}

// The label font's face is the toolkit's choice of the "modern" family unless one is
// named: that choice first, then each monospaced face the test processes see by name. The
// two differ in how far above and below its text a face reaches (the CJK face sets a much
// taller line), so a label placed from fixed metrics fails in one of them.
namespace {
std::vector<wxString> LabelFaces() {
    std::vector<wxString> faces{wxString()};
    for (const char* face : {"DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"}) {
        EXPECT_TRUE(wxFontEnumerator::IsValidFacename(face)) << face << " is one of the faces the tests see";
        faces.emplace_back(face);
    }
    return faces;
}

wxFont LabelFontIn(const wxString& face, int points) {
    wxFont font(points, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, face);
    font.SetPointSize(points);
    return font;
}
}  // namespace

TEST_F(PerformerPage, APdfPageHoldsTheMarkersAndLabels) {
    Build({{8}});
    auto performer = AddMarked(0, 0, "PageSquare.png", wxColour(0, 0, 255));
    performer->SetTag("WW");
    performer->SetLabelVector(VECTOR2(0, -1), 60, 1, 0);
    dls->SetCurrentSetAndCount(1, 0);
    const wxFont machines = list->GetLabelFont();
    for (const wxString& face : LabelFaces()) {
        SCOPED_TRACE(face.empty() ? wxString("the machine's face") : face);
        list->SetLabelFont(face.empty() ? machines : LabelFontIn(face, 24));
        const std::string pdf = cdz::test::CurrentHome() + "/performers.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 400, 400);
        cairo_t* cr = cairo_create(surface);
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            EXPECT_TRUE(PagePainter::Get().IsPdf(dc));
            list->DrawPerformersOnPage(dc, true, -1, -1);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);

        const std::string png = cdz::test::CurrentHome() + "/performers";
        ASSERT_EQ(std::system(("pdftoppm -png -r 72 -singlefile " + pdf + " " + png).c_str()), 0);
        wxImage page;
        ASSERT_TRUE(page.LoadFile(png + ".png", wxBITMAP_TYPE_PNG));
        ASSERT_EQ(page.GetWidth(), 400);
        // The marker in its colour about the performer, the label above it.
        const wxColour centre = At(page, 196, 196);
        EXPECT_LT(centre.Red(), 60);
        EXPECT_GT(centre.Blue(), 200);
        EXPECT_EQ(At(page, 186, 186), *wxWHITE);
        EXPECT_GT(Inked(page, 170, 100, 230, 190), 10);
        EXPECT_EQ(Inked(page, 150, 215, 250, 300), 0);
    }
    list->SetLabelFont(machines);
    {
        wxBitmap bitmap(8, 8, 24);
        wxMemoryDC memory(bitmap);
        EXPECT_FALSE(PagePainter::Get().IsPdf(memory));
    }
}

// However tall the face sets its text, and at any size, a label in any direction (or of
// none, as a new performer's) keeps off its performer's marker: no letter's ink falls in
// the marker's picture.
TEST_F(PerformerPage, ALabelKeepsOffItsMarkerInEveryFaceSizeAndDirection) {
    Build({{8}});
    auto performer = AddMarked(0, 0, "PageSquare.png", *wxRED);
    performer->SetTag("F12");
    dls->SetCurrentSetAndCount(1, 0);
    const wxFont machines = list->GetLabelFont();
    // Text ink: dark in all three channels (the leader is light grey, the marker red).
    const auto letters = [](const wxImage& image, int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                dark += image.GetRed(x, y) < 100 && image.GetGreen(x, y) < 100 && image.GetBlue(x, y) < 100 ? 1 : 0;
        return dark;
    };
    for (const wxString& face : LabelFaces()) {
        for (const int points : {24, 40}) {
            list->SetLabelFont(face.empty() ? LabelFontIn(machines.GetFaceName(), points) : LabelFontIn(face, points));
            for (const VECTOR2& direction : {VECTOR2(0, 1), VECTOR2(0, -1), VECTOR2(1, 0), VECTOR2(-1, 0),
                                             VECTOR2(0.6f, 0.8f), VECTOR2(-0.8f, -0.6f), VECTOR2(0, 0)}) {
                performer->SetLabelVector(direction, 40, 1, 0);
                const wxImage page = DrawPage();
                SCOPED_TRACE(wxString::Format("%s %d pt towards (%g, %g)", face, points, direction[0], direction[1]));
                // The picture is 64 pixels drawn at half size: 184..216 about (200, 200).
                EXPECT_EQ(letters(page, 184, 184, 216, 216), 0);
                EXPECT_EQ(At(page, 196, 196), *wxRED);
                EXPECT_GT(letters(page, 0, 0, 399, 399), 20) << "the label is drawn";
            }
        }
    }
    list->SetLabelFont(machines);
}

// On a scaled page with its origin moved, as a drill page is printed, the marker lands where
// the screen page puts it: on the performer, in both kinds of PDF context.
TEST_F(PerformerPage, APdfMarkerOnAScaledAndMovedPageSitsOnItsPerformer) {
    Build({{8}});
    auto performer = AddMarked(1, 1, "PageSquare.png", wxColour(0, 0, 255));
    performer->SetLabelVector(VECTOR2(0, -1), 60, 1, 0);
    dls->SetCurrentSetAndCount(1, 0);
    // The performer at page pixel (300, 100), drawn at scale 0.75 from the device origin (40, 30).
    const auto draw = [&](wxDC& dc) {
        dc.SetDeviceOrigin(40, 30);
        dc.SetUserScale(0.75, 0.75);
        list->DrawPerformersOnPage(dc, true, -1, -1);
    };
    for (const bool ownDC : {false, true}) {
        SCOPED_TRACE(ownDC ? "PdfDC" : "wxGCDC on a PDF surface");
        const std::string pdf = cdz::test::CurrentHome() + "/scaled.pdf";
        if (ownDC) {
            wxPrintData data;
            data.SetFilename(pdf);
            PdfDC dc(data);
            ASSERT_TRUE(dc.StartDoc("scaled"));
            dc.StartPage();
            draw(dc);
            dc.EndPage();
            dc.EndDoc();
        } else {
            cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 400, 400);
            cairo_t* cr = cairo_create(surface);
            {
                wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
                draw(dc);
            }
            cairo_show_page(cr);
            cairo_destroy(cr);
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
        }
        // Rendered at 72 to the inch: a PdfDC's pixel is three quarters of a point.
        const double k = ownDC ? 72.0 / PdfDC::kPixelsPerInch : 1.0;
        const std::string png = cdz::test::CurrentHome() + "/scaled";
        ASSERT_EQ(std::system(("pdftoppm -png -r 72 -singlefile " + pdf + " " + png).c_str()), 0);
        wxImage page;
        ASSERT_TRUE(page.LoadFile(png + ".png", wxBITMAP_TYPE_PNG));
        // The picture, 24 by 24 device pixels, inked over its middle 12 about (264, 104); the
        // leader runs up from there.
        const auto pixel = [&](int dx, int dy) { return At(page, int((264 + dx) * k), int((104 + dy) * k)); };
        for (const auto& [dx, dy] : {std::make_pair(-4, 0), std::make_pair(4, 0), std::make_pair(0, 4)}) {
            EXPECT_LT(pixel(dx, dy).Red(), 60) << dx << "," << dy;
            EXPECT_GT(pixel(dx, dy).Blue(), 200) << dx << "," << dy;
        }
        for (const auto& [dx, dy] : {std::make_pair(-16, 0), std::make_pair(16, 0), std::make_pair(0, 16)}) {
            EXPECT_EQ(pixel(dx, dy), *wxWHITE) << dx << "," << dy;
        }
    }
}

// The document embeds a marker picture once, however many performers and pages show it:
// painted anew for each, a 358-performer drill printed 14,280 images.
TEST_F(PerformerPage, APdfDocumentEmbedsEachMarkerPictureOnceForAllItsPerformersAndPages) {
    Build({{8}});
    for (int i = 0; i < 6; ++i) {
        AddMarked(-0.6f + 0.25f * float(i), 0, "PageSquare.png", wxColour(0, 0, 255));
    }
    dls->SetCurrentSetAndCount(1, 0);
    const std::string pdf = cdz::test::CurrentHome() + "/six.pdf";
    cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 400, 400);
    cairo_t* cr = cairo_create(surface);
    for (int page = 0; page < 2; ++page) {
        {
            wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
            list->DrawPerformersOnPage(dc, true, -1, -1);
        }
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    const std::string text = cdz::test::ReadAll(pdf);
    int images = 0;
    for (size_t at = text.find("/Subtype /Image"); at != std::string::npos; at = text.find("/Subtype /Image", at + 1)) {
        ++images;
    }
    // The picture and its soft mask.
    EXPECT_GE(images, 1);
    EXPECT_LE(images, 2);

    // Both pages show all six markers.
    const std::string png = cdz::test::CurrentHome() + "/six";
    ASSERT_EQ(std::system(("pdftoppm -png -r 72 -f 2 -singlefile " + pdf + " " + png).c_str()), 0);
    wxImage second;
    ASSERT_TRUE(second.LoadFile(png + ".png", wxBITMAP_TYPE_PNG));
    for (int i = 0; i < 6; ++i) {
        const int x = 200 + int(100 * (-0.6f + 0.25f * float(i))) - 4;
        EXPECT_GT(At(second, x, 196).Blue(), 200) << "performer " << i;
        EXPECT_LT(At(second, x, 196).Red(), 60) << "performer " << i;
    }
}

namespace {
// The renderer's page painter, noting under which keys the PDF document is given images.
struct PdfKeyRecorder : GuiPagePainter {
    using GuiPagePainter::GuiPagePainter;
    void PlacePdfImage(wxDC&, const wxString& key, const wxBitmap&, double, double) override { keys.insert(key); }
    std::set<wxString> keys;
};
}  // namespace

TEST_F(PerformerPage, APdfDocumentKeepsOneImagePerMarkerAndColourOrPerMarkerWhenAllShareIt) {
    Build({{8}});
    AddMarked(0, 0, "PageSquare.png", *wxRED);
    AddMarked(1, 0, "PageSquare.png", wxColour(0, 0, 255));
    AddMarked(2, 0, "PageSquare.png", wxColour(0, 0, 255));
    dls->SetCurrentSetAndCount(1, 0);
    for (const bool colourAll : {false, true}) {
        GlobalSettings::Instance()->SetColourAllPerformers(colourAll);
        PdfKeyRecorder recorder(_gui);
        PagePainter* const previous = &PagePainter::Get();
        PagePainter::Set(&recorder);
        DrawPage(true);
        PagePainter::Set(previous);
        EXPECT_EQ(recorder.keys.size(), colourAll ? 1u : 2u);
    }
}

namespace {
// A blue box two field units wide and one deep.
Prop* PageBox(const VECTOR3& position, float angle) {
    auto* prop = new Prop;
    prop->SetSize(VECTOR3(1.0f, 0.5f, 1.0f));
    prop->SetColor(VECTOR3(0.0f, 0.0f, 1.0f));
    prop->SetPosition(position);
    prop->SetAngle(angle);
    return prop;
}
const wxColour kPageBlue(0, 0, 255);
}  // namespace

// A prop lies on the page as its footprint, filled in its colour, under its
// carrier's label; its place and turn follow the carrier's upper-body angle.
TEST_F(PerformerPage, APropIsItsFootprintTurnedWithItsCarrier) {
    Build({{8}});
    auto carrier = AddMarked(0, 0, "PageSquare.png", *wxRED);
    carrier->SetProp(PageBox(VECTOR3(0, 0, 0), 0));
    dls->SetCurrentSetAndCount(1, 0);
    struct Case {
        float carrierAngle;
        VECTOR3 position;
        float angle;
        wxPoint inside, outside;
    };
    // Unturned the box spans x 100..300 and y 150..250 about (200, 200).
    for (const Case& c : {Case{0, VECTOR3(0, 0, 0), 0, {110, 160}, {310, 140}},
                         Case{0, VECTOR3(0, 0, 0), 90, {230, 110}, {110, 260}},
                         // Turned with the carrier by 90 degrees: offset (1, 0) lies one unit up the page.
                         Case{90, VECTOR3(1, 0, 0), 0, {200, 10}, {290, 100}},
                         Case{-90, VECTOR3(1, 0, 0), 0, {200, 390}, {290, 300}}}) {
        static_cast<Prop*>(carrier->GetProp())->SetPosition(c.position);
        static_cast<Prop*>(carrier->GetProp())->SetAngle(c.angle);
        carrier->GetEventState()->GetAngleUpperBody()->angle = c.carrierAngle;
        const wxImage page = DrawPage();
        EXPECT_EQ(At(page, c.inside.x, c.inside.y), kPageBlue) << c.carrierAngle << " " << c.angle;
        EXPECT_EQ(At(page, c.outside.x, c.outside.y), *wxWHITE) << c.carrierAngle << " " << c.angle;
    }
}

TEST_F(PerformerPage, ASelectedPropIsRedOnScreenAndColourAllPrintsInThePrintColour) {
    Build({{8}});
    auto carrier = AddMarked(0, 0, "PageSquare.png", *wxRED);
    auto* group = new PropMulti;
    group->AddProp(PageBox(VECTOR3(0, 0, 0), 0), 0, VECTOR3(-1.5f, 0, 0));
    group->AddProp(PageBox(VECTOR3(0, 0, 0), 0), 0, VECTOR3(1.5f, 0, 0));
    carrier->SetProp(group);
    dls->SetCurrentSetAndCount(1, 0);
    const wxPoint left(60, 230), right(340, 230), between(200, 230);
    wxImage page = DrawPage();
    EXPECT_EQ(At(page, left.x, left.y), kPageBlue);
    EXPECT_EQ(At(page, right.x, right.y), kPageBlue);
    EXPECT_EQ(At(page, between.x, between.y), *wxWHITE);

    list->SelectPerformer(carrier->GetName(), true);
    page = DrawPage();
    EXPECT_EQ(At(page, left.x, left.y), *wxRED);
    EXPECT_EQ(At(page, right.x, right.y), *wxRED);
    PrintingPage printing;
    DrillPage::Set(&printing);
    EXPECT_EQ(At(DrawPage(), left.x, left.y), kPageBlue) << "a printed page shows no selection";
    GlobalSettings* settings = GlobalSettings::Instance();
    const wxColour before = settings->GetPrintColour();
    settings->SetPrintColour(wxColour(0, 128, 0));
    settings->SetColourAllPerformers(true);
    EXPECT_EQ(At(DrawPage(), right.x, right.y), wxColour(0, 128, 0));
    settings->SetPrintColour(before);
    DrillPage::Set(nullptr);
}
