#include "models/DrumSetSingleton.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>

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

DrumSet* DrumSetSingleton::GetLoadedDrumSet(const wxString& name) {
    for (const auto& drumSet : _drumSets) {
        if (drumSet->GetName() == name) {
            return drumSet.get();
        }
    }
    // A name that reaches outside the folder names no drum set of the library.
    if (name.empty() || name.Contains("/") || name.Contains("\\") || name.Contains("..")) {
        return nullptr;
    }
    const wxString file = cdz::misc::GetDrumsDir(true) + name + ".drum";
    if (!wxFileExists(file)) {
        return nullptr;
    }
    _drumSets.push_back(std::make_unique<DrumSet>(name, file));
    return _drumSets.back().get();
}

DrumSet* DrumSetSingleton::GetDrumSetAt(int index) const {
    return index >= 0 && index < GetDrumSetCount() ? _drumSets[index].get() : nullptr;
}
