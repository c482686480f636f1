/*
 * Remembers the size last prepared for its texture, so that Bind can tell the caller when new
 * storage is needed.
 */
#include "view/ViewportTexture.h"

#include "view/TextureUpload.h"

#include <GL/gl.h>

bool ViewportTexture::Fits(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    // Stays 0 if the query fails, and then no size fits.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return width <= largest && height <= largest;
}

bool ViewportTexture::Bind(int width, int height) {
    if (_name == 0) {
        _name = cdz::view::NewTextureName();
        // A new name has no storage, so an old size must not match below and skip making it.
        ForgetSize();
    }
    if (width == _width && height == _height) {
        glBindTexture(GL_TEXTURE_2D, _name);
        return false;
    }
    // Copies of the viewport are drawn pixel for pixel: no filtering, no wrapping.
    cdz::view::PrepareTexture(_name, {GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST});
    _width = width;
    _height = height;
    return true;
}

void ViewportTexture::Release(bool deleteName) {
    if (deleteName && _name != 0) {
        const GLuint name = _name;
        glDeleteTextures(1, &name);
    }
    _name = 0;
    ForgetSize();
}
