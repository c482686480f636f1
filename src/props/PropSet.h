#pragma once

// Fixed scenery around the field, made of model props: stands, a stadium or an arena.
class PropSet {
public:
    virtual ~PropSet() = default;
    // Draws in field coordinates of the current matrix; the number of props drawn.
    virtual int Draw(unsigned int renderMode) = 0;
};
