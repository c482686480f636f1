#pragma once

#include <wx/string.h>

#include <map>
#include <vector>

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
    // An animation the group can play, as the performance-detail lists offer it.
    struct Animation {
        wxString name;
        bool repeat = true;
        float fadeInTime = 0.5f;
    };
    // Stand-in until the model data is read: the lower-body animations by name,
    // and the animation sets of the equipment (none yet).
    std::vector<Animation> GetLowerBodyAnimations() const { return _lowerBodyAnimations; }
    void AddLowerBodyAnimation(const Animation& animation) { _lowerBodyAnimations.push_back(animation); }
    const std::vector<Animation>* GetEquipmentAnimations(const wxString& equipment) const {
        auto it = _equipmentAnimations.find(equipment);
        return it != _equipmentAnimations.end() ? &it->second : nullptr;
    }
    void AddEquipmentAnimation(const wxString& equipment, const Animation& animation) {
        _equipmentAnimations[equipment].push_back(animation);
    }
    // The names of the uniforms the group offers, in name order.
    std::vector<wxString> GetUniformProfiles() const {
        std::vector<wxString> names;
        for (const auto& entry : _uniformFolders) {
            names.push_back(entry.first);
        }
        return names;
    }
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
    std::vector<Animation> _lowerBodyAnimations;
    std::map<wxString, std::vector<Animation>> _equipmentAnimations;
    wxString _name;
    int _instanceCount = 0;
};
