#include "tools/ToolSingleton.h"

namespace {
ToolSingleton* gToolSingleton = nullptr;
}

ToolSingleton* ToolSingleton::Instance() {
    if (gToolSingleton == nullptr) {
        gToolSingleton = new ToolSingleton;
    }
    return gToolSingleton;
}

void ToolSingleton::DeleteInstance() {
    delete gToolSingleton;
    gToolSingleton = nullptr;
}

bool ToolSingleton::SetTool(int id) {
    // 0 and 899 both open the welcome tool, the default of the field views.
    _toolId = id == 0 ? 899 : id;
    return true;
}

void ToolSingleton::SetToolMode(int mode) {
    if (mode >= 1100 && mode <= 1148) {
        _toolMode = mode;
    }
}
