#pragma once

#include "models/DrumSet.h"

#include <wx/sharedptr.h>
#include <wx/string.h>

#include <vector>

// The drum sets of the user's Drums folder, one per .drum file: their profiles
// are read when the list is made, their drums loaded on first use.
class DrumSetSingleton {
public:
    static DrumSetSingleton* Instance();
    static void DeleteInstance();

    void LoadDrumSetProfiles();
    bool IsEmpty() const { return _drumSets.empty(); }
    int GetDrumSetCount() const { return static_cast<int>(_drumSets.size()); }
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
    std::vector<wxSharedPtr<DrumSet>> _drumSets;
};
