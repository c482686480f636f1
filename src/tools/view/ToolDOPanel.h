/*
 * Holds the controls that show and change the display settings, with one GlobalSettings object
 * behind them. Controls that exist once per view sit in arrays indexed first by view, 0 or 1, and
 * then by style, canvas or layer. A wxCommandEvent handler takes a control's change, and
 * UpdateToolDisplay is the way back, from the settings to the controls.
 */
#pragma once

#include "widgets/ToolPanel.h"

class GlobalSettings;
class mySkinCheckBox;
class mySkinRadioButton;

// The display options' panel: shows the global settings of both views and writes the changes back.
class ToolDOPanel : public ToolPanel {
public:
    // Radio button ids are the values they store.
    static constexpr int kIdStands = 1;
    static constexpr int kIdStadium = 2;
    static constexpr int kIdStyleFull = 40;
    static constexpr int kIdStyleSimple = 41;
    static constexpr int kIdStyleMarquee = 42;
    // These ids repeat the first two style ids: 40 is the full style in one group and the field
    // canvas in the other. An id therefore means something only together with the handler or group
    // it came from.
    static constexpr int kIdCanvasField = 40;
    static constexpr int kIdCanvasPaper = 41;
    // The layers of a view section, in their order on the panel.
    enum Layer { kGrid, kGroups, kLabels, kForms, kPathsFrom, kPathsTo, kAllPaths, kScenery, kLayerCount };
    // The values index _enable, so a new one goes before kEnableCount, which sizes the array.
    enum Enable { kAnimation, kCanvasTextures, kPerformerTextures, kFlagTextures, kPropTextures, kEnableCount };

    explicit ToolDOPanel(wxWindow* parent);
    ~ToolDOPanel() override;

    void UpdateToolDisplay() override;

    // The controls, for the tests and the screenshots.
    mySkinCheckBox* GetEnableBox(int which) const { return _enable[which]; }
    // Index 0 gives the stands and any other number the stadium, while the getters below index
    // their arrays unchecked and need values in range.
    mySkinRadioButton* GetSceneryRadio(int index) const { return index == 0 ? _stands : _stadium; }
    mySkinRadioButton* GetStyleRadio(int view, int index) const { return _style[view][index]; }
    mySkinRadioButton* GetCanvasRadio(int view, int index) const { return _canvas[view][index]; }
    mySkinCheckBox* GetLayerBox(int view, int layer) const { return _layers[view][layer]; }

    void OnCheckBoxAnimation(wxCommandEvent& event);
    void OnCheckBoxCanvasTextures(wxCommandEvent& event);
    void OnCheckBoxPerformerTextures(wxCommandEvent& event);
    void OnCheckBoxFlagTextures(wxCommandEvent& event);
    void OnCheckBoxPropTextures(wxCommandEvent& event);
    void OnRadioSceneryType(wxCommandEvent& event);
    void OnRadioPerformerStyle2D(wxCommandEvent& event);
    void OnRadioPerformerStyle3D(wxCommandEvent& event);
    void OnRadioCanvasTexture2D(wxCommandEvent& event);
    void OnRadioCanvasTexture3D(wxCommandEvent& event);
    void OnCheckBoxLayer(wxCommandEvent& event);

private:
    void prv_ConnectControls(bool connect);
    void prv_RefreshAfterChange();
    void prv_UpdateSceneryRadios();
    void prv_BuildViewSection(int view, wxBoxSizer* section);
    void prv_SetLayer(int view, int layer, bool show);

    GlobalSettings* _settings = nullptr;
    mySkinCheckBox* _enable[kEnableCount] = {};
    mySkinRadioButton* _stands = nullptr;
    mySkinRadioButton* _stadium = nullptr;
    mySkinRadioButton* _style[2][3] = {};
    mySkinRadioButton* _canvas[2][2] = {};
    mySkinCheckBox* _layers[2][kLayerCount] = {};
};
