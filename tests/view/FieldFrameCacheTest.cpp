#include "view/FieldFrameCache.h"

#include "support/gui/GLTestWindow.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace {

// A picture that shows any turn or mirror of its rows and columns and any swap of
// colour channels: a quarter of its own colour in each corner.
void DrawQuarters() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    const struct {
        float x, y;
        GLubyte r, g, b;
    } quarters[] = {{-1.0f, 0.0f, 255, 0, 0}, {0.0f, 0.0f, 0, 255, 0}, {-1.0f, -1.0f, 0, 0, 255}, {0.0f, -1.0f, 255, 255, 0}};
    glBegin(GL_QUADS);
    for (const auto& q : quarters) {
        glColor3ub(q.r, q.g, q.b);
        glVertex2f(q.x, q.y);
        glVertex2f(q.x + 1.0f, q.y);
        glVertex2f(q.x + 1.0f, q.y + 1.0f);
        glVertex2f(q.x, q.y + 1.0f);
    }
    glEnd();
}

std::vector<GLubyte> ReadFrame(int width, int height) {
    std::vector<GLubyte> pixels(size_t(width) * size_t(height) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace

// The kept background comes back as it was taken, and its pixels are the window's
// own layout (BGRA, top row first), whether the driver copies or draws a quad.
TEST(FieldFrameCache, LaysAndHandsBackWhatItTookWhetherItCopiesOrDrawsAQuad) {
    cdz::test::GLTestWindow window(98, 64);
    ASSERT_TRUE(window.IsReady());
    const int width = window.GetWidth();
    const int height = window.GetHeight();
    FieldFrameCache::Key key;
    key.viewport = {0, 0, width, height};
    for (const bool quadOnly : {false, true}) {
        SCOPED_TRACE(quadOnly ? "quad" : "copy");
        glViewport(0, 0, width, height);
        DrawQuarters();
        const std::vector<GLubyte> drawn = ReadFrame(width, height);

        FieldFrameCache taken;
        if (quadOnly) {
            taken.UseQuadOnly();
        }
        taken.Capture(key, true);
        ASSERT_TRUE(taken.IsKept());
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(taken.Draw(key));
        EXPECT_TRUE(ReadFrame(width, height) == drawn);

        const std::vector<unsigned char> pixels = taken.ReadBack();
        ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 4);
        const size_t lastRow = size_t(height - 1) * size_t(width) * 4;
        // Top left red, bottom left blue, each as blue, green, red.
        EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 3), (std::vector<int>{0, 0, 255}));
        EXPECT_EQ(std::vector<int>(pixels.begin() + std::ptrdiff_t(lastRow), pixels.begin() + std::ptrdiff_t(lastRow) + 3),
                  (std::vector<int>{255, 0, 0}));

        // What another cache is handed lays the same frame; another view lays nothing.
        FieldFrameCache adopted;
        if (quadOnly) {
            adopted.UseQuadOnly();
        }
        EXPECT_FALSE(adopted.Adopt(key, pixels.data(), pixels.size() - 4));
        ASSERT_TRUE(adopted.Adopt(key, pixels.data(), pixels.size()));
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_TRUE(adopted.Draw(key));
        EXPECT_TRUE(ReadFrame(width, height) == drawn);
        EXPECT_TRUE(adopted.ReadBack() == pixels);
        FieldFrameCache::Key moved = key;
        moved.eye[0] = 1.0f;
        EXPECT_FALSE(adopted.Draw(moved));

        GLint draw = -1, read = -1;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        EXPECT_EQ(draw, 0);
        EXPECT_EQ(read, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        taken.Release();
        adopted.Release();
    }
}
