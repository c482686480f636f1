#include "models/DrumSetSingleton.h"

#include "foundation/Misc.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>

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
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.drum", wxDIR_FILES);
    for (const wxString& path : files) {
        const wxFileName file(path);
        if (file.GetExt() != "drum") {
            continue;
        }
        // Read again after a save: what is listed stays as it is, loaded or not.
        if (std::any_of(_drumSets.begin(), _drumSets.end(),
                        [&file](const wxSharedPtr<DrumSet>& listed) { return listed->GetFileName() == file; })) {
            continue;
        }
        wxSharedPtr<DrumSet> drumSet(new DrumSet);
        if (drumSet->LoadProfile(file) && drumSet->IsProfileRead() && !HasDrumSet(drumSet->GetName())) {
            _drumSets.push_back(drumSet);
        } else {
            wxLogError("DrumSet %s could not be loaded.", file.GetFullPath());
        }
    }
}

DrumSet* DrumSetSingleton::GetDrumSetAt(int index) const {
    if (index < 0 || index >= GetDrumSetCount()) {
        return nullptr;
    }
    DrumSet* drumSet = _drumSets[index].get();
    return drumSet->IsProfileRead() ? drumSet : nullptr;
}

DrumSet* DrumSetSingleton::GetDrumSetByName(const wxString& name) const {
    for (const auto& drumSet : _drumSets) {
        if (drumSet->GetName() == name) {
            return drumSet->IsProfileRead() ? drumSet.get() : nullptr;
        }
    }
    return nullptr;
}

DrumSet* DrumSetSingleton::GetLoadedDrumSet(const wxString& name) {
    for (int index = 0; index < GetDrumSetCount(); ++index) {
        if (_drumSets[index]->GetName() == name) {
            return GetLoadedDrumSetAt(index);
        }
    }
    return nullptr;
}

DrumSet* DrumSetSingleton::GetLoadedDrumSetAt(int index) {
    if (index < 0 || index >= GetDrumSetCount()) {
        return nullptr;
    }
    DrumSet* drumSet = _drumSets[index].get();
    if (!drumSet->IsLoaded()) {
        drumSet->LoadDrumSet();
    }
    return drumSet->IsLoaded() ? drumSet : nullptr;
}

DrumSet* DrumSetSingleton::GetDefaultDrumSet() const {
    DrumSet* drumSet = GetDrumSetByName(kDefaultDrumSetName);
    return drumSet == nullptr && !IsEmpty() ? GetDrumSetAt(0) : drumSet;
}

DrumSet* DrumSetSingleton::GetDefaultLoadedDrumSet() {
    DrumSet* drumSet = GetLoadedDrumSet(kDefaultDrumSetName);
    return drumSet == nullptr && !IsEmpty() ? GetLoadedDrumSetAt(0) : drumSet;
}

bool DrumSetSingleton::HasDrumSet(const wxString& name) { return GetLoadedDrumSet(name) != nullptr; }

void DrumSetSingleton::RemoveAt(int index) {
    if (index < 0 || index >= GetDrumSetCount()) {
        return;
    }
    _drumSets[index]->Unload();
    _drumSets.erase(_drumSets.begin() + index);
}

void DrumSetSingleton::RemoveDrumSet(const wxString& name) {
    for (int index = GetDrumSetCount() - 1; index >= 0; --index) {
        if (_drumSets[index]->GetName() == name) {
            RemoveAt(index);
            return;
        }
    }
}
