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

void FieldFrameCache::Capture(const Key& key) {
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    _valid = false;
    const bool still = _missedBefore && key == _lastMissed;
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

void FieldFrameCache::Release() {
    _texture.Release(true);
    _valid = false;
}
