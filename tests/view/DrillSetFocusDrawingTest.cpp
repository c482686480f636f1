#include "support/gui/GLTestWindow.h"
#include "support/NamedPerformer.h"
#include "sets/SetsTestSupport.h"
#include "performers/Group.h"
#include "performers/PerformerTestSupport.h"
#include "sets/PerformerFocus.h"
#include "timeline/PanelTimeline.h"

#include <GL/gl.h>

#include <cstdlib>

// The current subset's focus drawn into a real GL window: field units -2..2 fill
// 400 pixels, so a field point (x, y) is the pixel (200 + 100x, 200 + 100y).
class DrillSetFocus : public PerformerFixture {
protected:
    void SetUp() override {
        PerformerFixture::SetUp();
        _window = std::make_unique<cdz::test::GLTestWindow>(400, 400);
        ASSERT_TRUE(_window->IsReady());
    }
    void TearDown() override {
        _window.reset();
        PerformerFixture::TearDown();
    }
    void Draw(int renderMode) {
        glViewport(0, 0, 400, 400);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.0, 2.0, -2.0, 2.0, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        dls->DrawFocus(renderMode);
        glFinish();
    }
    static std::vector<int> ColourAt(float x, float y) {
        unsigned char pixel[3] = {0, 0, 0};
        glReadPixels(static_cast<int>(200 + 100 * x), static_cast<int>(200 + 100 * y), 1, 1, GL_RGB, GL_UNSIGNED_BYTE,
                     pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }
    std::unique_ptr<cdz::test::GLTestWindow> _window;
};

TEST_F(DrillSetFocus, DrillSet_FocusMarksTheNamedGroupsWithoutTouchingTheListsGroups) {
    const std::vector<int> primary{230, 0, 204};
    const std::vector<int> secondary{230, 204, 0};
    const std::vector<int> black{0, 0, 0};
    Build({{8}});
    auto trumpet = Add(-1, 0);
    trumpet->SetInstrument("Trumpet");
    auto flute = Add(1, 0);
    flute->SetInstrument("Flute");
    dls->SetCurrentSetAndCount(1, 0);
    Subset* subset = dls->GetSubset(1, 0);
    subset->GetGroups().AddToPerformerGroup(flute, "Flags");
    // A group of the user's own under the name of the subset's group.
    list->GetGroups().AddToPerformerGroup(trumpet, "Flags");
    subset->GetFocus().SetFocus(PerformerFocus::ID_PRIMARY, "Trumpet");
    subset->GetFocus().SetFocus(PerformerFocus::ID_SECONDARY, "Flags");

    auto near = [](const std::vector<int>& actual, const std::vector<int>& expected) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(actual[i] - expected[i]) > 2)
                return false;
        return true;
    };
    // Primary: the instrument group, pointing down to the right; secondary: the
    // subset's group, not the user's group of that name, pointing straight down.
    Draw(GL_RENDER);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), primary));
    EXPECT_TRUE(near(ColourAt(1.0f, -0.25f), secondary));
    EXPECT_TRUE(near(ColourAt(-1.0f, -0.25f), black));
    EXPECT_TRUE(near(ColourAt(1.0f + 0.18f, -0.18f), black));
    const Group* own = list->GetGroups().FindGroup("Flags");
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->Contains(trumpet->GetName()));
    EXPECT_FALSE(own->Contains(flute->GetName()));
    EXPECT_EQ(list->GetGroups().GetGroupCount(), 1);

    // Nothing while picking, nor for a row the timeline hides.
    Draw(GL_SELECT);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), black));
    PanelTimeline timeline;
    dls->SetTimeline(&timeline);
    wxCommandEvent toggle;
    timeline.OnSecondaryFocusToggle(toggle);
    Draw(GL_RENDER);
    EXPECT_TRUE(near(ColourAt(-1.0f + 0.18f, -0.18f), primary));
    EXPECT_TRUE(near(ColourAt(1.0f, -0.25f), black));
    dls->SetTimeline(nullptr);
}
