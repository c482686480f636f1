#include "ViewToolFrame.h"
#include "foundation/CameraView.h"
#include "widgets/mySkinCheckBox.h"
#include "tools/view/ToolCamera.h"
#include "foundation/Ids.h"

#include <cmath>

namespace {

constexpr int kCameraTool = 806;

class CameraTool : public cdz::test::ViewToolFrame {
protected:
    ToolCPanel* OpenCamera() {
        ToolCPanel* panel = Open<ToolCPanel>(kCameraTool);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    int ViewMode() const { return _frame->GetPanelMain()->GetViewMode(); }
    static void ExpectNear(const VECTOR3& a, const VECTOR3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a[0], b[0], tolerance);
        EXPECT_NEAR(a[1], b[1], tolerance);
        EXPECT_NEAR(a[2], b[2], tolerance);
    }
};

// Every preset but the overhead one puts the eye exactly on its place in the 3D
// view, also from the canvas editor's 2D view, and gets there over several frames.
TEST_F(CameraTool, PresetsFlyTheEyeToTheirPlaceInTheThreeDView) {
    for (int preset = 1; preset < ToolCamera::kPresetCount; ++preset) {
        SCOPED_TRACE(preset);
        _frame->SetViewMode(preset == 3 ? cdz::kViewEditor2D : cdz::kView2D, false);
        ToolCPanel* panel = OpenCamera();
        ASSERT_NE(panel, nullptr);
        Click(ById(panel, ToolCPanel::kIdFirstPreset + preset));
        EXPECT_EQ(ViewMode(), cdz::kView3D);
        const VECTOR3 start = TheCamera()->GetLocation();
        const VECTOR3 target = ToolCamera::kPresets[preset].eye;
        // Half way through the time the eye has left and not arrived: no cut.
        _clock.Advance(CameraGlide::kDurationMs / 2);
        Paint();
        const VECTOR3 middle = TheCamera()->GetLocation();
        if (GetLength(target - start) > 0.5f) {
            EXPECT_GT(GetLength(middle - start), 0.05f);
            EXPECT_GT(GetLength(target - middle), 0.05f);
        }
        Arrive();
        ExpectNear(TheCamera()->GetLocation(), target);
        ExpectNear(TheCamera()->GetFocus(), ToolCamera::kPresets[preset].focus);
    }
}

// The first frame after a preset hardly moves and the last hardly differs from the
// place: the move starts and ends gently.
TEST_F(CameraTool, APresetMoveStartsAndEndsWithoutAJump) {
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Click(ById(panel, ToolCPanel::kIdFirstPreset + 3));
    Arrive();
    const VECTOR3 start = TheCamera()->GetLocation();
    Click(ById(panel, ToolCPanel::kIdFirstPreset + 1));
    const VECTOR3 target = ToolCamera::kPresets[1].eye;
    const float whole = GetLength(target - start);
    _clock.Advance(CameraGlide::kDurationMs / 20);
    Paint();
    EXPECT_LT(GetLength(TheCamera()->GetLocation() - start), whole * 0.05f);
    _clock.Advance(CameraGlide::kDurationMs * 18 / 20);
    Paint();
    EXPECT_LT(GetLength(TheCamera()->GetLocation() - target), whole * 0.05f);
    Arrive();
    ExpectNear(TheCamera()->GetLocation(), target);
}

// The overhead preset leaves the 3D view for the 2D view and centres it on the
// field's origin at the zoom it had; in the 2D view it only recentres.
TEST_F(CameraTool, OverheadCentresTheTwoDViewAtItsZoom) {
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Click(ById(panel, ToolCPanel::kIdFirstPreset));
    EXPECT_EQ(ViewMode(), cdz::kView2D);
    Arrive();
    const float zoom = TheCamera()->GetOrthoZoom();
    const auto& rect = TheCamera()->GetOrthoLocation();
    EXPECT_EQ(rect.x, -rect.width / 2);
    EXPECT_EQ(rect.y, -rect.height / 2);
    // Panned away, then back by the key F5.
    TheCamera()->SetFocus(VECTOR3(3.0f, 2.0f, 0.0f));
    TheCamera()->SetOrthoZoom(zoom * 2.0f);
    cdz::test::SendFrameCommand(_frame, 70);
    Arrive();
    EXPECT_EQ(ViewMode(), cdz::kView2D);
    EXPECT_FLOAT_EQ(TheCamera()->GetOrthoZoom(), zoom);  // the whole field again
    EXPECT_EQ(TheCamera()->GetOrthoLocation().x, -rect.width / 2);
    EXPECT_EQ(TheCamera()->GetOrthoLocation().y, -rect.height / 2);
}

// A view stored by Update survives the settings file and comes back by its button
// and by its key; Update in the 2D view keeps the 3D camera's eye, and a row
// never stored recalls the overhead pair in the 3D view.
TEST_F(CameraTool, StoredViewsLiveInTheSettingsFileAndComeBackByButtonAndKey) {
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Click(ById(panel, ToolCPanel::kIdFirstPreset + 4));
    Arrive();
    const VECTOR3 eye = TheCamera()->GetLocation();
    const VECTOR3 focus = TheCamera()->GetFocus();
    _frame->SetViewMode(cdz::kView2D, false);
    Click(ById(panel, ToolCPanel::kIdFirstUpdate + 2));
    GlobalSettings::Instance()->Save();
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    GlobalSettings::DeleteInstance();
    EXPECT_EQ(GlobalSettings::Instance()->GetCameraView(2), CameraView(eye, focus));

    panel = OpenCamera();
    Click(ById(panel, ToolCPanel::kIdFirstPreset + 5));
    Arrive();
    Click(ById(panel, ToolCPanel::kIdFirstRecall + 2));
    EXPECT_EQ(ViewMode(), cdz::kView3D);
    Arrive();
    ExpectNear(TheCamera()->GetLocation(), eye);
    ExpectNear(TheCamera()->GetFocus(), focus);

    // F10 with the camera tool closed.
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    ToolCamera::ApplyPreset(_frame, 3);
    Arrive();
    cdz::test::SendFrameCommand(_frame, 75);
    Arrive();
    ExpectNear(TheCamera()->GetLocation(), eye);
    // Row 5 was never stored.
    cdz::test::SendFrameCommand(_frame, 77);
    Arrive();
    ExpectNear(TheCamera()->GetLocation(), VECTOR3(0.0f, -0.1f, 21.0f));
    EXPECT_EQ(ViewMode(), cdz::kView3D);
}

TEST_F(CameraTool, HomeResetsTheViewShownAndKeepsTheMode) {
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Click(ById(panel, ToolCPanel::kIdFirstPreset + 3));
    Arrive();
    Click(ById(panel, ToolCPanel::kIdHome));
    Paint();
    EXPECT_EQ(ViewMode(), cdz::kView3D);
    EXPECT_FLOAT_EQ(TheCamera()->GetPitch(), 45.0f);
    EXPECT_FLOAT_EQ(TheCamera()->GetYaw(), -90.0f);
    EXPECT_FLOAT_EQ(TheCamera()->GetDistance(), 15.0f);
    ExpectNear(TheCamera()->GetFocus(), VECTOR3(0.0f, 0.0f, 0.0f));
    _frame->SetViewMode(cdz::kView2D, false);
    TheCamera()->SetFocus(VECTOR3(5.0f, 5.0f, 0.0f));
    TheCamera()->SetOrthoZoom(0.1f);
    Click(ById(panel, ToolCPanel::kIdHome));
    EXPECT_EQ(ViewMode(), cdz::kView2D);
    EXPECT_FLOAT_EQ(TheCamera()->GetOrthoZoom(), 0.04f);
    EXPECT_EQ(TheCamera()->GetOrthoLocation().x, -360);
    EXPECT_EQ(TheCamera()->GetOrthoLocation().y, -160);
}

// The choice lists the selection in its order, else every performer, by tag;
// choosing names the followed performer, ticking the box follows it.
TEST_F(CameraTool, TheChoiceListsTheSelectionByTagAndPicksWhomToFollow) {
    AddRow(4);
    List()->GetPerformerByName("3")->SetTag("Drum Major");
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    wxChoice* choice = panel->GetPerformerChoice();
    ASSERT_EQ(choice->GetCount(), 4u);
    EXPECT_EQ(choice->GetString(2), "Drum Major");
    Select({"4", "3", "1"});
    ToolSingleton::Instance()->UpdateToolDisplay();
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetString(0), "4");
    EXPECT_EQ(choice->GetString(1), "Drum Major");
    EXPECT_EQ(choice->GetSelection(), 0);

