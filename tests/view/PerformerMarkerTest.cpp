#include "support/gui/GLTestWindow.h"
#include "support/LogCapture.h"
#include "foundation/Misc.h"
#include "view/Camera.h"
#include "view/GUI.h"
#include "view/PerformerMarker.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <fstream>
#include <memory>

// The two GLX calls that leave the thread without a current context; X11's headers
// define names that clash with the test framework's.
extern "C" {
void* glXGetCurrentDisplay();
int glXMakeCurrent(void* display, unsigned long drawable, void* context);
}

namespace {
// A marker picture of the given size: a black square stroke in the middle, transparent elsewhere.
wxString WriteMarkerPicture(const wxString& name, int width, int height) {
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
    const wxString path = folder + name;
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
}  // namespace

class PerformerMarkers : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<cdz::test::GLTestWindow>(200, 200);
        ASSERT_TRUE(_window->IsReady());
    }
    std::unique_ptr<cdz::test::GLTestWindow> _window;
};

TEST_F(PerformerMarkers, TheNameGivesTheLabel) {
    struct Case {
        const char* name;
        const char* label;
    };
    for (const Case& c : {Case{"A.png", "A"}, Case{"7.png", "7"}, Case{"pnd.png", "#"}, Case{"and.png", "&"},
                          Case{"at.png", "@"}, Case{"X3.png", ""}, Case{"Pnd.png", ""}}) {
        PerformerMarker marker;
        marker.SetLabelFromName(wxString("bitmaps/Markers/") + c.name);
        EXPECT_EQ(marker.GetLabel(), c.label) << c.name;
    }
}

TEST_F(PerformerMarkers, AMarkerDrawsItsShapeInTheCurrentColourAtItsSize) {
    const wxString path = WriteMarkerPicture("Wide.png", 128, 64);
    PerformerMarker marker;
    ASSERT_TRUE(marker.Create(path));
    EXPECT_TRUE(marker.IsCreated());
    EXPECT_EQ(marker.GetFileName(), "Wide.png");
    EXPECT_NE(marker.GetList(), 0u);
    // Field units -0.5..0.5 fill 200 pixels: the quad is 0.5625 by 0.28125, the
    // stroke its middle half, 56 by 28 pixels about the centre.
    glViewport(0, 0, 200, 200);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glCallList(marker.GetList());
    glFinish();
    auto green = [](int x, int y) {
        unsigned char pixel[3];
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        return pixel[1] > 200 && pixel[0] < 50;
    };
    EXPECT_TRUE(green(100, 100));
    EXPECT_TRUE(green(100 + 25, 100 + 12));
    EXPECT_FALSE(green(100 + 32, 100));  // outside the stroke, inside the quad
    EXPECT_FALSE(green(100, 100 + 16));
}

TEST_F(PerformerMarkers, AMarkerMadeWithoutAGLContextGetsItsTextureWhenFirstDrawn) {
    // A print page may look a marker up before the canvas has ever drawn it.
    const wxString path = WriteMarkerPicture("Late.png", 64, 64);
    glXMakeCurrent(glXGetCurrentDisplay(), 0, nullptr);
    ASSERT_FALSE(Camera::HasCurrentContext());
    PerformerMarker marker;
    ASSERT_TRUE(marker.Create(path));
    EXPECT_TRUE(marker.GetBitmap().IsOk());
    EXPECT_EQ(marker.GetList(), 0u);
    ASSERT_TRUE(_window->MakeCurrent());
    ASSERT_TRUE(glIsList(marker.GetList()));
    // Field units -0.5..0.5 fill 200 pixels: the stroke is 28 pixels square about the centre.
    glViewport(0, 0, 200, 200);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.5, 0.5, -0.5, 0.5, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glCallList(marker.GetList());
    glFinish();
    unsigned char centre[3], rim[3];
    glReadPixels(100, 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, centre);
    glReadPixels(100 + 22, 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rim);
    EXPECT_GT(centre[1], 200);
    EXPECT_LT(rim[1], 50);
    glDisable(GL_BLEND);
}

TEST_F(PerformerMarkers, AMissingFileIsRefusedWithItsPath) {
    cdz::test::LogCapture log;
    PerformerMarker marker;
    EXPECT_FALSE(marker.Create("/nonexistent/Nothing.png"));
    EXPECT_FALSE(marker.IsCreated());
    EXPECT_TRUE(log.Contains("PerformerMarker::Create File /nonexistent/Nothing.png does not exist"));
}

TEST_F(PerformerMarkers, TheMarkerBitmapTakesThePerformersColour) {
    WriteMarkerPicture("Tinted.png", 64, 64);
    Gui* gui = Gui::Instance();
    ASSERT_NE(gui->GetPerformerMarker("Tinted.png"), nullptr);
    const wxImage tinted = gui->CreatePerformerMarkerBitmap("Tinted.png", wxColour(40, 40, 40)).ConvertToImage();
    ASSERT_TRUE(tinted.HasAlpha());
    EXPECT_EQ(tinted.GetAlpha(32, 32), 255);
    EXPECT_EQ(tinted.GetRed(32, 32), 40);
    EXPECT_EQ(tinted.GetAlpha(2, 2), 0);
    // Black keeps the marker's own picture.
    const wxBitmap own = gui->CreatePerformerMarkerBitmap("Tinted.png", *wxBLACK);
    EXPECT_EQ(own.GetWidth(), 64);
    // An unknown name falls back to a marker that exists, with one error.
    cdz::test::LogCapture log;
    EXPECT_EQ(gui->CreatePerformerMarkerBitmap("Unknown.png", *wxRED).GetWidth(), 64);
    EXPECT_TRUE(log.Contains("Gui::CreatePerformerMarkerBitmap marker does not exist: Unknown.png"));
}

