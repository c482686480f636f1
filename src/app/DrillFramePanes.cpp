// The frame's panes: their windows, their groups shown and hidden together, and the layout.
#include "app/DrillFrame.h"

#include "app/InfoPanel.h"
#include "app/MainToolbar.h"
#include "app/ToggleToolbar.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"

#include <wx/log.h>

PanelMain* DrillFrame::CreatePanelMain() {
    wxLogStatus("DrillFrame::CreatePanelMain");
    _panelMain = new PanelMain(this);
    return _panelMain;
}

PanelTimeline* DrillFrame::CreatePanelTimeline() {
    _panelTimeline = new PanelTimeline(this);
    PerformerListSingleton::GetInstance()->SetTimeline(_panelTimeline);
    DrillSetListSingleton::GetInstance()->SetTimeline(_panelTimeline);
    if (_panelMain != nullptr) {
        _panelMain->SetTimeline(_panelTimeline);
    }
    return _panelTimeline;
}

MainToolbar* DrillFrame::CreateMainToolbar() {
    _mainToolbar = new MainToolbar(this);
    return _mainToolbar;
}

ToggleToolbar* DrillFrame::CreateToggleToolbar() {
    _toggleToolbar = new ToggleToolbar(this);
    return _toggleToolbar;
}

InfoPanel* DrillFrame::CreateInfoPanel() {
    _infoPanel = new InfoPanel(this);
    _infoPanel->SetSize(130, 170);
    return _infoPanel;
}

void DrillFrame::TogglePanes(int mask) {
    const auto toggle = [this](const wxString& name) {
        wxAuiPaneInfo& pane = _auiManager.GetPane(name);
        if (pane.IsOk()) {
            pane.Show(!pane.IsShown());
        }
    };
    const wxString toolPane =
        _tools != nullptr && _tools->IsCurrentTool(cdz::kToolWelcome) ? wxString("Welcome") : wxString("ToolPane");
    switch (mask) {
        case 16:
            toggle("Information");
            toggle(toolPane);
            break;
        case 64:
            toggle("tb");
            toggle("tbt");
            break;
        case 128:
            toggle("PanelTimeline");
            break;
        case 240: {
            const bool show = !_auiManager.GetPane("PanelTimeline").IsShown();
            for (const wxString& name : {wxString("PanelTimeline"), wxString("tb"), wxString("tbt"),
                                         wxString("Information"), toolPane}) {
                wxAuiPaneInfo& pane = _auiManager.GetPane(name);
                if (pane.IsOk()) {
                    pane.Show(show);
                }
            }
            break;
        }
        default:
            return;
    }
    _auiManager.Update();
    RefreshLayout();
}

void DrillFrame::RefreshLayout() {
    // The panes keep their places; the frame re-applies its size so that the canvas follows.
    SendSizeEvent();
}

void DrillFrame::HighlightTool(int id, bool highlight) {
    if (_mainToolbar != nullptr) {
        _mainToolbar->HighlightTool(id, highlight);
    }
}

void DrillFrame::UpdateUndoButtons() {
    if (_mainToolbar != nullptr) {
        _mainToolbar->UpdateUndoRedo();
    }
}

void DrillFrame::UpdateToggleToolbar() {
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SyncToggles();
    }
}

void DrillFrame::SetTitle(const wxString& title) {
    _titleWithoutMark = title;
    UpdateTitle();
}

void DrillFrame::UpdateTitle() {
    const bool edited = UndoSingleton::HasInstance() && !UndoSingleton::Instance()->IsSaved();
    const wxString shown = edited ? _titleWithoutMark + " *" : _titleWithoutMark;
    if (wxFrame::GetTitle() != shown) {
        wxFrame::SetTitle(shown);
    }
}
