/*
 * Keeps one tool open at a time and switches between tools by id. A switch first settles which
 * tool a default id means, then closes the old panel and deletes its tool, swaps the main view if
 * a studio editor comes or goes, and at last makes the new tool and docks its panel. A busy flag
 * covers the whole switch: a nested request is refused, and the drawing, mouse and pick calls find
 * no tool until it is over. The frame and the pane manager may both be absent, in which case tools
 * are switched without panels.
 */
#include "tools/ToolSingleton.h"

#include "view/FrameAccess.h"
#include "forms/Form.h"
#include "foundation/DebugTextStream.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "performers/PerformerListSingleton.h"
#include "view/Tool.h"
#include "tools/PathsToolLink.h"
#include "tools/ToolForm.h"
#include "widgets/ToolPanel.h"
#include "tools/ToolWelcome.h"

#include <wx/aui/framemanager.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {
// Null before the first call of Instance and again after DeleteInstance, so a later Instance call
// makes a new dispatcher.
ToolSingleton* gToolSingleton = nullptr;

// Clears the busy flag on every way out of a switch.
struct BusyGuard {
    explicit BusyGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~BusyGuard() { _flag = false; }
    bool& _flag;
};

// Relies on the form tool ids being one unbroken range. An id numbered between the two ends counts
// as a form tool, and one outside them does not switch to form mode.
bool IsFormToolId(int id) { return id >= cdz::kToolFormBezier && id <= cdz::kToolFormClone; }

// Outlives every dispatcher: the makers are registered once per program.
std::map<int, ToolSingleton::RegisteredMaker>& RegisteredMakers() {
    // Made on first use, so a file that registers its tool during static initialisation finds the
    // map ready, whatever the order of the files.
    static std::map<int, ToolSingleton::RegisteredMaker> makers;
    return makers;
}
}  // namespace

ToolSingleton* ToolSingleton::Instance() {
    if (gToolSingleton == nullptr) {
        gToolSingleton = new ToolSingleton;
    }
    return gToolSingleton;
}

void ToolSingleton::DeleteInstance() {
    // The pointer is cleared after the delete, so code that runs during the destructor still finds
    // this dispatcher instead of making a second one.
    delete gToolSingleton;
    gToolSingleton = nullptr;
}

bool ToolSingleton::HasInstance() { return gToolSingleton != nullptr; }

ToolSingleton::ToolSingleton() { ToolHandOver::Set(this); }

ToolSingleton::~ToolSingleton() {
    // Closes the open tool in the usual way, which uses the frame and the pane manager, so both
    // must still be alive if they are set. In the print layout this opens the print tool, which is
    // then deleted below.
    SetTool(cdz::kToolDefault);
    // A tool that would not close goes with the dispatcher; its panel stays with the window tree.
    _activeTool = nullptr;
    _ownedTool.reset();
    _welcome.reset();
    // Withdrawn only if it is still this object, so a hand-over set by someone else in the
    // meantime stays.
    if (&ToolHandOver::Get() == this) {
        ToolHandOver::Set(nullptr);
    }
}

