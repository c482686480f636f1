/*
 * Draws the scenery props and checks where their parts land and which of them appear. A painter
 * that makes itself the current one collects the calls in order, and a fake view supplies the
 * camera's eye and zoom. A test creates them before it calls Draw, since the props take neither as
 * an argument.
 */
#include "foundation/Ids.h"
#include "foundation/Painter.h"
#include "props/PropStadium.h"
#include "props/PropStands.h"
#include "props/PropUDArena.h"

#include "FakeWindowSide.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Records where scenery props are placed (the translations away from the origin).
class PlacementPainter : public Painter {
public:
    PlacementPainter() { Painter::Set(this); }
    ~PlacementPainter() override { Painter::Set(nullptr); }
    void Translate(float x, float y, float z) override {
        // Just x and y are kept, so Translate(0, 0, 2) is recorded as (0, 0).
        if (x != 0.0f || y != 0.0f || z != 0.0f) places.emplace_back(x, y);
    }
    void DepthTest(bool on) override { depth.push_back(on); }
    std::vector<std::pair<float, float>> places;
    std::vector<bool> depth;
};

class CameraView : public cdz::test::FakeFieldView {
public:
    VECTOR3 GetCameraEye() const override { return eye; }
    float GetCameraZoomFraction() const override { return zoom; }
    VECTOR3 eye{0, 0, 5};
    float zoom = 1.0f;
};

using Places = std::vector<std::pair<float, float>>;

}  // namespace

TEST(PropSets, StandsAndStadiumStandSymmetricAboutTheField) {
    PlacementPainter painter;
    PropStands stands;
    stands.Draw(Painter::kSelect);
    EXPECT_EQ(painter.places, (Places{{0, -16}, {0, 16}}));
    EXPECT_EQ(painter.depth, (std::vector<bool>{true, false}));

    // The painter goes on collecting, so the stands' two places have to go first.
    painter.places.clear();
    PropStadium stadium;
    stadium.Draw(Painter::kRender);
    EXPECT_EQ(painter.places, (Places{{0, -19}, {0, 19}, {30, 0}, {-30, 0}, {-20, 28}, {-20, -28}, {0, 28},
                                      {0, -28}, {20, 28}, {20, -28}}));
}

TEST(PropSets, TheArenaCeilingShowsOnlyFromLowEyesIn3D) {
    PlacementPainter painter;
    CameraView view;
    PropUDArena arena;
    view.viewMode = cdz::kView3D;
    // The ceiling is the third part: drawn at eye height 5, left out at 6.
    EXPECT_EQ(arena.Draw(Painter::kRender), 3);
    view.eye = VECTOR3(0, 0, 6);
    EXPECT_EQ(arena.Draw(Painter::kRender), 2);
    view.eye = VECTOR3(0, 0, 5);
    view.viewMode = cdz::kViewEditor2D;
    EXPECT_EQ(arena.Draw(Painter::kRender), 2);
}

TEST(PropSets, TheArenasOutsideFadesInWithTheZoom) {
    PlacementPainter painter;
    CameraView view;
    PropUDArena arena;
    struct Case { float zoom, alpha; };
    // The cases fit a ramp from 0.04 to 0.24, held within 0 and 1: zoom 0.1 gives (0.1 - 0.04) /
    // 0.2 = 0.3.
    for (const Case c : {Case{0.04f, 0.0f}, Case{0.0f, 0.0f}, Case{0.1f, 0.3f}, Case{0.24f, 1.0f}, Case{0.9f, 1.0f}}) {
        view.zoom = c.zoom;
        arena.Draw(Painter::kRender);
        EXPECT_NEAR(arena.GetOutsideAlpha(), c.alpha, 1e-5) << c.zoom;
    }
}