    Choose(choice, 1);
    EXPECT_EQ(List()->GetFollowedPerformer(), List()->GetPerformerByName("3"));
    EXPECT_FALSE(List()->IsFollowingPerformer()) << "choosing does not start following";
    ToolSingleton::Instance()->UpdateToolDisplay();
    EXPECT_EQ(choice->GetSelection(), 1);
    Check(panel->GetFollowCheckBox()->GetCheckBox(), true);
    EXPECT_TRUE(List()->IsFollowingPerformer());
    EXPECT_FALSE(TheCamera()->IsPanMode());
    // Closing the tool leaves following on.
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_TRUE(List()->IsFollowingPerformer());
}

TEST_F(CameraTool, FollowingWithoutPerformersIsRefused) {
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Check(panel->GetFollowCheckBox()->GetCheckBox(), true);
    EXPECT_FALSE(panel->GetFollowCheckBox()->GetValue());
    EXPECT_FALSE(List()->IsFollowingPerformer());
    EXPECT_TRUE(TheCamera()->IsPanMode());
    EXPECT_EQ(panel->GetPerformerChoice()->GetCount(), 0u);
}

// Following takes the focus over to the performer over several frames, then keeps
// it on the performer through playback steps; letting go lowers it gently.
TEST_F(CameraTool, FollowingTakesUpAndLetsGoOfThePerformerWithoutAJump) {
    AddRow(3);
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Click(ById(panel, ToolCPanel::kIdHome));
    Select({"3"});
    ToolSingleton::Instance()->UpdateToolDisplay();
    const VECTOR3 before = TheCamera()->GetFocus();
    Check(panel->GetFollowCheckBox()->GetCheckBox(), true);
    std::shared_ptr<Performer> walker = List()->GetPerformerByName("3");
    ASSERT_EQ(List()->GetFollowedPerformer(), walker);
    const VECTOR3 there(walker->GetPosition()[0], walker->GetPosition()[1] - 0.25f, 0.4f);
    Paint();
    EXPECT_LT(GetLength(TheCamera()->GetFocus() - before), 0.1f) << "the first frame stays near";
    _clock.Advance(CameraGlide::kDurationMs / 2);
    Paint();
    const float half = GetLength(TheCamera()->GetFocus() - before);
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, GetLength(there - before) - 0.2f);
    Arrive();
    ExpectNear(TheCamera()->GetFocus(), there);
    // The camera keeps its angle while it follows.
    const float pitch = TheCamera()->GetPitch();
    walker->SetPosition(new FieldPosition(-2.0f, 1.0f), 1, 0);
    List()->UpdateAllPositions();
    Paint();
    ExpectNear(TheCamera()->GetFocus(), VECTOR3(-2.0f, 0.75f, 0.4f));
    EXPECT_NEAR(TheCamera()->GetPitch(), pitch, 1e-3f);

    Check(panel->GetFollowCheckBox()->GetCheckBox(), false);
    EXPECT_FALSE(List()->IsFollowingPerformer());
    EXPECT_TRUE(TheCamera()->IsPanMode());
    _clock.Advance(CameraGlide::kDurationMs / 20);
    Paint();
    EXPECT_GT(TheCamera()->GetFocus()[2], 0.35f);
    Arrive();
    EXPECT_NEAR(TheCamera()->GetFocus()[2], 0.0f, 1e-4f);
    EXPECT_NEAR(TheCamera()->GetFocus()[0], -2.0f, 1e-4f);
}

