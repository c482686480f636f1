#pragma once

#include <memory>

class PropStadium;
class PropStands;
class PropUDArena;

// The scenery that the field renderer can draw around the field: stands, a
// stadium or, around a custom canvas, an indoor arena. Each is made once, when
// it is first drawn (or all at once by Create).
class SurroundingSets {
public:
    SurroundingSets();
    ~SurroundingSets();
    SurroundingSets(const SurroundingSets&) = delete;
    SurroundingSets& operator=(const SurroundingSets&) = delete;

    void Create();
    // The arena when indoor (its draw result), else the scenery type's set (0).
    int Draw(unsigned int renderMode, bool indoor);
    // Whether any of the sets has been made.
    bool IsCreated() const { return _stands || _stadium || _arena; }

private:
    PropStands& prv_Stands();
    PropStadium& prv_Stadium();
    PropUDArena& prv_Arena();

    std::unique_ptr<PropStands> _stands;
    std::unique_ptr<PropStadium> _stadium;
    std::unique_ptr<PropUDArena> _arena;
};
