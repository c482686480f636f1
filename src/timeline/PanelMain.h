#pragma once

// The main panel around the field canvas (stand-in: the view mode only).
class PanelMain {
public:
    int GetViewMode() const { return _viewMode; }
    void SetViewMode(int mode) { _viewMode = mode; }

private:
    int _viewMode = 702;
};
