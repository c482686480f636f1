#pragma once

#include "forms/FormCircle.h"
#include "foundation/Ids.h"
#include "tools/forms/ToolFormOf.h"

#include <memory>
#include <string>

class ToolFCPanel;

// The circle tool: a press on the field sets the centre of a circle of radius 0 and
// grabs its radius point, which the drag pulls out; the panel edits the circle afterwards.
class ToolFormCircle : public ToolFormOf<FormCircle> {
public:
    enum { TOOL_ID = cdz::kToolFormCircle };

    ToolFormCircle();
    ~ToolFormCircle() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void StartNewForm();
    void BeginNewForm() override { StartNewForm(); }
};
