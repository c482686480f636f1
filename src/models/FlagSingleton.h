#pragma once

#include "models/Flag.h"
#include "models/EquipmentCatalog.h"

#include <wx/string.h>

// The flags of the user's Flags folder, one per .flag file: their profiles are
// read when the list is made, their materials loaded on first use.
class FlagSingleton {
public:
    static FlagSingleton* Instance();
    static void DeleteInstance();

    void LoadFlagProfiles();
    int GetFlagCount() const { return _flags.GetCount(); }
    bool IsEmpty() const { return _flags.IsEmpty(); }
    Flag* GetFlagAt(int index) const;
    Flag* GetFlagByName(const wxString& name) const;
    Flag* GetLoadedFlagAt(int index);
    Flag* GetLoadedFlag(const wxString& name);
    bool HasFlag(const wxString& name);
    Flag* GetDefaultFlag() const;
    Flag* GetDefaultLoadedFlag();
    void RemoveAt(int index);
    void RemoveFlag(const wxString& name);
    void UnloadAt(int index);
    void UnloadFlag(const wxString& name);

    static const wxString kDefaultFlagName;

private:
    FlagSingleton();
    using Catalog = EquipmentCatalog<Flag, &Flag::LoadFlag>;
    Catalog _flags;
};
