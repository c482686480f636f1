/*
 * Keeps the installed hand-over in its ServiceSlot; while none is installed, Get answers with this
 * base class in performers mode.
 */
#include "foundation/ToolHandOver.h"

#include "foundation/Ids.h"
#include "foundation/ServiceSlot.h"

ToolHandOver& ToolHandOver::Get() { return ServiceSlot<ToolHandOver>::Get(); }

void ToolHandOver::Set(ToolHandOver* tools) { ServiceSlot<ToolHandOver>::Set(tools); }

int ToolHandOver::GetToolMode() const { return cdz::kToolModePerformers; }
