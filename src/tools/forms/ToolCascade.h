#pragma once

#include "view/Tool.h"

#include <memory>
#include <vector>

class Performer;
class PerformerGroup;
class ToolPanel;
class wxWindow;

// The cascade tool: staggers, inside one subset, when the selected performers
// step off and when they halt, by giving them holds at the start and the end of
// their moves, group by group in a chosen order. Everything is set in its panel.
class ToolCascade : public Tool {
public:
    enum { TOOL_ID = 832 };
    // Order codes (also the radio buttons' ids).
    enum {
        DEPART_SELECTION = 1110,
        DEPART_REVERSE = 1111,
        DEPART_DISTANCE = 1112,
        DEPART_RANDOM = 1113,
        ARRIVE_MATCH = 1114,
        ARRIVE_REVERSE_STEPOFF = 1115,
        ARRIVE_SELECTION = 1116,
        ARRIVE_REVERSE = 1117,
        ARRIVE_DISTANCE = 1118,
        ARRIVE_RANDOM = 1119,
    };
    // Change codes: the value changed last (also the spin controls' ids).
    enum {
        CHANGE_ARRIVAL_FIRST = 1120,
        CHANGE_DEPARTURE_FIRST = 1121,
        CHANGE_DEPARTURE_SIZE = 1122,
        CHANGE_DEPARTURE_GROUPS = 1123,
        CHANGE_ARRIVAL_SIZE = 1124,
        CHANGE_ARRIVAL_GROUPS = 1125,
        CHANGE_ARRIVAL_INTERVAL = 1126,
        CHANGE_DEPARTURE_INTERVAL = 1127,
        CHANGE_SELECTION = 1128,
        CHANGE_NONE = 1129,
    };

    ToolCascade();
    ~ToolCascade() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;

    void SetCascadeDeparture(bool on) { _cascadeDeparture = on; }
    bool GetCascadeDeparture() const { return _cascadeDeparture; }
    void SetCascadeArrival(bool on) { _cascadeArrival = on; }
    bool GetCascadeArrival() const { return _cascadeArrival; }
    void SetDepartureOrder(int code) { _departureOrder = code; }
    int GetDepartureOrder() const { return _departureOrder; }
    void SetArrivalOrder(int code) { _arrivalOrder = code; }
    int GetArrivalOrder() const { return _arrivalOrder; }
    void SetDepartureFirstCount(int count) { _departureFirstCount = count; }
    int GetDepartureFirstCount() const { return _departureFirstCount; }
    void SetDepartureInterval(int counts) { _departureInterval = counts; }
    int GetDepartureInterval() const { return _departureInterval; }
    void SetDepartureGroupSize(int size) { _departureGroupSize = size; }
    int GetDepartureGroupSize() const { return _departureGroupSize; }
    void SetDepartureGroupCount(int groups) { _departureGroupCount = groups; }
    int GetDepartureGroupCount() const { return _departureGroupCount; }
    void SetArrivalFirstCount(int count) { _arrivalFirstCount = count; }
    int GetArrivalFirstCount() const { return _arrivalFirstCount; }
    void SetArrivalInterval(int counts) { _arrivalInterval = counts; }
    int GetArrivalInterval() const { return _arrivalInterval; }
    void SetArrivalGroupSize(int size) { _arrivalGroupSize = size; }
    int GetArrivalGroupSize() const { return _arrivalGroupSize; }
    void SetArrivalGroupCount(int groups) { _arrivalGroupCount = groups; }
    int GetArrivalGroupCount() const { return _arrivalGroupCount; }
    void SetLastSelectionCount(int count) { _lastSelectionCount = count; }
    int GetLastSelectionCount() const { return _lastSelectionCount; }
    void SetPendingChange(int code) { _pendingChange = code; }
    int GetPendingChange() const { return _pendingChange; }
    const std::vector<std::shared_ptr<Performer>>& GetDepartureList() const { return _departureList; }
    const std::vector<std::shared_ptr<Performer>>& GetArrivalList() const { return _arrivalList; }

    void prv_BuildDepartureList(PerformerGroup& group, int set, int subset);
    void prv_BuildArrivalList(PerformerGroup& group, int set, int subset);
    void AdjustGroups(int performerCount, int subsetCounts);
    bool IsArrivalMatched() const;
    int GetEarliestArrival() const;
    static bool CompareByDistance(const std::shared_ptr<Performer>& a, const std::shared_ptr<Performer>& b, int set,
                                  int subset);
    void ApplyCascade(int set, int subset, int subsetCounts);
    void ClearCascade(int set, int subset, PerformerGroup& group);

private:
    std::vector<std::shared_ptr<Performer>> _departureList;
    std::vector<std::shared_ptr<Performer>> _arrivalList;
    bool _cascadeArrival = false;
    bool _cascadeDeparture = true;
    int _departureOrder = DEPART_DISTANCE;
    int _arrivalOrder = ARRIVE_MATCH;
    int _departureFirstCount = 1;
    int _departureInterval = 1;
    int _departureGroupSize = 4;
    int _departureGroupCount = 1;
    int _arrivalFirstCount = 5;
    int _arrivalInterval = 1;
    int _arrivalGroupSize = 1;
    int _arrivalGroupCount = 1;
    int _lastSelectionCount = 0;
    int _pendingChange = CHANGE_NONE;
};
