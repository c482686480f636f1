#include "ViewToolFrame.h"
#include "performers/PerformerGroup.h"
#include "tools/view/ToolCUMPanel.h"
#include "tools/view/ToolCanvasUsageMapping.h"
#include "view/FieldFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

constexpr int kUsageTool = 839;

// Four sets of eight counts, set 3 split at count 4; three performers in a row who
// step two units forward in every set.
class CanvasUsageTool : public cdz::test::ViewToolFrame {
protected:
    void SetUp() override {
        ViewToolFrame::SetUp();
        for (int set = 2; set <= 4; ++set) {
            Sets()->AddNewSet(8, -1, false, true);
        }
        AddRow(3);
        for (int set = 2; set <= 4; ++set) {
            for (const char* name : {"1", "2", "3"}) {
                std::shared_ptr<Performer> performer = List()->GetPerformerByName(name);
                const VECTOR3 start = performer->GetPositionAt(1, 0);
                performer->SetFieldPosition(VECTOR3(start[0], start[1] + 2.0f * float(set - 1), 0.0f), set, 0);
            }
        }
        Sets()->SplitSubsetAt(3, 4);
    }
    // The frame painted, read back inside the edge strips (which follow the pointer).
    std::vector<GLubyte> PaintedFrame() {
        Paint();
        EXPECT_TRUE(Canvas()->SetCurrentContext());
        glFinish();
        const wxSize size = Canvas()->GetClientSize() - wxSize(20, 20);
        std::vector<GLubyte> pixels(size_t(size.x) * size_t(size.y) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(10, 10, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    ToolCanvasUsageMapping* OpenUsage() {
        Open<ToolCUMPanel>(kUsageTool);
        return dynamic_cast<ToolCanvasUsageMapping*>(ToolSingleton::Instance()->GetActiveTool());
    }
    // Passes per set of performer "2" after the field was painted at the position.
    std::map<int, int> PassesAt(ToolCanvasUsageMapping* tool, int set, int subset) {
        Sets()->SetCurrentSetAndCount(set, Sets()->GetSubsetStartCount(set, subset, 0));
        Paint();
        std::map<int, int> passes;
        for (const auto& trace : tool->GetTraces().GetTraces()) {
            if (trace.performer == "2") {
                passes[trace.set] = trace.passes;
            }
        }
        return passes;
    }
};

// Every subset before the position draws its set once more; from the current
// subset on nothing is drawn, and at the very start nothing at all.
TEST_F(CanvasUsageTool, EachSubsetBeforeThePositionAddsAPassOfItsSet) {
    ToolCanvasUsageMapping* tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetPanel(), nullptr);
    EXPECT_TRUE(PassesAt(tool, 1, 0).empty());
    EXPECT_EQ(tool->GetTraces().GetVertexCount(), 0);
    EXPECT_EQ(PassesAt(tool, 3, 0), (std::map<int, int>{{1, 1}, {2, 1}}));
    EXPECT_GT(tool->GetTraces().GetVertexCount(), 0);
    EXPECT_EQ(PassesAt(tool, 3, 1), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    // Set 3 counts once more for its second subset when the performer moves in it.
    const int third = List()->GetPerformerByName("2")->HasSubset(3, 1) ? 2 : 1;
    EXPECT_EQ(PassesAt(tool, 4, 0), (std::map<int, int>{{1, 1}, {2, 1}, {3, third}}));
    EXPECT_EQ(tool->GetTraces().GetTraces().size(), 9u);
}

// The traces are built once per position and per change of the moves, not per frame.
TEST_F(CanvasUsageTool, TracesAreBuiltOncePerPositionAndChange) {
    Sets()->SetCurrentSetAndCount(4, 0);
    CanvasUsageTraces traces;
    EXPECT_TRUE(traces.Update(*Sets(), List()->GetPerformerList()));
    EXPECT_FALSE(traces.Update(*Sets(), List()->GetPerformerList()));
    const int before = traces.GetVertexCount();
    std::shared_ptr<Performer> performer = List()->GetPerformerByName("1");
    performer->SetFieldPosition(VECTOR3(5.0f, 5.0f, 0.0f), 2, 0);
    EXPECT_TRUE(traces.Update(*Sets(), List()->GetPerformerList()));
    EXPECT_GT(traces.GetVertexCount(), 0);
    EXPECT_NE(before, 0);
    Sets()->SetCurrentSetAndCount(2, 0);
    EXPECT_TRUE(traces.Update(*Sets(), List()->GetPerformerList()));

    // Repaints of the field with the tool open do not build them again.
    ToolCanvasUsageMapping* tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    Paint();
    const int builds = tool->GetTraces().GetBuildCount();
    Paint();
    Paint();
    EXPECT_EQ(tool->GetTraces().GetBuildCount(), builds);
}

// The overlay brightens the field under the walked paths and takes no part in
// picking: a click on a performer selects it as without the tool.
TEST_F(CanvasUsageTool, OverlayShowsOnTheFieldAndClicksStillSelect) {
    _frame->SetViewMode(cdz::kView2D, false);
    Sets()->SetCurrentSetAndCount(4, 0);
    ToolCanvasUsageMapping* tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    // What the overlay alone draws into the frame the canvas set up, on black.
    auto brightness = [&](float x, float y, unsigned int mode) {
        Paint();
        Canvas()->SetCurrentContext();
        const wxPoint at = WindowPoint(x, y);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        tool->Draw(mode);
        glFinish();
        unsigned char rgb[5 * 5 * 3] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(at.x - 2, viewport[3] - at.y - 2, 5, 5, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        int most = 0;
        for (int i = 0; i < 25; ++i) most = std::max(most, rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]);
        return most;
    };
    // Half way along performer 2's walk from set 1 to set 2, and well away from any walk.
    const VECTOR3 start = List()->GetPerformerByName("2")->GetPositionAt(1, 0);
    EXPECT_GT(brightness(start[0], start[1] + 1.0f, GL_RENDER), 200);
    EXPECT_EQ(brightness(start[0] + 0.5f, start[1] + 1.0f, GL_RENDER), 0);
    EXPECT_EQ(brightness(start[0], start[1] + 1.0f, GL_SELECT), 0);

    List()->ClearSelection();
    const VECTOR3 at = List()->GetPerformerByName("3")->GetPosition();
    Press(at[0], at[1]);
    Release(at[0], at[1]);
    PerformerGroup* selection = List()->GetSelection(false);
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->Contains("3"));
}

// Laid from its texture, the overlay gives the frame it gives drawn line by line
// (within a step of rounding where traces cross), at any zoom; the texture is
// drawn again only when the view or the traces change, not on every frame.
TEST_F(CanvasUsageTool, TheTexturedOverlayGivesTheFrameOfTheLinesDrawnOneByOne) {
    _frame->SetViewMode(cdz::kView2D, false);
    Sets()->SetCurrentSetAndCount(4, 0);
    ToolCanvasUsageMapping* tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    auto frame = [&] { return PaintedFrame(); };
    // The largest difference of a colour channel, and how many channels differ at all.
    auto compare = [](const std::vector<GLubyte>& a, const std::vector<GLubyte>& b) {
        int most = 0;
        int differing = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            most = std::max(most, d);
            differing += d > 0 ? 1 : 0;
        }
        return std::pair<int, int>{most, differing};
    };
    auto expectAlike = [&](const char* what) {
        SCOPED_TRACE(what);
        tool->SetDrawThroughTexture(true);
        const auto textured = frame();
        const int renders = tool->GetTexture().GetRenderCount();
        EXPECT_GE(renders, 1);
        EXPECT_TRUE(frame() == textured);
        EXPECT_EQ(tool->GetTexture().GetRenderCount(), renders);
        tool->SetDrawThroughTexture(false);
        const auto lines = frame();
        tool->SetDrawThroughTexture(true);
        EXPECT_LE(compare(textured, lines).first, 2);
        return textured;
    };
    const auto near = expectAlike("as opened");
    const int renders = tool->GetTexture().GetRenderCount();
    Canvas()->Zoom(-2.0f);
    const auto far = expectAlike("zoomed out");
    EXPECT_EQ(tool->GetTexture().GetRenderCount(), renders + 1);
    EXPECT_FALSE(far == near);

    // The overlay is in the picture: without the tool the frame is darker along the walks.
    ToolSingleton::Instance()->SetTool(cdz::kToolWelcome);
    EXPECT_GT(compare(frame(), far).second, 50);
}

// The traces lie on the field: the canvas keeps them with the field's picture, so
// that a frame whose view and position stay the same lays nothing of them itself;
// a new position, or the tool closed and opened again elsewhere, never shows a
// kept picture of other traces.
TEST_F(CanvasUsageTool, TheCanvasKeepsTheTracesWithTheFieldUntilTheyChange) {
    _frame->SetViewMode(cdz::kView2D, false);
    auto frame = [&] { return PaintedFrame(); };
    const FieldFrameCache& cache = Canvas()->GetFieldCache();
    // Drawn afresh, drawn afresh and kept, then laid from the kept picture only.
    auto expectKept = [&](ToolCanvasUsageMapping* tool) {
        const auto fresh = frame();
        EXPECT_TRUE(frame() == fresh);
        EXPECT_TRUE(cache.IsKept());
        const int lays = tool->GetTexture().GetLayCount();
        EXPECT_TRUE(frame() == fresh);
        EXPECT_TRUE(frame() == fresh);
        EXPECT_EQ(tool->GetTexture().GetLayCount(), lays);
        EXPECT_NE(cache.GetKey().layer, 0u);
        return fresh;
    };
    Sets()->SetCurrentSetAndCount(4, 0);
    ToolCanvasUsageMapping* tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    const auto atFour = expectKept(tool);
    const unsigned int layer = cache.GetKey().layer;

    Sets()->SetCurrentSetAndCount(3, 0);
    const auto atThree = expectKept(tool);
    EXPECT_NE(cache.GetKey().layer, layer);
    EXPECT_FALSE(atThree == atFour);

    // A new tool's first traces, with no frame between the tools: never the kept
    // picture of the last tool's first traces.
    ToolSingleton::Instance()->SetTool(cdz::kToolWelcome);
    Sets()->SetCurrentSetAndCount(4, 0);
    tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(expectKept(tool) == atFour);
    ToolSingleton::Instance()->SetTool(cdz::kToolWelcome);
    Sets()->SetCurrentSetAndCount(3, 0);
    tool = OpenUsage();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(expectKept(tool) == atThree);

    // Closed, the tool leaves the kept field without its traces.
    ToolSingleton::Instance()->SetTool(cdz::kToolWelcome);
    const auto plain = frame();
    frame();
    EXPECT_TRUE(cache.IsKept());
    EXPECT_EQ(cache.GetKey().layer, 0u);
    EXPECT_FALSE(plain == atThree);
}

}  // namespace
