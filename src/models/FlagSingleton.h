#pragma once

// The library of flags (stand-in: its lifetime only; no flag is read yet).
class FlagSingleton {
public:
    static FlagSingleton* Instance();
    static void DeleteInstance();

private:
    FlagSingleton() = default;
};
