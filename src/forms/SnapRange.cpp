/*
 * Widens a pair of neighbouring dots one dot at a time until n free dots are in it or both sides
 * have met a held dot or a line's end, which blocks that side for good.
 */
#include "forms/SnapRange.h"

namespace cdz::forms {

SnapRange GrowSnapRange(int k, int n, int size, bool ring, const std::function<bool(int)>& held,
                        const std::function<float(int)>& distance) {
    // A line's ends have no neighbour beyond them (-1); a ring's wrap.
    auto next = [size, ring](int i) { return i + 1 < size ? i + 1 : (ring ? 0 : -1); };
    auto previous = [size, ring](int i) { return i > 0 ? i - 1 : (ring ? size - 1 : -1); };
    auto isFree = [&held](int i) { return i >= 0 && !held(i); };
    const int before = previous(k);
    const int after = next(k);
    SnapRange range{k, after};
    // At a line's end one of these is -1, so distance must answer for -1 with more than for a real
    // dot. On a tie the dot after k wins.
    if (distance(after) > distance(before)) {
        range = SnapRange{before, k};
    }
    // A held dot in the starting pair stays in the range but uses up none of n, and its side is
    // closed from the start.
    bool firstBlocked = held(range.first);
    if (!firstBlocked) {
        --n;
    }
    bool lastBlocked = held(range.last);
    if (!lastBlocked && n > 0) {
        --n;
    }
    while (n > 0) {
        if (!lastBlocked) {
            const int candidate = next(range.last);
            if (isFree(candidate)) {
                range.last = candidate;
                --n;
            } else {
                lastBlocked = true;
            }
        }
        if (n == 0) {
            break;
        }
        if (!firstBlocked) {
            const int candidate = previous(range.first);
            if (isFree(candidate)) {
                range.first = candidate;
                --n;
            } else {
                firstBlocked = true;
            }
        }
        if (firstBlocked && lastBlocked) {
            break;
        }
    }
    return range;
}

}  // namespace cdz::forms
