#pragma once

#include "FieldMouse.h"
#include "app/PanelMain.h"
#include "view/GL_Window.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <string>

namespace cdz::test {

// A shown frame holding a main panel initialised as at start-up, so that its
// field canvas has its context, its camera and the renderer.
struct MainPanelFrame {
    // startBackgroundFile: where the canvas keeps its first frame's background, as at a start.
    explicit MainPanelFrame(const wxSize& size = wxSize(640, 480), const std::string& startBackgroundFile = {}) {
        frame = new wxFrame(nullptr, wxID_ANY, "Cadenzia", wxDefaultPosition, size);
        panel = new PanelMain(frame);
        if (GL_Window* canvas = panel->GetGLWindow()) {
            canvas->SetStartBackgroundFile(startBackgroundFile);
        }
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        panel->Initialize();
        canvas = panel->GetGLWindow();
    }

    // The window point (counted from the top) that shows a field point, as the last frame drew it.
    wxPoint WindowPoint(float x, float y) const { return FieldWindowPoint(canvas, x, y); }

    wxFrame* frame = nullptr;
    PanelMain* panel = nullptr;
    GL_Window* canvas = nullptr;
};

}  // namespace cdz::test
