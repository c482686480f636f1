#pragma once

#include <memory>

class GlobalSettings;
class PropStadium;
class PropStands;
class PropUDArena;

// The scenery that the field renderer can draw around the field: stands, a
// stadium or, around a custom canvas, an indoor arena. Made once, on first use.
class SurroundingSets {
public:
    SurroundingSets();
    ~SurroundingSets();
    SurroundingSets(const SurroundingSets&) = delete;
    SurroundingSets& operator=(const SurroundingSets&) = delete;

    void Create();
    // The arena when indoor (its draw result), else the scenery type's set (0).
    int Draw(unsigned int renderMode, bool indoor);
    bool IsCreated() const { return _stands != nullptr; }

private:
    GlobalSettings* _settings;
    std::unique_ptr<PropStands> _stands;
    std::unique_ptr<PropStadium> _stadium;
    std::unique_ptr<PropUDArena> _arena;
};
