#pragma once

#include "models/DrumSet.h"
#include "models/EquipmentCatalog.h"

#include <wx/string.h>

// The drum sets of the user's Drums folder, one per .drum file: their profiles
// are read when the list is made, their drums loaded on first use.
class DrumSetSingleton {
public:
    static DrumSetSingleton* Instance();
    static void DeleteInstance();

    void LoadDrumSetProfiles();
    bool IsEmpty() const { return _drumSets.IsEmpty(); }
    int GetDrumSetCount() const { return _drumSets.GetCount(); }
    DrumSet* GetDrumSetAt(int index) const;
    DrumSet* GetDrumSetByName(const wxString& name) const;
    DrumSet* GetLoadedDrumSet(const wxString& name);
    DrumSet* GetLoadedDrumSetAt(int index);
    DrumSet* GetDefaultDrumSet() const;
    DrumSet* GetDefaultLoadedDrumSet();
    bool HasDrumSet(const wxString& name);
    void RemoveAt(int index);
    void RemoveDrumSet(const wxString& name);

    static const wxString kDefaultDrumSetName;

private:
    DrumSetSingleton();
    using Catalog = EquipmentCatalog<DrumSet, &DrumSet::LoadDrumSet>;
    Catalog _drumSets;
};
