#pragma once

#include "sets/SetCountRange.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <wx/event.h>

class CdzTextCtrl;
class mySkinRadioButton;
class myStaticText;

// The render-to-video tool: what to capture, at which frame size, from which
// view point and where to. Frame sizes and view points apply to the field view
// at once; the Render button itself has no action yet.
class ToolRender : public Tool {
public:
    ToolPanel* CreatePanel(wxWindow* parent) override;
};

class ToolRenderPanel : public ToolPanel {
public:
    explicit ToolRenderPanel(wxWindow* parent);
    ~ToolRenderPanel() override;
    void UpdateToolDisplay() override;

    void OnCaptureRange(wxCommandEvent& event);
    void OnCaptureSize(wxCommandEvent& event);
    void OnViewPoint(wxCommandEvent& event);
    void OnButtonChange(wxCommandEvent& event);
    void OnButtonRender(wxCommandEvent& event);

    // Choices by button id, as the radio handlers take them.
    void ChooseCaptureRange(int id);
    void ApplyCaptureSize(int id);
    void ChooseViewPoint(int id);
    void CopyPlaybackRange();
    void SetLocation(const wxString& folder);
    void UpdateLocationLabel();

    const SetCountRange& GetCaptureRange() const { return _captureRange; }
    wxString GetLocation() const { return _location; }
    wxString GetLocationLabel() const;
    wxString GetFileName() const;
    // The label of a folder: volume, "/.../" and the last folder past two levels, else the path.
    static wxString ShortenedLocation(const wxString& folder);

private:
    wxWindow* prv_Canvas() const;
    void prv_Select(int group, int id);

    SetCountRange _captureRange;
    int _rangeChoice = 1001;
    int _sizeChoice = 1002;
    wxSize _originalSize;
    wxString _location;
    mySkinRadioButton* _radios[11] = {};
    CdzTextCtrl* _fileName = nullptr;
    myStaticText* _locationLabel = nullptr;
};
