#pragma once

#include "sets/ProductionSegment.h"

#include <memory>
#include <vector>

// The show: its segments in show order and which one is current (stand-in: one
// default segment and the lookup of a segment).
class ProductionInfo {
public:
    ProductionInfo() { _segmentList.push_back(std::make_unique<ProductionSegment>()); }

    // The segment at index (-1: the current one), or null outside the list.
    ProductionSegment* GetSegment(int index = -1) const {
        if (index == -1) {
            index = _currentSegment;
        }
        if (index < 0 || index >= static_cast<int>(_segmentList.size())) {
            return nullptr;
        }
        return _segmentList[index].get();
    }

private:
    int _currentSegment = 0;
    std::vector<std::unique_ptr<ProductionSegment>> _segmentList;
};
