#include "view/SurroundingSets.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Painter.h"
#include "foundation/PerformerModels.h"
#include "props/PropStadium.h"
#include "props/PropStands.h"
#include "props/PropUDArena.h"
#include "models/ModelControl.h"

#include "support/gui/GLTestWindow.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>
#include <wx/filename.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Counts the scenery props placed and records the alpha test around them.
class SceneryPainter : public Painter {
public:
    SceneryPainter() : _previous(&Painter::Get()) { Painter::Set(this); }
    // The canvas's painter comes back for the tests that draw after this one.
    ~SceneryPainter() override { Painter::Set(_previous); }
    void Translate(float x, float y, float z) override {
        if (x != 0.0f || y != 0.0f || z != 0.0f) {
            ++placed;
            places.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
        }
    }
    std::vector<std::string> places;
    void AlphaTest(bool on, float reference) override {
        alphaTests.push_back(on);
        EXPECT_FLOAT_EQ(reference, 0.7f);
    }
    int placed = 0;
    std::vector<bool> alphaTests;

private:
    Painter* _previous;
};

TEST(SurroundingSets, TheSceneryTypeChoosesAndTheArenaGoesIndoors) {
    GlobalSettings* settings = GlobalSettings::Instance();
    const int before = settings->GetSceneryType();
    SurroundingSets surroundings;
    EXPECT_FALSE(surroundings.IsCreated());
    {
        SceneryPainter painter;
        settings->SetSceneryType(2);
        EXPECT_EQ(surroundings.Draw(Painter::kRender, false), 0);
        EXPECT_TRUE(surroundings.IsCreated());
        // Made on the first draw, the stadium alone: its ten props.
        EXPECT_EQ(painter.placed, 10);
        EXPECT_EQ(painter.alphaTests, (std::vector<bool>{true, false}));
    }
    {
        SceneryPainter painter;
        settings->SetSceneryType(1);
        surroundings.Draw(Painter::kRender, false);
        // The stands are made now and drawn once right away, then drawn.
        EXPECT_EQ(painter.placed, 2 + 2);
    }
    {
        SceneryPainter painter;
        surroundings.Draw(Painter::kRender, false);
        EXPECT_EQ(painter.placed, 2);
    }
    {
        SceneryPainter painter;
        settings->SetSceneryType(2);
        EXPECT_GE(surroundings.Draw(Painter::kRender, true), 2);
        // The arena is drawn without the alpha test, and not the stadium.
        EXPECT_TRUE(painter.alphaTests.empty());
        EXPECT_EQ(painter.placed, 1) << ::testing::PrintToString(painter.places);
    }
    settings->SetSceneryType(before);
}

// The model files the surroundings ask the 3D side for.
class ModelRequests : public PerformerModels {
public:
    ModelRequests() : _previous(&PerformerModels::Get()) { PerformerModels::Set(this); }
    ~ModelRequests() override { PerformerModels::Set(_previous); }
    int LoadPropModel(const wxString& configPath) override {
        paths.push_back(configPath.utf8_string());
        return -1;
    }
    std::vector<std::string> paths;

private:
    PerformerModels* _previous;
};

// Reads a model configuration file (key = value lines; path, scale, skeleton,
// mesh and material) into a Cal3D core model; an empty string when it loads,
// else what went wrong.
std::string LoadConfiguration(const std::string& file, CalCoreModel& model) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open " + file;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty() || text.back() != '\n') return file + ": the last line has no line break and would be skipped";
    std::string prefix;
    size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#' || line[first] == '\r') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return file + ": line " + std::to_string(number) + " has no '='";
        const std::string key = line.substr(first, line.find_first_of(" \t=", first) - first);
        std::string value = line.substr(line.find_first_not_of(" \t", equals + 1));
        if (!value.empty() && value.back() == '\r') value.pop_back();
        bool ok = true;
        if (key == "path") {
            prefix = value;
        } else if (key == "scale") {
            ok = std::stod(value) > 0;
        } else if (key == "skeleton") {
            ok = model.loadCoreSkeleton(prefix + value);
        } else if (key == "mesh") {
            ok = model.loadCoreMesh(prefix + value, value) >= 0;
        } else if (key == "material") {
            ok = model.loadCoreMaterial(prefix + value) >= 0;
        } else {
            return file + ": unknown key " + key;
        }
        if (!ok) return file + ": line " + std::to_string(number) + " does not load: " + CalError::getLastErrorDescription() + " " + CalError::getLastErrorText();
    }
    return "";
}

