#pragma once

// A raster font of display lists (capitals, digits, space and colon, 8 x 13
// pixels each) for labels drawn at the current raster position.
class GLBitmapFont {
public:
    GLBitmapFont();
    // The lists live as long as the context; nothing is released here.
    ~GLBitmapFont() = default;

    void DrawText(const char* text) const;
    unsigned int GetBase() const { return _base; }

private:
    unsigned int _base = 0;
};
