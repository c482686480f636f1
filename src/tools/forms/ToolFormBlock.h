#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The block tool (stand-in: the form it edits).
class ToolFormBlock : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormBlock };
};
