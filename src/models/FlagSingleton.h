#pragma once

#include "models/Flag.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The library of flags (stand-in: a flag is found by name as a .flag file in the
// documents' Flags folder; its materials and textures are not read yet).
class FlagSingleton {
public:
    static FlagSingleton* Instance();
    static void DeleteInstance();

    // The flag of that name, loaded on first use; null when no such file exists.
    Flag* GetLoadedFlag(const wxString& name);
    int GetFlagCount() const { return static_cast<int>(_flags.size()); }
    Flag* GetFlagAt(int index) const;

private:
    FlagSingleton() = default;
    std::vector<std::unique_ptr<Flag>> _flags;
};