// wxTRANSLATE only marks the text for the catalogue; callers translate it when they show it. The
// empty string also serves as the test for an unknown id in prv_SetTool, so a new tool needs an
// entry here even if its maker is registered. The welcome tool has none because it is tested for
// by id.
const char* ToolSingleton::GetToolCaption(int id) {
    switch (id) {
        case cdz::kToolRender: return wxTRANSLATE("Render to Video");
        case cdz::kToolNewPerformer: return wxTRANSLATE("New Performers");
        case cdz::kToolPrintMode: return wxTRANSLATE("Print Mode");
        case cdz::kToolGroups: return wxTRANSLATE("Groups");
        case cdz::kToolSetProperties: return wxTRANSLATE("Set Properties");
        case cdz::kToolCanvasEditor: return wxTRANSLATE("Canvas Editor");
        case cdz::kToolCamera: return wxTRANSLATE("Camera");
        case cdz::kToolShowManager: return wxTRANSLATE("Show Manager");
        case cdz::kToolOrdering: return wxTRANSLATE("Ordering");
        case cdz::kToolFormBezier: return wxTRANSLATE("Curve Tool");
        case cdz::kToolFormLine: return wxTRANSLATE("Line Tool");
        case cdz::kToolFormCircle: return wxTRANSLATE("Circle Tool");
        case cdz::kToolFormBlock: return wxTRANSLATE("Block Tool");
        case cdz::kToolFormArc: return wxTRANSLATE("Arc Tool");
        case cdz::kToolFormClone: return wxTRANSLATE("Clone Tool");
        case cdz::kToolPerformanceDetail: return wxTRANSLATE("Performance Detail");
        case cdz::kToolPerformerLabel: return wxTRANSLATE("Performer Label");
        case cdz::kToolRevert: return wxTRANSLATE("Revert To...");
        case cdz::kToolProps: return wxTRANSLATE("Create & Edit Props");
        case cdz::kToolSwitchPerformer: return wxTRANSLATE("Switch Performers");
        case cdz::kToolPerformerEditor: return wxTRANSLATE("Performer Editor");
        case cdz::kToolFollowLeader: return wxTRANSLATE("Follow the Leader");
        case cdz::kToolRotatePath: return wxTRANSLATE("Rotate Path");
        case cdz::kToolCascade: return wxTRANSLATE("Cascade Stepoff/Halt");
        case cdz::kToolCanvasUsageMapping: return wxTRANSLATE("Canvas Usage Mapping");
        case cdz::kToolPrintTxtCtrl: return wxTRANSLATE("Text Boxes");
        case cdz::kToolPrintArrow: return wxTRANSLATE("Arrows");
        case cdz::kToolPrintDotSheet: return wxTRANSLATE("Dot Sheets");
        case cdz::kToolUniformEditor: return wxTRANSLATE("Uniform Editor");
        case cdz::kToolFlagEditor: return wxTRANSLATE("Flag Editor");
        case cdz::kToolDrumEditor: return wxTRANSLATE("Drum Editor");
        case cdz::kToolOptions: return wxTRANSLATE("Options");
        case cdz::kToolDisplayOptions: return wxTRANSLATE("Display Options");
        case cdz::kToolPaths: return wxTRANSLATE("Paths");
        default: return "";
    }
}

void ToolSingleton::SetToolMaker(int id, ToolMaker maker) {
    if (maker) {
        _makers[id] = std::move(maker);
    } else {
        _makers.erase(id);
    }
}

void ToolSingleton::RegisterTool(int id, RegisteredMaker maker) {
    if (maker) {
        RegisteredMakers()[id] = std::move(maker);
    } else {
        RegisteredMakers().erase(id);
    }
}

// A maker set on this dispatcher wins over a registered one, and that wins over the standard
// table. The first match is final: if it returns null, the next source is not tried. Only
// registered makers hear whether the tool was chosen as the default.
std::unique_ptr<Tool> ToolSingleton::prv_CreateTool(int id, bool chosenAsDefault) {
    auto made = _makers.find(id);
    if (made != _makers.end()) {
        return made->second();
    }
    auto registered = RegisteredMakers().find(id);
    if (registered != RegisteredMakers().end()) {
        return registered->second(chosenAsDefault);
    }
    return MakeStandardTool(id);
}

// The pane is added only on the call that makes the tool, because later calls return at the top.
// Frame and pane manager must therefore be set before the first switch, or the welcome tool stays
// without a panel.
void ToolSingleton::prv_EnsureWelcome() {
    if (_welcome != nullptr) {
        return;
    }
    _welcome = std::make_unique<ToolWelcome>();
    if (_frame == nullptr || _auiManager == nullptr) {
        return;
    }
    ToolPanel* panel = _welcome->CreatePanel(_frame->GetFrameWindow());
    _auiManager->AddPane(panel, wxAuiPaneInfo()
                                    .Name("Welcome")
                                    .Caption(_("Welcome"))
                                    .Left()
                                    .Position(0)
                                    .MinSize(ToolPanel::kWidth, 150)
                                    .DestroyOnClose(true)
                                    .Floatable(false)
                                    .Resizable(false)
                                    .CloseButton(false));
    _auiManager->GetPane("Welcome").Show();
}

