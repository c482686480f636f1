#pragma once

// The cache of the skinned controls' images (stand-in: its lifetime only; nothing is loaded yet).
class InterfaceBitmaps {
public:
    static InterfaceBitmaps* Instance();
    static void DeleteInstance();

private:
    InterfaceBitmaps() = default;
};
