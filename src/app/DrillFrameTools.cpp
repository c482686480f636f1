// The frame's commands that open tools, switch the tool mode, answer the tool
// pane's close button and the dispatcher's posted switches; with their update-UI rules.
#include "app/DrillFrame.h"

#include "app/FrameUtilities.h"
#include "foundation/Ids.h"
#include "view/CommandIds.h"
#include "app/MainToolbar.h"
#include "app/ToggleToolbar.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "tools/ToolForm.h"
#include "tools/ToolSingleton.h"
#include "tools/ToolSwitchPerformer.h"
#include "tools/forms/ToolFollowLeader.h"
#include "tools/forms/ToolFormArc.h"
#include "tools/forms/ToolFormBezier.h"
#include "tools/forms/ToolFormBlock.h"
#include "tools/forms/ToolFormCircle.h"
#include "tools/forms/ToolFormLine.h"
#include "tools/forms/ToolRotatePath.h"

#include <wx/aui/framemanager.h>

// The event's id is the payload: OnSetToolRequest hands it to SetTool as the tool to open, so a
// sender sets the tool id there and nothing else is read.
wxDEFINE_EVENT(EVT_SET_TOOL_REQUEST, wxCommandEvent);

namespace {
// Tool commands that only open their tool and refresh the views.
const int kOpenToolIds[] = {cdz::kToolSetProperties,       cdz::kToolCamera,        cdz::kToolShowManager,
                            cdz::kToolOrdering,            cdz::kToolFormClone,     cdz::kToolPerformerEditor,
                            cdz::kToolCanvasUsageMapping,  cdz::kToolUniformEditor, cdz::kToolFlagEditor,
                            cdz::kToolDrumEditor,          cdz::kToolOptions,       cdz::kToolDisplayOptions};
// The revert tool's command has an id of its own.
constexpr int kRevertCommand = cdz::kCmdRevertPerformer;

// The active tool as the given class, when the switch to it succeeded.
template <typename T>
T* SwitchedTo(ToolSingleton* tools, int id) {
    // SetTool runs before the cast, so GetActiveTool is asked after the switch. A missing tool
    // singleton, a refused switch and an active tool of another class all end as null, which is
    // why the callers test the result before they use the tool.
    return tools != nullptr && tools->SetTool(id) ? dynamic_cast<T*>(tools->GetActiveTool()) : nullptr;
}
}  // namespace

// Each command is bound for both the menu and the button event, so a menu item and a toolbar
// button with the same id reach one handler. The ids in kOpenToolIds share OnOpenTool, which reads
// the tool from the event; the table holds the commands that need a handler of their own.
void DrillFrame::prv_BindToolCommands() {
    for (int id : kOpenToolIds) {
        Bind(wxEVT_MENU, &DrillFrame::OnOpenTool, this, id);
        Bind(wxEVT_BUTTON, &DrillFrame::OnOpenTool, this, id);
    }
    const std::pair<int, void (DrillFrame::*)(wxCommandEvent&)> own[] = {
        {cdz::kToolNewPerformer, &DrillFrame::OnAddPerformerTool},
        {cdz::kToolGroups, &DrillFrame::OnGroupsTool},
        {cdz::kToolPerformerLabel, &DrillFrame::OnLabelsTool},
        {cdz::kToolPerformanceDetail, &DrillFrame::OnPerformanceDetailTool},
        {cdz::kToolCascade, &DrillFrame::OnCascadeTool},
        {cdz::kToolCanvasEditor, &DrillFrame::OnCanvasEditorTool},
        {cdz::kToolProps, &DrillFrame::OnPropsTool},
        {kRevertCommand, &DrillFrame::OnRevertTool},
        {cdz::kToolRender, &DrillFrame::OnRenderTool},
        {cdz::kToolFormBezier, &DrillFrame::OnMultiCurveTool},
        {cdz::kToolFormLine, &DrillFrame::OnLineTool},
        {cdz::kToolFormCircle, &DrillFrame::OnCircleTool},
        {cdz::kToolFormBlock, &DrillFrame::OnBlockTool},
        {cdz::kToolFormArc, &DrillFrame::OnArcTool},
        {cdz::kToolFollowLeader, &DrillFrame::OnFollowLeaderTool},
        {cdz::kToolRotatePath, &DrillFrame::OnRotatePathTool},
        {cdz::kToolSwitchPerformer, &DrillFrame::OnSwitchPerformerTool},
    };
    for (const auto& [id, handler] : own) {
        Bind(wxEVT_MENU, handler, this, id);
        Bind(wxEVT_BUTTON, handler, this, id);
    }
    // The casts give the braced list a single element type, int, which the loop needs to deduce
    // it; kRevertCommand is an int already. An id added here also needs a case in
    // OnUpdatePerformerCommands, or its enabled state is left alone.
    for (int id : {int(cdz::kCmdDeleteSelectedPerformers), int(cdz::kToolSwitchPerformer), int(cdz::kToolFollowLeader),
                   int(cdz::kToolRotatePath), int(cdz::kToolCascade), kRevertCommand}) {
        Bind(wxEVT_UPDATE_UI, &DrillFrame::OnUpdatePerformerCommands, this, id);
    }
    // Bound without an id, so requests for different tools all arrive at one handler.
    Bind(EVT_SET_TOOL_REQUEST, &DrillFrame::OnSetToolRequest, this);
    _auiManager.Bind(wxEVT_AUI_PANE_CLOSE, &DrillFrame::OnPaneClose, this);
}