bool ToolSingleton::SetTool(int id) { return prv_SetTool(id, false); }

void ToolSingleton::prv_ShowWelcome() {
    // Captioned whenever it shows, in the interface language of the moment.
    if (_auiManager != nullptr) {
        // GetPane gives an empty pane description for a name it does not know, and IsOk tells the
        // two apart.
        if (wxAuiPaneInfo& welcome = _auiManager->GetPane("Welcome"); welcome.IsOk()) {
            welcome.Caption(_("Welcome")).Show();
        }
    }
}

bool ToolSingleton::ReopenTool() {
    wxLogStatus("ToolSingleton::ReopenTool: %i", _toolId);
    // The welcome panel holds no text of its own: only the caption above it changes.
    if (_toolId == 0 || _toolId == cdz::kToolWelcome) {
        prv_ShowWelcome();
        prv_LayOut();
        // The caption is renewed in either case; the result only tells whether a switch is under
        // way.
        return !_busy;
    }
    if (_activeTool != nullptr && _activeTool->HoldsUnacceptedWork()) {
        return prv_RemakePanel();
    }
    // The reopen flag gets past the early return for an unchanged id and keeps the tool's standing
    // as the default tool.
    return prv_SetTool(_toolId, true);
}

bool ToolSingleton::prv_RemakePanel() {
    if (_busy) {
        return false;
    }
    BusyGuard busy(_busy);
    // Read before the panel closes, because the pane is looked up by this pointer afterwards.
    ToolPanel* old = _activeTool->GetPanel();
    if (!_activeTool->ClosePanel()) {
        wxLogStatus("ToolSingleton::ReopenTool: the panel of tool %i stays open", _toolId);
        return false;
    }
    if (_auiManager != nullptr && old != nullptr) {
        // Detached before the new panel is docked, since both use the name "ToolPane" and a pane
        // name must be unique within its manager.
        _auiManager->DetachPane(old);
    }
    if (_frame != nullptr) {
        prv_DockPanel(_activeTool->CreatePanel(_frame->GetFrameWindow()));
    }
    prv_LayOut();
    if (_frame != nullptr && !_layoutHeld) {
        _frame->RefreshViews();
    }
    return true;
}

// Caption and close button are taken from _toolId, so the id must already be that of the tool
// whose panel is docked. The print mode pane gets no close button.
void ToolSingleton::prv_DockPanel(ToolPanel* panel) {
    if (_auiManager == nullptr || panel == nullptr) {
        return;
    }
    wxAuiPaneInfo pane;
    pane.DefaultPane()
        .Name("ToolPane")
        .Left()
        .Position(0)
        .MinSize(ToolPanel::kWidth, 150)
        .Floatable(false)
        .Resizable(false)
        .CloseButton(_toolId != cdz::kToolPrintMode)
        .Caption(wxGetTranslation(GetToolCaption(_toolId)));
    _auiManager->AddPane(panel, pane);
}

// Adding, hiding or detaching a pane only records the change; it shows on screen after Update.
void ToolSingleton::prv_LayOut() {
    if (_auiManager != nullptr && !_layoutHeld) {
        _auiManager->Update();
    }
}

