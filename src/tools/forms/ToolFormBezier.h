#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The curve tool (stand-in: the form it edits).
class ToolFormBezier : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormBezier };
};
