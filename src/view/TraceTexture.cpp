/*
 * Keeps the lines as a picture in a texture the size of the viewport and lays it on the frame as
 * textured quads at the lines' height. Draw leads the way: it drops names made in another context,
 * measures the lines once per generation, renders them again when the matrices, viewport or
 * generation differ from the stored key, and then lays the quads. Rendering also reads back the
 * alpha to find the squares that hold anything. The quads are kept in model space, so they fit
 * only the matrices in the key. A failed step makes Draw return false before any quad is laid.
 */
#include "view/TraceTexture.h"

#include "view/GLExtensions.h"
#include "view/ViewVolume.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// Heights closer than this count as one level.
constexpr float kLevelTolerance = 1e-4f;
// Pixels the quad reaches beyond the lines' ends, for their width and smoothing.
constexpr float kMarginPixels = 4.0f;
// The margin when the view cannot tell the size of a pixel on the level.
constexpr float kWideMargin = 10000.0f;
// The side in pixels of the squares the viewport is cut into to find what the lines cover.
constexpr int kPiece = 8;

// A point in clip space, before the division by w: x / w and y / w run from -1 to 1 across the
// viewport, and w is positive in front of the eye of a perspective view.
struct TraceTextureClip {
    float x, y, z, w;
};

TraceTextureClip TraceTextureProject(const std::array<float, 16>& m, float x, float y, float z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14], m[3] * x + m[7] * y + m[11] * z + m[15]};
}

}  // namespace

TraceTexture::~TraceTexture() { Release(); }

// Names are deleted only while their own context is current, since the same number may name
// another object elsewhere; otherwise they are just forgotten. Clearing _valid makes the next Draw
// render again, while the scan of the lines stays good.
void TraceTexture::Release() {
    const GLExtensions::Framebuffers* gl = GLExtensions::LookUpFramebuffers();
    const bool current = _context != nullptr && _context == GLExtensions::CurrentContext();
    if (current && _framebuffer != 0 && gl != nullptr) {
        const GLuint name = _framebuffer;
        gl->deleteFramebuffers(1, &name);
    }
    _texture.Release(current);
    _framebuffer = 0;
    _valid = false;
}

void TraceTexture::prv_Scan(const Lines& lines) {
    _scanned = true;
    _scannedGeneration = lines.generation;
    _level = lines.count > 0;
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < lines.count; ++i) {
        const float* v = lines.vertices + 3 * i;
        if (i == 0) {
            _bounds = {v[0], v[1], v[0], v[1]};
            low = high = v[2];
        } else {
            _bounds = {std::min(_bounds[0], v[0]), std::min(_bounds[1], v[1]), std::max(_bounds[2], v[0]),
                       std::max(_bounds[3], v[1])};
            low = std::min(low, v[2]);
            high = std::max(high, v[2]);
        }
    }
    _level = _level && high - low <= kLevelTolerance && std::isfinite(low) && std::isfinite(high);
    _height = low;
}

bool TraceTexture::Draw(const Lines& lines) {
    // No lines count as drawn, so the caller has nothing left to do.
    if (lines.count <= 0) {
        return true;
    }
    const GLExtensions::Framebuffers* gl = GLExtensions::LookUpFramebuffers();
    if (gl == nullptr) {
        return false;
    }
    if (const void* context = GLExtensions::CurrentContext(); context != _context) {
        // The names of another context mean nothing here.
        _texture.Release(false);
        _framebuffer = 0;
        _valid = false;
        _context = context;
    }
    // The scan depends on the lines alone, so a moved view or a new context does not repeat it.
    if (!_scanned || lines.generation != _scannedGeneration) {
        prv_Scan(lines);
    }
    if (!_level) {
        return false;
    }
    Key key;
    glGetFloatv(GL_PROJECTION_MATRIX, key.projection.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, key.modelview.data());
    glGetIntegerv(GL_VIEWPORT, key.viewport.data());
    key.generation = lines.generation;
    // The matrices are compared exactly: the smallest move of the view renders the lines again.
    if (!_valid || !(key == _key)) {
        if (!prv_Render(lines, key)) {
            return false;
        }
    }
    prv_Lay(key);
    ++_lays;
    return true;
}

