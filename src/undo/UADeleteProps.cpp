#include "undo/UADeleteProps.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "props/PropBase.h"

#include <algorithm>

UADeleteProps::UADeleteProps(const std::vector<std::string>& names) {
    auto& list = PerformerListSingleton::GetPerformerList();
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (std::find(names.begin(), names.end(), list[i]->GetName()) != names.end()) {
            _kept.emplace_back(i, list[i]);
        }
    }
}

UADeleteProps::~UADeleteProps() = default;

void UADeleteProps::KeepPropOf(const std::string& name, PropBase* before) {
    _propOwner = name;
    _prop.reset(before);
}

void UADeleteProps::HandleUndo() {
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    if (_prop) {
        if (std::shared_ptr<Performer> owner = performers->GetPerformerByName(_propOwner)) {
            PropBase* carried = owner->ReleaseProp();
            owner->SetProp(_prop.release());
            _prop.reset(carried);
        }
    }
    auto& list = PerformerListSingleton::GetPerformerList();
    if (!_back) {
        // The first call follows the deletion the action was built for: the performers
        // are gone, so they come back, lowest place first.
        for (const auto& [index, performer] : _kept) {
            const int at = std::clamp(index, 0, static_cast<int>(list.size()));
            list.insert(list.begin() + at, performer);
            // The deletion let go of its body: a new one, dressed as the performer was.
            performers->RestoreCallyModel(*performer);
        }
        performers->ResetPerformerHashMap();
    } else {
        for (auto it = _kept.rbegin(); it != _kept.rend(); ++it) {
            performers->DeletePerformerByName(wxString::FromUTF8(it->second->GetName()));
        }
    }
    _back = !_back;
}
