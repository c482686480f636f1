/*
 * Collects textured squares as eye-space corners with the GL state they were added under, then
 * draws them from vertex arrays with one call for each run of equal state. Open sets the ordering,
 * Add reads the current GL state and matrix, and Flush or Close hands over to prv_Draw, which
 * empties the arrays. The four vectors run in parallel: a square has one state, 16 position
 * floats, 8 texture coordinates and 16 colour floats, and the drawing code indexes by those
 * strides.
 */
#include "view/SpriteBatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <numeric>
#include <tuple>

void SpriteBatch::Open(Order order) {
    // Squares from the batch still open are drawn first, under the order they were gathered for.
    if (_open) {
        prv_Draw();
    }
    _open = true;
    _order = order;
}

void SpriteBatch::Add(unsigned int texture, float halfWidth, float halfHeight, float offsetY) {
    State state;
    state.texture = texture;
    state.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    state.alphaTest = glIsEnabled(GL_ALPHA_TEST) == GL_TRUE;
    // With the test off, function and reference keep their defaults, so squares that differ only
    // in unused settings compare equal and share a run.
    if (state.alphaTest) {
        GLint func = 0;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
        state.alphaFunc = func;
        glGetFloatv(GL_ALPHA_TEST_REF, &state.alphaReference);
    }
    _states.push_back(state);
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    float colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // The corners in the order and with the coordinates of the marker's list.
    const float corners[4][4] = {{-halfWidth, offsetY + halfHeight, 0, 0},
                                 {-halfWidth, offsetY - halfHeight, 0, 1},
                                 {halfWidth, offsetY - halfHeight, 1, 1},
                                 {halfWidth, offsetY + halfHeight, 1, 0}};
    for (const auto& c : corners) {
        const float x = c[0], y = c[1];
        // GL matrices are stored by column. The corner has z = 0 and w = 1, so the third column
        // drops out and the fourth is added whole: a pure translation by (10, 5) takes corner (-1,
        // 2) to (9, 7, 0, 1).
        _positions.push_back(m[0] * x + m[4] * y + m[12]);
        _positions.push_back(m[1] * x + m[5] * y + m[13]);
        _positions.push_back(m[2] * x + m[6] * y + m[14]);
        _positions.push_back(m[3] * x + m[7] * y + m[15]);
        _texCoords.push_back(c[2]);
        _texCoords.push_back(c[3]);
        _colours.insert(_colours.end(), colour, colour + 4);
    }
}

void SpriteBatch::Flush() { prv_Draw(); }

void SpriteBatch::Close() {
    if (_open) {
        prv_Draw();
    }
    _open = false;
}

void SpriteBatch::prv_Draw() {
    const size_t count = _states.size();
    if (count == 0) {
        return;
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    bool oneColour = true;
    // The four corners of a square share a colour, so comparing the first corner of each square
    // with that of square 0 is enough.
    for (size_t i = 1; i < count && oneColour; ++i) {
        oneColour = std::equal(_colours.begin(), _colours.begin() + 4, _colours.begin() + 16 * i);
    }
    if (_order == Order::ByPicture && oneColour) {
        // Sorts indices rather than the squares themselves; being stable, it keeps squares of
        // equal state in the order they were added.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const State& x = _states[a];
            const State& y = _states[b];
            return std::tie(x.texture, x.depthTest, x.alphaTest, x.alphaFunc, x.alphaReference) <
                   std::tie(y.texture, y.depthTest, y.alphaTest, y.alphaFunc, y.alphaReference);
        });
    }
    // The squares in drawing order, so that each run of one state is one call.
    std::vector<float> positions, texCoords, colours;
    positions.reserve(_positions.size());
    texCoords.reserve(_texCoords.size());
    colours.reserve(_colours.size());
    for (size_t i : order) {
        positions.insert(positions.end(), _positions.begin() + 16 * i, _positions.begin() + 16 * (i + 1));
        texCoords.insert(texCoords.end(), _texCoords.begin() + 8 * i, _texCoords.begin() + 8 * (i + 1));
        colours.insert(colours.end(), _colours.begin() + 16 * i, _colours.begin() + 16 * (i + 1));
    }

    // These groups cover what is changed below: the enables, texture binding and environment, the
    // alpha function, and the current colour, which drawing with a colour array may leave
    // undefined.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The positions already went through the model view in Add; a matrix left in place would
    // transform them twice.
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    // With an alpha texture this mode takes the colour from the square and uses the texture only
    // to scale its alpha.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The batch has no normals, and an array left enabled by other code would be read by
    // glDrawArrays.
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(4, GL_FLOAT, 0, positions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
    glColorPointer(4, GL_FLOAT, 0, colours.data());
    size_t first = 0;
    // Each square is four vertices: for states A, A, B the calls cover vertices 0 to 7 and then 8
    // to 11.
    while (first < count) {
        const State& state = _states[order[first]];
        size_t last = first + 1;
        while (last < count && _states[order[last]] == state) {
            ++last;
        }
        state.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        if (state.alphaTest) {
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GLenum(state.alphaFunc), state.alphaReference);
        } else {
            glDisable(GL_ALPHA_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, state.texture);
        glDrawArrays(GL_QUADS, GLint(4 * first), GLsizei(4 * (last - first)));
        first = last;
    }
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    // All four are emptied together so that their indices keep matching; clear keeps the capacity
    // for the next batch.
    _states.clear();
    _positions.clear();
    _texCoords.clear();
    _colours.clear();
}
