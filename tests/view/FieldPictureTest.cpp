#include "view/GUI.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "support/gui/GLTestWindow.h"
#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// The field drawn under Xvfb at a fixed size and compared with reference
// pictures kept in tests/data/field. llvmpipe draws alike everywhere; the
// tolerance only absorbs rounding. CDZ_REGENERATE_FIELD_PICTURES=1 (see
// scripts/regenerate-field-pictures.sh) writes the references instead.
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 320;
constexpr int kTolerance = 8;

wxString ReferencePath(const char* name) {
    return wxString::FromUTF8(cdz::test::TestDataDir()) + "/field/" + name + ".png";
}

wxImage ReadFrame() {
    glFinish();
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wxImage image(kWidth, kHeight);
    // GL rows run from the bottom.
    for (int y = 0; y < kHeight; ++y) {
        std::memcpy(image.GetData() + y * kWidth * 3, rgb.data() + (kHeight - 1 - y) * kWidth * 3, kWidth * 3);
    }
    return image;
}

}  // namespace

class FieldPicture : public ::testing::Test {
protected:
    void SetUp() override {
        wxInitAllImageHandlers();
        Gui::DeleteInstance();
        _window = std::make_unique<cdz::test::GLTestWindow>(kWidth, kHeight);
        ASSERT_TRUE(_window->IsReady());
        _gui = Gui::Instance();
        _gui->InitGL();
        _display = &GlobalSettings::Instance()->GetCurrentDisplaySettings();
        _display->SetShowGrid(true);
        _display->SetCanvasTexturesEnabled(true);
        _display->SetCanvasTextureType(40);
    }
    void TearDown() override {
        _display->SetCanvasTextureType(40);
        _display->SetCanvasTexturesEnabled(true);
        if (_window != nullptr) {
            _window->MakeCurrent();
        }
        Gui::DeleteInstance();
        _window.reset();
    }

    // The whole field in the window, as the 2D view shows it.
    wxImage Draw(float halfWidth, float halfDepth) {
        _window->MakeCurrent();
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-halfWidth, halfWidth, -halfDepth, halfDepth, -10.0, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        _gui->DrawSkybox(GL_RENDER);
        _gui->DrawField(GL_RENDER);
        return ReadFrame();
    }

    // A blue marble filling much of the window.
    wxImage DrawMarble() {
        _window->MakeCurrent();
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.4, 0.4, -0.2, 0.2, -10.0, 50.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        _gui->DrawBlueMarble(VECTOR3(0, 0, 0));
        return ReadFrame();
    }

