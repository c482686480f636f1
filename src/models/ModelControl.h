#pragma once

#include "models/ModelGroup.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The 3D models of the performers (stand-in: the two body model groups with
// their instance counts, and the calls the performers make on the current instance).
class ModelControl {
public:
    ModelControl(const wxString& maleModel, const wxString& femaleModel) {
        _groups.push_back(std::make_unique<ModelGroup>(maleModel));
        _groups.push_back(std::make_unique<ModelGroup>(femaleModel));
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
