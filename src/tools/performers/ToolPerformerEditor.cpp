/*
 * Builds the editor's panel and, in the normal render pass, puts a highlight on the field at the
 * performer whose index the panel reports. The index is looked up in the current selection on each
 * draw.
 */
#include "tools/performers/ToolPerformerEditor.h"

#include "foundation/Painter.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "tools/performers/ToolPEPanel.h"

ToolPerformerEditor::ToolPerformerEditor() : Tool(false) {}

ToolPerformerEditor::~ToolPerformerEditor() = default;

ToolPanel* ToolPerformerEditor::CreatePanel(wxWindow* parent) {
    auto* panel = new ToolPEPanel(parent);
    _panel = panel;
    panel->SetTool(this);
    return panel;
}

void ToolPerformerEditor::Draw(unsigned int renderMode) {
    auto* panel = dynamic_cast<ToolPEPanel*>(GetPanel());
    if (renderMode != Painter::kRender || !panel || panel->GetCurrentIndex() == -1) {
        return;
    }
    PerformerGroup* selection = PerformerListSingleton::GetInstance()->GetSelection(true);
    // The index is the panel's and the list is the selection's, so the two can disagree; an index
    // past the end draws nothing.
    if (panel->GetCurrentIndex() >= selection->GetCount()) {
        return;
    }
    std::shared_ptr<Performer> performer = selection->GetPerformerAt(panel->GetCurrentIndex());
    if (!performer) {
        return;
    }
    Painter& painter = Painter::Get();
    const VECTOR3 at = performer->GetPosition();
    painter.Colour(1.0f, 1.0f, 1.0f);
    // Push and pop confine the translation to the highlight, so later drawing keeps its own
    // matrix.
    painter.PushMatrix();
    painter.Translate(at[0], at[1], at[2]);
    painter.DrawSelectionHighlight();
    painter.PopMatrix();
}
