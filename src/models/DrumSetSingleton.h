#pragma once

#include "models/DrumSet.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The library of drum sets (stand-in: a drum set is found by name as a .drum file in the
// documents' Drums folder; its materials and textures are not read yet).
class DrumSetSingleton {
public:
    static DrumSetSingleton* Instance();
    static void DeleteInstance();

    // The drum set of that name, loaded on first use; null when no such file exists.
    DrumSet* GetLoadedDrumSet(const wxString& name);
    int GetDrumSetCount() const { return static_cast<int>(_drumSets.size()); }
    DrumSet* GetDrumSetAt(int index) const;

private:
    DrumSetSingleton() = default;
    std::vector<std::unique_ptr<DrumSet>> _drumSets;
};
