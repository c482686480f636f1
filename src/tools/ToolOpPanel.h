#pragma once

#include "widgets/ToolPanel.h"

class AdministrationSettings;
class mySkinCheckBox;

// The options tool's panel: Auto Scroll, the two logging preferences and the
// operative status, which only the access code switches on.
class ToolOpPanel : public ToolPanel {
public:
    // The code that enables the operative status.
    static constexpr const char* kAccessCode = "MarchOn-2026!";

    explicit ToolOpPanel(wxWindow* parent);
    ~ToolOpPanel() override;

    void UpdateToolDisplay() override;

    void OnAutoScroll(wxCommandEvent& event);
    void OnSendLogs(wxCommandEvent& event);
    void OnAskToSendLogs(wxCommandEvent& event);
    void OnOperate(wxCommandEvent& event);

private:
    AdministrationSettings* _administration = nullptr;
    mySkinCheckBox* _autoScroll = nullptr;
    mySkinCheckBox* _sendLogs = nullptr;
    mySkinCheckBox* _askToSendLogs = nullptr;
    mySkinCheckBox* _operate = nullptr;
};