// When it returns false because of a running switch, an unknown id or a panel that refuses to
// close, the old tool is still open. When the maker gives no tool, the old one is already gone and
// the welcome tool is open instead.
bool ToolSingleton::prv_SetTool(int id, bool reopen) {
    wxLogStatus("ToolSingleton::SetTool: %i", id);
    // Tested before the guard is made: the guard clears the flag when it ends, which would release
    // the outer switch too early.
    if (_busy) {
        return false;
    }
    const int oldId = _toolId;
    BusyGuard busy(_busy);

    // A tool chosen directly is not the default, but a tool made anew keeps what it was.
    bool chosenAsDefault = reopen && _chosenAsDefault;
    // The print page comes first, then paths mode, and only then the welcome tool. For example,
    // closing a flag editor opened from the print layout leads to the print tool, because
    // _studioOverPage still stands for the page while the canvas is shown. A request for the
    // welcome tool itself is treated the same way.
    if (id == cdz::kToolDefault || id == cdz::kToolWelcome) {
        if (_viewMode == cdz::kViewPrintLayout || _studioOverPage) {
            id = cdz::kToolPrintMode;
            chosenAsDefault = true;
        } else if (_toolMode == cdz::kToolModePaths) {
            id = cdz::kToolPaths;
        } else {
            id = cdz::kToolWelcome;
        }
    }
    // An id outside the table would leave the dispatcher without a tool.
    if (id != cdz::kToolWelcome && GetToolCaption(id)[0] == '\0' && _makers.count(id) == 0) {
        wxLogError("ToolSingleton::SetTool unknown tool id %i", id);
        return false;
    }

    // Made ahead of every switch, so that the welcome tool can stand in if the new tool cannot be
    // made.
    prv_EnsureWelcome();
    if (_auiManager != nullptr && _frame != nullptr) {
        wxAuiPaneInfo& information = _auiManager->GetPane("Information");
        // The call is a toggle, so it is made only while the pane is hidden.
        if (information.IsOk() && !information.IsShown()) {
            _frame->TogglePanes(16);
        }
    }
    if (_toolId == cdz::kToolWelcome) {
        if (id == cdz::kToolWelcome) {
            return true;
        }
        if (_auiManager != nullptr) {
            wxAuiPaneInfo& welcome = _auiManager->GetPane("Welcome");
            if (welcome.IsOk()) {
                welcome.Hide();
            }
        }
    }
    if (_activeTool != nullptr) {
        // Also reached when a default id has been resolved to the tool already open. The tool and
        // its panel stay, and only the display and the mode are renewed.
        if (id == _toolId && !reopen) {
            wxLogStatus("ToolSingleton::SetTool: New tool is same as old tool.");
            if (!PerformerListSingleton::GetInstance()->IsPlaying()) {
                _activeTool->UpdateToolDisplay();
            }
            prv_ApplyReselectMode(id);
            return true;
        }
        if (_toolId != cdz::kToolWelcome) {
            ToolPanel* panel = _activeTool->GetPanel();
            // Asked before the tool is touched, so that a refusal leaves tool, id and panel in
            // place.
            if (!_activeTool->ClosePanel()) {
                wxLogStatus("ToolSingleton::SetTool: Closing old tool failed. %i", _toolId);
                return false;
            }
            if (_auiManager != nullptr && panel != nullptr) {
                _auiManager->DetachPane(panel);
            }
            // Whatever the tool's destructor asks of the dispatcher finds no tool in use.
            _activeTool = nullptr;
            _ownedTool.reset();
        }
        // For the welcome tool only the pointer is dropped; _welcome keeps the object for the next
        // time.
        _activeTool = nullptr;
    }

    // A studio is drawn on the field canvas, which the print layout hides: an editor opened
    // there shows the canvas in the page's place, and the page comes back after it.
    if (_frame != nullptr) {
        // Going straight from one studio editor to another leaves _studioOverPage set, so the page
        // returns only when a tool that is no studio editor opens.
        if (IsStudioEditor(id) && _viewMode == cdz::kViewPrintLayout) {
            _studioOverPage = true;
            _frame->SetViewMode(cdz::kView2D, false);
        } else if (!IsStudioEditor(id) && _studioOverPage) {
            _studioOverPage = false;
            _frame->SetViewMode(cdz::kViewPrintLayout, false);
        }
    }

    // Set before the mode and the panel: SetToolMode checks the id to see whether the paths tool
    // is being left, and prv_DockPanel takes the caption from it.
    _toolId = id;
    wxString caption;
    if (id == cdz::kToolWelcome) {
        _activeTool = _welcome.get();
        prv_ShowWelcome();
    } else {
        if (IsFormToolId(id)) {
            // The mode changes before the maker runs, so a form tool is created with form mode
            // already in force.
            SetToolMode(cdz::kToolModeForms);
        }
        _ownedTool = prv_CreateTool(id, chosenAsDefault);
        _activeTool = _ownedTool.get();
        _chosenAsDefault = chosenAsDefault;
        if (_activeTool == nullptr) {
            // Never without a tool: the welcome tool stands in.
            wxLogError("ToolSingleton::SetTool no tool made for id %i", id);
            _toolId = cdz::kToolWelcome;
            _activeTool = _welcome.get();
            prv_ShowWelcome();
            if (_auiManager != nullptr) {
                _auiManager->Update();
            }
            return false;
        }
        caption = wxGetTranslation(GetToolCaption(id));
        // The frame's window is the parent of the panel, so without a frame the tool works without
        // one.
        if (_frame != nullptr && _auiManager != nullptr) {
            prv_DockPanel(_activeTool->CreatePanel(_frame->GetFrameWindow()));
        }
    }

    wxLogStatus("ToolSingleton::SetTool: %s", caption);
    if (_frame != nullptr) {
        // Off first, then on: when a tool is reopened both ids are the same, and this order leaves
        // it highlighted.
        _frame->HighlightTool(oldId, false);
        _frame->HighlightTool(id, true);
    }
    prv_LayOut();
    if (_frame != nullptr && !_layoutHeld) {
        _frame->RefreshViews();
    }
    return true;
}

