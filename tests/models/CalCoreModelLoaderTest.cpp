#include "CalFixture.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"
#include "models/CalCoreModelLoader.h"

#include <cal3d/cal3d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <memory>

namespace {

struct CoreModelDeleter {
    void operator()(CalCoreModel* model) const { CalCoreModelLoader::DeleteCoreModel(model); }
};
using CoreModel = std::unique_ptr<CalCoreModel, CoreModelDeleter>;

CoreModel Load(const std::string& text) {
    cdz::test::CalFixture::Write("test.cfg", text);
    return CoreModel(CalCoreModelLoader().LoadCalCoreModel("test.cfg"));
}

}  // namespace

TEST(CalCoreModelLoader, LoadsEveryFileNamedWithItsTexturesHung) {
    cdz::test::CalFixture fixture;
    CoreModel model(CalCoreModelLoader().LoadCalCoreModel("data/Male01Bottom.cfg"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getCoreAnimationCount(), 24);
    EXPECT_EQ(model->getCoreMeshCount(), 1);
    EXPECT_EQ(model->getCoreMaterialCount(), 1);
    // Found by the names as written, without the folder prefix.
    EXPECT_EQ(model->getCoreMeshId("body.xmf"), 0);
    EXPECT_EQ(model->getCoreAnimationId("anim07.xaf"), 7);
    EXPECT_EQ(model->getCoreMaterial(0)->getFilename(), "data/LowerBody/");
    EXPECT_EQ(model->getCoreSkeleton()->getVectorCoreBone().size(), 3u);
}

TEST(CalCoreModelLoader, LineEndsCommentsBlanksAndPathPrefix) {
    cdz::test::CalFixture fixture;
    // CR LF reads as LF; blanks and tabs around "=" are allowed; a last line
    // without its line feed is not read (no material here).
    auto model = Load("# a comment\r\n\r\n  path\t=  data/Male01/\r\nskeleton = skeleton.xsf\r\n"
                      "mesh=body.xmf\r\nmaterial = uniform.xrf");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getCoreMeshId("body.xmf"), 0);
    EXPECT_EQ(model->getCoreMaterialCount(), 0);
}

TEST(CalCoreModelLoader, ScaleAppliesOnceAtTheEndAndTheLastOneWins) {
    cdz::test::CalFixture fixture;
    auto model = Load("scale = 3\npath = data/Male01/\nskeleton = skeleton.xsf\nscale = 0.5\n");
    ASSERT_TRUE(model);
    // The head bone stands 170 high; half of that after the one scaling.
    EXPECT_NEAR(model->getCoreSkeleton()->getCoreBone(2)->getTranslation().z, 85.0f, 1e-3f);
}

struct BadConfig {
    const char* name;
    std::string text;
    std::string message;
};

class CalCoreModelLoaderRefuses : public ::testing::TestWithParam<BadConfig> {};

