#pragma once

#include <vector>

// The hits of one OpenGL selection pass, ranked by the kind of object hit:
// tool handles first, then rotate handles, dots, expand handles, performers and
// form parts, whatever their depth.
class PriorityHitList {
public:
    PriorityHitList(int hits, const unsigned int* buffer);

    // The names of the best hit; throws std::range_error when there is none.
    std::vector<unsigned int> GetHighestPriorityHit() const;

private:
    struct Hit {
        int key = 0;
        unsigned int minDepth = 0;
        unsigned int maxDepth = 0;
        std::vector<unsigned int> names;
    };
    std::vector<int> _priorities;
    std::vector<Hit> _hits;
};
