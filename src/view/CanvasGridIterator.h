#pragma once

#include <wx/string.h>

#include <vector>

class Gui;
class GlobalSettings;

// The grid lines of one axis of the field: major lines at the major distance
// through the alignment, minor lines between them, each handed out once per
// pass; the labels of the major lines and positions described in words.
// Axis 0 gives the y positions of the depth lines, axis 1 the x positions of
// the width lines, in field units.
class CanvasGridIterator {
public:
    CanvasGridIterator(Gui* gui, int axis);

    // Recomputes the lines from the current settings and rewinds. Settings that
    // would give no end of lines (no distance, absurd counts) give no lines.
    void Calculate();
    void Reset();
    bool HasNext() const { return _currentBig + 1 < _bigLines.size(); }
    float GetNext();
    bool HasNextSmall() const { return _currentSmall + 1 < _smallLines.size(); }
    float GetNextSmall();
    // The same positions on the canvas image (pixels around the image offset).
    float GetNextOnImage();
    float GetNextSmallOnImage();

    void GetGridMarkerPruned(wxString& text) const;
    void GetLabel(int index, wxString& text) const;
    void GetHumanReadable(float position, wxString& text, bool shortNames) const;

    const std::vector<float>& GetBigLines() const { return _bigLines; }
    const std::vector<float>& GetSmallLines() const { return _smallLines; }

private:
    float prv_ToImage(float value) const;
    void prv_CalculateBigValues();
    void prv_CalculateSmallValues();

    Gui* _gui;
    GlobalSettings* _settings;
    int _axis;
    int _pairIndex;
    unsigned int _currentBig = 0;
    unsigned int _currentSmall = 0;
    std::vector<float> _bigLines;
    std::vector<float> _smallLines;
    float _bigDistance = 0.0f;
    float _smallDistance = 0.0f;
    float _extent = 0.0f;
    float _start = 0.0f;
    bool _firstSmall = true;
    int _labelOffset = 0;
};
