/*
 * Keeps the pixels of a drawn background in a texture and lays them again while the key stays
 * equal. Capture copies them from the frame and Adopt uploads them from memory; either one sets
 * the key, the row order and the valid flag that Draw and ReadBack go by. Copies go through a
 * framebuffer blit where the driver allows it, else through a plain copy in and a textured quad
 * out. The row order flag ties the two ways together, since a blit turns the rows over and a plain
 * copy does not.
 */
#include "view/FieldFrameCache.h"

#include "view/GLExtensions.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// The bindings of both framebuffer targets, put back as they were when it goes.
class FramebufferBindings {
public:
    explicit FramebufferBindings(const GLExtensions::Framebuffers& gl) : _gl(gl) {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_read);
    }
    // Both targets are put back separately, since a caller may have different framebuffers bound
    // for drawing and reading.
    ~FramebufferBindings() {
        _gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(_draw));
        _gl.bindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(_read));
    }
    GLuint Draw() const { return GLuint(_draw); }
    GLuint Read() const { return GLuint(_read); }

private:
    const GLExtensions::Framebuffers& _gl;
    GLint _draw = 0;
    GLint _read = 0;
};

}  // namespace

bool FieldFrameCache::Draw(const Key& key) const {
    if (!_valid || _texture.GetName() == 0 || !(key == _key)) {
        return false;
    }
    // A texture taken by a plain copy keeps the frame's rows bottom first: only the quad lays it.
    if (!_topRowFirst || !prv_Blit(true)) {
        // Also reached when the blit refuses, for example for a multisampled frame; the quad can
        // lay either row order.
        prv_DrawQuad();
    }
    return true;
}

void FieldFrameCache::prv_DrawQuad() const {
    // Saves the state changed below, including the colour mask and the texture environment. With
    // the depth test off the quad writes no depth either, so the depth buffer stays as it was.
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
    const float bottom = _topRowFirst ? 1.0f : 0.0f;
    // With the top row first, bottom is 1 and top is 0: the lower edge of the viewport samples the
    // last row stored, which is the frame's lowest. After a plain copy the two change places.
    const float top = 1.0f - bottom;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, bottom);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, bottom);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, top);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, top);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    // The modelview matrix is still the current one here, so it is popped first and the projection
    // after it.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the attributes pushed above, so callers get GL_MODELVIEW
    // whatever mode they had.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

bool FieldFrameCache::prv_Attach() {
    const GLExtensions::Framebuffers* gl = _quadOnly ? nullptr : GLExtensions::LookUpFramebuffers();
    if (gl == nullptr) {
        return false;
    }
    // One framebuffer serves until Release; its completeness is checked only when it is made.
    if (_framebuffer != 0) {
        return true;
    }
    GLuint name = 0;
    gl->genFramebuffers(1, &name);
    if (name == 0) {
        return false;
    }
    bool complete = false;
    {
        // The inner braces put the caller's bindings back before an incomplete framebuffer is
        // deleted.
        FramebufferBindings bindings(*gl);
        gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
        gl->framebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.GetName(), 0);
        complete = gl->checkFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) {
        // The member stays zero, so the blit refuses and a later call tries again.
        gl->deleteFramebuffers(1, &name);
        return false;
    }
    _framebuffer = name;
    return true;
}