// The program folder holds every model file the surroundings name, and each
// names a skeleton, meshes and materials that load, with every submesh's
// material among the file's own.
TEST(SurroundingModels, EveryModelTheSurroundingsNameIsInTheProgramFolderAndLoads) {
    ModelRequests requests;
    {
        PropStands stands;
        PropStadium stadium;
        PropUDArena arena;
    }
    ASSERT_EQ(requests.paths.size(), 8u) << "each file exists, so each is asked for";
    EXPECT_EQ(std::set<std::string>(requests.paths.begin(), requests.paths.end()).size(), 8u);
    for (const std::string& path : requests.paths) {
        EXPECT_EQ(path.rfind("data/Extras/", 0), 0u) << path;
        CalCoreModel model("dummy");
        ASSERT_EQ(LoadConfiguration(path, model), "");
        ASSERT_EQ(model.getCoreMeshCount(), 1) << path;
        ASSERT_GT(model.getCoreMaterialCount(), 0) << path;
        CalCoreMesh* mesh = model.getCoreMesh(0);
        ASSERT_GT(mesh->getCoreSubmeshCount(), 0) << path;
        for (int i = 0; i < mesh->getCoreSubmeshCount(); ++i) {
            CalCoreSubmesh* submesh = mesh->getCoreSubmesh(i);
            EXPECT_GT(submesh->getFaceCount(), 0) << path;
            EXPECT_GE(submesh->getCoreMaterialThreadId(), 0) << path;
            EXPECT_LT(submesh->getCoreMaterialThreadId(), model.getCoreMaterialCount()) << path;
        }
    }
}

// Every surroundings mesh has its binary twin beside it in the program folder, and
// the twin holds what Cal3D reads from the text, to the bit.
TEST(SurroundingModels, EveryMeshsBinaryTwinHoldsWhatTheTextHolds) {
    int meshes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("data/Extras")) {
        if (entry.path().extension() != ".xmf") continue;
        ++meshes;
        const std::string xml = entry.path().string();
        std::filesystem::path twinPath = entry.path();
        twinPath.replace_extension(".cmf");
        SCOPED_TRACE(xml);
        ASSERT_TRUE(std::filesystem::exists(twinPath));
        CalCoreMeshPtr text = CalLoader::loadCoreMesh(xml);
        CalCoreMeshPtr twin = CalLoader::loadCoreMesh(twinPath.string());
        ASSERT_TRUE(text);
        ASSERT_TRUE(twin);
        ASSERT_EQ(twin->getCoreSubmeshCount(), text->getCoreSubmeshCount());
        for (int i = 0; i < text->getCoreSubmeshCount(); ++i) {
            CalCoreSubmesh* a = text->getCoreSubmesh(i);
            CalCoreSubmesh* b = twin->getCoreSubmesh(i);
            EXPECT_EQ(b->getCoreMaterialThreadId(), a->getCoreMaterialThreadId());
            EXPECT_EQ(b->getLodCount(), a->getLodCount());
            const auto& va = a->getVectorVertex();
            const auto& vb = b->getVectorVertex();
            ASSERT_EQ(vb.size(), va.size());
            for (size_t v = 0; v < va.size(); ++v) {
                ASSERT_EQ(std::memcmp(&vb[v].position, &va[v].position, sizeof(CalVector)), 0) << v;
                ASSERT_EQ(std::memcmp(&vb[v].normal, &va[v].normal, sizeof(CalVector)), 0) << v;
                ASSERT_EQ(vb[v].vectorInfluence.size(), va[v].vectorInfluence.size()) << v;
                for (size_t k = 0; k < va[v].vectorInfluence.size(); ++k) {
                    EXPECT_EQ(vb[v].vectorInfluence[k].boneId, va[v].vectorInfluence[k].boneId);
                    EXPECT_EQ(vb[v].vectorInfluence[k].weight, va[v].vectorInfluence[k].weight);
                }
            }
            const auto& fa = a->getVectorFace();
            const auto& fb = b->getVectorFace();
            ASSERT_EQ(fb.size(), fa.size());
            for (size_t f = 0; f < fa.size(); ++f) {
                for (int c = 0; c < 3; ++c) EXPECT_EQ(fb[f].vertexId[c], fa[f].vertexId[c]) << f;
            }
            const auto& ta = a->getVectorVectorTextureCoordinate();
            const auto& tb = b->getVectorVectorTextureCoordinate();
            ASSERT_EQ(tb.size(), ta.size());
            for (size_t m = 0; m < ta.size(); ++m) {
                ASSERT_EQ(tb[m].size(), ta[m].size());
                for (size_t v = 0; v < ta[m].size(); ++v) {
                    EXPECT_EQ(tb[m][v].u, ta[m][v].u);
                    EXPECT_EQ(tb[m][v].v, ta[m][v].v);
                }
            }
        }
    }
    EXPECT_EQ(meshes, 8);
}

