/*
 * Looks up the multitexture functions in a live context and proves them by switching units and
 * reading the state back.
 */
#include "view/GLExtensions.h"

#include "support/gui/GLTestWindow.h"

#include <gtest/gtest.h>

// Mesa offers the multitexture entry points; through them the texture units switch.
TEST(GLExtensions, TheMultitextureEntryPointsAreFoundAndSwitchTheUnits) {
    cdz::test::GLTestWindow window(64, 64);
    ASSERT_TRUE(window.IsReady());
    ASSERT_TRUE(GLExtensions::LookUpMultitexture());
    ASSERT_NE(GLExtensions::ActiveTexture(), nullptr);
    ASSERT_NE(GLExtensions::ClientActiveTexture(), nullptr);

    // The server and client units are separate states, so each is switched and queried on its own.
    GLExtensions::ActiveTexture()(GL_TEXTURE1_ARB);
    GLExtensions::ClientActiveTexture()(GL_TEXTURE1_ARB);
    GLint active = 0, client = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &client);
    EXPECT_EQ(active, GL_TEXTURE1_ARB);
    EXPECT_EQ(client, GL_TEXTURE1_ARB);
    GLExtensions::ActiveTexture()(GL_TEXTURE0_ARB);
    GLExtensions::ClientActiveTexture()(GL_TEXTURE0_ARB);
    // OpenGL holds an error until it is asked for, so this also covers the calls above.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
