/*
 * Creates GL textures and fills them from raw pixels or from a wxImage. UploadImage arranges the
 * chosen channels into packed bytes and passes them to UploadTexture, which has PrepareTexture
 * bind and set up the name before UploadTextureLevel fills level 0. The steps share GL's current
 * 2D binding, so that order matters, and a GL context must be current.
 */
#include "view/TextureUpload.h"

#include <wx/image.h>
#include <wx/log.h>

#include <cstddef>
#include <vector>

namespace cdz::view {

GLuint NewTextureName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    wxLogTrace("GL", "glGenTextures %d", int(name));
    return name;
}

GLuint PrepareTexture(GLuint name, const TextureSampling& sampling) {
    if (name == 0) {
        name = NewTextureName();
    }
    // Sampling parameters belong to the bound texture, so binding comes first. The texture stays
    // bound on return, which the upload step depends on.
    glBindTexture(GL_TEXTURE_2D, name);
    // With a wrap of 0, a texture that already exists keeps the wrap mode it has.
    if (sampling.wrap != 0) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, sampling.wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, sampling.wrap);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.minify);
    return name;
}

void UploadTextureLevel(GLint level, GLint internalFormat, int width, int height, GLenum format, const void* pixels) {
    // GL's default alignment of 4 would expect padded rows: an RGB row 3 pixels wide is 9 bytes,
    // but would be read as 12. The setting stays in force after the call.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

GLuint UploadTexture(GLuint name, const TextureSampling& sampling, GLint internalFormat, int width, int height,
                     GLenum format, const void* pixels) {
    name = PrepareTexture(name, sampling);
    UploadTextureLevel(0, internalFormat, width, height, format, pixels);
    return name;
}

GLuint UploadImage(GLuint name, const wxImage& image, ImageChannels channels, const TextureSampling& sampling) {
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    std::vector<unsigned char> pixels;
    switch (channels) {
        case ImageChannels::RGB:
            return UploadTexture(name, sampling, GL_RGB, width, height, GL_RGB, rgb);
        case ImageChannels::RGBA:
            pixels.resize(count * 4);
            // wxImage keeps colours and alpha in separate arrays, so they are interleaved here:
            // pixel 2 takes rgb[6] to rgb[8] and alpha[2], and lands at bytes 8 to 11.
            for (std::size_t i = 0; i < count; ++i) {
                pixels[i * 4 + 0] = rgb[i * 3 + 0];
                pixels[i * 4 + 1] = rgb[i * 3 + 1];
                pixels[i * 4 + 2] = rgb[i * 3 + 2];
                pixels[i * 4 + 3] = alpha != nullptr ? alpha[i] : 255;
            }
            return UploadTexture(name, sampling, GL_RGBA, width, height, GL_RGBA, pixels.data());
        case ImageChannels::Alpha:
            if (alpha == nullptr) {
                pixels.assign(count, 255);
                // Points into the local vector, which lives until the upload has returned.
                alpha = pixels.data();
            }
            return UploadTexture(name, sampling, GL_ALPHA, width, height, GL_ALPHA, alpha);
        case ImageChannels::AlphaFromRed:
            pixels.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                pixels[i] = rgb[i * 3];
            }
            return UploadTexture(name, sampling, GL_ALPHA, width, height, GL_ALPHA, pixels.data());
    }
    // Reached only for a value outside the enumerators; nothing is uploaded then.
    return name;
}

}  // namespace cdz::view
