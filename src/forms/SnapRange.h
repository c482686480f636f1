#pragma once

#include <functional>

namespace cdz::forms {

// The dots a snap selects, from first to last (a ring's range may wrap past its last dot).
struct SnapRange {
    int first = 0;
    int last = 0;
};

// The range of count dots (count > 1) grown around dot k, the dot nearest the
// point: from k and its nearer neighbour (distance: squared distance of a dot
// to the point), then one dot after the range and one before it in turn, never
// onto a held dot. A line of size dots stops at its ends, a ring wraps.
SnapRange GrowSnapRange(int k, int count, int size, bool ring, const std::function<bool(int)>& held,
                        const std::function<float(int)>& distance);

}  // namespace cdz::forms
