#pragma once

#include <GL/gl.h>

class wxImage;

// Every 2D texture the program makes goes up through these: a name, its sampling,
// and tightly packed rows of pixels.
namespace cdz::view {

// How a texture samples: its wrap mode on both axes (0 leaves GL's default) and its filters.
struct TextureSampling {
    GLint wrap = GL_REPEAT;
    GLint magnify = GL_LINEAR;
    GLint minify = GL_LINEAR;
};

// Which of an image's channels the texture takes.
enum class ImageChannels {
    RGB,           // the colours, opaque
    RGBA,          // the colours and the alpha (opaque where the image has none)
    Alpha,         // the alpha alone (opaque where the image has none)
    AlphaFromRed,  // a grey mask: its red channel becomes the alpha
};

// A new texture name.
GLuint NewTextureName();
// Binds a texture (a new name when name is 0) and sets its sampling; returns the name.
GLuint PrepareTexture(GLuint name, const TextureSampling& sampling = {});
// One level of tightly packed pixels into the bound texture (it leaves rows unpacked byte by byte).
void UploadTextureLevel(GLint level, GLint internalFormat, int width, int height, GLenum format, const void* pixels);
// PrepareTexture, then level 0 of the pixels; returns the name.
GLuint UploadTexture(GLuint name, const TextureSampling& sampling, GLint internalFormat, int width, int height,
                     GLenum format, const void* pixels);
// An image's channels as level 0 of a texture; returns the name.
GLuint UploadImage(GLuint name, const wxImage& image, ImageChannels channels, const TextureSampling& sampling = {});

}  // namespace cdz::view
