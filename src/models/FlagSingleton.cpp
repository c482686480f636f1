#include "models/FlagSingleton.h"

#include "foundation/Misc.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

const wxString FlagSingleton::kDefaultFlagName = "Flag1";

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

FlagSingleton::FlagSingleton() {
    _flags.reserve(17);
    LoadFlagProfiles();
}

void FlagSingleton::LoadFlagProfiles() {
    _flags.clear();
    const wxString folder = cdz::misc::GetFlagsDir(true);
    if (!wxDirExists(folder)) {
        wxLogError("FlagSingleton::LoadFlagProfiles: Flags directory doesn't exist");
        return;
    }
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.flag", wxDIR_FILES);
    for (const wxString& path : files) {
        const wxFileName file(path);
        if (file.GetExt() != "flag") {
            continue;
        }
        wxSharedPtr<Flag> flag(new Flag);
        flag->LoadProfile(file);
        if (flag->IsProfileRead() && !HasFlag(flag->GetName())) {
            _flags.push_back(flag);
        }
    }
}

Flag* FlagSingleton::GetFlagAt(int index) const {
    if (index < 0 || index >= GetFlagCount()) {
        return nullptr;
    }
    Flag* flag = _flags[index].get();
    return flag->IsProfileRead() ? flag : nullptr;
}

Flag* FlagSingleton::GetFlagByName(const wxString& name) const {
    for (const auto& flag : _flags) {
        if (flag->GetName() == name) {
            return flag->IsProfileRead() ? flag.get() : nullptr;
        }
    }
    return nullptr;
}

Flag* FlagSingleton::GetLoadedFlagAt(int index) {
    if (index < 0 || index >= GetFlagCount()) {
        return nullptr;
    }
    Flag* flag = _flags[index].get();
    if (!flag->IsLoaded()) {
        flag->LoadFlag();
    }
    return flag->IsLoaded() ? flag : nullptr;
}

Flag* FlagSingleton::GetLoadedFlag(const wxString& name) {
    for (int index = 0; index < GetFlagCount(); ++index) {
        if (_flags[index]->GetName() == name) {
            return GetLoadedFlagAt(index);
        }
    }
    return nullptr;
}

bool FlagSingleton::HasFlag(const wxString& name) { return GetLoadedFlag(name) != nullptr; }

Flag* FlagSingleton::GetDefaultFlag() const {
    Flag* flag = GetFlagByName(kDefaultFlagName);
    return flag == nullptr && !IsEmpty() ? GetFlagAt(0) : flag;
}

Flag* FlagSingleton::GetDefaultLoadedFlag() {
    Flag* flag = GetLoadedFlag(kDefaultFlagName);
    return flag == nullptr && !IsEmpty() ? GetLoadedFlagAt(0) : flag;
}

void FlagSingleton::RemoveAt(int index) {
    if (index < 0 || index >= GetFlagCount()) {
        return;
    }
    _flags[index]->Unload();
    _flags.erase(_flags.begin() + index);
}

void FlagSingleton::RemoveFlag(const wxString& name) {
    for (int index = GetFlagCount() - 1; index >= 0; --index) {
        if (_flags[index]->GetName() == name) {
            RemoveAt(index);
            return;
        }
    }
}

void FlagSingleton::UnloadAt(int index) {
    if (index >= 0 && index < GetFlagCount()) {
        _flags[index]->Unload();
    }
}

void FlagSingleton::UnloadFlag(const wxString& name) {
    for (int index = GetFlagCount() - 1; index >= 0; --index) {
        if (_flags[index]->GetName() == name) {
            UnloadAt(index);
            return;
        }
    }
}
