#pragma once

#include "foundation/WidgetRotate.h"
#include "foundation/VECTOR3.h"
#include "tools/forms/ToolRPPanel.h"
#include "view/Tool.h"

#include <memory>
#include <vector>

class MORotate;
class PerformerGroup;
class ToolPanel;
class UAMultipleUndos;
class wxWindow;

// The rotate-path tool: turns the selected performers' pictures of the previous
// subset about their common centre into the current subset, as a preview of
// rotating moves that "Perform Rotation" installs. Closed otherwise, it leaves
// the drill as it found it.
class ToolRotatePath : public Tool, public ToolRPPanel::Link {
public:
    enum { TOOL_ID = 831, PICK_NAME = 831 };

    ToolRotatePath();
    ~ToolRotatePath() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    void OnMouseMotion(const VECTOR3& point) override;
    bool IsEditingCanvas() const override { return true; }
    bool HoldsUnacceptedWork() const override { return _pendingUndo != nullptr; }

    void SetPerformers(PerformerGroup* group);
    void ApplyRotation(float angle);
    void SetAngle(float angle) override;
    void PerformRotation() override;

    const WidgetRotate& GetRotateWidget() const { return _rotateWidget; }
    double GetRotateAngle() const override { return _rotateWidget.GetAngle(); }
    int GetMoveCount() const override { return static_cast<int>(_moves.size()); }

private:
    std::vector<std::shared_ptr<MORotate>> _moves;
    WidgetRotate _rotateWidget{0.0};
    PerformerGroup* _performers = nullptr;
    std::unique_ptr<UAMultipleUndos> _pendingUndo;
    ToolRPPanel* _rotatePanel = nullptr;
};
