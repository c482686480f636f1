#include "performers/PerformerSetData.h"

namespace {
PerformerSetData* gSetDataBeingRead = nullptr;
}

PerformerSetData* PerformerSetData::GetSetDataBeingRead() { return gSetDataBeingRead; }

void PerformerSetData::SetSetDataBeingRead(PerformerSetData* setData) { gSetDataBeingRead = setData; }

PerformerSubsetData* PerformerSetData::InsertSubset(int subset) {
    auto& record = _subsets[subset];
    if (!record) {
        record = std::make_unique<PerformerSubsetData>(subset);
    }
    return record.get();
}

PerformerSubsetData* PerformerSetData::GetSubsetData(int subset) const {
    auto found = _subsets.find(subset);
    return found != _subsets.end() ? found->second.get() : nullptr;
}