void DrillFrame::ShowToolMode(int mode) {
    if (_toggleToolbar != nullptr) {
        _toggleToolbar->SetToolMode(mode);
    }
}

void DrillFrame::prv_UpdateMainView() {
    if (_panelMain != nullptr) {
        _panelMain->UpdateView();
    }
}

// With redraw true the main view alone is updated; with false RefreshViews is called instead. The
// result of SetTool is not looked at, so the views are brought up to date even when the switch is
// refused.
void DrillFrame::prv_OpenTool(int id, bool redraw) {
    if (_tools == nullptr) {
        return;
    }
    _tools->SetTool(id);
    if (redraw) {
        prv_UpdateMainView();
    } else {
        RefreshViews();
    }
}

void DrillFrame::OnOpenTool(wxCommandEvent& event) { prv_OpenTool(event.GetId(), false); }
void DrillFrame::OnAddPerformerTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolNewPerformer, true); }
void DrillFrame::OnGroupsTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolGroups, true); }
void DrillFrame::OnLabelsTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolPerformerLabel, true); }
void DrillFrame::OnPerformanceDetailTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolPerformanceDetail, true); }
void DrillFrame::OnCascadeTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolCascade, true); }
void DrillFrame::OnCanvasEditorTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolCanvasEditor, false); }
void DrillFrame::OnPropsTool(wxCommandEvent&) { prv_OpenTool(cdz::kToolProps, false); }

// The command id differs from the tool id here, so the event's id can't be passed on as OnOpenTool
// does; the tool is named outright.
void DrillFrame::OnRevertTool(wxCommandEvent&) {
    if (_tools != nullptr) {
        _tools->SetTool(cdz::kToolRevert);
    }
}

void DrillFrame::OnRenderTool(wxCommandEvent&) {
    if (_tools != nullptr) {
        _tools->SetTool(cdz::kToolRender);
    }
}

// The form tools start a new form at the cursor once they are open.
void DrillFrame::OnMultiCurveTool(wxCommandEvent&) {
    // The five form handlers keep one order: this call, the switch, the new form, then the redraw.
    // This call and the redraw happen even when the tool does not open.
    _sets->DeselectAllFormsExcept("");
    if (auto* tool = SwitchedTo<ToolFormBezier>(_tools, cdz::kToolFormBezier)) {
        tool->BeginNewForm();
    }
    prv_UpdateMainView();
}

void DrillFrame::OnLineTool(wxCommandEvent&) {
    _sets->DeselectAllFormsExcept("");
    if (auto* tool = SwitchedTo<ToolFormLine>(_tools, cdz::kToolFormLine)) {
        tool->StartNewForm();
    }
    prv_UpdateMainView();
}

void DrillFrame::OnCircleTool(wxCommandEvent&) {
    _sets->DeselectAllFormsExcept("");
    if (auto* tool = SwitchedTo<ToolFormCircle>(_tools, cdz::kToolFormCircle)) {
        tool->StartNewForm();
    }
    prv_UpdateMainView();
}

void DrillFrame::OnBlockTool(wxCommandEvent&) {
    _sets->DeselectAllFormsExcept("");
    if (auto* tool = SwitchedTo<ToolFormBlock>(_tools, cdz::kToolFormBlock)) {
        tool->BeginNewForm();
    }
    prv_UpdateMainView();
}

void DrillFrame::OnArcTool(wxCommandEvent&) {
    _sets->DeselectAllFormsExcept("");
    if (auto* tool = SwitchedTo<ToolFormArc>(_tools, cdz::kToolFormArc)) {
        tool->BeginNewForm();
    }
    prv_UpdateMainView();
}

// Set 1 with subset 0 is the one starting point that has nothing before it. Set 1 with subset 1
// gives true, and so does set 2 with subset 0.
bool DrillFrame::prv_HasPreviousPosition() const {
    int subset = 0;
    const int set = _sets->GetCurrentSet(&subset);
    return set > 1 || subset > 0;
}

void DrillFrame::OnFollowLeaderTool(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    // The same condition that enables the command in OnUpdatePerformerCommands is tested again
    // here, as the selection or the set may differ by the time the command runs. Leaving early
    // keeps the current tool open and hands no empty group to CreateNewPath.
    if (selection == nullptr || selection->GetCount() == 0 || !prv_HasPreviousPosition()) {
        return;
    }
    if (auto* tool = SwitchedTo<ToolFollowLeader>(_tools, cdz::kToolFollowLeader)) {
        tool->CreateNewPath(selection);
    }
    prv_UpdateMainView();
}

