#pragma once

#include "TestHome.h"
#include "app/DrillFrame.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Misc.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "tools/ToolSingleton.h"
#include "undo/UndoSingleton.h"
#include "view/GUI.h"

#include <wx/app.h>

#include <string>

namespace cdz::test {

// What a start-up frame begins without, besides the settings, the look, the sets and the undo stack.
enum StartupReset { kKeepPerformersAndTools = 0, kFreshPerformers = 1, kFreshTools = 2 };

// The main frame as at start-up in a fresh home: what an earlier test left in the
// program's singletons is dropped first, then the frame is shown and its field initialised.
// The fresh home's folder goes to home when asked for.
inline DrillFrame* OpenStartupFrame(const wxSize& size, int reset, std::string* home = nullptr) {
    const std::string fresh = FreshHome();
    if (home != nullptr) {
        *home = fresh;
    }
    cdz::misc::ForgetCdzDocumentsDir();
    GlobalSettings::DeleteInstance();
    Gui::DeleteInstance();
    UndoSingleton::DeleteInstance();
    if (reset & kFreshPerformers) {
        PerformerListSingleton::DestroyInstance();
    }
    DrillSetListSingleton::DeleteInstance();
    if (reset & kFreshTools) {
        ToolSingleton::DeleteInstance();
    }
    auto* frame = new DrillFrame(nullptr, wxID_ANY, "Cadenzia", wxPoint(0, 0), size);
    frame->Show();
    frame->GetPanelMain()->Initialize();
    return frame;
}

// A menu command to the frame, as its menu or accelerator sends it.
inline void SendFrameCommand(wxFrame* frame, int id, wxEventType type = wxEVT_MENU) {
    wxCommandEvent event(type, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// Destroys the frame unless the test already closed it, and lets the toolkit finish with it.
inline void CloseStartupFrame(DrillFrame* frame) {
    if (frame != nullptr && GetDrillFrame() == frame) {
        frame->Destroy();
    }
    wxTheApp->Yield();
}

}  // namespace cdz::test
