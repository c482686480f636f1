#pragma once

#include "models/ModelGroup.h"
#include "performers/PerformerModels.h"

#include <wx/string.h>

#include <memory>
#include <vector>

// The 3D models of the performers (stand-in: the two body model groups with
// their instance counts, and the calls the performers make on the current instance).
class ModelControl : public PerformerModels {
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
    bool HasModel(const wxString& model) const override { return GetModelGroup(model) != nullptr; }
    // The named group becomes current (the first group for an unknown name) and gets a new instance.
    int NewModelInstance(const wxString& model) override {
        ModelGroup* group = GetModelGroup(model);
        _current = group ? group : _groups.front().get();
        return _current->NewModelSetInstance();
    }
    void DeleteModelInstance(const wxString& model, int index) override {
        if (ModelGroup* group = GetModelGroup(model)) {
            group->DeleteModelSetInstance(index);
        }
    }
    int GetInstanceCount(const wxString& model) const override {
        const ModelGroup* group = GetModelGroup(model);
        return group ? group->GetInstanceCount() : 0;
    }
    void SetCurrentModel(const wxString& model, int /*instance*/) override {
        if (ModelGroup* group = GetModelGroup(model)) {
            _current = group;
        }
    }
    void SetUniformByName(const wxString& model, int instance, const wxString& uniform) override {
        if (ModelGroup* group = GetModelGroup(model)) {
            group->SetUniformByName(instance, uniform);
        }
    }

    wxString GetUniformFolder(const wxString& model, const wxString& uniform) override {
        const ModelGroup* group = GetModelGroup(model);
        const wxString* folder = group ? group->GetUniform(uniform) : nullptr;
        return folder ? *folder : wxString();
    }
    UniformLoad LoadUniformByDirectory(const wxString& model, const wxString& folder) override {
        const ModelGroup* group = GetModelGroup(model);
        if (group == nullptr) {
            return UniformLoad::NoGroup;
        }
        return group->GetUniformByDirectory(folder) ? UniformLoad::Loaded : UniformLoad::Failed;
    }

private:
    std::vector<std::unique_ptr<ModelGroup>> _groups;
    ModelGroup* _current = nullptr;
};
