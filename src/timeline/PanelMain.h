#pragma once

#include "foundation/Ids.h"
#include <wx/panel.h>

class DrillPanel;
class GL_Window;

// The main panel around the field canvas (stand-in: the canvas, its
// initialisation and the view mode, and a hidden print-layout page that follows
// the current set; showing the page comes with printing).
class PanelMain : public wxPanel {
public:
    // Without a parent no window is made: only the view mode is kept.
    explicit PanelMain(wxWindow* parent = nullptr);

    void Initialize();
    int GetViewMode() const { return _viewMode; }
    void SetViewMode(int mode);
    void UpdateView();
    void Zoom(float step);
    GL_Window* GetGLWindow() { return _glWindow; }
    DrillPanel* GetDrillPanel() { return _drillPanel; }

private:
    GL_Window* _glWindow = nullptr;
    DrillPanel* _drillPanel = nullptr;
    int _viewMode = cdz::kView2D;
};
