#pragma once

#include "view/ViewportTexture.h"

#include <array>
#include <cstddef>
#include <vector>

// The background of a canvas frame (skybox and field) kept as a texture of the
// viewport's size. A frame whose background is what was captured lays it with
// one copy: a software renderer redraws the field's passes and markings far
// more slowly. The texture holds the window's own layout (BGRA, top row first),
// which lets a software renderer copy it into the frame line by line instead of
// shading each pixel; a driver without framebuffer objects lays it with a quad.
// Belongs to the canvas's context.
class FieldFrameCache {
public:
    // What the background depends on: the projection, the viewport, the camera's
    // place and mode, the renderer's field generation and settings, and the layer
    // the active tool lays on the field (0: none).
    struct Key {
        std::array<float, 16> projection{};
        std::array<int, 4> viewport{};
        std::array<float, 3> eye{};
        std::array<float, 3> field{};
        int mode = 0;
        int textureType = 0;
        bool floor = false;
        bool textured = false;
        unsigned int generation = 0;
        unsigned int layer = 0;
        bool operator==(const Key&) const = default;
    };

    // Lays the kept background when it was captured under the same key.
    bool Draw(const Key& key) const;
    // Takes the background just drawn from the back buffer, for the key it was drawn
    // under, once the view has stood still for a frame: copying waits for the
    // renderer, which a view that moves every frame would pay for each time. now
    // takes it at once (a start's first frame, whose background is kept on disk).
    void Capture(const Key& key, bool now = false);
    // Takes a background kept from before (size bytes: BGRA, top row first, the
    // viewport's size) as drawn under key; false when the driver cannot hold it.
    bool Adopt(const Key& key, const unsigned char* pixels, size_t size);
    // The kept background's pixels (BGRA, top row first); empty when none is kept.
    std::vector<unsigned char> ReadBack() const;
    void Invalidate() { _valid = false; }
    // Whether a background is kept, and under which key.
    bool IsKept() const { return _valid; }
    const Key& GetKey() const { return _key; }
    // Gives the texture back; the canvas's context must be current.
    void Release();
    // Takes and lays the background as a driver without framebuffer objects does
    // (a plain copy in, a quad out), whatever this driver offers.
    void UseQuadOnly() { _quadOnly = true; }

private:
    // Makes the framebuffer that holds the texture, once; false when the driver has
    // none or cannot draw into the texture.
    bool prv_Attach();
    // Copies between the texture and the frame (into the frame when toFrame), rows
    // turned over so that the texture keeps the top row first; false when the
    // driver cannot (no framebuffer objects, or a multisampled frame).
    bool prv_Blit(bool toFrame) const;
    void prv_DrawQuad() const;

    Key _key;
    Key _lastMissed;
    bool _missedBefore = false;
    ViewportTexture _texture;
    unsigned int _framebuffer = 0;
    // False when the texture was taken by a plain copy, which keeps the frame's
    // rows bottom first.
    bool _topRowFirst = true;
    bool _quadOnly = false;
    bool _valid = false;
};
