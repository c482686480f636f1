#pragma once

#include "foundation/Ids.h"
#include "tools/ToolForm.h"

// The line tool (stand-in: the form it edits).
class ToolFormLine : public ToolForm {
public:
    enum { TOOL_ID = cdz::kToolFormLine };
};