TEST_P(CalCoreModelLoaderRefuses, WithTheMessageAndNoModel) {
    cdz::test::CalFixture fixture;
    std::ofstream("data/Male01/truncated.xmf") << cdz::test::CalFixture::Box(0, 0, 0, 90, 20, 15, 90).substr(0, 300);
    std::ofstream("data/Male01/empty.xaf");
    cdz::test::LogCapture log;
    auto model = Load(GetParam().text);
    EXPECT_FALSE(model);
    EXPECT_TRUE(log.Contains(GetParam().message)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalCoreModelLoaderRefuses,
    ::testing::Values(
        // Comments count in the line numbers; keys are case-sensitive.
        BadConfig{"UnknownKey", "# one\n# two\nMesh = body.xmf\n", "Invalid syntax in file test.cfg (3)"},
        BadConfig{"NoEquals", "path = data/Male01/\nmesh body.xmf\n", "test.cfg, (2): Invalid syntax"},
        BadConfig{"EmptyValue", "skeleton =  \n", "test.cfg, (1): Invalid syntax"},
        BadConfig{"MissingSkeleton", "skeleton = nowhere.xsf\n", "CalError Code3"},
        BadConfig{"TruncatedMesh", "path = data/Male01/\nskeleton = skeleton.xsf\nmesh = truncated.xmf\n",
                  "CalError Code4"},
        BadConfig{"EmptyAnimation", "path = data/Male01/\nskeleton = skeleton.xsf\nanimation = empty.xaf\n",
                  "CalError Code1"},
        BadConfig{"MissingMaterial", "path = data/Male01/\nskeleton = skeleton.xsf\nmaterial = none.xrf\n",
                  "CalError Code5"},
        BadConfig{"NoSkeleton", "# nothing but a comment\n", "has no skeleton"}),
    [](const ::testing::TestParamInfo<BadConfig>& info) { return std::string(info.param.name); });

// Cal3D's animations delete neither their tracks nor the tracks' keyframes: deleting
// a core model takes them with it. Loading and deleting again and again keeps no
// memory: every block the loads allocate is freed (each of the 24 animations leaves
// its tracks and keyframes where it leaks).
TEST(CalCoreModelLoader, DeletingACoreModelFreesTheTracksAndKeyframesOfItsAnimations) {
    cdz::test::CalFixture fixture;
    auto cycle = [] {
        auto* model = new CalCoreModel("cycle");
        EXPECT_TRUE(model->loadCoreSkeleton("data/LowerBody/skeleton.xsf"));
        for (int k = 0; k < 24; ++k) {
            EXPECT_GE(model->loadCoreAnimation("data/LowerBody/" + cdz::test::CalFixture::AnimationName(k)), 0);
        }
        CalCoreModelLoader::DeleteCoreModel(model);
    };
    cycle();
    const long before = cdz::test::LiveAllocations();
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    EXPECT_EQ(cdz::test::LiveAllocations(), before);
}

TEST(CalCoreModelLoader, MissingFileIsAWarningAndNull) {
    cdz::test::LogCapture log;
    EXPECT_EQ(CalCoreModelLoader().LoadCalCoreModel("no/such.cfg"), nullptr);
    EXPECT_TRUE(log.Contains("Failed to open model configuration file 'no/such.cfg'"));
}

// An XML mesh is read from its binary twin (.cmf beside it) while the twin is not older
// than the text; an older twin, or none, leaves the text to be read.
TEST(CalCoreModelLoader, ReadsAMeshFromItsBinaryTwinUnlessTheTwinIsOlder) {
    cdz::test::CalFixture fixture;
    // A twin that differs from body.xmf, so that the reader shows which one it took.
    cdz::test::CalFixture::Write("data/Male01/other.xmf", cdz::test::CalFixture::Box(0, 0, 0, 30, 5, 5, 5));
    CalCoreMeshPtr other = CalLoader::loadCoreMesh("data/Male01/other.xmf");
    ASSERT_TRUE(other);
    ASSERT_TRUE(CalSaver::saveCoreMesh("data/Male01/body.cmf", other.get()));
    const auto firstX = [](CalCoreModel& model) {
        return model.getCoreMesh(0)->getCoreSubmesh(0)->getVectorVertex()[0].position.x;
    };
    const std::string config = "path = data/Male01/\nskeleton = skeleton.xsf\nmesh = body.xmf\n";
    const float twinX = other->getCoreSubmesh(0)->getVectorVertex()[0].position.x;
    {
        auto model = Load(config);
        ASSERT_TRUE(model);
        // Still found by the name written in the file.
        EXPECT_EQ(model->getCoreMeshId("body.xmf"), 0);
        EXPECT_FLOAT_EQ(firstX(*model), twinX);
    }
    const auto textTime = std::filesystem::last_write_time("data/Male01/body.xmf");
    std::filesystem::last_write_time("data/Male01/body.cmf", textTime - std::chrono::hours(1));
    {
        auto model = Load(config);
        ASSERT_TRUE(model);
        EXPECT_NE(firstX(*model), twinX);
    }
    std::filesystem::remove("data/Male01/body.cmf");
    {
        auto model = Load(config);
        ASSERT_TRUE(model);
        EXPECT_NE(firstX(*model), twinX);
    }
}
