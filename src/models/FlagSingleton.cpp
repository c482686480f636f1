#include "models/FlagSingleton.h"

#include "foundation/Misc.h"

#include <wx/filefn.h>

namespace {
FlagSingleton* gFlagSingletonInstance = nullptr;
}

FlagSingleton* FlagSingleton::Instance() {
    if (gFlagSingletonInstance == nullptr) {
        gFlagSingletonInstance = new FlagSingleton;
    }
    return gFlagSingletonInstance;
}

void FlagSingleton::DeleteInstance() {
    delete gFlagSingletonInstance;
    gFlagSingletonInstance = nullptr;
}

Flag* FlagSingleton::GetLoadedFlag(const wxString& name) {
    for (const auto& flag : _flags) {
        if (flag->GetName() == name) {
            return flag.get();
        }
    }
    // A name that reaches outside the folder names no flag of the library.
    if (name.empty() || name.Contains("/") || name.Contains("\\") || name.Contains("..")) {
        return nullptr;
    }
    const wxString file = cdz::misc::GetFlagsDir(true) + name + ".flag";
    if (!wxFileExists(file)) {
        return nullptr;
    }
    _flags.push_back(std::make_unique<Flag>(name, file));
    return _flags.back().get();
}

Flag* FlagSingleton::GetFlagAt(int index) const {
    return index >= 0 && index < GetFlagCount() ? _flags[index].get() : nullptr;
}