bool ToolSingleton::IsStudioEditor(int id) {
    return id == cdz::kToolCanvasEditor || id == cdz::kToolProps || id == cdz::kToolUniformEditor ||
           id == cdz::kToolFlagEditor || id == cdz::kToolDrumEditor;
}

// Ids outside these two groups leave the mode as it is. On a first opening, prv_SetTool itself
// sets the mode for form tools only.
void ToolSingleton::prv_ApplyReselectMode(int id) {
    if (IsFormToolId(id)) {
        SetToolMode(cdz::kToolModeForms);
    } else if (id == cdz::kToolFollowLeader || id == cdz::kToolRotatePath || id == cdz::kToolCascade ||
               id == cdz::kToolPaths) {
        SetToolMode(cdz::kToolModePaths);
    }
}

// A direct SetTool from inside a tool would delete that tool while its own method is still
// running; from the queue, the method has returned by then. Without a frame the request is
// dropped.
void ToolSingleton::PostSetTool(int id) {
    if (_frame == nullptr) {
        return;
    }
    _frame->QueueToolRequest(id);
}

void ToolSingleton::SetToolMode(int mode) {
    // A mode out of range is reported and the old one stays.
    if (mode < cdz::kToolModeFirst || mode > cdz::kToolModeLast) {
        GetDebugTextStream() << "\nToolSingleton::SetToolMode mode is out of range\n";
        return;
    }
    const int oldMode = _toolMode;
    _toolMode = mode;
    if (_frame != nullptr) {
        _frame->ShowToolMode(mode);
    }
    // Leaving paths mode also closes the paths tool. The new mode is already stored, so the
    // default id cannot lead back to paths. During a switch the busy flag refuses this call, and
    // the tool being opened is kept.
    if (oldMode == cdz::kToolModePaths && _toolId == cdz::kToolPaths && mode != cdz::kToolModePaths) {
        SetTool(cdz::kToolDefault);
    }
    // Done even if the mode was this one already, so choosing it again renews the selection
    // bounds.
    if (mode == cdz::kToolModePerformers) {
        PerformerListSingleton::GetInstance()->UpdateSelectionBounds(true, true);
    } else if (mode == cdz::kToolModeForms) {
        GlobalSettings::Instance()->GetCurrentDisplaySettings().SetShowForms(true);
        if (_frame != nullptr) {
            _frame->UpdateToggleToolbar();
        }
    }
}

