#pragma once

#include "models/ModelGroup.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The 3D models of the performers (stand-in: the two body model groups with
// their instance counts, and the calls the performers make on the current instance).
class ModelControl {
public:
    static constexpr const char* kMaleModel = "Male";
    static constexpr const char* kFemaleModel = "Female";

    ModelControl() {
        _groups.push_back(std::make_unique<ModelGroup>(kMaleModel));
        _groups.push_back(std::make_unique<ModelGroup>(kFemaleModel));
    }

    ModelGroup* GetModelGroup(const wxString& name) const {
        for (const auto& group : _groups) {
            if (group->GetName() == name) {
                return group.get();
            }
        }
        return nullptr;
    }
    // The named group becomes current (the first group for an unknown name) and gets a new instance.
    int NewModelInstance(const wxString& model) {
        ModelGroup* group = GetModelGroup(model);
        _current = group ? group : _groups.front().get();
        return _current->NewModelSetInstance();
    }
    void SetCurrentModel(const wxString& model, int /*instance*/) {
        if (ModelGroup* group = GetModelGroup(model)) {
            _current = group;
        }
    }
    void SetLowerBodyBlend(int /*animation*/, float /*ratio*/, float /*weight*/, float /*facingDifference*/) {}
    void SetUpperBodyPose(int /*poseType*/, float /*blend*/) {}
    void SetEquipmentPose(const wxString& /*poseName*/, float /*blend*/) {}

private:
    std::vector<std::unique_ptr<ModelGroup>> _groups;
    ModelGroup* _current = nullptr;
};
