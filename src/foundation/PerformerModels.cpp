/*
 * Keeps a count of instances for each body model name, which is all the base class knows of them.
 * A new instance's index is the count before it. Taking the instances moves the whole map into a
 * holder, and putting them back swaps it in again.
 */
#include "foundation/PerformerModels.h"

#include "foundation/ServiceSlot.h"

#include <wx/translation.h>

// wxTRANSLATE only marks the text for translation; the value stays as written, so comparisons and
// map keys don't depend on the language.
const wxString PerformerModels::kMaleModelName = wxTRANSLATE("Male");
const wxString PerformerModels::kFemaleModelName = wxTRANSLATE("Female");

wxString PerformerModels::GetModelOfEquipment(int equipmentId) {
    constexpr int kFirstGuardId = 2000;
    return equipmentId < kFirstGuardId ? kMaleModelName
           : equipmentId > kFirstGuardId ? kFemaleModelName
                                         : wxString();
}

PerformerModels& PerformerModels::Get() { return ServiceSlot<PerformerModels>::Get(); }

void PerformerModels::Set(PerformerModels* models) {
    ServiceSlot<PerformerModels>::Set(models);
    prv_NoteModelsChanged();
}

bool PerformerModels::HasModel(const wxString& model) const {
    return model == kMaleModelName || model == kFemaleModelName;
}

// An unknown name counts under the male model: with two there, it gets index 2 and the count
// becomes 3.
int PerformerModels::NewModelInstance(const wxString& model) {
    return _instanceCounts[HasModel(model) ? model : kMaleModelName]++;
}

// Whichever valid index is given, only the count falls: from 3, deleting index 0 leaves 2.
void PerformerModels::DeleteModelInstance(const wxString& model, int index) {
    auto it = _instanceCounts.find(model);
    if (it != _instanceCounts.end() && index >= 0 && index < it->second) {
        --it->second;
    }
}

namespace {
struct PerformerModelsHeldCounts : PerformerModels::HeldInstances {
    std::map<wxString, int> counts;
};
}  // namespace

std::unique_ptr<PerformerModels::HeldInstances> PerformerModels::TakeModelInstances() {
    auto held = std::make_unique<PerformerModelsHeldCounts>();
    held->counts.swap(_instanceCounts);
    return held;
}

void PerformerModels::PutBackModelInstances(std::unique_ptr<HeldInstances> held) {
    _instanceCounts.clear();
    // A null holder, or one of another kind, leaves the counts empty.
    if (auto* counts = dynamic_cast<PerformerModelsHeldCounts*>(held.get())) {
        _instanceCounts.swap(counts->counts);
    }
}

int PerformerModels::GetInstanceCount(const wxString& model) const {
    auto it = _instanceCounts.find(model);
    return it != _instanceCounts.end() ? it->second : 0;
}
