/*
 * Staggers the moves of the selected performers inside one subset by giving them holds before and
 * after they move. The panel drives the work on each refresh: prv_BuildDepartureList orders the
 * performers, AdjustGroups brings the group settings into line with the last change, and
 * prv_BuildArrivalList then orders the arrivals, sometimes straight from the departure list.
 * ApplyCascade later walks the two stored lists and hands out holds group by group, so both lists
 * have to be built before it runs. The panel writes to the same _settings, and pendingChange in it
 * tells AdjustGroups which value was touched last.
 */
#include "tools/forms/ToolCascade.h"

#include "foundation/Clock.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "tools/forms/ToolCascadePanel.h"

#include <algorithm>
#include <random>

namespace {

// Departure and arrival are drawn in one refresh: within one second both
// shuffles start from the same seed and give the same order.
std::mt19937 SecondSeededGenerator() {
    return std::mt19937(static_cast<unsigned int>(Clock::Get().Now() / 1000));
}

}  // namespace

ToolCascade::ToolCascade() : Tool(false) {}

// The lists share ownership of the performers, so a performer put in them stays alive until the
// next build or until the tool goes.
ToolCascade::~ToolCascade() {
    _departureList.clear();
    _arrivalList.clear();
}

ToolPanel* ToolCascade::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolCascadePanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    // Set before the first refresh, so that AdjustGroups fits the stored departure group count to
    // the current subset. A selection whose size differs from the last one seen replaces this with
    // CHANGE_SELECTION.
    _settings.pendingChange = CHANGE_DEPARTURE_GROUPS;
    panel->UpdateToolDisplay();
    return panel;
}

// Answers whether a goes before b: the longer path first, then the larger second coordinate, then
// the larger first one. A performer without the subset counts as length 0 and so lands after those
// that travel. Two performers equal in all three give false both ways, which std::sort requires of
// its comparison.
bool ToolCascade::CompareByDistance(const std::shared_ptr<Performer>& a, const std::shared_ptr<Performer>& b, int set,
                                    int subset) {
    auto length = [set, subset](const Performer& p) {
        return p.HasSubset(set, subset) ? p.GetLengthOfPathForSet(set, subset) : 0.0f;
    };
    const float la = length(*a);
    const float lb = length(*b);
    if (la != lb) {
        return la > lb;
    }
    const VECTOR3 pa = a->GetPositionAt(set, subset);
    const VECTOR3 pb = b->GetPositionAt(set, subset);
    if (pa[1] != pb[1]) {
        return pa[1] > pb[1];
    }
    return pa[0] > pb[0];
}

// Null entries are skipped, so the list can be shorter than the group. DEPART_SELECTION needs no
// branch of its own, because the list then simply keeps the group's order.
void ToolCascade::prv_BuildDepartureList(PerformerGroup& group, int set, int subset) {
    _departureList.clear();
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        if (_settings.departureOrder == DEPART_REVERSE) {
            // Inserting at the front turns the group order 1, 2, 3 into 3, 2, 1.
            _departureList.insert(_departureList.begin(), performer);
        } else {
            _departureList.push_back(performer);
        }
    }
    if (_settings.departureOrder == DEPART_DISTANCE) {
        std::sort(_departureList.begin(), _departureList.end(),
                  [set, subset](const auto& a, const auto& b) { return CompareByDistance(a, b, set, subset); });
    } else if (_settings.departureOrder == DEPART_RANDOM) {
        std::mt19937 generator = SecondSeededGenerator();
        std::shuffle(_departureList.begin(), _departureList.end(), generator);
    }
}

// Relies on _departureList being current for this selection, since the matched and the
// reversed-stepoff orders are taken from it and not from the group.
void ToolCascade::prv_BuildArrivalList(PerformerGroup& group, int set, int subset) {
    _arrivalList.clear();
    if (IsArrivalMatched()) {
        _arrivalList = _departureList;
        return;
    }
    if (_settings.arrivalOrder == ARRIVE_REVERSE_STEPOFF) {
        _arrivalList.assign(_departureList.rbegin(), _departureList.rend());
        return;
    }
    for (int i = 0; i < group.GetCount(); ++i) {
        std::shared_ptr<Performer> performer = group.GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        if (_settings.arrivalOrder == ARRIVE_REVERSE) {
            _arrivalList.insert(_arrivalList.begin(), performer);
        } else {
            _arrivalList.push_back(performer);
        }
    }
    if (_settings.arrivalOrder == ARRIVE_DISTANCE) {
        std::sort(_arrivalList.begin(), _arrivalList.end(),
                  [set, subset](const auto& a, const auto& b) { return CompareByDistance(b, a, set, subset); });
    } else if (_settings.arrivalOrder == ARRIVE_RANDOM) {
        std::mt19937 generator = SecondSeededGenerator();
        std::shuffle(_arrivalList.begin(), _arrivalList.end(), generator);
    }
}