// A drag on the canvas with the right button and Alt while following turns the
// camera about the performer, who stays in the middle of the view.
TEST_F(CameraTool, DragsOnTheCanvasTurnAboutTheFollowedPerformer) {
    AddRow(2);
    _frame->SetViewMode(cdz::kView3D, false);
    ToolCPanel* panel = OpenCamera();
    ASSERT_NE(panel, nullptr);
    Check(panel->GetFollowCheckBox()->GetCheckBox(), true);
    Arrive();
    const VECTOR3 focus = TheCamera()->GetFocus();
    const float yaw = TheCamera()->GetYaw();
    const wxPoint at = WindowPoint(5.0f, -5.0f);
    auto mouse = [&](wxEventType type, const wxPoint& where, bool down) {
        wxMouseEvent event(type);
        event.SetEventObject(Canvas());
        event.SetPosition(where);
        event.m_rightDown = down;
        event.m_altDown = true;
        Canvas()->GetEventHandler()->ProcessEvent(event);
    };
    mouse(wxEVT_RIGHT_DOWN, at, true);
    mouse(wxEVT_MOTION, at + wxPoint(40, 0), true);
    mouse(wxEVT_RIGHT_UP, at + wxPoint(40, 0), false);
    Paint();
    EXPECT_NE(TheCamera()->GetYaw(), yaw);
    ExpectNear(TheCamera()->GetFocus(), focus);
}

}  // namespace
