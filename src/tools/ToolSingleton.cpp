#include "tools/ToolSingleton.h"

#include "tools/ToolForm.h"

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
    _toolId = id == cdz::kToolDefault ? cdz::kToolWelcome : id;
    return true;
}

void ToolSingleton::SetToolMode(int mode) {
    if (mode >= 1100 && mode <= 1148) {
        _toolMode = mode;
    }
}

ToolSingleton::ToolSingleton() { ToolHandOver::Set(this); }

ToolSingleton::~ToolSingleton() { ToolHandOver::Set(nullptr); }

void ToolSingleton::Draw(unsigned int renderMode) {
    if (_activeTool != nullptr) {
        _activeTool->Draw(renderMode);
    }
}

bool ToolSingleton::ToolHasMouseCapture() const { return _activeTool != nullptr && _activeTool->HasMouseCapture(); }

void ToolSingleton::OnMouseMotion(double x, double y) {
    if (_activeTool != nullptr) {
        _activeTool->OnMouseMotion(x, y);
    }
}

void ToolSingleton::SetOverGroup(bool over) {
    if (_activeTool != nullptr) {
        _activeTool->SetOverGroup(over);
    }
}

Tool* ToolSingleton::prv_CurrentTool(int toolId) const { return _toolId == toolId ? GetActiveTool() : nullptr; }

void ToolSingleton::UpdateToolDisplay(int toolId) {
    if (Tool* tool = prv_CurrentTool(toolId)) {
        tool->UpdateToolDisplay();
    }
}

void ToolSingleton::TakeForm(int toolId, const std::shared_ptr<Form>& form) {
    SetTool(toolId);
    if (auto* tool = dynamic_cast<ToolForm*>(prv_CurrentTool(toolId))) {
        tool->SetForm(form);
    }
}

void ToolSingleton::ReleaseForm(int toolId, const std::string& formName) {
    if (auto* tool = dynamic_cast<ToolForm*>(prv_CurrentTool(toolId))) {
        tool->ReleaseForm(formName);
    }
}