// The same kind of order on both sides counts as matched even when ARRIVE_MATCH is not chosen. Two
// random orders are not counted here, so GetEarliestArrival treats them as unrelated.
bool ToolCascade::IsArrivalMatched() const {
    return _settings.arrivalOrder == ARRIVE_MATCH || (_settings.departureOrder == DEPART_SELECTION && _settings.arrivalOrder == ARRIVE_SELECTION) ||
           (_settings.departureOrder == DEPART_REVERSE && _settings.arrivalOrder == ARRIVE_REVERSE) ||
           (_settings.departureOrder == DEPART_DISTANCE && _settings.arrivalOrder == ARRIVE_DISTANCE);
}

// With matched orders the first group to leave is the first to arrive, so one interval after its
// stepoff is enough. Otherwise the first to arrive may be in the last group to leave, and all
// groups are waited for: first count 5, interval 1 and 4 groups give 6 when matched and 9 when
// not.
int ToolCascade::GetEarliestArrival() const {
    return IsArrivalMatched() ? _settings.departureFirstCount + _settings.departureInterval
                              : _settings.departureFirstCount + _settings.departureInterval * _settings.departureGroupCount;
}

void ToolCascade::AdjustGroups(int performerCount, int subsetCounts) {
    const int n = performerCount;
    const int c = subsetCounts;
    // Intervals come from controls that start at 1; a group count never drops below 1,
    // so that no division below is by zero.
    const int departureInterval = std::max(1, _settings.departureInterval);
    const int arrivalInterval = std::max(1, _settings.arrivalInterval);
    // The number of stepoffs that fit from the first count on: 16 counts, first count 5 and
    // interval 2 give 12 / 2 + 1 = 7.
    const int departureMax = std::max(1, (c - _settings.departureFirstCount + 1) / departureInterval + 1);
    const int arrivalMax = std::max(1, (c - _settings.arrivalFirstCount + 2) / arrivalInterval + 1);
    const int groupLimit = std::max(1, n);
    auto sizeFor = [n](int groups) { return n / std::max(1, groups); };
    switch (_settings.pendingChange) {
        case CHANGE_ARRIVAL_FIRST:
        case CHANGE_ARRIVAL_GROUPS:
            _settings.arrivalGroupCount = std::max(1, std::min({_settings.arrivalGroupCount, arrivalMax, groupLimit}));
            _settings.arrivalGroupSize = sizeFor(_settings.arrivalGroupCount);
            break;
        case CHANGE_DEPARTURE_FIRST:
        case CHANGE_DEPARTURE_GROUPS:
            _settings.departureGroupCount = std::max(1, std::min({_settings.departureGroupCount, departureMax, groupLimit}));
            _settings.departureGroupSize = sizeFor(_settings.departureGroupCount);
            break;
        case CHANGE_DEPARTURE_SIZE:
            // Keeps the group count and shrinks the size until the last group has someone left: 10
            // performers in 3 groups of 5 would use everyone up in two groups, so the size becomes
            // 10 / 2 - 1 = 4 and the groups are 4, 4 and 2.
            if (_settings.departureGroupCount > 1 && n <= (_settings.departureGroupCount - 1) * _settings.departureGroupSize) {
                _settings.departureGroupSize = n / (_settings.departureGroupCount - 1) - 1;
            }
            _settings.departureGroupSize = std::min(_settings.departureGroupSize, n);
            break;
        case CHANGE_ARRIVAL_SIZE:
            if (_settings.arrivalGroupCount > 1 && n <= (_settings.arrivalGroupCount - 1) * _settings.arrivalGroupSize) {
                _settings.arrivalGroupSize = n / (_settings.arrivalGroupCount - 1) - 1;
            }
            _settings.arrivalGroupSize = std::min(_settings.arrivalGroupSize, n);
            break;
        case CHANGE_ARRIVAL_INTERVAL:
            _settings.arrivalGroupCount = arrivalMax;
            _settings.arrivalGroupSize = sizeFor(arrivalMax);
            break;
        case CHANGE_DEPARTURE_INTERVAL:
            _settings.departureGroupCount = departureMax;
            _settings.departureGroupSize = sizeFor(departureMax);
            break;
        case CHANGE_SELECTION:
            _settings.departureGroupCount = 1;
            _settings.departureGroupSize = n;
            _settings.arrivalGroupCount = 1;
            _settings.arrivalGroupSize = n;
            break;
        default:
            break;
    }
    // Integer division gives 0 when there are more groups than performers, and the shrinking above
    // can go below that, so sizes are lifted to 1 last.
    if (_settings.arrivalGroupSize <= 0) {
        _settings.arrivalGroupSize = 1;
    }
    if (_settings.departureGroupSize <= 0) {
        _settings.departureGroupSize = 1;
    }
    // Runs whatever was changed, because a new departure interval, group count or order also moves
    // the earliest arrival. The arrival groups are worked out again from the raised first count,
    // as arrivalMax was taken from the old one.
    if (_settings.cascadeArrival && _settings.cascadeDeparture) {
        const int earliest = GetEarliestArrival();
        if (_settings.arrivalFirstCount < earliest) {
            _settings.arrivalFirstCount = earliest;
            _settings.arrivalGroupCount = std::max(1, std::min((c - earliest + 2) / arrivalInterval + 1, groupLimit));
            _settings.arrivalGroupSize = std::max(1, sizeFor(_settings.arrivalGroupCount));
        }
    }
    _settings.pendingChange = CHANGE_NONE;
}