void DrillFrame::OnRotatePathTool(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    // Same guard as for the follow-leader tool; the null test has to come before GetCount.
    if (selection == nullptr || selection->GetCount() == 0 || !prv_HasPreviousPosition()) {
        return;
    }
    if (auto* tool = SwitchedTo<ToolRotatePath>(_tools, cdz::kToolRotatePath)) {
        tool->SetPerformers(selection);
    }
    prv_UpdateMainView();
}

void DrillFrame::OnSwitchPerformerTool(wxCommandEvent&) {
    PerformerGroup* selection = _performers->GetSelection(false);
    // Unlike the two path tools above, this one asks for no previous position, so it can open in
    // the first set.
    if (selection == nullptr || selection->GetCount() == 0) {
        return;
    }
    if (auto* tool = SwitchedTo<ToolSwitchPerformer>(_tools, cdz::kToolSwitchPerformer)) {
        tool->SetSelection(selection);
    }
    prv_UpdateMainView();
}

// Handles a change of mode in a fixed order: leave or enter the paths tool, drop a half-placed
// form, then set the mode and redraw. The command's id is itself the mode.
void DrillFrame::OnToolMode(wxCommandEvent& event) {
    const int mode = event.GetId();
    if (_tools != nullptr) {
        // The paths tool belongs to the paths mode, so choosing another mode while it is open puts
        // the welcome tool in its place. Other tools stay open through a mode change.
        if (mode != cdz::kToolModePaths && _tools->IsCurrentTool(cdz::kToolPaths)) {
            _tools->SetTool(cdz::kToolWelcome);
        }
        if (mode == cdz::kToolModePaths) {
            _tools->SetTool(cdz::kToolPaths);
        }
        // Read after the switches above, so that it names the tool that is active now and not the
        // one being left.
        const int current = _tools->GetCurrentToolId();
        // The test relies on the form tools having consecutive ids from kToolFormBezier to
        // kToolFormClone; renumbering them or putting another tool between them changes what is
        // matched. The cast below still gives null for a tool that is no ToolForm.
        if (mode != cdz::kToolModeForms && current >= cdz::kToolFormBezier && current <= cdz::kToolFormClone) {
            auto* tool = dynamic_cast<ToolForm*>(_tools->GetActiveTool());
            // A form that is no longer being placed is kept; one still in progress is reset when
            // the forms mode is left.
            if (tool != nullptr && tool->IsPlacing()) {
                tool->ResetCurrentForm();
            }
        }
    }
    SetToolMode(mode);
    prv_UpdateMainView();
}

void DrillFrame::OnSetToolRequest(wxCommandEvent& event) {
    if (_tools != nullptr) {
        _tools->SetTool(event.GetId());
    }
}

void DrillFrame::OnPaneClose(wxAuiManagerEvent& event) {
    wxAuiPaneInfo* pane = event.GetPane();
    // Skipping leaves other panes to the normal close handling. The tool pane goes the same way
    // while there is no tool singleton.
    if (pane == nullptr || pane->name != "ToolPane" || _tools == nullptr) {
        event.Skip();
        return;
    }
    // The pane stays; closing it means going back to the default tool.
    event.Veto();
    // Mode and tool are both read before SetTool, which replaces the current tool and would spoil
    // the comparison below.
    const int mode = _tools->GetToolMode();
    const int tool = _tools->GetCurrentToolId();
    // SetTool stands first, so it runs whatever the mode is. If the paths tool was open in paths
    // mode, the mode falls back to performers; if another tool was open in paths mode, the mode
    // stays.
    if (_tools->SetTool(cdz::kToolDefault) && mode == cdz::kToolModePaths && tool == cdz::kToolPaths) {
        _tools->SetToolMode(cdz::kToolModePerformers);
    }
    RefreshViews();
}

void DrillFrame::OnUpdatePerformerCommands(wxUpdateUIEvent& event) {
    PerformerGroup* selection = _performers != nullptr ? _performers->GetSelection(false) : nullptr;
    // A missing performer list or selection counts as zero, which disables the commands that
    // depend on a selection.
    const int count = selection != nullptr ? int(selection->GetCount()) : 0;
    switch (event.GetId()) {
        case cdz::kCmdDeleteSelectedPerformers:
        case kRevertCommand:
            EnableUpdateUI(event, count > 0);
            break;
        case cdz::kToolSwitchPerformer:
            // Switching takes at least two performers: a count of 1 disables it, 2 enables it.
            EnableUpdateUI(event, count > 1);
            break;
        case cdz::kToolFollowLeader:
        case cdz::kToolRotatePath:
            EnableUpdateUI(event, count > 0 && prv_HasPreviousPosition());
            break;
        case cdz::kToolCascade:
            // Cascade ignores the selection and needs a later set to follow: with 5 sets it is
            // enabled at set 4 and disabled at set 5.
            EnableUpdateUI(event, _sets->GetCurrentSet() < _sets->GetNumberOfSets());
            break;
        default:
            break;
    }
    // Runs for each of these events whatever the id, so the undo buttons are kept current along
    // with the performer commands.
    UpdateUndoButtons();
}
