#pragma once

#include "foundation/PerformerModels.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"

#include <memory>
#include <string>

namespace cdz::test {

// A new performer of the list under a chosen name, as a drill file would name it.
inline std::shared_ptr<Performer> AddNamedPerformer(const std::string& name) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    std::shared_ptr<Performer> performer = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
    performer->SetName(name);
    list->ResetPerformerHashMap();
    return performer;
}

}  // namespace cdz::test
