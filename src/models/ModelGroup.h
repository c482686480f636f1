#pragma once

#include <wx/string.h>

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

private:
    wxString _name;
    int _instanceCount = 0;
};
