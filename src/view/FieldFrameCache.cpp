#include "view/FieldFrameCache.h"

#include <GL/gl.h>

bool FieldFrameCache::Draw(const Key& key) const {
    if (!_valid || _texture.GetName() == 0 || !(key == _key)) {
        return false;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, _texture.GetName());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Texel centres fall on pixel centres: the kept pixels come back unchanged.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return true;
}

void FieldFrameCache::Capture(const Key& key, bool now) {
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    _valid = false;
    const bool still = now || (_missedBefore && key == _lastMissed);
    _lastMissed = key;
    _missedBefore = true;
    if (!still) {
        return;
    }
    if (!ViewportTexture::Fits(width, height)) {
        return;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushAttrib(GL_TEXTURE_BIT);
    if (_texture.Bind(width, height)) {
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, key.viewport[0], key.viewport[1], width, height, 0);
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, key.viewport[0], key.viewport[1], width, height);
    }
    glPopAttrib();
    // A driver that cannot keep a texture of this size leaves the frame to be drawn afresh.
    if (glGetError() != GL_NO_ERROR) {
        _texture.ForgetSize();
        return;
    }
    _key = key;
    _valid = true;
}

bool FieldFrameCache::Adopt(const Key& key, const std::vector<unsigned char>& pixels) {
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    _valid = false;
    if (!ViewportTexture::Fits(width, height) || pixels.size() != size_t(width) * size_t(height) * 4) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (_texture.Bind(width, height)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        _texture.ForgetSize();
        return false;
    }
    _key = key;
    _valid = true;
    return true;
}

std::vector<unsigned char> FieldFrameCache::ReadBack() const {
    std::vector<unsigned char> pixels;
    if (!_valid || _texture.GetName() == 0) {
        return pixels;
    }
    pixels.resize(size_t(_key.viewport[2]) * size_t(_key.viewport[3]) * 4);
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, _texture.GetName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        pixels.clear();
    }
    return pixels;
}

void FieldFrameCache::Release() {
    _texture.Release(true);
    _valid = false;
}