void ToolCascade::ApplyCascade(int set, int subset, int subsetCounts) {
    if (_settings.cascadeDeparture) {
        int remaining = static_cast<int>(_departureList.size());
        int groupsLeft = _settings.departureGroupCount;
        int hold = 0;
        int inGroup = 0;
        bool first = true;
        for (const std::shared_ptr<Performer>& performer : _departureList) {
            if (inGroup <= 0) {
                if (groupsLeft <= 1) {
                    // The last group takes everyone left over: 10 performers in 3 groups of 3
                    // become 3, 3 and 4. With first count 5 and interval 2 their holds are 4, 6
                    // and 8.
                    inGroup = remaining;
                } else {
                    inGroup = _settings.departureGroupSize;
                    remaining -= _settings.departureGroupSize;
                }
                --groupsLeft;
                hold = first ? _settings.departureFirstCount - 1 : hold + _settings.departureInterval;
                first = false;
            }
            performer->SetStartHoldCounts(set, subset, hold);
            --inGroup;
        }
    }
    if (_settings.cascadeArrival) {
        int remaining = static_cast<int>(_arrivalList.size());
        int groupsLeft = _settings.arrivalGroupCount;
        int hold = 0;
        int inGroup = 0;
        bool first = true;
        for (const std::shared_ptr<Performer>& performer : _arrivalList) {
            if (inGroup <= 0) {
                if (groupsLeft <= 1) {
                    inGroup = remaining;
                } else {
                    // Splits what is left evenly over the groups left, so 10 performers in 4
                    // groups become 2, 2, 3 and 3.
                    inGroup = remaining / groupsLeft;
                    remaining -= inGroup;
                }
                --groupsLeft;
                // An arrival on count 14 of 16 leaves a hold of 3, and later groups hold one
                // interval less each, down to 0. First count 17 means moving through all 16
                // counts.
                hold = first ? subsetCounts + 1 - _settings.arrivalFirstCount : std::max(0, hold - _settings.arrivalInterval);
                first = false;
            }
            performer->SetEndHoldCounts(set, subset, hold);
            --inGroup;
        }
    }
}

// Works on the group passed in and not on the stored lists, so it does not depend on a refresh.
void ToolCascade::ClearCascade(int set, int subset, PerformerGroup& group) {
    for (int i = 0; i < group.GetCount(); ++i) {
        if (std::shared_ptr<Performer> performer = group.GetPerformerAt(i)) {
            performer->RemoveSubholds(set, subset);
        }
    }
}