TEST_F(PerformerMarkers, TheListNamesInstalledAndUserPicturesAndLoadsEachOnFirstUse) {
    WriteMarkerPicture("UserOnly.png", 32, 32);
    const wxString sub = cdz::misc::GetPerformerMarkersDir(true) + "Sub/";
    wxFileName::Mkdir(sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage(8, 8).SaveFile(sub + "Nested.png", wxBITMAP_TYPE_PNG);
    Gui::DeleteInstance();
    Gui* gui = Gui::Instance();
    gui->CreatePerformerMarkerList();
    const auto& markers = gui->GetPerformerMarkers();
    for (const char* name : {"X3.png", "A.png", "aa.png", "7.png", "pnd.png", "UserOnly.png", "Nested.png"}) {
        const auto it = markers.find(name);
        ASSERT_TRUE(it != markers.end()) << name;
        EXPECT_FALSE(it->second->IsCreated()) << name;
    }
    // The listed entry is the one loaded: a pointer taken from the list stays good.
    PerformerMarker* listed = markers.at("UserOnly.png").get();
    EXPECT_EQ(gui->GetPerformerMarker("UserOnly.png"), listed);
    EXPECT_TRUE(listed->IsCreated());
    EXPECT_EQ(listed->GetImage().GetWidth(), 32);
    // A picture listed from a subfolder of the user's folder loads from there.
    PerformerMarker* nested = gui->GetPerformerMarker("Nested.png");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetImage().GetWidth(), 8);
    // A name no folder holds stays unknown.
    EXPECT_EQ(gui->GetPerformerMarker("NoSuchMarker.png"), nullptr);
    EXPECT_EQ(markers.count("NoSuchMarker.png"), 0u);
}

// The installed character pictures fill their 64-pixel cells as a font fills its line:
// one size and baseline for all, the tallest and deepest glyphs spanning the cell
// without touching its edges, so that text written with them reads at its full size.
TEST_F(PerformerMarkers, TheCharacterPicturesFillTheirCellsOnOneBaseline) {
    Gui::DeleteInstance();
    Gui* gui = Gui::Instance();
    struct Ink {
        int left = 64, top = 64, right = -1, bottom = -1;
    };
    auto inkOf = [gui](const char* name) {
        Ink ink;
        PerformerMarker* marker = gui->GetPerformerMarker(name);
        EXPECT_NE(marker, nullptr) << name;
        if (marker == nullptr) {
            return ink;
        }
        const wxImage& image = marker->GetImage();
        EXPECT_EQ(image.GetSize(), wxSize(64, 64)) << name;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                const bool inked = image.HasAlpha() ? image.GetAlpha(x, y) >= 128 : !image.IsTransparent(x, y);
                if (inked) {
                    ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
                }
            }
        }
        return ink;
    };
    int top = 64;
    int bottom = -1;
    for (const char* name : {"A.png", "W.png", "7.png", "jj.png", "gg.png", "at.png", "lbr.png", "dlr.png", "per.png"}) {
        const Ink ink = inkOf(name);
        EXPECT_GT(ink.left, 0) << name;
        EXPECT_GT(ink.top, 0) << name;
        EXPECT_LT(ink.right, 63) << name;
        EXPECT_LT(ink.bottom, 63) << name;
        top = std::min(top, ink.top);
        bottom = std::max(bottom, ink.bottom);
    }
    EXPECT_GE(bottom - top + 1, 54);
    const Ink capital = inkOf("A.png");
    const Ink digit = inkOf("7.png");
    EXPECT_GE(capital.bottom - capital.top + 1, 40);
    EXPECT_EQ(capital.bottom, digit.bottom);
    EXPECT_GE(inkOf("W.png").right - inkOf("W.png").left + 1, 56);
}

// The user's folder is searched after the installed ones: its copy is the one drawn.
TEST_F(PerformerMarkers, TheUsersCopyOfAnInstalledPictureWins) {
    WriteMarkerPicture("X3.png", 48, 48);
    Gui::DeleteInstance();
    PerformerMarker* marker = Gui::Instance()->GetPerformerMarker("X3.png");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetImage().GetWidth(), 48);
    wxRemoveFile(cdz::misc::GetPerformerMarkersDir(true) + "X3.png");
}

TEST_F(PerformerMarkers, TheFallbackBitmapLoadsAListedPicture) {
    Gui* gui = Gui::Instance();
    gui->CreatePerformerMarkerList();
    cdz::test::LogCapture log;
    const wxBitmap fallback = gui->CreatePerformerMarkerBitmap("Unknown.png", *wxBLACK);
    ASSERT_TRUE(fallback.IsOk());
    EXPECT_EQ(fallback.GetWidth(), 64);
    EXPECT_TRUE(log.Contains("Gui::CreatePerformerMarkerBitmap marker does not exist: Unknown.png"));
}
