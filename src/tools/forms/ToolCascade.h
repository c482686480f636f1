/*
 * Keeps the state of a cascade and does its arithmetic, while ToolCascadePanel shows and edits it
 * through the Link interface. The panel works on the settings in place, then calls the two list
 * builders and AdjustGroups on each refresh with performers selected, and ApplyCascade or
 * ClearCascade when a button is pressed. The departure list has to be built before the arrival
 * list, and both before ApplyCascade.
 */
#pragma once

#include "tools/forms/ToolCascadePanel.h"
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
class ToolCascade : public Tool, public ToolCascadePanel::Link {
public:
    enum { TOOL_ID = 832 };

    ToolCascade();
    ~ToolCascade() override;

    // The panel gets this tool as its Link, so the tool has to outlive it.
    ToolPanel* CreatePanel(wxWindow* parent) override;

    // The setters below only store a value. Limits are applied by the next AdjustGroups, which
    // goes by pendingChange.
    void SetCascadeDeparture(bool on) { _settings.cascadeDeparture = on; }
    bool GetCascadeDeparture() const { return _settings.cascadeDeparture; }
    void SetCascadeArrival(bool on) { _settings.cascadeArrival = on; }
    bool GetCascadeArrival() const { return _settings.cascadeArrival; }
    void SetDepartureOrder(int code) { _settings.departureOrder = code; }
    int GetDepartureOrder() const { return _settings.departureOrder; }
    void SetArrivalOrder(int code) { _settings.arrivalOrder = code; }
    int GetArrivalOrder() const { return _settings.arrivalOrder; }
    void SetDepartureFirstCount(int count) { _settings.departureFirstCount = count; }
    int GetDepartureFirstCount() const { return _settings.departureFirstCount; }
    void SetDepartureInterval(int counts) { _settings.departureInterval = counts; }
    int GetDepartureInterval() const { return _settings.departureInterval; }
    void SetDepartureGroupSize(int size) { _settings.departureGroupSize = size; }
    int GetDepartureGroupSize() const { return _settings.departureGroupSize; }
    void SetDepartureGroupCount(int groups) { _settings.departureGroupCount = groups; }
    int GetDepartureGroupCount() const { return _settings.departureGroupCount; }
    void SetArrivalFirstCount(int count) { _settings.arrivalFirstCount = count; }
    int GetArrivalFirstCount() const { return _settings.arrivalFirstCount; }
    void SetArrivalInterval(int counts) { _settings.arrivalInterval = counts; }
    int GetArrivalInterval() const { return _settings.arrivalInterval; }
    void SetArrivalGroupSize(int size) { _settings.arrivalGroupSize = size; }
    int GetArrivalGroupSize() const { return _settings.arrivalGroupSize; }
    void SetArrivalGroupCount(int groups) { _settings.arrivalGroupCount = groups; }
    int GetArrivalGroupCount() const { return _settings.arrivalGroupCount; }
    void SetLastSelectionCount(int count) { _settings.lastSelectionCount = count; }
    int GetLastSelectionCount() const { return _settings.lastSelectionCount; }
    void SetPendingChange(int code) { _settings.pendingChange = code; }
    int GetPendingChange() const { return _settings.pendingChange; }
    // Both lists show the state of the last build, not the live selection.
    const std::vector<std::shared_ptr<Performer>>& GetDepartureList() const { return _departureList; }
    const std::vector<std::shared_ptr<Performer>>& GetArrivalList() const { return _arrivalList; }

    // Hands out the settings themselves, so writes through the reference take effect at once.
    Settings& GetSettings() override { return _settings; }
    void prv_BuildDepartureList(PerformerGroup& group, int set, int subset) override;
    void prv_BuildArrivalList(PerformerGroup& group, int set, int subset) override;
    // Consumes pendingChange: it is CHANGE_NONE afterwards, so a later refresh does not treat the
    // same edit as new.
    void AdjustGroups(int performerCount, int subsetCounts) override;
    bool IsArrivalMatched() const;
    // Depends on the departure settings and both orders, so changing any of them can push the
    // first arrival count up.
    int GetEarliestArrival() const;
    static bool CompareByDistance(const std::shared_ptr<Performer>& a, const std::shared_ptr<Performer>& b, int set,
                                  int subset);
    // Writes only the sides that are switched on and leaves the other side's holds as they are.
    void ApplyCascade(int set, int subset, int subsetCounts) override;
    void ClearCascade(int set, int subset, PerformerGroup& group) override;

private:
    std::vector<std::shared_ptr<Performer>> _departureList;
    std::vector<std::shared_ptr<Performer>> _arrivalList;
    // Lives in the tool, so the values outlast any one panel.
    Settings _settings;
};
