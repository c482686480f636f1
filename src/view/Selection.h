#pragma once

// The rubber-band shape of the field view (base of the rectangle, lasso and
// proximity shapes); the shapes themselves come with the selection tools.
class Selection {
public:
    virtual ~Selection() = default;
    virtual void Draw(unsigned int renderMode) = 0;
};
