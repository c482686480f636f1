#pragma once

#include "view/ViewportTexture.h"

#include <array>
#include <vector>

// Many coloured lines that lie on one level of the field (one height), drawn once
// into a texture of the viewport's size and laid on every frame by one quad on
// that level: a software renderer draws thousands of smoothed, blended lines far
// more slowly than one textured quad. The texture holds the lines blended over
// nothing, with their colours already weighted by their opacity, so laying it
// over a frame gives the picture the lines give when drawn straight into it; the
// quad lies at the lines' height, so it meets the depth buffer as they would.
// The lines go into the texture again only when they, the view or the viewport
// change. Belongs to the context current when it first draws.
class TraceTexture {
public:
    struct Lines {
        const float* vertices = nullptr;  // line-segment vertex pairs (x, y, z)
        const float* colours = nullptr;   // one (r, g, b, a) per vertex
        int count = 0;                    // vertices
        float width = 1.0f;               // in pixels
        unsigned int generation = 0;      // changes whenever the lines do
    };

    ~TraceTexture();
    // Lays the lines through the texture, drawing them into it first when needed.
    // False, with nothing drawn, when they cannot go that way (the lines are not
    // level, or the driver has no framebuffer objects): the caller draws them itself.
    bool Draw(const Lines& lines);
    // The lines straight into the current framebuffer, blended as the texture's are laid.
    static void DrawLines(const Lines& lines);
    // How often the lines were drawn into the texture, for the tests and the bench.
    int GetRenderCount() const { return _renders; }
    // How often the texture was laid.
    int GetLayCount() const { return _lays; }
    // The corners of the quads laid on a frame.
    int GetQuadCornerCount() const { return static_cast<int>(_pieceVertices.size() / 3); }
    // Gives the texture back when its context is current (else drops the names).
    void Release();

private:
    struct Key {
        std::array<float, 16> projection{};
        std::array<float, 16> modelview{};
        std::array<int, 4> viewport{};
        unsigned int generation = 0;
        bool operator==(const Key&) const = default;
    };
    void prv_Scan(const Lines& lines);
    bool prv_Render(const Lines& lines, const Key& key);
    bool prv_FindCoveredPieces(const Key& key);
    void prv_Lay(const Key& key) const;
    void prv_WholeQuad(const Key& key, std::vector<float>& vertices, std::vector<float>& texCoords) const;
    static void prv_DrawLines(const Lines& lines, bool intoTexture);

    const void* _context = nullptr;
    bool _scanned = false;
    unsigned int _scannedGeneration = 0;
    bool _level = false;
    float _height = 0.0f;
    std::array<float, 4> _bounds{};  // x0, y0, x1, y1 of the lines
    bool _valid = false;
    Key _key;
    ViewportTexture _texture;
    unsigned int _framebuffer = 0;
    int _renders = 0;
    int _lays = 0;
    // The quads laid: only the pieces of the viewport the lines cover, on their
    // level, with the texture coordinates of their corners. Empty: one quad over
    // all the lines.
    std::vector<float> _pieceVertices;   // (x, y, z) per corner
    std::vector<float> _pieceTexCoords;  // (s, t, r, q) per corner
    std::vector<unsigned char> _coverage;
};
