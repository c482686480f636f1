#include "tools/performers/ToolPerformerLabel.h"

#include "view/FrameAccess.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "undo/UAMultipleUndos.h"
#include "undo/UAPerformerLabel.h"
#include "view/MainView.h"
#include "tools/performers/ToolPLPanel.h"
#include "undo/UndoSingleton.h"
#include "view/GL_Window.h"

#include <algorithm>
#include <memory>

ToolPerformerLabel::ToolPerformerLabel() : Tool(false), _glWindow(FrameAccess::GetCanvas()) {}

ToolPerformerLabel::~ToolPerformerLabel() = default;

ToolPanel* ToolPerformerLabel::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPLPanel(parent, this);
    _panel = panel;
    panel->SetTool(this);
    panel->UpdateToolDisplay();
    if (auto* frame = dynamic_cast<FrameAccess*>(parent)) {
        frame->RefreshViews();
    }
    return panel;
}

void ToolPerformerLabel::ChangeLabelLength(float step) {
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(false);
    if (!selection) {
        return;
    }
    int subset = 0;
    const int set = DrillSetListSingleton::GetInstance()->GetCurrentSet(&subset);
    // Lengths are kept in hundredths of a field unit.
    const float change = step * 100.0f;
    auto group = std::make_unique<UAMultipleUndos>();
    for (int i = 0; i < selection->GetCount(); ++i) {
        std::shared_ptr<Performer> performer = selection->GetPerformerAt(i);
        if (!performer) {
            continue;
        }
        const float length = std::max(0.0f, performer->GetLabelLength(set, subset) + change);
        group->AddAction(new UAPerformerLabel(performer, set, subset));
        performer->SetLabelLength(length, set, subset);
    }
    UndoSingleton::GetInstance()->AddAction(group.release());
    if (_glWindow) {
        _glWindow->Refresh(false);
    }
}
