#pragma once

#include "widgets/ToolPanel.h"

class Camera;
class FrameAccess;
class mySkinCheckBox;
class myStaticText;
class wxChoice;
class wxSkinButton;

// The camera panel: the tool's fixed viewpoints, the user's five views and the performer to follow.
class ToolCPanel : public ToolPanel {
public:
    static constexpr int kIdHome = 5122;
    static constexpr int kIdFirstPreset = 5100;
    static constexpr int kIdFirstUpdate = 6;
    static constexpr int kIdFirstRecall = 11;
    static constexpr int kIdFollow = 16;
    static constexpr int kIdPerformer = 17;

    // One button per fixed viewpoint of the tool.
    static constexpr int kPresetCount = 6;

    // What the panel asks of the camera tool: its fixed viewpoints and the flights there.
    class Link {
    public:
        virtual ~Link() = default;
        // The untranslated caption of a fixed viewpoint.
        virtual const char* GetPresetCaption(int preset) const = 0;
        // Switches to the view the viewpoint needs, then flies the camera there.
        virtual void FlyToPreset(FrameAccess* frame, int preset) = 0;
        // Flies the 3D camera to one of the user's views.
        virtual void FlyToView(FrameAccess* frame, int slot) = 0;
    };

    ToolCPanel(wxWindow* parent, Link* link);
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

    Link* _link;
    Camera* _camera = nullptr;
    myStaticText* _userDefinedLabel = nullptr;
    wxSkinButton* _recallButtons[5] = {};
    wxSkinButton* _updateButtons[5] = {};
    myStaticText* _selectPerformerLabel = nullptr;
    wxChoice* _performerChoice = nullptr;
    mySkinCheckBox* _followCheckBox = nullptr;

    wxDECLARE_EVENT_TABLE();
};
