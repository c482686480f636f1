#include "app/SurroundingSets.h"

#include "foundation/GlobalSettings.h"
#include "foundation/Painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the scenery props placed and records the alpha test around them.
class SceneryPainter : public Painter {
public:
    SceneryPainter() { Painter::Set(this); }
    ~SceneryPainter() override { Painter::Set(nullptr); }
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
};

}  // namespace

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
        // Made on the first draw: the stands once right away, then the stadium's ten props.
        EXPECT_EQ(painter.placed, 2 + 10);
        EXPECT_EQ(painter.alphaTests, (std::vector<bool>{true, false}));
    }
    {
        SceneryPainter painter;
        settings->SetSceneryType(1);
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
