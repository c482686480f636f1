#include "support/gui/GLTestWindow.h"
#include "sets/SetsTestSupport.h"
#include "performers/Group.h"
#include "performers/PerformerTestSupport.h"
#include "sets/PerformerFocus.h"
#include "view/GUI.h"

#include <GL/gl.h>

#include <functional>
#include <vector>

// The current set's own drawing into a real GL window with the field renderer's
// highlighter pictures: field units -2..2 fill 400 pixels, so a field point (x, y)
// is the pixel (200 + 100x, 200 + 100y).
class DrillSetCurrentDrawing : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(400, 400);
        ASSERT_TRUE(_window->IsReady());
        Gui::DeleteInstance();
        Gui::Instance()->CreateHighlightTextures();
    }
    void TearDown() override {
        Gui::DeleteInstance();
        _window.reset();
        PerformerFixture::TearDown();
    }
    void Draw() {
        glViewport(0, 0, 400, 400);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // As the field canvas sets it up.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -2.0, 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        dls->DrawCurrentSet(GL_RENDER);
        glFinish();
        _pixels.assign(400 * 400 * 3, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 400, 400, GL_RGB, GL_UNSIGNED_BYTE, _pixels.data());
    }
    // Pixels within a quarter field unit of the point (x, y) that pass the colour test.
    int CountNear(float x, float y, const std::function<bool(int, int, int)>& colour) const {
        int count = 0;
        for (int py = int(200 + 100 * (y - 0.3f)); py <= int(200 + 100 * (y + 0.25f)); ++py)
            for (int px = int(200 + 100 * (x - 0.25f)); px <= int(200 + 100 * (x + 0.25f)); ++px) {
                const unsigned char* p = &_pixels[(size_t(py) * 400 + size_t(px)) * 3];
                count += colour(p[0], p[1], p[2]) ? 1 : 0;
            }
        return count;
    }
    static bool Red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
    static bool Green(int r, int g, int b) { return g > 200 && r < 60 && b < 60; }
    static bool Magenta(int r, int g, int b) { return r > 200 && g < 40 && b > 170; }
    static bool Lit(int r, int g, int b) { return r + g + b > 30; }

    Group* GroupOf(Subset* subset, const std::shared_ptr<Performer>& performer, const char* name, VECTOR4 colour) {
        subset->GetGroups().AddToPerformerGroup(performer, name);
        Group* group = subset->GetGroups().FindGroup(name);
        group->SetColour(colour);
        return group;
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
    std::vector<unsigned char> _pixels;
};

TEST_F(DrillSetCurrentDrawing, DrillSet_MarksTheMembersOfTheCurrentSubsetsGroupsAndItsFocus) {
    // A second set: the last set has no counts to move through.
    Build({{4, 4}, {8}});
    auto red = Add(-1, 0);
    auto green = Add(1, 0);
    auto alone = Add(0, 1);
    auto hidden = Add(0, -1);
    auto later = Add(-1, -1);
    dls->SetCurrentSetAndCount(1, 0);
    Subset* first = dls->GetSubset(1, 0);
    GroupOf(first, red, "Reds", VECTOR4(1, 0, 0, 1));
    GroupOf(first, hidden, "Reds", VECTOR4(1, 0, 0, 1));
    GroupOf(first, green, "Greens", VECTOR4(0, 1, 0, 1));
    GroupOf(dls->GetSubset(1, 1), later, "Later", VECTOR4(1, 0, 0, 1));
    hidden->SetShown(false);
    first->GetFocus().SetFocus(PerformerFocus::ID_PRIMARY, "Greens");

    Draw();
    // Each member gets a triangle in its group's colour; a performer in no group, a hidden
    // member and a member of another subset's group get nothing.
    EXPECT_GT(CountNear(-1, 0, Red), 50);
    EXPECT_EQ(CountNear(-1, 0, Green), 0);
    EXPECT_GT(CountNear(1, 0, Green), 50);
    EXPECT_EQ(CountNear(0, 1, Lit), 0);
    EXPECT_EQ(CountNear(0, -1, Lit), 0);
    EXPECT_EQ(CountNear(-1, -1, Lit), 0);
    // The subset's own focus marker is drawn with them.
    EXPECT_GT(CountNear(1, 0, Magenta), 10);
    EXPECT_EQ(CountNear(-1, 0, Magenta), 0);

    // In the second subset only its own group is marked.
    dls->SetCurrentSetAndSubset(1, 1, 0);
    Draw();
    EXPECT_GT(CountNear(-1, -1, Red), 50);
    EXPECT_EQ(CountNear(-1, 0, Lit), 0);
    EXPECT_EQ(CountNear(1, 0, Lit), 0);
}

TEST_F(DrillSetCurrentDrawing, DrillSet_HighlightsAreNoPickTargets) {
    Build({{8}});
    auto performer = Add(0, 0);
    dls->SetCurrentSetAndCount(1, 0);
    GroupOf(dls->GetSubset(1, 0), performer, "Reds", VECTOR4(1, 0, 0, 1));
    const auto hits = _window->Pick(
        200, 205, [] { glOrtho(-2.0, 2.0, -2.0, 2.0, -1.0, 1.0); },
        [this] {
            glPushName(7);
            dls->DrawCurrentSet(GL_SELECT);
            glPopName();
        },
        40);
    EXPECT_TRUE(hits.empty());
    Draw();
    EXPECT_GT(CountNear(0, 0, Red), 50) << "the same set drawn for the eye";
}
