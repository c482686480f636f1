#include "CalFixture.h"
#include "support/gui/GLTestWindow.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "performers/PerformerTestSupport.h"
#include "view/GUI.h"

#include <GL/gl.h>
#include <wx/filename.h>

#include <cstdlib>

// Performers drawn as bodies in a real GL window, seen from above: field units
// -0.75..0.75 fill 300 pixels, so a field point (x, y) is the pixel (150 + 200x, 150 + 200y).
class BodyDrawing : public PerformerFixture {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _fixture = std::make_unique<cdz::test::CalFixture>();
        Gui::Instance();
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(300, 300);
        ASSERT_TRUE(_window->IsReady());
        _display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(cdz::kPerformerStyleFull);
        // Unlit: the bodies show their material's colour as it is.
        Gui::Instance()->SetLightingType(41);
    }
    void TearDown() override {
        GlobalSettings::Instance()->GetCurrentDisplaySettings() = _display;
        Gui::Instance()->SetLightingType(40);
        PerformerFixture::TearDown();
        _window.reset();
        Gui::DeleteInstance();
        _fixture.reset();
    }
    void Draw() {
        glViewport(0, 0, 300, 300);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.75, 0.75, -0.75, 0.75, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        list->DrawAllPerformers(GL_RENDER, -1, -1);
        glFinish();
        glDisable(GL_DEPTH_TEST);
    }
    static std::vector<int> ColourAt(float x, float y) {
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(static_cast<int>(150 + 200 * x), static_cast<int>(150 + 200 * y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    static bool Near(const std::vector<int>& actual, const std::vector<int>& expected) {
        for (size_t i = 0; i < 3; ++i) {
            if (std::abs(actual[i] - expected[i]) > 3) {
                return false;
            }
        }
        return true;
    }

    std::unique_ptr<cdz::test::CalFixture> _fixture;
    std::unique_ptr<cdz::test::GLTestWindow> _window;
    DisplaySettings _display;
};

TEST_F(BodyDrawing, TheUniformShowsWhereAPerformerStandsAndNothingWhereNoneDoes) {
    Build({{8}});
    Add(0, 0);
    Add(0.5f, 0.5f);
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    const std::vector<int> uniform = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                      cdz::test::CalFixture::kBlue};
    EXPECT_TRUE(Gui::Instance()->GetModelControl()->AreBodiesLoaded());
    for (const auto& at : std::vector<std::pair<float, float>>{{-0.03f, 0.0f}, {0.47f, 0.5f}}) {
        const std::vector<int> seen = ColourAt(at.first, at.second);
        EXPECT_TRUE(Near(seen, uniform)) << at.first << "," << at.second << ": " << seen[0] << " " << seen[1] << " "
                                         << seen[2];
    }
    EXPECT_TRUE(Near(ColourAt(-0.5f, -0.5f), {0, 0, 0}));
    EXPECT_TRUE(Near(ColourAt(0.25f, 0.25f), {0, 0, 0}));
}

TEST_F(BodyDrawing, APerformerInAnotherUniformShowsThatUniformsColour) {
    const wxString folder = cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/";
    wxFileName::Mkdir(folder + "Blue", 0777, wxPATH_MKDIR_FULL);
    cdz::test::CalFixture::Write((folder + "Blue.uni").utf8_string(),
                                 "Directory = Blue/\nName = Blue\n0\t=\tBody_material.xrf\n4000\t=\tBody_material.xrf\n");
    cdz::test::CalFixture::Write((folder + "Blue/Body_material.xrf").utf8_string(),
                                 cdz::test::CalFixture::Material(20, 40, 220));
    Gui::Instance()->GetModelControl()->GetModelGroup(PerformerModels::kMaleModelName)->LoadUniformProfiles();
    Build({{8}});
    Add(0, 0)->SetUniform("Blue");
    Add(0.5f, 0.5f);
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    const std::vector<int> blue = ColourAt(-0.03f, 0.0f);
    const std::vector<int> red = ColourAt(0.47f, 0.5f);
    EXPECT_TRUE(Near(blue, {20, 40, 220})) << blue[0] << " " << blue[1] << " " << blue[2];
    EXPECT_TRUE(Near(red, {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen, cdz::test::CalFixture::kBlue}))
        << red[0] << " " << red[1] << " " << red[2];
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(BodyDrawing, ClearingTheDrillReleasesTheInstances) {
    Build({{8}});
    for (int i = 0; i < 5; ++i) {
        Add(0.1f * i, 0);
    }
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    ModelControl* control = Gui::Instance()->GetModelControl();
    EXPECT_EQ(control->GetInstanceCount(PerformerModels::kMaleModelName), 5);
    list->Clear();
    EXPECT_EQ(control->GetInstanceCount(PerformerModels::kMaleModelName), 0);
}

TEST_F(BodyDrawing, BodiesOutsideTheViewAreNotDrawn) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-0.75, 0.75, -0.75, 0.75, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    EXPECT_TRUE(Gui::IsBodyInView());
    glTranslatef(0.7f, 0.0f, 0.0f);
    EXPECT_TRUE(Gui::IsBodyInView());
    glTranslatef(0.5f, 0.0f, 0.0f);
    EXPECT_FALSE(Gui::IsBodyInView());
    glLoadIdentity();
}

// Every mesh attached to a half reaches GL, whatever its place among the core
// model's meshes; only the closed body itself leaves its back faces out.
TEST_F(BodyDrawing, EveryAttachedMeshIsDrawnAndOnlyTheBodyIsCulled) {
    Build({{8}});
    Add(0, 0);
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    ModelControl* control = Gui::Instance()->GetModelControl();
    ASSERT_TRUE(control->AreBodiesLoaded());
    // The triangles GL is left with after culling, seen at a slant so that no face is edge-on.
    const int guard = control->NewModelInstance(PerformerModels::kFemaleModelName);
    auto drawnTriangles = [control, guard](const wxString& model, const wxString& equipment) {
        control->SetCurrentModel(model, model == PerformerModels::kMaleModelName ? 0 : guard);
        control->SetEquipment(equipment);
        std::vector<GLfloat> feedback(20000);
        glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-300.0, 300.0, -300.0, 300.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(35.0f, 1.0f, 0.4f, 0.2f);
        control->RenderCurrentModelTop(false);
        const int values = glRenderMode(GL_RENDER);
        int triangles = 0;
        for (int i = 0; i < values;) {
            if (feedback[i] == GL_POLYGON_TOKEN) {
                const int corners = int(feedback[i + 1]);
                ++triangles;
                i += 2 + 3 * corners;
            } else {
                i += 4;  // a point, line or pass-through entry: not drawn by the models
            }
        }
        return triangles;
    };
    const wxString male = PerformerModels::kMaleModelName;
    EXPECT_EQ(drawnTriangles(male, "None"), 6);  // the box's six faces towards the eye
    EXPECT_EQ(drawnTriangles(male, "trumpet"), 6 + 12);
    // The saber comes after the trumpet among the core meshes but is the second attached.
    EXPECT_EQ(drawnTriangles(PerformerModels::kFemaleModelName, "Saber"), 6 + 12);
}
