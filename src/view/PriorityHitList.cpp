/*
 * Parses an OpenGL selection buffer into hits, gives each a key taken from its names, and picks
 * the hit whose key comes earliest in the priority list. The constructor copies everything it
 * needs, so the buffer may go afterwards. Depths are stored but play no part in the choice.
 */
#include "view/PriorityHitList.h"

#include "foundation/Ids.h"

#include <wx/log.h>

#include <algorithm>
#include <stdexcept>

PriorityHitList::PriorityHitList(int hits, const unsigned int* buffer)
    : _priorities{cdz::kPickPassTool,
                  1,
                  cdz::kPickRotateWidget,
                  0,
                  cdz::kPickExpandWidget,
                  2,
                  3,
                  cdz::kPickPerformer,
                  525,
                  526,
                  527} {
    const unsigned int* at = buffer;
    // A negative hit count, which glRenderMode returns on overflow, leaves the list empty, as a
    // null buffer does.
    for (int h = 0; h < hits && at != nullptr; ++h) {
        Hit hit;
        // A record is a name count, two depths, then the names: two names make five values.
        const unsigned int count = *at++;
        hit.minDepth = *at++;
        hit.maxDepth = *at++;
        hit.names.assign(at, at + count);
        at += count;
        // A form's hit is ranked by the part of the form (its fourth name).
        if (!hit.names.empty() && hit.names[0] == unsigned(cdz::kPickPassTool)) {
            hit.key = cdz::kPickPassTool;
        } else if (hit.names.size() > 1) {
            hit.key = int(hit.names[1]);
            if (hit.key == 201) {
                hit.key = hit.names.size() > 3 ? int(hit.names[3]) : -1;
            }
        } else {
            hit.key = -1;
        }
        _hits.push_back(std::move(hit));
    }
}

std::vector<unsigned int> PriorityHitList::GetHighestPriorityHit() const {
    if (_hits.empty()) {
        wxLogError("PriorityHitList::GetHighestPriorityIndex Candidate list is empty.");
        throw std::range_error("Hitlist is empty");
    }
    size_t best = 0;
    // A key not in the list ranks here too, so when none is listed the first hit wins.
    size_t bestRank = _priorities.size();
    for (size_t i = 0; i < _hits.size(); ++i) {
        const auto found = std::find(_priorities.begin(), _priorities.end(), _hits[i].key);
        const size_t rank = size_t(found - _priorities.begin());
        // Strictly less: on equal ranks the earlier hit stays.
        if (rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return _hits[best].names;
}