bool TraceTexture::prv_Render(const Lines& lines, const Key& key) {
    const GLExtensions::Framebuffers* gl = GLExtensions::LookUpFramebuffers();
    // Cleared first, so that a return on any failure below cannot leave an old picture passing for
    // the new key.
    _valid = false;
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    if (!ViewportTexture::Fits(width, height)) {
        return false;
    }
    // Errors left by earlier calls are drained, so the check at the end sees only those raised
    // here.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The framebuffer binding is not part of the attribute stack and has to be put back by hand.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    if (_texture.Bind(width, height)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    if (_framebuffer == 0) {
        GLuint name = 0;
        gl->genFramebuffers(1, &name);
        _framebuffer = name;
    }
    gl->bindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    gl->framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture.GetName(), 0);
    const bool complete = gl->checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        // The texture starts at the viewport's lower left corner, whatever the viewport's place in
        // the window, so the origin is 0, 0. The scissor box is in window coordinates and would
        // cut the picture wrongly.
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        prv_DrawLines(lines, true);
        // What the lines cover, read once per drawing: a frame lays only those parts.
        _coverage.resize(size_t(width) * size_t(height));
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        // Rows are packed without padding. With the usual alignment of 4, a width of 801 would
        // take 804 bytes a row and run past the end of _coverage.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(0, 0, width, height, GL_ALPHA, GL_UNSIGNED_BYTE, _coverage.data());
        glPopClientAttrib();
    }
    // The old framebuffer comes back before the attributes: the draw buffer among them belongs to
    // whichever framebuffer is bound when they are popped.
    gl->bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glPopAttrib();
    // Release also forgets the texture's size, which Bind has already taken as made, so the next
    // attempt allocates the storage anew.
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    // A failure may leave some corners behind; emptying both lists makes prv_Lay fall back to one
    // quad over all the lines.
    if (!prv_FindCoveredPieces(key)) {
        _pieceVertices.clear();
        _pieceTexCoords.clear();
    }
    ++_renders;
    _key = key;
    _valid = true;
    return true;
}

