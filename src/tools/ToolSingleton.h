#pragma once

#include "foundation/Ids.h"
#include "view/CanvasTools.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class FrameAccess;
class Tool;
class ToolPanel;
class ToolWelcome;
class wxAuiManager;

// The tool dispatcher: knows the one active tool, creates a tool from its id, docks
// its panel as the pane "ToolPane" beside the field view, closes and deletes the
// previous tool, and keeps the tool mode that the field view and the toggle bar
// follow. The field view reaches the active tool only through it. The welcome tool
// is made once and kept; its pane "Welcome" is hidden while another tool is open.
// It is the model's tool hand-over while it exists, and the canvas's tools. GUI thread only.
// The program's own tool of an id, or null for an id it has none of. Defined in
// tools/catalog, which stands above the tool folders and so may know every tool;
// the dispatcher here knows tools only by this link.
std::unique_ptr<Tool> MakeStandardTool(int id);

class ToolSingleton : public CanvasTools {
public:
    static ToolSingleton* Instance();
    static ToolSingleton* GetInstance() { return Instance(); }
    static void DeleteInstance();
    static bool HasInstance();

    void SetAuiManager(wxAuiManager* manager) { _auiManager = manager; }
    void SetFrame(FrameAccess* frame) { _frame = frame; }
    FrameAccess* GetFrame() const { return _frame; }
    // The main view last shown (700 print layout, 701 3D, 702 2D).
    void SetViewMode(int mode) { _viewMode = mode; }
    int GetViewMode() const { return _viewMode; }

    // Makes the tool id active (0 and 899: the default tool). False while a switch is
    // under way, when the old tool's panel refuses to close, or for an unknown id.
    bool SetTool(int id) override;
    // Gives the open tool a new panel and captions the panes again: every text of theirs is
    // looked up once more (after a change of the interface language). A tool holding work not
    // yet accepted keeps it and gets only the new panel; any other is made anew. False, with
    // the tool as it was, when its panel refuses to close.
    bool ReopenTool();
    // While held, switching tools neither lays the panes out nor repaints the views: whoever
    // holds it does both once when it lets go (the frame, while it changes language).
    void HoldLayout(bool hold) { _layoutHeld = hold; }
    // Switches later, from the frame's event queue: for tools that close themselves.
    void PostSetTool(int id);
    int GetToolMode() const override { return _toolMode; }
    // Accepts 1100 to 1148.
    void SetToolMode(int mode);
    Tool* GetActiveTool() const override { return _activeTool; }
    int GetCurrentToolId() const override { return _toolId; }
    int GetToolId() const override { return _toolId; }
    bool IsToolActive() const override { return _toolId != 0 && !_busy; }
    bool IsCurrentTool(int id) const override { return _toolId == id && !_busy; }
    bool IsBusy() const { return _busy; }

    // Forwarded to the active tool while one is active.
    void Draw(unsigned int renderMode) override;
    // The active tool's field layer (see Tool::PrepareFieldLayer); 0 without.
    unsigned int PrepareFieldLayer() override;
    void DrawFieldLayer() override;
    void OnMouseMotion(double x, double y) override;
    bool ToolHasMouseCapture() const override;
    bool IsToolEditingCanvas() const override;
    void ClearPickedNames() override;
    // names[0] is the tool's own id; the tool hears the rest.
    void SetPickedNames(int count, const int* names) override;
    const std::vector<int>& GetPickedNames() const { return _pickedNames; }
    // Refreshes the active tool's panel, unless the show is playing.
    void UpdateToolDisplay() override;
    void UpdateToolDisplay(int toolId) override;
    void SetOverGroup(bool over) override;
    // The paths tool, when current, takes the performer whose path was clicked.
    void SetPathsPerformer(const std::string& name, int set, int subset) override;
    void TakeForm(int toolId, const std::shared_ptr<Form>& form) override;
    void ReleaseForm(int toolId, const std::string& formName) override;

    // Tests put a tool of their own in place of an id's tool (an empty maker restores it).
    using ToolMaker = std::function<std::unique_ptr<Tool>()>;
    void SetToolMaker(int id, ToolMaker maker);
    // Tools of the folders above this one (the print tools) join the table at start-up,
    // before the first switch to them; the flag is true when the tool stands in as the
    // default tool of its view. An empty maker takes an id out again.
    using RegisteredMaker = std::function<std::unique_ptr<Tool>(bool chosenAsDefault)>;
    static void RegisterTool(int id, RegisteredMaker maker);
    // The pane caption of a tool id, untranslated; empty for ids the dispatcher does not know.
    static const char* GetToolCaption(int id);
    // The editors that draw a studio on the field canvas (canvas, props, uniform, flag, drum).
    static bool IsStudioEditor(int id);
    // True while an editor opened from the print layout shows its studio in the page's place.
    bool IsStudioOverPage() const { return _studioOverPage; }

private:
    ToolSingleton();
    ~ToolSingleton() override;
    // The tool of an id as the table makes it, or null for an unknown id.
    std::unique_ptr<Tool> prv_CreateTool(int id, bool chosenAsDefault);
    // SetTool's body; reopen makes the open tool anew even when id names it.
    bool prv_SetTool(int id, bool reopen);
    // Docks the open tool's panel as the pane "ToolPane" under the tool's caption.
    void prv_DockPanel(ToolPanel* panel);
    // A new panel for the open tool, the tool and its work kept.
    bool prv_RemakePanel();
    void prv_LayOut();
    void prv_EnsureWelcome();
    void prv_ShowWelcome();
    // The reselected tool's mode: form tools form mode, the path tools path mode.
    void prv_ApplyReselectMode(int id);
    Tool* prv_CurrentTool(int toolId) const;

    wxAuiManager* _auiManager = nullptr;
    FrameAccess* _frame = nullptr;
    int _toolId = 0;
    // The tool in use: the one made for it (held here) or the welcome tool.
    std::unique_ptr<Tool> _ownedTool;
    Tool* _activeTool = nullptr;
    std::unique_ptr<ToolWelcome> _welcome;
    int _toolMode = cdz::kToolModePerformers;
    int _viewMode = 0;
    bool _studioOverPage = false;
    // Whether the open tool stands in as the default tool of its view (the print tools).
    bool _chosenAsDefault = false;
    bool _busy = false;
    bool _layoutHeld = false;
    std::vector<int> _pickedNames;
    std::map<int, ToolMaker> _makers;
};
