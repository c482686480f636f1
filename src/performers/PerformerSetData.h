#pragma once

#include "performers/PerformerSubsetData.h"

#include <map>
#include <memory>

// A performer's data in one set (stand-in: its subset records, and the set data
// being read from an archive, which old move records fill in).
class PerformerSetData {
public:
    // The set data whose archive record is being read; null outside a read.
    static PerformerSetData* GetSetDataBeingRead();
    static void SetSetDataBeingRead(PerformerSetData* setData);

    // The subset's record, inserted when missing.
    PerformerSubsetData* InsertSubset(int subset);
    PerformerSubsetData* GetSubsetData(int subset) const;

private:
    std::map<int, std::unique_ptr<PerformerSubsetData>> _subsets;
};
