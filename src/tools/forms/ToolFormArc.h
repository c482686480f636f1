#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The arc tool (stand-in: the form it edits).
class ToolFormArc : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormArc };
};
