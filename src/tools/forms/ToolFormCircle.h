#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The circle tool (stand-in: the form it edits).
class ToolFormCircle : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormCircle };
};
