#pragma once

class DrillPanel;
class GL_Window;
class wxWindow;

// The main panel around the field canvas and the print-layout page, as the
// windows inside and beside it see it: the view mode, the canvas, the page,
// and a repaint at the current time.
class MainView {
public:
    virtual ~MainView() = default;

    // The panel's own window.
    virtual wxWindow* GetViewWindow() = 0;

    virtual int GetViewMode() const = 0;
    virtual void SetViewMode(int mode) = 0;
    // Moves the performers to the current time and repaints.
    virtual void UpdateView() = 0;
    virtual GL_Window* GetGLWindow() = 0;
    virtual DrillPanel* GetDrillPanel() = 0;
};
