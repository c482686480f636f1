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
#include "foundation/Ids.h"
#include "view/CommandIds.h"
#include "view/GUI.h"
#include "view/PromptOver.h"
#include "view/Tool.h"

#include <wx/log.h>
#include <wx/menu.h>

#include <map>
#include <memory>
#include <vector>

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

void DrillFrame::ShowInterfaceLanguage() {
    // The drill stays as it is, with its undo steps, its current set and its selection: only
    // the windows that hold texts are made anew, and each looks its texts up again.
    wxLogStatus("DrillFrame::ShowInterfaceLanguage");
    // The frame gives the old bar back to its caller: it goes here.
    std::unique_ptr<wxMenuBar> oldMenuBar(GetMenuBar());
    CreateMenu();
    oldMenuBar.reset();
    if (wxMenuItem* lighting = _menuBar->FindItem(cdz::kCmdLighting)) {
        lighting->Check(Gui::Instance()->IsLighting());
    }
    prv_ReopenToolForLanguage();
    // The old windows go once the docking manager has laid out the new ones.
    std::vector<wxWindow*> replaced;
    const auto replace = [this, &replaced](const wxString& name, wxWindow* made) {
        wxAuiPaneInfo& pane = _auiManager.GetPane(name);
        replaced.push_back(pane.window);
        pane.Window(made);
    };
    InfoPanel* oldInfo = _infoPanel;
    std::map<DrillListener::Readout, wxString> readouts;
    for (auto readout : {Readout::Set, Readout::Tempo, Readout::SelectedCount, Readout::Scale}) {
        // A first label is looked up again by the new panel.
        if (oldInfo != nullptr && !oldInfo->ShowsFirstLabel(readout)) {
            readouts[readout] = oldInfo->GetReadoutText(readout);
        }
    }
    const bool positionShown = oldInfo != nullptr && !oldInfo->ShowsFirstLabel(Readout::PositionX);
    replace("tb", CreateMainToolbar());
    replace("tbt", CreateToggleToolbar());
    replace("Information", CreateInfoPanel());
    // The read-outs are the set list's own texts: the new panel shows them as they were.
    for (const auto& [readout, text] : readouts) {
        _infoPanel->OnReadoutChanged(readout, text);
    }
    // ... and those written in words are written again in the new language.
    if (_panelTimeline != nullptr) {
        _panelTimeline->ShowInterfaceLanguage();
    }
    _sets->RefreshTimeline();
    _performers->ShowSelectedCount();
    // The largest step is written again where there is one; elsewhere the panel's first label stands.
    _performers->RefreshLargestStep();
    if (positionShown) {
        // The last place under the pointer, told in the new language's words.
        wxString depth;
        const wxString width = Gui::Instance()->GetReadablePosition(_performers->GetSelectRectEnd(), depth, true);
        _sets->SetPositionText(width, depth);
    }
    if (_tools != nullptr) {
        _toggleToolbar->SetViewMode(_tools->GetViewMode());
        _toggleToolbar->SetToolMode(_tools->GetToolMode());
        if (_mainToolbar->GetButtons().count(_tools->GetCurrentToolId()) > 0) {
            _mainToolbar->HighlightTool(_tools->GetCurrentToolId(), true);
        }
    }
    _toggleToolbar->SetSelectionMode(Gui::Instance()->GetSelectionType());
    UpdateToggleToolbar();
    UpdateUndoButtons();
    _auiManager.Update();
    for (wxWindow* old : replaced) {
        if (old != nullptr) {
            old->Destroy();
        }
    }
    RefreshLayout();
    RefreshViews();
    // The toolkit may have drawn texts of the new tool panel where the panel stood before the
    // docking manager laid it out, over the time line and the read-outs below: once the change
    // is over, every pane but the field is painted again.
    CallAfter([this] {
        wxAuiPaneInfoArray& panes = _auiManager.GetAllPanes();
        for (size_t i = 0; i < panes.GetCount(); ++i) {
            if (panes[i].IsShown() && panes[i].window != nullptr && panes[i].name != "panelMain") {
                panes[i].window->Refresh();
            }
        }
    });
}

void DrillFrame::prv_ReopenToolForLanguage() {
    // An open tool's panel holds its texts: it is made anew so that it looks every text up
    // again. A tool holding work not yet accepted keeps it and gets a new panel; any other
    // closes (asking about work its panel keeps) and opens again as its command opens it.
    // The panes are laid out and the views painted once, by the caller.
    if (_tools == nullptr) {
        return;
    }
    const int id = _tools->GetCurrentToolId();
    _tools->HoldLayout(true);
    bool reopened = true;
    const Tool* active = _tools->GetActiveTool();
    if (active != nullptr && active->HoldsUnacceptedWork()) {
        reopened = _tools->ReopenTool();
    } else if (!_tools->SetTool(cdz::kToolDefault)) {
        reopened = false;
    } else if (_tools->GetCurrentToolId() == id) {
        // The default tool of the mode or the view (the paths, the print layout) stays open.
        _tools->ReopenTool();
    } else if (id != cdz::kToolWelcome && id != cdz::kToolDefault) {
        // A tool without a command of its own (the print tools) opens by its id alone.
        wxCommandEvent open(wxEVT_MENU, id == cdz::kToolRevert ? cdz::kCmdRevertPerformer : id);
        if (!ProcessWindowEvent(open)) {
            _tools->SetTool(id);
        }
    }
    _tools->HoldLayout(false);
    if (!reopened) {
        // The user kept unsaved work of the tool open: it says when the tool changes language.
        const char* caption = ToolSingleton::GetToolCaption(id);
        if (wxAuiPaneInfo& tool = _auiManager.GetPane("ToolPane"); tool.IsOk() && caption[0] != '\0') {
            tool.Caption(wxGetTranslation(caption));
            PromptOver(this)->ShowMessage(
                wxString::Format(_("The tool \"%s\" shows the new language once it is opened again."),
                                 wxGetTranslation(caption)),
                wxGetTranslation(caption), wxOK | wxICON_INFORMATION);
        }
    }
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
