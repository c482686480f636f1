/*
 * Creates the paths panel and forwards a performer, set and subset to it; calls that arrive before
 * CreatePanel are dropped, not remembered for later.
 */
#include "tools/forms/ToolPaths.h"

#include "tools/forms/ToolPPanel.h"

ToolPaths::ToolPaths() : Tool(false) {}

ToolPaths::~ToolPaths() = default;

ToolPanel* ToolPaths::CreatePanel(wxWindow* parent) {
    _pathsPanel = new ToolPPanel(parent);
    _panel = _pathsPanel;
    return _pathsPanel;
}

void ToolPaths::SetPerformer(std::shared_ptr<Performer> performer) {
    if (_pathsPanel != nullptr) {
        _pathsPanel->SetPerformer(std::move(performer));
    }
}

void ToolPaths::SetSetAndSubset(int set, int subset) {
    if (_pathsPanel != nullptr) {
        _pathsPanel->SetSetAndSubset(set, subset);
    }
}
