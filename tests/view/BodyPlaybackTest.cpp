#include "ManualClock.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "foundation/PerformerModels.h"
#include "models/ModelControl.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CountControl.h"
#include "motion/MotionControl.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerSetData.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "timeline/PanelTimeline.h"
#include "view/GL_Window.h"
#include "view/GUI.h"
#include "support/gui/MainPanelFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>

#include <GL/gl.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr long long kFrameMs = 16;

// Playback of a small band marching over three sets, drawn frame by frame on a main panel's
// canvas. The bodies are loaded before playback, as the drum sets and flags of every
// filled home load them at the start.
struct BandPlayback {
    BandPlayback()
        : _display(GlobalSettings::Instance()->GetCurrentDisplaySettings()),
          _animation(GlobalSettings::Instance()->IsAnimationEnabled()) {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        Gui::DeleteInstance();
        window = std::make_unique<cdz::test::MainPanelFrame>(wxSize(kWidth, kHeight));
        window->panel->SetTimeline(&timeline);
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        sets->SetTimeline(&timeline);
        PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
        performers->SetTimeline(&timeline);
        for (int set = 0; set < 3; ++set) {
            sets->AddNewSet(8, -1, false, true);
        }
        for (int i = 0; i < 6; ++i) {
            const float x = -1.5f + 0.6f * float(i);
            std::shared_ptr<Performer> performer = performers->AddNewPerformer(x, -1.0f, PerformerModels::kMaleModelName);
            performer->SetFieldPosition(VECTOR3(x, 1.0f, 0.0f), 2, 0);
            performer->SetFieldPosition(VECTOR3(x + 1.0f, 1.0f, 0.0f), 3, 0);
            // A change of pose in the middle of the first set.
            performer->GetSetData(1)->GetMotionControl()->GetCountControl()->AddCountEvent(
                3, new CEInstrumentPose(CEInstrumentPose::POSE_ATTENTION));
        }
        GlobalSettings::Instance()->SetAnimationEnabled(true);
        ModelControl::Instance()->LoadBodies();
        sets->SetCurrentSetAndCount(1, 0);
        timeline.GetPlaybackRangeTop().end.position = SetCountPosition(3, 0, 0);
        timeline.LockPlaybackRange(1, true);
    }
    ~BandPlayback() {
        PerformerListSingleton::GetInstance()->StopPlayback();
        window->canvas->SetCurrentContext();
        DrillSetListSingleton::GetInstance()->SetTimeline(nullptr);
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        Gui::DeleteInstance();
        window->frame->Destroy();
        wxTheApp->Yield();
        // The next test in this process draws with the settings it found.
        GlobalSettings::Instance()->GetCurrentDisplaySettings() = _display;
        GlobalSettings::Instance()->SetAnimationEnabled(_animation);
    }

    void SetView(int mode) {
        window->panel->SetViewMode(mode);
        if (mode == cdz::kView3D) {
            GlobalSettings::Instance()->GetCurrentDisplaySettings().SetPerformerStyle(cdz::kPerformerStyleFull);
        }
    }

    // Plays frames; the view turns to 3D before the frame given (0: from the start).
    // Returns the last frame's pixels.
    std::vector<GLubyte> Play(int frames, int turnTo3DAt) {
        SetView(turnTo3DAt == 0 ? cdz::kView3D : cdz::kView2D);
        PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
        performers->StartPlayback();
        EXPECT_TRUE(performers->IsPlaying());
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == turnTo3DAt && frame > 0) {
                SetView(cdz::kView3D);
            }
            clock.Advance(kFrameMs);
            performers->update(clock.Now(), false);
            window->canvas->display();
            glFinish();
        }
        std::vector<GLubyte> pixels(size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    DisplaySettings _display;
    bool _animation;
    cdz::test::ManualClock clock;
    PanelTimeline timeline;
    std::unique_ptr<cdz::test::MainPanelFrame> window;
};

int DifferingPixels(const std::vector<GLubyte>& a, const std::vector<GLubyte>& b) {
    int differing = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3) {
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    return differing;
}

}  // namespace

// The 2D view draws no body, and its playback leaves the bones alone; the 3D view that
// takes over in the middle of the show must show every body as if it had drawn it all along:
// the feet where the counts put them, the pose the count events gave.
TEST(BodiesInPlayback, TheThreeDViewTakingOverMidShowShowsTheBodiesAsIfItHadDrawnThemAllAlong) {
    if (!wxFileExists("data/Male01Top.cfg")) {
        GTEST_SKIP() << "no body models in the program folder";
    }
    // 2.2 s of 2D playback (past the pose's count), then 0.8 s in 3D, longer than the camera's glide.
    constexpr int kFrames = 190;
    constexpr int kTurn = 140;
    std::vector<GLubyte> allAlong;
    std::vector<GLubyte> turned;
    std::vector<GLubyte> stillEarlier;
    {
        BandPlayback band;
        allAlong = band.Play(kFrames, 0);
    }
    {
        BandPlayback band;
        turned = band.Play(kFrames, kTurn);
    }
    {
        // Half a count less of the show: the bodies stand otherwise, so the frames above
        // differ where they would if a body missed what played while unseen.
        BandPlayback band;
        stillEarlier = band.Play(kFrames - 15, 0);
    }
    ASSERT_FALSE(allAlong.empty());
    EXPECT_GT(DifferingPixels(allAlong, stillEarlier), 50) << "the frames do not show the bodies' march";
    EXPECT_EQ(DifferingPixels(allAlong, turned), 0);
}
