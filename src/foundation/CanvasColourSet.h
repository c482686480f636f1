#pragma once

#include "foundation/VECTOR4.h"

#include <boost/serialization/version.hpp>

// The five colours of one canvas look: 0 base, 1 lines, 2 hashes and ticks,
// 3 major grid lines, 4 minor grid lines.
struct CanvasColourSet {
    VECTOR4 _colours[5];

    bool operator==(const CanvasColourSet& other) const {
        for (int i = 0; i < 5; ++i) {
            if (!(_colours[i] == other._colours[i])) {
                return false;
            }
        }
        return true;
    }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        for (VECTOR4& colour : _colours) {
            ar& colour;
        }
    }
};

BOOST_CLASS_VERSION(CanvasColourSet, 0)
