/*
 * Counts the instances of each model name, with one object behind a service slot serving all
 * callers; a new instance takes the present count of its name as its index.
 */
#include "performers/PerformerModels.h"

#include "foundation/ServiceSlot.h"

const wxString PerformerModels::kMaleModelName = "Male";
const wxString PerformerModels::kFemaleModelName = "Female";

PerformerModels& PerformerModels::Get() { return ServiceSlot<PerformerModels>::Get(); }

void PerformerModels::Set(PerformerModels* models) {
    ServiceSlot<PerformerModels>::Set(models);
    prv_NoteModelsChanged();
}

bool PerformerModels::HasModel(const wxString& model) const {
    return model == kMaleModelName || model == kFemaleModelName;
}

int PerformerModels::NewModelInstance(const wxString& model) {
    // A name that HasModel does not know is counted as Male. The count before the increase is
    // returned, so indexes run 0, 1, 2.
    return _instanceCounts[HasModel(model) ? model : kMaleModelName]++;
}

void PerformerModels::DeleteModelInstance(const wxString& model, int index) {
    auto it = _instanceCounts.find(model);
    if (it != _instanceCounts.end() && index >= 0 && index < it->second) {
        --it->second;
    }
}

int PerformerModels::GetInstanceCount(const wxString& model) const {
    auto it = _instanceCounts.find(model);
    return it != _instanceCounts.end() ? it->second : 0;
}
