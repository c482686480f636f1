#include "foundation/ToolHandOver.h"

#include "foundation/Ids.h"

namespace {
ToolHandOver gDefaultToolHandOver;
ToolHandOver* gToolHandOver = &gDefaultToolHandOver;
}  // namespace

ToolHandOver& ToolHandOver::Get() { return *gToolHandOver; }

void ToolHandOver::Set(ToolHandOver* tools) { gToolHandOver = tools != nullptr ? tools : &gDefaultToolHandOver; }

int ToolHandOver::GetToolMode() const { return cdz::kToolModePerformers; }
