/*
 * Holds the field canvas and a hidden print page, and passes view mode, zoom and repaint requests
 * on to the canvas. The constructor only makes the windows; Initialize has to follow to set up
 * drawing, aim the camera and add a set. Without a parent there is no canvas, and the methods then
 * leave drawing alone.
 */
#include "timeline/PanelMain.h"

#include "foundation/Ids.h"

#include "printing/DrillPanel.h"
#include "sets/DrillSetListSingleton.h"
#include "view/GL_Window.h"
#include "view/GUI.h"

#include <wx/app.h>
#include <wx/sizer.h>

PanelMain::PanelMain(wxWindow* parent) {
    if (parent == nullptr) {
        return;
    }
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panelMain");
    _glWindow = new GL_Window(this, GL_Window::DefaultAttributes(), -1, wxPoint(0, 0), wxSize(800, 600),
                              wxCLIP_CHILDREN | wxBORDER_NONE, "myGLCanvas");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(_glWindow, 1, wxEXPAND);
    SetSizer(sizer);
    _drillPanel = new DrillPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "drillPanel");
    _drillPanel->Hide();
}

void PanelMain::Initialize() {
    if (_glWindow == nullptr) {
        return;
    }
    // A context can be made current only once the canvas is really on screen.
    for (int i = 0; i < 100 && !_glWindow->IsShownOnScreen(); ++i) {
        wxTheApp->Yield(true);
    }
    wxTheApp->Yield(true);
    _glWindow->InitGL();
    Gui::Instance()->InitGL();
    // Centre the 2D view on the field now that the canvas knows its size.
    _glWindow->GetCamera()->LookAt(VECTOR3(0, 0, 0), VECTOR3(0, 0, 0));
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    sets->AddNewSet(8, -1, false, true);
    sets->SetCurrentSetAndCount(1, 0);
}

void PanelMain::SetViewMode(int mode) {
    // Close-up is kept as 3D, so that Zoom and callers of GetViewMode treat the two alike; the
    // camera below still gets the mode as asked.
    _viewMode = mode == cdz::kViewCloseUp ? cdz::kView3D : mode;
    // Render and print layout leave the camera as it was.
    if (_glWindow == nullptr || mode == cdz::kViewRender || mode == cdz::kViewPrintLayout) {
        return;
    }
    _glWindow->SetCameraMode(mode == cdz::kView3D || mode == cdz::kViewCloseUp ? mode : cdz::kView2D);
    Gui::Instance()->CreateField();
}

void PanelMain::UpdateView() {
    if (_glWindow != nullptr && _viewMode != cdz::kViewPrintLayout) {
        _glWindow->Refresh(false);
    }
}

void PanelMain::Zoom(float step) {
    if (_glWindow != nullptr &&
        (_viewMode == cdz::kView3D || _viewMode == cdz::kView2D || _viewMode == cdz::kViewRender)) {
        _glWindow->Zoom(step);
    }
}
