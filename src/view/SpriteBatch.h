#pragma once

#include <vector>

// Squares of alpha pictures (performer markers, the characters of labels) gathered
// while the batch is open and drawn in a few calls when it closes: a software
// renderer spends far more on each small textured draw than on its pixels. Each
// square keeps the model view, colour and tests in force when it was added.
class SpriteBatch {
public:
    enum class Order {
        // As added: squares of different colours may overlap.
        Kept,
        // Grouped by picture when every square has one colour, as text of one colour
        // has: blending squares of one colour gives the same picture in any order.
        ByPicture,
    };

    void Open(Order order);
    bool IsOpen() const { return _open; }
    // A square of the alpha texture from (-halfWidth, offsetY - halfHeight) to
    // (halfWidth, offsetY + halfHeight), in the current colour, drawn as the
    // marker lists draw it (texture coordinates 0..1 from its top left).
    void Add(unsigned int texture, float halfWidth, float halfHeight, float offsetY);
    // Draws what is gathered, before something drawn at once must lie over it.
    void Flush();
    // Draws what is gathered and closes the batch.
    void Close();

private:
    struct State {
        unsigned int texture = 0;
        bool depthTest = false;
        bool alphaTest = false;
        int alphaFunc = 0;
        float alphaReference = 0.0f;
        bool operator==(const State&) const = default;
    };
    void prv_Draw();

    bool _open = false;
    Order _order = Order::Kept;
    std::vector<State> _states;
    // Four corners a square: eye-space positions, texture coordinates and colours.
    std::vector<float> _positions;
    std::vector<float> _texCoords;
    std::vector<float> _colours;
};
