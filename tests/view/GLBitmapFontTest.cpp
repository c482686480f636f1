/*
 * Checks the bitmap font and the billboard helpers against live OpenGL state: raster position,
 * pixels and the modelview matrix. The fixture sets a projection of one unit per pixel with the
 * origin at the bottom left, so raster positions and glReadPixels coordinates are the same
 * numbers. Vector normalising needs no context and is tested without the fixture.
 */
#include "view/Billboard.h"
#include "view/GLBitmapFont.h"

#include "GLTestWindow.h"

#include <gtest/gtest.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>

#include <array>
#include <memory>

class GLFontFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _window = std::make_unique<cdz::test::GLTestWindow>(300, 200);
        ASSERT_TRUE(_window->IsReady());
        const wxSize size = _window->GetCanvas()->GetClientSize();
        glViewport(0, 0, size.x, size.y);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, size.x, 0, size.y, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { _window.reset(); }

    // Drawing a bitmap moves the raster position, so the difference before and after DrawText is
    // the width of the text.
    float RasterX() {
        GLfloat position[4];
        glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
        return position[0];
    }

    std::unique_ptr<cdz::test::GLTestWindow> _window;
};

TEST_F(GLFontFixture, FontAdvancesTenPixelsPerKnownCharacterOnly) {
    GLBitmapFont font;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 1);

    struct Case {
        const char* text;
        // Spaces advance like letters, so "B 7 Q" gives 5 * 10 = 50. Unknown characters add
        // nothing: in "A-b.C" only A and C count, giving 20, and the two bytes of the last text
        // give 0.
        float advance;
    } cases[] = {{"AZ09:", 50}, {"B 7 Q", 50}, {"abc", 0}, {"", 0}, {"A-b.C", 20}, {"\xc3\xa9", 0}};
    for (const Case& c : cases) {
        glRasterPos2i(20, 50);
        const float start = RasterX();
        font.DrawText(c.text);
        EXPECT_FLOAT_EQ(RasterX() - start, c.advance) << c.text;
    }
}

TEST_F(GLFontFixture, FontDrawsItsGlyphsAboveAndBelowTheBaseline) {
    GLBitmapFont font;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The colour must be set before glRasterPos2i, which latches the current colour for the
    // bitmaps that follow.
    glColor3f(1, 1, 1);
    glRasterPos2i(20, 50);
    font.DrawText("A");
    glFinish();
    // 'A' has its apex (0x18) in the top row: pixels 3 and 4 of row 10 above the baseline.
    GLubyte pixel[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(20 + 3, 50 + 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    glReadPixels(20 + 0, 50 + 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
}

TEST_F(GLFontFixture, BillboardTurnsOnlyWhenTheCameraIsOffAxis) {
    auto modelView = [] {
        std::array<GLfloat, 16> m{};
        glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
        return m;
    };
    const auto identity = modelView();
    const float above[3] = {0, 0, 5};
    const float origin[3] = {0, 0, 0};
    // BillboardSphericalBegin pushes the modelview matrix even when it turns nothing: the depth
    // goes from 1 to 2, and the caller has to pop it.
    BillboardSphericalBegin(above, origin);
    EXPECT_EQ(modelView(), identity);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 2);
    glPopMatrix();

    const float aside[3] = {5, -5, 0};
    BillboardSphericalBegin(aside, origin);
    EXPECT_NE(modelView(), identity);
    glPopMatrix();
}

// (3, 0, 4) has length 5, giving 0.6 and 0.8. A zero vector has no direction and becomes (1, 1,
// 1), which is not of unit length.
TEST(Billboard, NormalizesAndMendsTheZeroVector) {
    float v[3] = {3, 0, 4};
    NormalizeVector3(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
    float zero[3] = {0, 0, 0};
    NormalizeVector3(zero);
    EXPECT_EQ(zero[0], 1.0f);
    EXPECT_EQ(zero[1], 1.0f);
    EXPECT_EQ(zero[2], 1.0f);
}
