#pragma once

#include <wx/panel.h>

class GL_Window;

// The main panel around the field canvas (stand-in: the canvas, its
// initialisation and the view mode; the print-layout page comes with printing).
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

private:
    GL_Window* _glWindow = nullptr;
    int _viewMode = 702;
};
