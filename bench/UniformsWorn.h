#pragma once
// How many of the performers' bodies wear a uniform, as their model groups know it.
#include "models/ModelControl.h"
#include "models/ModelGroup.h"
#include "models/ModelSetInstance.h"
#include "performers/Performer.h"

#include <wx/string.h>

#include <memory>
#include <vector>

namespace cdz::bench {

inline int CountWearing(const std::vector<std::shared_ptr<Performer>>& performers, const wxString& uniform) {
    ModelControl* control = ModelControl::Instance();
    int wearing = 0;
    for (const auto& performer : performers) {
        ModelGroup* group = control->GetModelGroup(performer->GetModelName());
        // A uniform no group has made active is worn by nobody (an instance without one has id -1 too).
        const int id = group != nullptr ? group->FindActiveUniformId(uniform) : -1;
        const ModelSetInstance* instance = id >= 0 ? group->GetInstance(performer->GetModelIndex()) : nullptr;
        wearing += instance != nullptr && instance->_uniformId == id ? 1 : 0;
    }
    return wearing;
}

}  // namespace cdz::bench
