#pragma once

#include "foundation/VECTOR3.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <wx/gdicmn.h>

#include <memory>

class Bezier;
class DrillPanel;
class DrillSetListSingleton;
class ToolPrintArrow;

// The arrow tool's panel: "New Arrow" and "Delete".
class ToolPAPanel : public ToolPanel {
public:
    enum { ID_NEW_ARROW = 1255, ID_DELETE = 5038 };
    explicit ToolPAPanel(wxWindow* parent);
    void OnButtonNewArrow(wxCommandEvent& event);
    void OnButtonDelete(wxCommandEvent& event);

private:
    ToolPrintArrow* prv_Tool() const;
    wxDECLARE_EVENT_TABLE();
};

// Places arrows (a line with a dot at its start and a head at its end) on the
// current page, drags their ends and deletes them. Every change is undone by
// restoring the whole subset.
class ToolPrintArrow : public Tool {
public:
    explicit ToolPrintArrow(DrillPanel* page);
    ~ToolPrintArrow() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void OnMouseMotion(const VECTOR3& point) override;

    bool IsPlacing() const { return _placing; }
    bool IsDraggingNode() const { return _draggingNode; }
    void SetPlacing(bool placing) { _placing = placing; }
    const std::shared_ptr<Bezier>& GetCurrentArrow() const { return _arrow; }
    void BeginNewArrow(int x, int y, const VECTOR3& point);
    void BeginNodeDrag(const std::shared_ptr<Bezier>& arrow, int node);
    void OnMouseUp(int x, int y, const VECTOR3& point);
    // Deletes the current arrow from the current page (undoable); false when there is none there.
    bool DeleteCurrentArrow();

private:
    DrillSetListSingleton* _sets;
    DrillPanel* _page;
    wxPoint _pressPosition;
    VECTOR3 _pressPoint;
    int _node = -1;
    std::shared_ptr<Bezier> _arrow;
    bool _placing = true;
    bool _draggingNode = false;
};
