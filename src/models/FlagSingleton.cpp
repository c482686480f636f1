/*
 * Holds the one catalogue of flags read from the user's Flags folder, made on the first call to
 * Instance(). Construction reads the profiles; lookups by index or name then pass straight to the
 * catalogue, whose loaded forms bring in a flag's materials when they are first wanted. Lookups
 * return plain pointers that the caller must not delete.
 */
#include "models/FlagSingleton.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>
#include <wx/log.h>

const wxString FlagSingleton::kDefaultFlagName = "Flag1";

namespace {
FlagSingleton* gFlagSingletonInstance = nullptr;
}

FlagSingleton* FlagSingleton::Instance() {
    if (gFlagSingletonInstance == nullptr) {
        // The pointer is still null while the constructor runs, so nothing called from
        // LoadFlagProfiles may use Instance(): it would begin a second catalogue.
        gFlagSingletonInstance = new FlagSingleton;
    }
    return gFlagSingletonInstance;
}

void FlagSingleton::DeleteInstance() {
    delete gFlagSingletonInstance;
    gFlagSingletonInstance = nullptr;
}

FlagSingleton::FlagSingleton() {
    _flags.Reserve(17);
    LoadFlagProfiles();
}

void FlagSingleton::LoadFlagProfiles() {
    // Emptied before the folder check, so a missing folder leaves no flags instead of the old
    // ones.
    _flags.Clear();
    const wxString folder = cdz::misc::GetFlagsDir(true);
    if (!wxDirExists(folder)) {
        wxLogError("FlagSingleton::LoadFlagProfiles: Flags directory doesn't exist");
        return;
    }
    for (const wxFileName& file : Catalog::FilesIn(folder, "flag")) {
        wxSharedPtr<Flag> flag(new Flag);
        flag->LoadProfile(file);
        if (flag->IsProfileRead() && !HasFlag(flag->GetName())) {
            _flags.Add(flag);
        }
    }
}

Flag* FlagSingleton::GetFlagAt(int index) const { return _flags.GetAt(index); }

Flag* FlagSingleton::GetFlagByName(const wxString& name) const { return _flags.GetByName(name); }

Flag* FlagSingleton::GetLoadedFlagAt(int index) { return _flags.GetLoadedAt(index); }

Flag* FlagSingleton::GetLoadedFlag(const wxString& name) { return _flags.GetLoaded(name); }

bool FlagSingleton::HasFlag(const wxString& name) { return GetLoadedFlag(name) != nullptr; }

Flag* FlagSingleton::GetDefaultFlag() const { return _flags.GetDefault(kDefaultFlagName); }

Flag* FlagSingleton::GetDefaultLoadedFlag() { return _flags.GetDefaultLoaded(kDefaultFlagName); }

void FlagSingleton::RemoveAt(int index) { _flags.RemoveAt(index); }

void FlagSingleton::RemoveFlag(const wxString& name) { _flags.Remove(name); }

void FlagSingleton::UnloadAt(int index) { _flags.UnloadAt(index); }

void FlagSingleton::UnloadFlag(const wxString& name) { _flags.Unload(name); }
