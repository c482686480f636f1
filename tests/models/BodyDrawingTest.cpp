#include "CalFixture.h"
#include "support/gui/GLTestWindow.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/Misc.h"
#include "models/CallyModel.h"
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "motion/CEUniformChange.h"
#include "performers/PerformerTestSupport.h"
#include "undo/UADeleteProps.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <GL/gl.h>
#include <wx/filename.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
    // Field units -0.75..0.75 across the window and bottom..top up it, the model-view matrix reset.
    static void LookAtField(double bottom = -0.75, double top = 0.75) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.75, 0.75, bottom, top, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // A cleared black frame with depth test, seen as LookAtField sees it, drawn by `draw`.
    static void DrawFrame(const std::function<void()>& draw, double bottom = -0.75, double top = 0.75) {
        glViewport(0, 0, 300, 300);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        LookAtField(bottom, top);
        draw();
        glFinish();
        glDisable(GL_DEPTH_TEST);
    }
    void Draw() {
        DrawFrame([this] { list->DrawAllPerformers(GL_RENDER, -1, -1); });
    }
    // The whole 300 x 300 frame, a row of RGB bytes at a time from the bottom.
    static std::vector<unsigned char> FramePixels() {
        std::vector<unsigned char> pixels(300 * 300 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 300, 300, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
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

    // A uniform of one colour for the male model, known to its group.
    static void WriteUniform(const wxString& name, int r, int g, int b) {
        const wxString folder = cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/";
        wxFileName::Mkdir(folder + name, 0777, wxPATH_MKDIR_FULL);
        cdz::test::CalFixture::Write((folder + name + ".uni").utf8_string(),
                                     "Directory = " + name.utf8_string() + "/\nName = " + name.utf8_string() +
                                         "\n0\t=\tBody_material.xrf\n4000\t=\tBody_material.xrf\n");
        cdz::test::CalFixture::Write((folder + name + "/Body_material.xrf").utf8_string(),
                                     cdz::test::CalFixture::Material(r, g, b));
        ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName)->LoadUniformProfiles();
    }

    // The triangles GL is left with after culling when `draw` draws, seen at a
    // slant so that no face is edge-on.
    static int CulledTrianglesOf(const std::function<void()>& draw) {
        std::vector<GLfloat> feedback(20000);
        glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-300.0, 300.0, -300.0, 300.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(35.0f, 1.0f, 0.4f, 0.2f);
        draw();
        const int values = glRenderMode(GL_RENDER);
        int triangles = 0;
        for (int i = 0; i < values;) {
            if (feedback[i] == GL_POLYGON_TOKEN) {
                ++triangles;
                i += 2 + 3 * int(feedback[i + 1]);
            } else {
                i += 4;  // a point, line or pass-through entry: not drawn by the models
            }
        }
        return triangles;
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
    EXPECT_TRUE(ModelControl::Instance()->AreBodiesLoaded());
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
    WriteUniform("Blue", 20, 40, 220);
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

// A change of uniform at a count passed while no body is drawn (the 2D view) leaves the body
// undressed, and it shows the uniform of its count when it is next drawn: the new one after
// the count, the old one again once the set list is back before it.
TEST_F(BodyDrawing, AUniformChangedWhileNoBodyIsDrawnShowsWhenTheBodyIsNextDrawn) {
    WriteUniform("Blue", 20, 40, 220);
    Build({{8}, {8}});
    std::shared_ptr<Performer> performer = Add(0, 0);
    performer->AddCountEvent(1, 4, new CEUniformChange("Blue"));
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    const std::vector<int> red = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                  cdz::test::CalFixture::kBlue};
    const std::vector<int> blue = {20, 40, 220};
    ASSERT_TRUE(Near(ColourAt(-0.03f, 0.0f), red));
    DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    ModelGroup* male = ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName);
    for (const auto& [count, colour] : {std::pair{6, blue}, std::pair{2, red}, std::pair{7, blue}}) {
        display.SetPerformerStyle(cdz::kPerformerStyleMarker);
        dls->SetCurrentSetAndCount(1, count);
        Draw();
        ASSERT_EQ(dls->GetCurrentCount(), count);
        EXPECT_TRUE(male->GetInstance(performer->GetModelIndex())->OwesDressing()) << "count " << count;
        display.SetPerformerStyle(cdz::kPerformerStyleFull);
        Draw();
        const std::vector<int> seen = ColourAt(-0.03f, 0.0f);
        EXPECT_TRUE(Near(seen, colour)) << "count " << count << ": " << seen[0] << " " << seen[1] << " " << seen[2];
    }
    wxFileName::Rmdir(cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(BodyDrawing, ClearingTheDrillReleasesTheInstances) {
    Build({{8}});
    for (int i = 0; i < 5; ++i) {
        Add(0.1f * i, 0);
    }
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    ModelControl* control = ModelControl::Instance();
    EXPECT_EQ(control->GetInstanceCount(PerformerModels::kMaleModelName), 5);
    list->Clear();
    EXPECT_EQ(control->GetInstanceCount(PerformerModels::kMaleModelName), 0);
}

// A deleted performer lets its body go, and the bodies of the others keep their
// own; undoing the deletion gives each performer a body again, wearing its
// uniform, equipment and pose of before and drawn where it stands; redo lets
// them go again.
TEST_F(BodyDrawing, DeletedPerformersLetTheirBodiesGoAndUndoGivesThemBack) {
    WriteUniform("Blue", 20, 40, 220);
    Gui::Instance()->AddEquipmentTexture(1900, "Saber");
    Build({{8}});
    Add(-0.5f, 0.0f);
    const std::shared_ptr<Performer> blue = Add(0.0f, 0.0f);
    blue->SetUniform("Blue");
    blue->AddEquipmentChange(1, 0, 1900);
    Add(0.5f, 0.5f);
    dls->SetCurrentSetAndCount(1, 0);
    Draw();
    ModelControl* control = ModelControl::Instance();
    ModelGroup* male = control->GetModelGroup(PerformerModels::kMaleModelName);
    ASSERT_EQ(male->GetInstanceCount(), 3);
    // What a body shows, besides where it stands.
    auto dress = [male](const Performer& performer) {
        const ModelSetInstance* body = male->GetInstance(performer.GetModelIndex());
        return body == nullptr ? std::vector<std::string>{"no body"}
                               : std::vector<std::string>{body->GetEquipmentName().utf8_string(),
                                                          std::to_string(body->_uniformId),
                                                          body->_uniformName.utf8_string(),
                                                          body->GetEquipmentPose().utf8_string(),
                                                          body->GetLowerAnimationName().utf8_string()};
    };
    const std::vector<std::string> blueDress = dress(*blue);
    ASSERT_EQ(blueDress[0], "Saber");
    const std::vector<int> red = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                  cdz::test::CalFixture::kBlue};
    auto expectDrawn = [&](bool deleted) {
        Draw();
        const std::vector<int> first = ColourAt(-0.53f, 0.0f);
        const std::vector<int> second = ColourAt(-0.03f, 0.0f);
        const std::vector<int> third = ColourAt(0.47f, 0.5f);
        EXPECT_TRUE(Near(first, deleted ? std::vector<int>{0, 0, 0} : red)) << first[0] << " " << first[1];
        EXPECT_TRUE(Near(second, deleted ? std::vector<int>{0, 0, 0} : std::vector<int>{20, 40, 220}))
            << second[0] << " " << second[1] << " " << second[2];
        EXPECT_TRUE(Near(third, red)) << third[0] << " " << third[1] << " " << third[2];
    };

    UndoSingleton stack;
    stack.AddAction(new UADeleteProps({"1", "2"}));
    list->DeletePerformerByName("1");
    list->DeletePerformerByName("2");
    EXPECT_EQ(male->GetInstanceCount(), 1);
    EXPECT_EQ(blue->GetModelIndex(), -1);
    EXPECT_EQ(list->GetPerformerByName("3")->GetModelIndex(), 0);
    expectDrawn(true);
    for (int round = 0; round < 2; ++round) {
        stack.Undo();
        ASSERT_EQ(male->GetInstanceCount(), 3) << round;
        std::set<int> bodies;
        for (const auto& performer : list->GetPerformerList()) {
            bodies.insert(performer->GetModelIndex());
        }
        EXPECT_EQ(bodies, (std::set<int>{0, 1, 2})) << round;
        // Dressed as before, before any drawing dresses it.
        EXPECT_EQ(dress(*blue), blueDress) << round;
        expectDrawn(false);
        stack.Redo();
        EXPECT_EQ(male->GetInstanceCount(), 1) << round;
        expectDrawn(true);
    }
    // The frame's Delete (which cannot be undone) lets the last body go too.
    list->SelectPerformer("3", false);
    list->DeleteSelectedPerformers();
    EXPECT_EQ(list->GetPerformerCount(), 0);
    EXPECT_EQ(male->GetInstanceCount(), 0);
    wxFileName::Rmdir(cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(BodyDrawing, BodiesOutsideTheViewAreNotDrawn) {
    LookAtField();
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
    ModelControl* control = ModelControl::Instance();
    ASSERT_TRUE(control->AreBodiesLoaded());
    // The triangles GL is left with after culling, seen at a slant so that no face is edge-on.
    const int guard = control->NewModelInstance(PerformerModels::kFemaleModelName);
    auto drawnTriangles = [control, guard](const wxString& model, const wxString& equipment) {
        control->SetCurrentModel(model, model == PerformerModels::kMaleModelName ? 0 : guard);
        control->SetEquipment(equipment);
        return CulledTrianglesOf([control] { control->RenderCurrentModelTop(false); });
    };
    const wxString male = PerformerModels::kMaleModelName;
    EXPECT_EQ(drawnTriangles(male, "None"), 6);  // the box's six faces towards the eye
    EXPECT_EQ(drawnTriangles(male, "trumpet"), 6 + 12);
    // The saber comes after the trumpet among the core meshes but is the second attached.
    EXPECT_EQ(drawnTriangles(PerformerModels::kFemaleModelName, "Saber"), 6 + 12);
}

// Performers whose bodies have far copies (here the same boxes), drawn far: one
// draw a half, lit and coloured per vertex as GL lights and colours the full body.
class FarBodyDrawing : public BodyDrawing {
protected:
    void SetUp() override {
        BodyDrawing::SetUp();
        // In the fixture's folder, where the program looks for far copies when the bodies first load.
        ASSERT_FALSE(ModelControl::Instance()->AreBodiesLoaded());
        const std::string bodies = (_fixture->Root() / "data" / "Male01").string();
        cdz::test::CalFixture::Write(bodies + "/Male01Top_far_mesh.xmf",
                                     cdz::test::CalFixture::Box(0, 0, 0, 90, 20, 15, 90));
        // The bottom's far box hangs on the foot bone, so that it shows the pose the foot takes.
        std::string bottom = cdz::test::CalFixture::Box(4000, 0, 0, 90, 20, 15, 90);
        const std::string root = "<INFLUENCE ID=\"0\">";
        for (size_t at = bottom.find(root); at != std::string::npos; at = bottom.find(root, at)) {
            bottom.replace(at, root.size(), "<INFLUENCE ID=\"1\">");
        }
        cdz::test::CalFixture::Write(bodies + "/Male01Bottom_far_mesh.xmf", bottom);
        const wxString folder = cdz::misc::GetUniformsDir(true) + PerformerModels::kMaleModelName + "/";
        _uniforms = folder;
        wxFileName::Mkdir(folder + "Shiny", 0777, wxPATH_MKDIR_FULL);
        cdz::test::CalFixture::Write((folder + "Shiny.uni").utf8_string(),
                                     "Directory = Shiny/\nName = Shiny\n0\t=\tBody_material.xrf\n4000\t=\tBody_material.xrf\n");
        cdz::test::CalFixture::Write(
            (folder + "Shiny/Body_material.xrf").utf8_string(),
            "<HEADER MAGIC=\"XRF\" VERSION=\"910\" />\n<MATERIAL NUMMAPS=\"0\">\n<AMBIENT>40 20 90 255</AMBIENT>\n"
            "<DIFFUSE>150 60 30 255</DIFFUSE>\n<SPECULAR>200 220 240 255</SPECULAR>\n<SHININESS>0</SHININESS>\n"
            "</MATERIAL>\n");
        ModelControl::Instance()->GetModelGroup(PerformerModels::kMaleModelName)->LoadUniformProfiles();
    }
    void TearDown() override {
        CallyModel::SetFarBodyPixels(CallyModel::kFarBodyPixels);
        wxFileName::Rmdir(_uniforms, wxPATH_RMDIR_RECURSIVE);
        BodyDrawing::TearDown();
    }
    // Draws with every body far (or none), counting the draws.
    long DrawCountingDraws(bool far) {
        CallyModel::SetFarBodyPixels(far ? 1e9f : 0.0f);
        CallyModel::Counts() = {};
        Draw();
        EXPECT_EQ(CallyModel::Counts().farHalves, far ? CallyModel::Counts().halves : 0);
        return CallyModel::Counts().drawCalls;
    }
    static std::string Text(const std::vector<int>& colour) {
        return std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " + std::to_string(colour[2]);
    }
    wxString _uniforms;
};

TEST_F(FarBodyDrawing, AFarBodyIsOneDrawAHalfInTheColoursOfTheUniformItWearsNow) {
    Build({{8}});
    auto blue = Add(0, 0);
    blue->SetUniform("Shiny");
    auto red = Add(0.5f, 0.5f);
    dls->SetCurrentSetAndCount(1, 0);
    EXPECT_EQ(DrawCountingDraws(true), 4);
    const std::vector<int> redColour = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                        cdz::test::CalFixture::kBlue};
    EXPECT_TRUE(Near(ColourAt(-0.03f, 0.0f), {150, 60, 30})) << Text(ColourAt(-0.03f, 0.0f));
    EXPECT_TRUE(Near(ColourAt(0.47f, 0.5f), redColour)) << Text(ColourAt(0.47f, 0.5f));
    EXPECT_TRUE(Near(ColourAt(0.25f, 0.25f), {0, 0, 0}));
    // A change of uniform shows at the next frame, and back again.
    red->SetUniform("Shiny");
    blue->SetUniform("Cadenzia");
    dls->SetCurrentSetAndCount(1, 0);
    DrawCountingDraws(true);
    EXPECT_TRUE(Near(ColourAt(0.47f, 0.5f), {150, 60, 30})) << Text(ColourAt(0.47f, 0.5f));
    EXPECT_TRUE(Near(ColourAt(-0.03f, 0.0f), redColour)) << Text(ColourAt(-0.03f, 0.0f));
}

TEST_F(FarBodyDrawing, UnderTheLightAFarBodyLooksAsItsFullBody) {
    Build({{8}});
    Add(0, 0)->SetUniform("Shiny");
    Add(0.5f, 0.5f);
    dls->SetCurrentSetAndCount(1, 0);
    Gui::Instance()->SetLightingType(40);
    // A light from the side and above, so that the faces of the boxes differ.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat light[] = {0.4f, -0.5f, 0.75f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    const GLfloat ambient[] = {0.5f, 0.4f, 0.3f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const std::vector<std::pair<float, float>> places = {{-0.03f, 0.0f}, {0.03f, 0.02f}, {0.47f, 0.5f}, {0.53f, 0.47f}};
    DrawCountingDraws(false);
    std::vector<std::vector<int>> full;
    for (const auto& at : places) {
        full.push_back(ColourAt(at.first, at.second));
    }
    DrawCountingDraws(true);
    for (size_t i = 0; i < places.size(); ++i) {
        const std::vector<int> far = ColourAt(places[i].first, places[i].second);
        EXPECT_TRUE(Near(far, full[i])) << i << ": far " << Text(far) << ", full " << Text(full[i]);
        EXPECT_FALSE(Near(far, {0, 0, 0})) << i;
    }
}

// The open parts a far body carries show both sides, as in full; the closed body alone is culled.
TEST_F(FarBodyDrawing, AFarBodyCarriesItsEquipmentInTheSameDrawAndCullsOnlyTheBody) {
    Build({{8}});
    Add(0, 0);
    dls->SetCurrentSetAndCount(1, 0);
    DrawCountingDraws(true);
    ModelControl* control = ModelControl::Instance();
    control->SetCurrentModel(PerformerModels::kMaleModelName, 0);
    for (const char* equipment : {"None", "trumpet"}) {
        control->SetEquipment(equipment);
        CallyModel::Counts() = {};
        const int triangles =
            CulledTrianglesOf([control] { control->GetCurrentInstance()->GetTop()->render(false, true); });
        EXPECT_EQ(CallyModel::Counts().drawCalls, 1) << equipment;
        EXPECT_EQ(triangles, std::string(equipment) == "None" ? 6 : 6 + 12) << equipment;
    }
}

// Bodies in one pose share its skinning and lighting within a frame's batch, yet each shows its
// own pose and its own uniform: seen from the side, the bottoms of three bodies in a row, the
// first and last with the foot raised (its box a little higher) and the last in another uniform.
TEST_F(FarBodyDrawing, BodiesSharingAPoseInOneBatchEachShowTheirOwnPoseAndUniform) {
    Build({{8}});
    Add(-0.5f, 0.0f);
    Add(0.0f, 0.0f);
    Add(0.5f, 0.0f)->SetUniform("Shiny");
    dls->SetCurrentSetAndCount(1, 0);
    DrawCountingDraws(true);
    ModelControl* control = ModelControl::Instance();
    const float raisedAt[3] = {0.5f, 0.0f, 0.5f};
    for (int i = 0; i < 3; ++i) {
        control->SetCurrentModel(PerformerModels::kMaleModelName, i);
        control->SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
        CallyModel* bottom = control->GetCurrentInstance()->GetBottom();
        bottom->update(0.0);
        bottom->SetAnimationTime(raisedAt[i]);
        bottom->update(0.0);
    }
    // The box stands from 0 to 0.594 field units; raised, 0.0165 higher (5 of its centimetres).
    // Drawn as the 3D view draws far bodies: gathered, and sent at the end in one draw.
    auto drawRow = [control]() {
        DrawFrame(
            [control] {
                glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
                CallyModel::BeginFarBatch();
                for (int i = 0; i < 3; ++i) {
                    control->SetCurrentModel(PerformerModels::kMaleModelName, i);
                    glPushMatrix();
                    glTranslatef(-0.5f + 0.5f * float(i), 0.0f, 0.0f);
                    control->RenderCurrentModelBottom(false);
                    glPopMatrix();
                }
                CallyModel::EndFarBatch();
            },
            -0.45, 1.05);
    };
    // Pixel rows: just above the resting box's foot and just above its top.
    auto colourAt = [](float x, float z) {
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(static_cast<int>(150 + 200 * x), static_cast<int>(90 + 200 * z), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixel);
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };
    const std::vector<int> red = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                  cdz::test::CalFixture::kBlue};
    const std::vector<int> shiny = {150, 60, 30};
    const std::vector<int> black = {0, 0, 0};
    const std::vector<std::vector<int>> uniforms = {red, red, shiny};
    CallyModel::SetFarBodyPixels(1e9f);
    // Twice: the second frame finds the first one's poses forgotten and shares them anew.
    for (int frame = 0; frame < 2; ++frame) {
        drawRow();
        for (int i = 0; i < 3; ++i) {
            const float x = -0.5f + 0.5f * float(i);
            const bool raised = raisedAt[i] != 0.0f;
            const std::vector<int> foot = colourAt(x, 0.006f);
            const std::vector<int> top = colourAt(x, 0.604f);
            EXPECT_TRUE(Near(foot, raised ? black : uniforms[i])) << frame << " body " << i << ": " << Text(foot);
            EXPECT_TRUE(Near(top, raised ? uniforms[i] : black)) << frame << " body " << i << ": " << Text(top);
            EXPECT_TRUE(Near(colourAt(x, 0.3f), uniforms[i])) << frame << " body " << i;
        }
    }
}

// A window closed and another opened gives a new GL context, maybe at the old one's address: the
// bodies' kept buffers were made in the old one, and drawn with there they would show nothing.
TEST_F(FarBodyDrawing, BodiesDrawnInANewContextShowAsInTheFirst) {
    Build({{8}});
    Add(0, 0);
    Add(0.5f, 0.5f)->SetUniform("Shiny");
    dls->SetCurrentSetAndCount(1, 0);
    const std::vector<int> red = {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                  cdz::test::CalFixture::kBlue};
    const std::vector<int> shiny = {150, 60, 30};
    // Full, far one by one (outside a batch), and far gathered into the frame's one draw.
    enum Way { kFull, kFar, kFarBatched };
    auto drawAndLook = [&](Way way, const char* context) {
        if (way == kFarBatched) {
            CallyModel::BeginFarBatch();
        }
        CallyModel::SetFarBodyPixels(way == kFull ? 0.0f : 1e9f);
        CallyModel::Counts() = {};
        Draw();
        if (way == kFarBatched) {
            CallyModel::EndFarBatch();
            glFinish();
        }
        EXPECT_EQ(CallyModel::Counts().farHalves, way == kFull ? 0 : CallyModel::Counts().halves) << context;
        EXPECT_TRUE(Near(ColourAt(-0.03f, 0.0f), red)) << context << " way " << way << ": " << Text(ColourAt(-0.03f, 0.0f));
        EXPECT_TRUE(Near(ColourAt(0.47f, 0.5f), shiny)) << context << " way " << way << ": " << Text(ColourAt(0.47f, 0.5f));
    };
    for (Way way : {kFull, kFar, kFarBatched}) {
        drawAndLook(way, "first");
    }
    _window.reset();
    _window = std::make_unique<cdz::test::GLTestWindow>(300, 300);
    ASSERT_TRUE(_window->IsReady());
    Gui::Instance()->SetLightingType(41);
    for (Way way : {kFar, kFull, kFarBatched, kFar}) {
        drawAndLook(way, "second");
    }
}

// Far bodies posed, turned and dressed alike share their lighting within a frame's batch; each body
// gathered in a batch of its own shares nothing with another. Lit from the side and seen at a
// slant, the band looks the same to the bit either way: bodies alike in all but their uniform,
// their turn or their pose each show their own.
TEST_F(FarBodyDrawing, BodiesSharingTheirLightingInABatchLookAsEachDrawnAlone) {
    struct Body {
        float x, y, time, turn;
        const char* uniform;
    };
    const std::vector<Body> band = {
        {-0.5f, 0.0f, 0.0f, 0.0f, "Cadenzia"}, {-0.25f, 0.0f, 0.0f, 0.0f, "Cadenzia"},
        {0.0f, 0.0f, 0.0f, 0.0f, "Shiny"},     {0.25f, 0.0f, 0.0f, 35.0f, "Cadenzia"},
        {0.5f, 0.0f, 0.5f, 0.0f, "Cadenzia"},  {-0.5f, 0.4f, 0.5f, 0.0f, "Cadenzia"},
        {0.0f, 0.4f, 0.5f, 35.0f, "Shiny"},    {0.5f, 0.4f, 0.0f, 0.0f, "Shiny"},
    };
    Build({{8}});
    for (const Body& body : band) {
        Add(body.x, body.y)->SetUniform(body.uniform);
    }
    dls->SetCurrentSetAndCount(1, 0);
    DrawCountingDraws(true);
    ModelControl* control = ModelControl::Instance();
    for (size_t i = 0; i < band.size(); ++i) {
        control->SetCurrentModel(PerformerModels::kMaleModelName, int(i));
        control->SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
        CallyModel* bottom = control->GetCurrentInstance()->GetBottom();
        bottom->update(0.0);
        bottom->SetAnimationTime(band[i].time);
        bottom->update(0.0);
    }
    Gui::Instance()->SetLightingType(40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat light[] = {0.4f, -0.5f, 0.75f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    CallyModel::SetFarBodyPixels(1e9f);
    auto drawBand = [&](bool together) {
        DrawFrame(
            [&] {
                glRotatef(-60.0f, 1.0f, 0.0f, 0.0f);
                if (together) {
                    CallyModel::BeginFarBatch();
                }
                for (size_t i = 0; i < band.size(); ++i) {
                    if (!together) {
                        CallyModel::BeginFarBatch();
                    }
                    control->SetCurrentModel(PerformerModels::kMaleModelName, int(i));
                    glPushMatrix();
                    glTranslatef(band[i].x, band[i].y, 0.0f);
                    glRotatef(band[i].turn, 0.0f, 0.0f, 1.0f);
                    control->RenderCurrentModelTop(true);
                    control->RenderCurrentModelBottom(true);
                    glPopMatrix();
                    if (!together) {
                        CallyModel::EndFarBatch();
                    }
                }
                if (together) {
                    CallyModel::EndFarBatch();
                }
            },
            -0.45, 1.05);
        return FramePixels();
    };
    const std::vector<unsigned char> alone = drawBand(false);
    // Twice: the second frame shares anew what the first kept.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_TRUE(drawBand(true) == alone) << "frame " << frame;
    }
    // Every body shows, in colours of its own uniform under the light.
    std::set<std::vector<int>> colours;
    for (size_t i = 0; i < alone.size(); i += 3) {
        colours.insert({alone[i], alone[i + 1], alone[i + 2]});
    }
    EXPECT_GE(colours.size(), 6u);
}

// A batch of opaque far bodies is sent unblended (nothing under it needs reading), and looks as the
// same batch blended over a coloured ground; the view's blending is on again after it.
TEST_F(FarBodyDrawing, AnOpaqueBatchLooksAsBlendedAndLeavesBlendingOn) {
    Build({{8}});
    Add(0, 0);
    Add(0.5f, 0.5f)->SetUniform("Shiny");
    dls->SetCurrentSetAndCount(1, 0);
    CallyModel::SetFarBodyPixels(1e9f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    auto drawBatch = [this](bool blending) {
        glViewport(0, 0, 300, 300);
        glClearColor(0.3f, 0.6f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        LookAtField();
        if (blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        CallyModel::Counts() = {};
        CallyModel::BeginFarBatch();
        list->DrawAllPerformers(GL_RENDER, -1, -1);
        CallyModel::EndFarBatch();
        glFinish();
        glDisable(GL_DEPTH_TEST);
        EXPECT_EQ(glIsEnabled(GL_BLEND), blending ? GL_TRUE : GL_FALSE);
        EXPECT_GT(CallyModel::Counts().farHalves, 0);
        return FramePixels();
    };
    const std::vector<unsigned char> unblended = drawBatch(false);
    EXPECT_TRUE(drawBatch(true) == unblended);
    EXPECT_TRUE(Near(ColourAt(-0.03f, 0.0f), {cdz::test::CalFixture::kRed, cdz::test::CalFixture::kGreen,
                                              cdz::test::CalFixture::kBlue}))
        << Text(ColourAt(-0.03f, 0.0f));
    glClearColor(0, 0, 0, 1);
}

// A body not posed again since the last batch keeps the bones it took then from a kept pose, while
// the next batch's kept poses start anew: a body posed into the new first one still shows its own pose.
TEST_F(FarBodyDrawing, ABodyPosedInANewBatchDoesNotTakeThePoseOfOneLeftStanding) {
    Build({{8}});
    Add(-0.25f, 0.0f);
    Add(0.25f, 0.0f);
    dls->SetCurrentSetAndCount(1, 0);
    DrawCountingDraws(true);
    ModelControl* control = ModelControl::Instance();
    auto poseAt = [control](int body, float time) {
        control->SetCurrentModel(PerformerModels::kMaleModelName, body);
        control->SetLowerBodyBlend(0, 0.0f, 0.0f, 0.0f);
        CallyModel* bottom = control->GetCurrentInstance()->GetBottom();
        bottom->update(0.0);
        bottom->SetAnimationTime(time);
        bottom->update(0.0);
    };
    poseAt(0, 0.5f);
    poseAt(1, 0.0f);
    CallyModel::SetFarBodyPixels(1e9f);
    auto drawRow = [control](bool together) {
        DrawFrame(
            [control, together] {
                glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
                for (int i = 0; i < 2; ++i) {
                    if (!together || i == 0) {
                        CallyModel::BeginFarBatch();
                    }
                    control->SetCurrentModel(PerformerModels::kMaleModelName, i);
                    glPushMatrix();
                    glTranslatef(-0.25f + 0.5f * float(i), 0.0f, 0.0f);
                    control->RenderCurrentModelBottom(false);
                    glPopMatrix();
                    if (!together || i == 1) {
                        CallyModel::EndFarBatch();
                    }
                }
            },
            -0.45, 1.05);
        return FramePixels();
    };
    const std::vector<unsigned char> first = drawRow(true);
    // Only the second body moves on; the first stands as the last batch left it.
    poseAt(1, 0.25f);
    const std::vector<unsigned char> next = drawRow(true);
    EXPECT_FALSE(next == first);
    EXPECT_TRUE(next == drawRow(false));
}
