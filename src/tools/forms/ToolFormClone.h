#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The clone tool (stand-in: the form it edits).
class ToolFormClone : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormClone };
};