// Cuts the viewport into squares, keeps those where the texture holds anything,
// joins neighbours in a row into one quad and puts each quad's corners back on
// the lines' level. False when a corner does not meet the level (a view along it).
bool TraceTexture::prv_FindCoveredPieces(const Key& key) {
    _pieceVertices.clear();
    _pieceTexCoords.clear();
    const int width = key.viewport[2];
    const int height = key.viewport[3];
    if (_coverage.size() != size_t(width) * size_t(height)) {
        return false;
    }
    std::array<double, 16> modelview{};
    std::array<double, 16> projection{};
    for (int i = 0; i < 16; ++i) {
        modelview[size_t(i)] = key.modelview[size_t(i)];
        projection[size_t(i)] = key.projection[size_t(i)];
    }
    const std::array<float, 16> mvp = cdz::view::MultiplyMatrices(key.projection.data(), key.modelview.data());
    // A viewport corner (x, y) in pixels, put on the level where the lines lie.
    auto addCorner = [&](int x, int y) {
        const double wx = double(key.viewport[0] + x);
        const double wy = double(key.viewport[1] + y);
        double n[3] = {}, f[3] = {};
        // Unprojecting the pixel at depth 0 and at depth 1 gives the two ends of its line of
        // sight, on the near and the far plane.
        if (gluUnProject(wx, wy, 0.0, modelview.data(), projection.data(), key.viewport.data(), &n[0], &n[1], &n[2]) !=
                GL_TRUE ||
            gluUnProject(wx, wy, 1.0, modelview.data(), projection.data(), key.viewport.data(), &f[0], &f[1], &f[2]) !=
                GL_TRUE) {
            return false;
        }
        const double dz = f[2] - n[2];
        if (std::fabs(dz) < 1e-9) {
            return false;
        }
        // The share of the way from near to far at which the sight line meets the level. With near
        // z 10, far z -30 and height 0 it is -10 / -40 = 0.25, so x running from 2 to 6 gives 3.
        const double along = (double(_height) - n[2]) / dz;
        const float px = float(n[0] + along * (f[0] - n[0]));
        const float py = float(n[1] + along * (f[1] - n[1]));
        const TraceTextureClip clip = TraceTextureProject(mvp, px, py, _height);
        if (!std::isfinite(px) || !std::isfinite(py) || !(clip.w > 0.0f)) {
            return false;
        }
        _pieceVertices.insert(_pieceVertices.end(), {px, py, _height});
        // Scaling s and t by w and passing w as q cancels the perspective of the quad, so the
        // texture runs evenly across the screen. For x = 8, width 800 and w = 5, s is 0.05 and s /
        // q is 0.01.
        _pieceTexCoords.insert(_pieceTexCoords.end(),
                               {float(x) / float(width) * clip.w, float(y) / float(height) * clip.w, 0.0f, clip.w});
        return true;
    };
    auto covered = [&](int column, int row) {
        const int x1 = std::min(width, (column + 1) * kPiece);
        const int y1 = std::min(height, (row + 1) * kPiece);
        for (int y = row * kPiece; y < y1; ++y) {
            const unsigned char* line = _coverage.data() + size_t(y) * size_t(width);
            for (int x = column * kPiece; x < x1; ++x) {
                if (line[x] != 0) {
                    return true;
                }
            }
        }
        return false;
    };
    // Rounded up, so a width of 801 gives 101 columns, the last one a single pixel wide.
    const int columns = (width + kPiece - 1) / kPiece;
    const int rows = (height + kPiece - 1) / kPiece;
    for (int row = 0; row < rows; ++row) {
        const int y0 = row * kPiece;
        const int y1 = std::min(height, y0 + kPiece);
        for (int column = 0; column < columns;) {
            if (!covered(column, row)) {
                ++column;
                continue;
            }
            int end = column + 1;
            // Covered squares 3, 4 and 5 end with end = 6 and become one quad from pixel 24 to 48.
            while (end < columns && covered(end, row)) {
                ++end;
            }
            const int x0 = column * kPiece;
            const int x1 = std::min(width, end * kPiece);
            if (!addCorner(x0, y0) || !addCorner(x1, y0) || !addCorner(x1, y1) || !addCorner(x0, y1)) {
                return false;
            }
            column = end;
        }
    }
    return true;
}

