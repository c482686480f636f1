#include "tools/ToolSingleton.h"

#include "tools/ToolForm.h"
#include "tools/ToolPanel.h"
#include "tools/myStaticText.h"

#include <wx/aui/framemanager.h>
#include <wx/sizer.h>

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
    if (_toolId == cdz::kToolWelcome) {
        prv_DockWelcomePanel();
    }
    return true;
}

void ToolSingleton::prv_DockWelcomePanel() {
    auto* frame = dynamic_cast<wxWindow*>(_eventTarget);
    if (_auiManager == nullptr || frame == nullptr || _auiManager->GetPane("Welcome").IsOk()) {
        return;
    }
    auto* panel = new ToolPanel(frame);
    const wxString lines[] = {_("Welcome to Cadenzia"), wxEmptyString, _("Choose a tool from the tool bar"),
                              _("or the menus to design your drill."), wxEmptyString,
                              _("Drill > Add (Ctrl+N) adds a set;"), _("File > Open (Ctrl+O) opens a drill.")};
    for (const wxString& line : lines) {
        auto* text = new myStaticText(panel, wxID_ANY, line);
        if (&line == &lines[0]) {
            wxFont font = text->GetFont();
            font.SetWeight(wxFONTWEIGHT_BOLD);
            text->SetFont(font);
        }
        panel->GetMainSizer()->Add(text, 0, wxLEFT | wxRIGHT | wxTOP, 6);
    }
    _auiManager->AddPane(panel, wxAuiPaneInfo()
                                    .Name("Welcome")
                                    .Caption(_("Welcome"))
                                    .Left()
                                    .Row(0)
                                    .Position(2)
                                    .BestSize(150, 300)
                                    .MinSize(150, 120));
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
