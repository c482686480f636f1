/*
 * Puts the frame into the 2D editor view when the panel is created and returns it to the plain 2D
 * view when the tool is destroyed.
 */
#include "tools/view/ToolCanvasEditor.h"

#include "tools/view/ToolCEPanel.h"
#include "view/FrameAccess.h"
#include "foundation/Ids.h"
#include "view/MainView.h"

ToolCanvasEditor::~ToolCanvasEditor() {
    // Without a frame or a main view there is nothing to restore.
    if (FrameAccess* frame = FrameAccess::Get()) {
        frame->ShowViewModeOnToggleToolbar(cdz::kView2D);
        if (frame->GetMainView() != nullptr) {
            frame->GetMainView()->SetViewMode(cdz::kView2D);
        }
    }
}

ToolPanel* ToolCanvasEditor::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolCEPanel(parent);
    _panel = panel;
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        frame->SetViewMode(cdz::kViewEditor2D, false);
    }
    return panel;
}