void TraceTexture::prv_Lay(const Key& key) const {
    // The matrices are not touched, as the quads' corners are in model space and need those the
    // key was read from.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_Q);
    // The level may be seen from either side, so neither facing may be culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, _texture.GetName());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The texels are already weighted by their opacity; empty ones leave the frame and the depth alone.
    glEnable(GL_BLEND);
    // A half opaque red texel is stored as (0.5, 0, 0, 0.5); over blue it gives (0.5, 0, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    // The texture matrix is not saved with the attributes, so it has its own push, and its pop
    // must come before glPopAttrib restores the matrix mode.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // Each corner takes the texture where it falls in the viewport, divided per pixel
    // by its depth, so that every pixel of a quad reads the texel it covers.
    std::vector<float> wholeVertices;
    std::vector<float> wholeTexCoords;
    // GL reads the arrays through these pointers only at glDrawArrays, so the local lists must
    // live until then.
    const std::vector<float>* vertices = &_pieceVertices;
    const std::vector<float>* texCoords = &_pieceTexCoords;
    if (_pieceVertices.empty()) {
        prv_WholeQuad(key, wholeVertices, wholeTexCoords);
        vertices = &wholeVertices;
        texCoords = &wholeTexCoords;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices->data());
    glTexCoordPointer(4, GL_FLOAT, 0, texCoords->data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices->size() / 3));
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// One quad over all the lines, reaching a few pixels past them for their width.
void TraceTexture::prv_WholeQuad(const Key& key, std::vector<float>& vertices, std::vector<float>& texCoords) const {
    const std::array<float, 16> mvp = cdz::view::MultiplyMatrices(key.projection.data(), key.modelview.data());
    float margin = kWideMargin;
    const float corners[4][2] = {
        {_bounds[0], _bounds[1]}, {_bounds[2], _bounds[1]}, {_bounds[2], _bounds[3]}, {_bounds[0], _bounds[3]}};
    float fewestPixels = -1.0f;
    bool measured = true;
    // Measures how many pixels one unit along x and along y covers at each corner of the bounds.
    // The smallest count decides, as the margin must be wide enough there too.
    for (const auto& corner : corners) {
        const TraceTextureClip at = TraceTextureProject(mvp, corner[0], corner[1], _height);
        for (const auto& step : {std::array<float, 2>{1.0f, 0.0f}, std::array<float, 2>{0.0f, 1.0f}}) {
            const TraceTextureClip to = TraceTextureProject(mvp, corner[0] + step[0], corner[1] + step[1], _height);
            // A point at or behind the eye has no place on the screen, so the wide margin stays.
            if (!(at.w > 1e-6f) || !(to.w > 1e-6f)) {
                measured = false;
                continue;
            }
            const float dx = (to.x / to.w - at.x / at.w) * 0.5f * float(key.viewport[2]);
            const float dy = (to.y / to.w - at.y / at.w) * 0.5f * float(key.viewport[3]);
            const float pixels = std::sqrt(dx * dx + dy * dy);
            fewestPixels = fewestPixels < 0.0f ? pixels : std::min(fewestPixels, pixels);
        }
    }
    if (measured && fewestPixels > 1e-6f) {
        // If a unit covers at least 8 pixels, 4 pixels need a margin of 0.5 units.
        margin = std::min(kWideMargin, kMarginPixels / fewestPixels);
    }
    const float x0 = _bounds[0] - margin, y0 = _bounds[1] - margin;
    const float x1 = _bounds[2] + margin, y1 = _bounds[3] + margin;
    for (const auto& corner : {std::array<float, 2>{x0, y0}, std::array<float, 2>{x1, y0},
                               std::array<float, 2>{x1, y1}, std::array<float, 2>{x0, y1}}) {
        const TraceTextureClip clip = TraceTextureProject(mvp, corner[0], corner[1], _height);
        vertices.insert(vertices.end(), {corner[0], corner[1], _height});
        // Maps -w..w to 0..w, which the division by q turns into 0..1: x = 2 with w = 4 gives s =
        // 3 and reads the texture at 0.75.
        texCoords.insert(texCoords.end(), {0.5f * (clip.x + clip.w), 0.5f * (clip.y + clip.w), 0.0f, clip.w});
    }
}

void TraceTexture::DrawLines(const Lines& lines) { prv_DrawLines(lines, false); }

void TraceTexture::prv_DrawLines(const Lines& lines, bool intoTexture) {
    if (lines.count <= 0) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    // One blend function for all channels would store an opacity of 0.5 over nothing as 0.5 * 0.5
    // = 0.25. The separate one stores 0.5, and a second such line on top brings it to 0.75.
    const GLExtensions::Framebuffers* gl = intoTexture ? GLExtensions::LookUpFramebuffers() : nullptr;
    if (gl != nullptr) {
        // Colours over the frame as ever; the texture's alpha gathers how much each texel covers.
        gl->blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glLineWidth(lines.width);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // An array the caller left enabled would be read through its old pointer for as many vertices
    // as the lines have.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, lines.vertices);
    glColorPointer(4, GL_FLOAT, 0, lines.colours);
    glDrawArrays(GL_LINES, 0, lines.count);
    glPopClientAttrib();
    glPopAttrib();
}
