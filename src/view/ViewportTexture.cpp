#include "view/ViewportTexture.h"

#include <GL/gl.h>

bool ViewportTexture::Fits(int width, int height) {
    if (width <= 0 || height <= 0) {
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return width <= largest && height <= largest;
}

bool ViewportTexture::Bind(int width, int height) {
    if (_name == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        _name = name;
        ForgetSize();
    }
    glBindTexture(GL_TEXTURE_2D, _name);
    if (width == _width && height == _height) {
        return false;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
