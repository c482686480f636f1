#pragma once

#include "forms/FormLine.h"
#include "foundation/Ids.h"
#include "tools/forms/ToolFormOf.h"

#include <memory>
#include <string>

class ToolFLPanel;

// The line tool: a press on the field starts a line of one dot and grabs its second
// end, which the drag pulls out; the panel edits the line afterwards.
class ToolFormLine : public ToolFormOf<FormLine> {
public:
    enum { TOOL_ID = cdz::kToolFormLine };

    ToolFormLine();
    ~ToolFormLine() override;

    ToolPanel* CreatePanel(wxWindow* parent) override;
    bool OnMouseDown(const VECTOR3& point) override;
    void StartNewForm();
    void BeginNewForm() override { StartNewForm(); }
};