// IsToolActive is false during a switch, so a repaint that comes while a panel is closing draws
// nothing of the tool. The other forwarding methods rely on the same test.
void ToolSingleton::Draw(unsigned int renderMode) {
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->Draw(renderMode);
    }
}

unsigned int ToolSingleton::PrepareFieldLayer() {
    return IsToolActive() && _activeTool != nullptr ? _activeTool->PrepareFieldLayer() : 0;
}

void ToolSingleton::DrawFieldLayer() {
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->DrawFieldLayer();
    }
}

void ToolSingleton::OnMouseMotion(double x, double y) {
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->OnMouseMotion(VECTOR3(float(x), float(y), 0.0f));
    }
}

bool ToolSingleton::ToolHasMouseCapture() const {
    return IsToolActive() && _activeTool != nullptr && _activeTool->HasMouseCapture();
}

bool ToolSingleton::IsToolEditingCanvas() const {
    return IsToolActive() && _activeTool != nullptr && _activeTool->IsEditingCanvas();
}

void ToolSingleton::ClearPickedNames() {
    // The dispatcher's own list is emptied even when no tool can be told.
    _pickedNames.clear();
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->ClearPick();
    }
}

void ToolSingleton::SetPickedNames(int count, const int* names) {
    // Clearing first means that an empty or null pick still removes the earlier one. With names
    // {7, 3, 4} and count 3, the list keeps all three and the tool gets count 2 from the 3
    // onwards. With count 1 the tool gets count 0, and the pointer must not be read.
    ClearPickedNames();
    if (count <= 0 || names == nullptr) {
        return;
    }
    _pickedNames.assign(names, names + count);
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->SetPickedNames(count - 1, names + 1);
    }
}

void ToolSingleton::UpdateToolDisplay() {
    if (IsToolActive() && _activeTool != nullptr && !PerformerListSingleton::GetInstance()->IsPlaying()) {
        _activeTool->UpdateToolDisplay();
    }
}

// Null for another tool's id and during a switch. A dynamic_cast of null gives null, so callers
// need only one test.
Tool* ToolSingleton::prv_CurrentTool(int toolId) const { return IsCurrentTool(toolId) ? _activeTool : nullptr; }

void ToolSingleton::UpdateToolDisplay(int toolId) {
    if (prv_CurrentTool(toolId) != nullptr) {
        UpdateToolDisplay();
    }
}

void ToolSingleton::SetOverGroup(bool over) {
    if (IsToolActive() && _activeTool != nullptr) {
        _activeTool->SetOverGroup(over);
    }
}

void ToolSingleton::SetPathsPerformer(const std::string& name, int set, int subset) {
    // A tool that does not offer PathsToolLink, such as one from a maker set for this id, is
    // passed over.
    if (auto* paths = dynamic_cast<PathsToolLink*>(prv_CurrentTool(cdz::kToolPaths))) {
        paths->SetPerformer(PerformerListSingleton::GetInstance()->GetPerformerByName(name));
        paths->SetSetAndSubset(set, subset);
    }
}

// The result of SetTool is not needed, because the check below covers it: after a refused switch
// another tool is current, or the switch is still busy, and the form is not handed over. If the
// tool is already open, it takes the form without being made anew.
void ToolSingleton::TakeForm(int toolId, const std::shared_ptr<Form>& form) {
    SetTool(toolId);
    if (auto* tool = dynamic_cast<ToolForm*>(prv_CurrentTool(toolId))) {
        tool->SetForm(form);
    }
}

// Never opens a tool: the name is passed on only if that form tool is already the current one.
void ToolSingleton::ReleaseForm(int toolId, const std::string& formName) {
    if (auto* tool = dynamic_cast<ToolForm*>(prv_CurrentTool(toolId))) {
        tool->ReleaseForm(formName);
    }
}