// The scenery drawn from straight above, 2 field units across the window,
// centred on a field point; the colour there.
class SceneryPixels : public ::testing::Test {
protected:
    void SetUp() override {
        // No 3D model side, whatever an earlier test's renderer installed.
        _previousModels = &PerformerModels::Get();
        PerformerModels::Set(&_noModels);
        _surroundings = std::make_unique<SurroundingSets>();
        _window = std::make_unique<cdz::test::GLTestWindow>(200, 200);
        ASSERT_TRUE(_window->IsReady());
        _scenery = GlobalSettings::Instance()->GetSceneryType();
    }
    void TearDown() override {
        GlobalSettings::Instance()->SetSceneryType(_scenery);
        _window.reset();
        _surroundings.reset();
        PerformerModels::Set(_previousModels);
    }
    std::array<int, 3> ColourAt(float x, float y, bool indoor) {
        glViewport(0, 0, 200, 200);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(x - 1.0, x + 1.0, y - 1.0, y + 1.0, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        _surroundings->Draw(GL_RENDER, indoor);
        glFinish();
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(100, 100, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    static bool IsDrawn(const std::array<int, 3>& colour) { return colour != std::array<int, 3>{0, 0, 0}; }

    PerformerModels _noModels;
    PerformerModels* _previousModels = nullptr;
    std::unique_ptr<cdz::test::GLTestWindow> _window;
    std::unique_ptr<SurroundingSets> _surroundings;
    int _scenery = 0;
};

// Without a 3D model side the scenery's props stand as their boxes, in their places.
TEST_F(SceneryPixels, TheChosenSurroundingsDrawInTheirPlaces) {
    struct Case {
        int scenery;
        bool indoor;
        float x, y;
        bool drawn;
    };
    for (const Case c : {Case{1, false, 0, 16, true}, Case{1, false, 0, -16, true}, Case{1, false, 0, 19, false},
                         Case{2, false, 0, 19, true}, Case{2, false, -30, 0, true}, Case{2, false, 20, -28, true},
                         Case{2, false, 0, 16, false},
                         Case{2, true, 0, -0.65f, true}, Case{2, true, 0, 19, false}}) {
        GlobalSettings::Instance()->SetSceneryType(c.scenery);
        const std::array<int, 3> colour = ColourAt(c.x, c.y, c.indoor);
        EXPECT_EQ(IsDrawn(colour), c.drawn) << "scenery " << c.scenery << (c.indoor ? " indoor" : "") << " at " << c.x
                                            << ", " << c.y;
        if (c.drawn) {
            // A box in the prop's own yellow.
            EXPECT_GT(colour[0], 200);
            EXPECT_GT(colour[1], 200);
            EXPECT_LT(colour[2], 60);
        }
    }
}

}  // namespace

// With the real models, a stadium prop wholly outside the view is passed over, and
// every prop that may show is drawn.
TEST(SceneryModels, PropsOutOfSightAreNotDrawnAndTheRestAre) {
    PerformerModels* previous = &PerformerModels::Get();
    ModelControl models;
    PerformerModels::Set(&models);
    const int scenery = GlobalSettings::Instance()->GetSceneryType();
    GlobalSettings::Instance()->SetSceneryType(2);
    {
        cdz::test::GLTestWindow window(200, 200);
        ASSERT_TRUE(window.IsReady());
        SurroundingSets surroundings;
        // The props drawn, and whether any pixel shows one, seen from straight above.
        auto look = [&](float x, float y, float half) {
            glViewport(0, 0, 200, 200);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glOrtho(x - half, x + half, y - half, y + half, -100.0, 100.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            const long before = models.GetPropModelsDrawn();
            surroundings.Draw(GL_RENDER, false);
            std::vector<unsigned char> pixels(200 * 200 * 3);
            glReadPixels(0, 0, 200, 200, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
            const bool shown = std::any_of(pixels.begin(), pixels.end(), [](unsigned char c) { return c != 0; });
            return std::make_pair(models.GetPropModelsDrawn() - before, shown);
        };
        // Two sides, two ends and six lights, all in sight from far enough.
        EXPECT_EQ(look(0, 0, 100), std::make_pair(10L, true));
        const auto side = look(0, 19, 1);
        EXPECT_GE(side.first, 1);
        EXPECT_LT(side.first, 10);
        EXPECT_TRUE(side.second);
        EXPECT_EQ(look(500, 0, 10), std::make_pair(0L, false));
        // The start's two-dimensional view: the field, and none of the stadium around it.
        EXPECT_EQ(look(0, 0, 14).first, 0);
    }
    GlobalSettings::Instance()->SetSceneryType(scenery);
    PerformerModels::Set(previous);
}
