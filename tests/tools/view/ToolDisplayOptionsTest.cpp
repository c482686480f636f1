#include "ViewToolFrame.h"
#include "foundation/DisplaySettings.h"
#include "widgets/mySkinCheckBox.h"
#include "widgets/mySkinRadioButton.h"
#include "tools/view/ToolDOPanel.h"

namespace {

constexpr int kDisplayOptionsTool = 861;

class DisplayOptionsTool : public cdz::test::ViewToolFrame {
protected:
    ToolDOPanel* OpenOptions() { return Open<ToolDOPanel>(kDisplayOptionsTool); }
    static GlobalSettings* Settings() { return GlobalSettings::Instance(); }
    static void Pick(mySkinRadioButton* radio) {
        radio->GetRadioButton()->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, radio->GetRadioButton()->GetId());
        pick.SetEventObject(radio->GetRadioButton());
        pick.SetInt(1);
        radio->GetRadioButton()->GetEventHandler()->ProcessEvent(pick);
    }
};

// A fresh panel shows the defaults: everything enabled, the stadium, the marquee in
// 2D and the full performer in 3D, every layer but "All Paths".
TEST_F(DisplayOptionsTool, OpensShowingTheSettings) {
    ToolDOPanel* panel = OpenOptions();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < ToolDOPanel::kEnableCount; ++i) {
        EXPECT_TRUE(panel->GetEnableBox(i)->GetValue()) << i;
    }
    EXPECT_FALSE(panel->GetSceneryRadio(0)->GetValue());
    EXPECT_TRUE(panel->GetSceneryRadio(1)->GetValue());
    for (int view = 0; view < 2; ++view) {
        const int style = Settings()->GetDisplaySettings(view).GetPerformerStyle();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(panel->GetStyleRadio(view, i)->GetValue(), style == 40 + i) << view << " " << i;
        }
        EXPECT_TRUE(panel->GetCanvasRadio(view, 0)->GetValue());
        for (int layer = 0; layer < ToolDOPanel::kLayerCount; ++layer) {
            EXPECT_EQ(panel->GetLayerBox(view, layer)->GetValue(), layer != ToolDOPanel::kAllPaths) << view << layer;
        }
    }
    // A stored style outside the three leaves the section's radio buttons clear.
    Settings()->GetDisplaySettings(1).SetPerformerStyle(7);
    panel->UpdateToolDisplay();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(panel->GetStyleRadio(1, i)->GetValue());
    }
}

// Each control writes its own setting, of its own view, and the panel shows it back.
TEST_F(DisplayOptionsTool, ControlsWriteTheirViewsSettings) {
    _frame->SetViewMode(cdz::kView2D, false);
    ToolDOPanel* panel = OpenOptions();
    ASSERT_NE(panel, nullptr);
    Check(panel->GetLayerBox(1, ToolDOPanel::kGrid)->GetCheckBox(), false);
    EXPECT_FALSE(Settings()->GetDisplaySettings(1).IsShowGrid());
    EXPECT_TRUE(Settings()->GetDisplaySettings(0).IsShowGrid());
    Check(panel->GetLayerBox(0, ToolDOPanel::kAllPaths)->GetCheckBox(), true);
    EXPECT_TRUE(Settings()->GetDisplaySettings(0).IsShowAllPaths());
    Check(panel->GetLayerBox(0, ToolDOPanel::kScenery)->GetCheckBox(), false);
    EXPECT_FALSE(Settings()->GetDisplaySettings(0).IsShowScenery());
    Check(panel->GetEnableBox(ToolDOPanel::kPropTextures)->GetCheckBox(), false);
    EXPECT_FALSE(Settings()->IsPropTexturesEnabled());
    // Canvas textures belong to the view shown: the 2D view here.
    Check(panel->GetEnableBox(ToolDOPanel::kCanvasTextures)->GetCheckBox(), false);
    EXPECT_FALSE(Settings()->GetDisplaySettings(0).IsCanvasTexturesEnabled());
    EXPECT_TRUE(Settings()->GetDisplaySettings(1).IsCanvasTexturesEnabled());

    Pick(panel->GetSceneryRadio(0));
    EXPECT_EQ(Settings()->GetSceneryType(), 1);
    EXPECT_TRUE(panel->GetSceneryRadio(0)->GetValue());
    EXPECT_FALSE(panel->GetSceneryRadio(1)->GetValue());
    Pick(panel->GetStyleRadio(0, 1));
    EXPECT_EQ(Settings()->GetDisplaySettings(0).GetPerformerStyle(), 41);
    Pick(panel->GetCanvasRadio(1, 1));
    EXPECT_EQ(Settings()->GetDisplaySettings(1).GetCanvasTextureType(), 41);
    EXPECT_EQ(Settings()->GetDisplaySettings(0).GetCanvasTextureType(), 40);
    // The radio groups show only the stored choice.
    EXPECT_FALSE(panel->GetStyleRadio(0, 0)->GetValue());
    EXPECT_FALSE(panel->GetStyleRadio(0, 2)->GetValue());
    Paint();
}

}  // namespace