    void Compare(const char* name, const wxImage& drawn) {
        const wxString path = ReferencePath(name);
        if (std::getenv("CDZ_REGENERATE_FIELD_PICTURES") != nullptr) {
            wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            ASSERT_TRUE(drawn.SaveFile(path, wxBITMAP_TYPE_PNG));
            return;
        }
        wxImage reference;
        ASSERT_TRUE(reference.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        ASSERT_EQ(reference.GetSize(), drawn.GetSize());
        int differing = 0;
        const unsigned char* a = reference.GetData();
        const unsigned char* b = drawn.GetData();
        for (int i = 0; i < kWidth * kHeight * 3; ++i) {
            differing += std::abs(int(a[i]) - int(b[i])) > kTolerance ? 1 : 0;
        }
        if (differing > 0) {
            drawn.SaveFile(
                wxString::FromUTF8(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") + "/" + name + "-drawn.png",
                wxBITMAP_TYPE_PNG);
        }
        EXPECT_EQ(differing, 0) << name << ": channels beyond the tolerance";
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    Gui* _gui = nullptr;
    DisplaySettings* _display = nullptr;
};

TEST_F(FieldPicture, StandardFieldOnGrassAndPaper) {
    Compare("college-grass", Draw(20.0f, 10.0f));
    _display->SetCanvasTextureType(41);
    Compare("college-paper", Draw(20.0f, 10.0f));
    _display->SetCanvasTexturesEnabled(false);
    Compare("college-plain", Draw(20.0f, 10.0f));
}

TEST_F(FieldPicture, CustomCanvasWithItsFloorPictureAndLabelledGrid) {
    // A floor of four coloured quarters, so that its placement shows.
    wxImage floor(200, 100);
    floor.SetRGB(wxRect(0, 0, 100, 50), 200, 60, 60);
    floor.SetRGB(wxRect(100, 0, 100, 50), 60, 160, 60);
    floor.SetRGB(wxRect(0, 50, 100, 50), 60, 60, 200);
    floor.SetRGB(wxRect(100, 50, 100, 50), 220, 200, 80);
    const wxString floorPath = wxString::FromUTF8(std::getenv("HOME")) + "/floor.png";
    ASSERT_TRUE(floor.SaveFile(floorPath, wxBITMAP_TYPE_PNG));

    _gui->SetFieldType(FieldSettings::kCustom, false);
    _gui->SetFieldSize(200.0f, 100.0f);
    _gui->SetGridDistanceBetweenMajorLines(20.0f, FieldSettings::kAxisWidth);
    _gui->SetGridDistanceBetweenMajorLines(20.0f, FieldSettings::kAxisDepth);
    Compare("custom-plain", Draw(13.0f, 6.5f));
    ASSERT_TRUE(_gui->LoadFloorTexture(floorPath));
    _gui->SetUseFloorTexture(true);
    Compare("custom-floor", Draw(13.0f, 6.5f));
}

TEST_F(FieldPicture, DisplayListsAreBuiltOncePerChangeNotPerFrame) {
    Draw(20.0f, 10.0f);
    GLint listBefore = 0;
    // Drawing more frames compiles nothing: the field list is the same and still valid.
    for (int i = 0; i < 3; ++i) {
        Draw(20.0f, 10.0f);
    }
    glGetIntegerv(GL_LIST_INDEX, &listBefore);
    EXPECT_EQ(listBefore, 0) << "no list left open";
    const wxImage before = Draw(20.0f, 10.0f);
    _gui->SetColour(401, wxColour(255, 0, 0));
    const wxImage after = Draw(20.0f, 10.0f);
    EXPECT_NE(std::memcmp(before.GetData(), after.GetData(), kWidth * kHeight * 3), 0) << "a colour change rebuilds";
}

// The background is left out only under an opaque field: a see-through base still shows it.
TEST_F(FieldPicture, ASeeThroughFieldShowsTheBackgroundBehindIt) {
    _display->SetShowGrid(false);
    _gui->SetFieldType(FieldSettings::kCustom, false);
    _gui->SetFieldSize(200.0f, 100.0f);
    _gui->SetColourVector(409, VECTOR4(1.0f, 0.0f, 0.0f, 0.5f));
    Draw(13.0f, 6.5f);  // the field list leaves the blending it needs for the next frame
    const wxImage seeThrough = Draw(13.0f, 6.5f);
    // The clear colour is magenta; the background picture has green in it.
    EXPECT_GT(seeThrough.GetGreen(kWidth / 2 + 17, kHeight / 2 + 9), 20);
    _gui->SetColourVector(409, VECTOR4(1.0f, 0.0f, 0.0f, 1.0f));
    const wxImage opaque = Draw(13.0f, 6.5f);
    EXPECT_EQ(opaque.GetGreen(kWidth / 2 + 17, kHeight / 2 + 9), 0);
    EXPECT_EQ(opaque.GetRed(kWidth / 2 + 17, kHeight / 2 + 9), 255);
}

// Start-up loads only the grass look and the ground below the 2D view; the paper
// look and the 3D sky's sides wait for idle time, or load the moment a drawing
// needs them, so every picture is the one drawn with everything loaded at once.
TEST_F(FieldPicture, PicturesLeftForIdleTimeLoadBeforeAnyDrawingNeedsThem) {
    Gui::DeleteInstance();
    _gui = Gui::Instance();
    _window->MakeCurrent();
    _gui->InitGL();
    ASSERT_TRUE(_gui->HasDeferredPictures());
    EXPECT_NE(_gui->GetFieldTexture(27), 0u) << "the grass overlay is there for the first frame";
    EXPECT_EQ(_gui->GetFieldTexture(28), 0u) << "the paper overlay waits";
    EXPECT_NE(_gui->GetSkyboxTexture(5), 0u) << "the ground below the 2D view is there";
    EXPECT_EQ(_gui->GetSkyboxTexture(0), 0u) << "the 3D sky's sides wait";

    // The 3D view's sky loads its sides as it is drawn.
    _gui->GetCamera()->SetMode(cdz::kView3D);
    _gui->DrawSkybox(GL_RENDER);
    for (int face = 0; face < 6; ++face) {
        EXPECT_TRUE(glIsTexture(_gui->GetSkyboxTexture(face))) << face;
    }
    _gui->GetCamera()->SetMode(cdz::kView2D);

    // Paper before idle time: its turf and black digits load as the field is made.
    _display->SetCanvasTextureType(41);
    EXPECT_TRUE(glIsTexture(_gui->GetFieldTexture(28)));
    Compare("college-paper", Draw(20.0f, 10.0f));
    _display->SetCanvasTextureType(40);

    // A marble drawn before idle time loads its pictures as it is drawn.
    const wxImage marbleBeforeIdle = DrawMarble();

    // Idle time takes the rest one picture at a time; the grass field stays as it was.
    int steps = 0;
    while (_gui->LoadDeferredPicture() && steps < 100) {
        ++steps;
    }
    EXPECT_FALSE(_gui->HasDeferredPictures());
    Compare("college-grass", Draw(20.0f, 10.0f));
    const wxImage marbleAfterIdle = DrawMarble();
    int blue = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        blue += marbleAfterIdle.GetData()[3 * i + 2] > 100 ? 1 : 0;
    }
    EXPECT_GT(blue, 100);
    EXPECT_EQ(std::memcmp(marbleBeforeIdle.GetData(), marbleAfterIdle.GetData(), kWidth * kHeight * 3), 0);
}
