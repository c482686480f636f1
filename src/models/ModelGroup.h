#pragma once

#include <wx/string.h>

#include <map>

// One body model of the 3D view with its model-set instances (stand-in: the
// instance count and the calls the performers make on it).
class ModelGroup {
public:
    explicit ModelGroup(const wxString& name) : _name(name) {}

    const wxString& GetName() const { return _name; }
    int NewModelSetInstance() { return _instanceCount++; }
    int GetInstanceCount() const { return _instanceCount; }
    void DeleteModelSetInstance(int index) {
        if (index >= 0 && index < _instanceCount) {
            --_instanceCount;
        }
    }
    void SetUniformByName(int /*instance*/, const wxString& /*uniform*/) {}
    // The uniforms the group knows, by name, with their profile folders (stand-in:
    // registered by hand until the uniform profiles are read).
    void AddUniform(const wxString& name, const wxString& folder) { _uniformFolders[name] = folder; }
    const wxString* GetUniform(const wxString& name) const {
        auto it = _uniformFolders.find(name);
        return it != _uniformFolders.end() ? &it->second : nullptr;
    }
    const wxString* GetUniformByDirectory(const wxString& folder) const {
        for (const auto& entry : _uniformFolders) {
            if (entry.second == folder) {
                return &entry.second;
            }
        }
        return nullptr;
    }

private:
    std::map<wxString, wxString> _uniformFolders;
    wxString _name;
    int _instanceCount = 0;
};
