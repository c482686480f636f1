#pragma once

#include "foundation/WidgetRotate.h"
#include "tools/view/ToolPrPanel.h"
#include "view/Tool.h"

#include <string>

// Props on the field: boxes, cutouts with face pictures and 3D pit instruments,
// each carried by a performer of its own. The panel makes, shapes, combines, loads
// and saves them; on the field the tool outlines the selected props and, while a
// combined prop is edited part by part, lets the parts be picked, moved and turned.
class ToolProps : public Tool, public ToolPrPanel::Link {
public:
    static constexpr int kToolName = 823;

    ToolProps();
    ~ToolProps() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    void Draw(unsigned int renderMode) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void SetPickedNames(int count, const int* names) override;
    bool IsEditingCanvas() const override;
    void UpdateToolDisplay() override;

    void PlacePartWidget() override;
    void CapturePartMouse(bool capture) override;
    bool IsWidgetPicked() const { return _pickedNames.size() > 2; }
    bool IsCurrentPropPerformer(const std::string& name) const;
    ToolPrPanel* GetPropsPanel() const { return _propsPanel; }
    const WidgetRotate& GetPartWidget() const { return _partWidget; }

private:
    ToolPrPanel* _propsPanel = nullptr;
    WidgetRotate _partWidget{0.0};
};
