/*
 * Keeps the one list of drum sets, filled from the user's folder when the instance is first asked
 * for. LoadDrumSetProfiles can be run again to pick up new files, and the lookups pass on to the
 * catalog, which loads a set's drums when a loaded one is wanted.
 */
#include "models/DrumSetSingleton.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/log.h>

const wxString DrumSetSingleton::kDefaultDrumSetName = "Tarn Blue";

namespace {
DrumSetSingleton* gDrumSetSingletonInstance = nullptr;
}

DrumSetSingleton* DrumSetSingleton::Instance() {
    if (gDrumSetSingletonInstance == nullptr) {
        gDrumSetSingletonInstance = new DrumSetSingleton;
    }
    return gDrumSetSingletonInstance;
}

// Pointers handed out earlier must not be used after this. The next Instance() reads the folder
// afresh.
void DrumSetSingleton::DeleteInstance() {
    delete gDrumSetSingletonInstance;
    gDrumSetSingletonInstance = nullptr;
}

DrumSetSingleton::DrumSetSingleton() { LoadDrumSetProfiles(); }

void DrumSetSingleton::LoadDrumSetProfiles() {
    const wxString folder = cdz::misc::GetDrumsDir(true);
    if (!wxDirExists(folder)) {
        return;
    }
    for (const wxFileName& file : Catalog::FilesIn(folder, "drum")) {
        // Read again after a save: what is listed stays as it is, loaded or not.
        if (_drumSets.Lists(file)) {
            continue;
        }
        wxSharedPtr<DrumSet> drumSet(new DrumSet);
        // LoadProfile also succeeds without a usable profile, hence the second test. The name is
        // tested last because it is known only once the profile is read; of two files with one
        // name, the first listed wins.
        if (drumSet->LoadProfile(file) && drumSet->IsProfileRead() && !HasDrumSet(drumSet->GetName())) {
            _drumSets.Add(drumSet);
        } else {
            wxLogError("DrumSet %s could not be loaded.", file.GetFullPath());
        }
    }
}

DrumSet* DrumSetSingleton::GetDrumSetAt(int index) const { return _drumSets.GetAt(index); }

DrumSet* DrumSetSingleton::GetDrumSetByName(const wxString& name) const { return _drumSets.GetByName(name); }

DrumSet* DrumSetSingleton::GetLoadedDrumSet(const wxString& name) { return _drumSets.GetLoaded(name); }

DrumSet* DrumSetSingleton::GetLoadedDrumSetAt(int index) { return _drumSets.GetLoadedAt(index); }

DrumSet* DrumSetSingleton::GetDefaultDrumSet() const { return _drumSets.GetDefault(kDefaultDrumSetName); }

DrumSet* DrumSetSingleton::GetDefaultLoadedDrumSet() { return _drumSets.GetDefaultLoaded(kDefaultDrumSetName); }

// Not a plain lookup: it loads the set if need be, and a listed set that fails to load counts as
// absent.
bool DrumSetSingleton::HasDrumSet(const wxString& name) { return GetLoadedDrumSet(name) != nullptr; }

void DrumSetSingleton::RemoveAt(int index) { _drumSets.RemoveAt(index); }

void DrumSetSingleton::RemoveDrumSet(const wxString& name) { _drumSets.Remove(name); }
