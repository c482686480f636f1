#pragma once

// The library of drum sets (stand-in: its lifetime only; no drum set is read yet).
class DrumSetSingleton {
public:
    static DrumSetSingleton* Instance();
    static void DeleteInstance();

private:
    DrumSetSingleton() = default;
};