// Works on the viewport in _key, which Capture therefore sets before calling it.
bool FieldFrameCache::prv_Blit(bool toFrame) const {
    const GLExtensions::Framebuffers* gl = GLExtensions::LookUpFramebuffers();
    if (gl == nullptr || _framebuffer == 0) {
        return false;
    }
    FramebufferBindings bindings(*gl);
    // A multisampled frame takes no copies with rows turned over. The count asked is the draw
    // target's: the frame laid into is bound there already, the frame taken from is put there.
    GLint samples = 0;
    if (!toFrame) {
        gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, bindings.Read());
    }
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) {
        return false;
    }
    const GLint x = _key.viewport[0];
    const GLint y = _key.viewport[1];
    const GLint width = _key.viewport[2];
    const GLint height = _key.viewport[3];
    // The scissor test would clip what a blit writes, so it is off for the copy and put back after
    // it.
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    if (toFrame) {
        gl->bindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
        // The source rows run backwards to turn the picture over. For a viewport of 0, 0, 800, 600
        // they go from 600 down to 0 while the frame's go from 0 up to 600, so texture row 0 lands
        // on frame row 599, the top one.
        gl->blitFramebuffer(0, height, width, 0, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        gl->bindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
        gl->blitFramebuffer(x, y + height, x + width, y, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glPopAttrib();
    return true;
}

void FieldFrameCache::Capture(const Key& key, bool now) {
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    // Dropped first, so that each early return below leaves nothing kept and Draw answers false.
    _valid = false;
    // Two calls running must bring the same key: for keys A, B, B only the third call copies.
    // Neither Release nor Invalidate clears the last key, so the same key after them is copied at
    // once.
    const bool still = now || (_missedBefore && key == _lastMissed);
    _lastMissed = key;
    _missedBefore = true;
    if (!still) {
        return;
    }
    if (!ViewportTexture::Fits(width, height)) {
        return;
    }
    // Empties GL's queue of earlier errors, so that the check at the end sees only those of this
    // copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushAttrib(GL_TEXTURE_BIT);
    if (_texture.Bind(width, height)) {
        // Unsized, with the window's order of bytes: the driver keeps the window's layout.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    }
    _key = key;
    // The order matters: the texture needs its storage before it is attached, since a framebuffer
    // whose attachment has no image is incomplete.
    _topRowFirst = prv_Attach() && prv_Blit(false);
    if (!_topRowFirst) {
        // Reads the frame into the texture bound above, so it must come before the attributes are
        // popped.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, key.viewport[0], key.viewport[1], width, height);
    }
    glPopAttrib();
    // A driver that cannot keep a texture of this size leaves the frame to be drawn afresh.
    if (glGetError() != GL_NO_ERROR) {
        _texture.ForgetSize();
        return;
    }
    _valid = true;
}

bool FieldFrameCache::Adopt(const Key& key, const unsigned char* pixels, size_t size) {
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    _valid = false;
    // The size must match exactly, as the upload reads that many bytes: 800 x 600 takes 1,920,000.
    if (pixels == nullptr || !ViewportTexture::Fits(width, height) || size != size_t(width) * size_t(height) * 4) {
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Other code may have left its own unpack settings. These describe rows without gaps; four
    // bytes a pixel make each row a multiple of 4, so the alignment adds no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (_texture.Bind(width, height)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    }
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        _texture.ForgetSize();
        return false;
    }
    // The result is not needed: without a framebuffer Draw falls back to the quad, which handles
    // the top row first too.
    prv_Attach();
    _key = key;
    _topRowFirst = true;
    _valid = true;
    return true;
}

std::vector<unsigned char> FieldFrameCache::ReadBack() const {
    std::vector<unsigned char> pixels;
    if (!_valid || _texture.GetName() == 0) {
        return pixels;
    }
    const size_t row = size_t(_key.viewport[2]) * 4;
    const size_t rows = size_t(_key.viewport[3]);
    pixels.resize(row * rows);
    glPushAttrib(GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glBindTexture(GL_TEXTURE_2D, _texture.GetName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR) {
        pixels.clear();
        return pixels;
    }
    if (!_topRowFirst) {
        // Swaps rows from both ends inwards: of five rows, 0 trades with 4 and 1 with 3, and row 2
        // stays.
        for (size_t low = 0, high = rows - 1; low < high; ++low, --high) {
            std::swap_ranges(pixels.begin() + std::ptrdiff_t(low * row), pixels.begin() + std::ptrdiff_t((low + 1) * row),
                             pixels.begin() + std::ptrdiff_t(high * row));
        }
    }
    return pixels;
}

void FieldFrameCache::Release() {
    const GLExtensions::Framebuffers* gl = GLExtensions::LookUpFramebuffers();
    // The framebuffer goes before the texture attached to it.
    if (gl != nullptr && _framebuffer != 0) {
        const GLuint name = _framebuffer;
        gl->deleteFramebuffers(1, &name);
    }
    _framebuffer = 0;
    _texture.Release(true);
    _valid = false;
}
