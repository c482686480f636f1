#pragma once

#include "forms/FormArc.h"
#include "foundation/Ids.h"
#include "tools/forms/ToolFormOf.h"

#include <memory>
#include <string>

class ToolFAPanel;

// The arc tool: a press on the field starts an arc, the drag pulls its end point
// (a half circle over the chord while placing), the panel edits the arc afterwards.
class ToolFormArc : public ToolFormOf<FormArc> {
public:
    enum { TOOL_ID = cdz::kToolFormArc };

    ToolFormArc();
    ~ToolFormArc() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void OnMouseMotion(const VECTOR3& point) override;
    void OnMouseUp(const VECTOR3& point) override;

    void BeginNewForm() override;

private:
    ToolFAPanel* prv_Panel() const;
};
