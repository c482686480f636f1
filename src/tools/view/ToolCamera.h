#pragma once

#include "foundation/VECTOR3.h"
#include "view/Tool.h"
#include "widgets/ToolPanel.h"

#include <string>

class Camera;
class FrameAccess;
class mySkinCheckBox;
class myStaticText;
class wxChoice;
class wxSkinButton;

// The camera tool: fixed viewpoints, five views of the user's own (kept in the
// settings) and following one performer. It draws nothing and takes no mouse.
class ToolCamera : public Tool {
public:
    // A fixed viewpoint and the view mode it needs.
    struct Preset {
        const char* caption;
        VECTOR3 eye;
        VECTOR3 focus;
        int viewMode;
    };
    static constexpr int kPresetCount = 6;
    static const Preset kPresets[kPresetCount];

    ToolPanel* CreatePanel(wxWindow* parent) override;

    // What the panel's buttons and the keys F5 .. F12 do: switch to the view the
    // viewpoint needs, then fly the camera there.
    static void ApplyPreset(FrameAccess* frame, int preset);
    static void RecallView(FrameAccess* frame, int slot);
    // The frame's keys: 70 .. 72 the first three presets, 73 .. 77 the user's views.
    static bool ApplyKey(FrameAccess* frame, int id);

private:
    static void prv_FlyTo(FrameAccess* frame, const VECTOR3& eye, const VECTOR3& focus, int viewMode);
};

class ToolCPanel : public ToolPanel {
public:
    static constexpr int kIdHome = 5122;
    static constexpr int kIdFirstPreset = 5100;
    static constexpr int kIdFirstUpdate = 6;
    static constexpr int kIdFirstRecall = 11;
    static constexpr int kIdFollow = 16;
    static constexpr int kIdPerformer = 17;

    explicit ToolCPanel(wxWindow* parent);
    ~ToolCPanel() override = default;

    void UpdateToolDisplay() override;
    void PopulatePerformerChoice();

    wxChoice* GetPerformerChoice() const { return _performerChoice; }
    mySkinCheckBox* GetFollowCheckBox() const { return _followCheckBox; }

    void OnButtonHome(wxCommandEvent& event);
    void OnButtonPreset(wxCommandEvent& event);
    void OnButtonUpdateView(wxCommandEvent& event);
    void OnCheckFollowPerformer(wxCommandEvent& event);
    void OnChoicePerformer(wxCommandEvent& event);

private:
    FrameAccess* prv_Frame() const;

    Camera* _camera = nullptr;
    myStaticText* _userDefinedLabel = nullptr;
    wxSkinButton* _recallButtons[5] = {};
    wxSkinButton* _updateButtons[5] = {};
    myStaticText* _selectPerformerLabel = nullptr;
    wxChoice* _performerChoice = nullptr;
    mySkinCheckBox* _followCheckBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
