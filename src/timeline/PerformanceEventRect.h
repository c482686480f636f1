#pragma once

#include <wx/gdicmn.h>

#include <string>

class PerformanceEventCount;

// One flag of the timeline's event rows: the performers of one tally group (one
// kind of event at one count). Selecting it marks those performers on the field.
class PerformanceEventRect {
public:
    PerformanceEventRect(const std::string& name, int type, const wxRect& rect, PerformanceEventCount* parent)
        : _rect(rect), _name(name), _type(type), _parent(parent) {}

    // Raises (select) or lowers the event-selection count of the group's performers
    // once for each change of state.
    void SetSelected(bool select);
    bool IsSelected() const { return _selected; }
    const wxRect& GetRect() const { return _rect; }
    void SetRect(const wxRect& rect) { _rect = rect; }
    const std::string& GetName() const { return _name; }
    int GetType() const { return _type; }
    PerformanceEventCount* GetParent() const { return _parent; }
    void SetParent(PerformanceEventCount* parent) { _parent = parent; }

private:
    wxRect _rect;
    std::string _name;
    int _type = 0;
    bool _selected = false;
    PerformanceEventCount* _parent = nullptr;
};
