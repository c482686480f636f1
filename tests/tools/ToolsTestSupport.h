#pragma once

#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "ScriptedPrompts.h"
#include "StartupFrame.h"
#include "TestHome.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/tooltip.h>

#include <functional>
#include <string>

namespace cdz::test {

// A started main frame in a fresh home, with scripted prompts; tools are opened
// through the frame's commands and driven through their panels' controls.
class ToolFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame = OpenStartupFrame(wxSize(980, 750), kFreshPerformers, &home);
        wxFileName::Mkdir(cdz::misc::GetDrillsDir(false), 0777, wxPATH_MKDIR_FULL);
        prompts = &ScriptedPrompts::Install();
    }
    void TearDown() override {
        ScriptedPrompts::Uninstall();
        CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }

    wxString Drills(const wxString& name) const { return cdz::misc::GetDrillsDir(true) + name; }

    // The panel of the tool the frame's command opens.
    template <class PanelType>
    PanelType* Open(int command) {
        wxCommandEvent open(wxEVT_MENU, command);
        frame->GetEventHandler()->ProcessEvent(open);
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        return tool != nullptr ? dynamic_cast<PanelType*>(tool->GetPanel()) : nullptr;
    }

    // The first child window of the panel that the test accepts.
    static wxWindow* Find(wxWindow* panel, const std::function<bool(wxWindow*)>& accept) {
        for (wxWindow* child : panel->GetChildren()) {
            if (accept(child)) {
                return child;
            }
            if (wxWindow* inner = Find(child, accept)) {
                return inner;
            }
        }
        return nullptr;
    }
    static wxWindow* FindByTip(wxWindow* panel, const wxString& start) {
        return Find(panel, [&](wxWindow* w) { return w->GetToolTipText().StartsWith(start); });
    }
    // A click on the control as the user makes it: the button event from the control itself.
    static void Click(wxWindow* control) {
        ASSERT_NE(control, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, control->GetId());
        click.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(click);
    }

    std::string home;
    DrillFrame* frame = nullptr;
    ScriptedPrompts* prompts = nullptr;
};

}  // namespace cdz::test
