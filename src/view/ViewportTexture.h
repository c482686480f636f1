#pragma once

// A texture the size of a viewport, for a picture of the frame kept aside or drawn
// aside: nearest texels and clamped edges, its storage made again only when the
// size changes. Used from the thread whose GL context holds it.
class ViewportTexture {
public:
    // Whether the driver can hold a texture of this size, and the size is not empty.
    static bool Fits(int width, int height);
    // Makes the name when there is none and binds it. True when the size differs from
    // the storage made last: the parameters are set, and the caller makes the storage
    // (the size is taken as made; ForgetSize after a failed upload).
    bool Bind(int width, int height);
    void ForgetSize() { _width = _height = 0; }
    // Deletes the name when asked (its context must be current) and forgets it.
    void Release(bool deleteName);
    unsigned int GetName() const { return _name; }

private:
    unsigned int _name = 0;
    int _width = 0;
    int _height = 0;
};
