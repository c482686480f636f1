#include "ManualClock.h"
#include "foundation/FieldPosition.h"
#include "foundation/DisplaySettings.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Ids.h"
#include "performers/Group.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "app/PanelMain.h"
#include "view/GL_Window.h"
#include "performers/GOFunction.h"
#include "view/FieldFrameStore.h"
#include "view/GUI.h"
#include "support/TestHome.h"
#include "support/gui/MainPanelFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A main panel with its canvas in a shown frame, initialised as at start-up.
class FieldCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        const cdz::test::MainPanelFrame window;
        _frame = window.frame;
        _panel = window.panel;
        _canvas = window.canvas;
        ASSERT_NE(_canvas, nullptr);
        ASSERT_TRUE(_canvas->HasContext());
    }
    void TearDown() override {
        if (_canvas != nullptr) {
            _canvas->SetCurrentContext();
        }
        Gui::DeleteInstance();
        _frame->Destroy();
        wxTheApp->Yield();
    }

    // Fills the back buffer with one colour, draws a frame and reads the centre pixel.
    std::array<int, 3> DrawOverAndReadCentre() {
        EXPECT_TRUE(_canvas->SetCurrentContext());
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _canvas->display();
        glFinish();
        const wxSize size = _canvas->GetClientSize();
        GLubyte pixel[4] = {};
        // The software renderer keeps the drawn picture in the back buffer after the swap.
        glReadBuffer(GL_BACK);
        glReadPixels(size.x / 2 + 5, size.y / 2 + 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Fills the back buffer with one colour, draws a frame and reads it inside the
    // edge strips (they follow the pointer, which other programs on the display may move).
    std::vector<GLubyte> DrawOverAndReadInside(float red, float green, float blue) {
        EXPECT_TRUE(_canvas->SetCurrentContext());
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _canvas->display();
        glFinish();
        const wxSize size = _canvas->GetClientSize() - wxSize(20, 20);
        std::vector<GLubyte> pixels(size_t(size.x) * size_t(size.y) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(10, 10, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    wxFrame* _frame = nullptr;
    PanelMain* _panel = nullptr;
    GL_Window* _canvas = nullptr;
};

TEST_F(FieldCanvas, HandsItsCameraToTheRendererAndDrawsTheFieldAtTheCentre) {
    EXPECT_EQ(Gui::Instance()->GetCamera(), _canvas->GetCamera());
    const auto centre = DrawOverAndReadCentre();
    // The centre lies on the 50-yard line: white paint on the turf.
    for (int channel : centre) {
        EXPECT_GT(channel, 200);
    }
    EXPECT_EQ(Gui::Instance()->GetColour(409), wxColour(114, 127, 30));
    EXPECT_EQ(Gui::Instance()->GetColour(403), wxColour(14, 73, 10));
    EXPECT_EQ(Gui::Instance()->GetColour(411), wxColour(110, 110, 110));
}

// The kept background must be the field as drawn afresh, and be drawn afresh
// whenever the field or the view changes; it is kept once the view stands still.
TEST_F(FieldCanvas, TheKeptBackgroundIsTheFieldDrawnAfreshAndFollowsFieldAndViewChanges) {
    auto frame = [this] { return DrawOverAndReadInside(1.0f, 0.0f, 1.0f); };
    const FieldFrameCache& cache = _canvas->GetFieldCache();
    // Drawn afresh, drawn afresh and kept, then laid from the cache.
    auto expectKeptAsDrawn = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto fresh = frame();
        EXPECT_TRUE(frame() == fresh);
        const FieldFrameCache::Key kept = cache.GetKey();
        EXPECT_TRUE(cache.IsKept());
        EXPECT_TRUE(frame() == fresh);
        EXPECT_TRUE(cache.GetKey() == kept);
        return fresh;
    };
    const auto grass = expectKeptAsDrawn("grass");
    DisplaySettings& display = GlobalSettings::Instance()->GetCurrentDisplaySettings();
    const int type = display.GetCanvasTextureType();
    display.SetCanvasTextureType(type == 40 ? 41 : 40);
    const auto paper = expectKeptAsDrawn("paper");
    EXPECT_TRUE(paper != grass);
    _canvas->Zoom(1.0f);
    EXPECT_TRUE(expectKeptAsDrawn("zoomed") != paper);
    display.SetCanvasTextureType(type);
}

TEST_F(FieldCanvas, PrintLayoutModeDrawsNothing) {
    _panel->SetViewMode(700);
    const unsigned long frames = _canvas->GetFrameCount();
    _canvas->display();
    EXPECT_EQ(_canvas->GetFrameCount(), frames);
    _panel->SetViewMode(702);
    _canvas->display();
    EXPECT_EQ(_canvas->GetFrameCount(), frames + 1);
}

TEST_F(FieldCanvas, EditorCloseUpLeavesOutTheField) {
    _panel->SetViewMode(704);
    EXPECT_EQ(_panel->GetViewMode(), 701);
    EXPECT_EQ(_canvas->GetCamera()->GetMode(), 704);
    const auto centre = DrawOverAndReadCentre();
    EXPECT_EQ(centre, (std::array<int, 3>{255, 0, 255}));
}

TEST_F(FieldCanvas, DisplayLowersThePendingRedrawsButNotBelowZero) {
    GL_Window::AddPendingRedraw();
    GL_Window::AddPendingRedraw();
    _canvas->display();
    EXPECT_EQ(GL_Window::GetPendingRedraws(), 1);
    _canvas->display();
    _canvas->display();
    EXPECT_EQ(GL_Window::GetPendingRedraws(), 0);
}

TEST_F(FieldCanvas, HiddenCanvasRefusesItsContext) {
    _frame->Hide();
    wxTheApp->Yield();
    EXPECT_FALSE(_canvas->SetCurrentContext());
    const unsigned long frames = _canvas->GetFrameCount();
    _canvas->display();
    EXPECT_EQ(_canvas->GetFrameCount(), frames);
    _frame->Show();
    wxTheApp->Yield();
}

// The pane strip follows the mouse to the window edge; at a corner the
// bottom strip wins over the side one.
TEST_F(FieldCanvas, EdgeStripFollowsTheMouse) {
    const wxSize size = _canvas->GetClientSize();
    auto blueAt = [&](int x, int y) {
        _canvas->display();
        glFinish();
        GLubyte pixel[4] = {};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return pixel[2] > 80 && pixel[2] > pixel[1];
    };
    ASSERT_TRUE(_canvas->SetCurrentContext());

    _canvas->WarpPointer(size.x / 2, size.y / 2);
    wxTheApp->Yield();
    EXPECT_FALSE(blueAt(size.x / 2, 3));
    EXPECT_FALSE(blueAt(3, size.y / 2));

    _canvas->WarpPointer(size.x / 2, size.y - 4);  // bottom edge
    wxTheApp->Yield();
    EXPECT_TRUE(blueAt(size.x / 2, 3));
    EXPECT_FALSE(blueAt(size.x / 2, size.y / 2));

    _canvas->WarpPointer(4, size.y - 4);  // bottom-left corner
    wxTheApp->Yield();
    EXPECT_TRUE(blueAt(size.x - 20, 3));
    EXPECT_FALSE(blueAt(3, size.y / 2));

    _canvas->WarpPointer(4, size.y / 2);  // left edge
    wxTheApp->Yield();
    EXPECT_TRUE(blueAt(3, size.y / 2));
    EXPECT_FALSE(blueAt(size.x / 2, 3));
}

// The performer list's drawing callbacks (group "PLS") and keys that act on the performer list.
class FieldCanvasWithPerformers : public FieldCanvas {
protected:
    void SetUp() override {
        FieldCanvas::SetUp();
        _list = PerformerListSingleton::GetInstance();
        _list->Reset();
    }
    void TearDown() override {
        _list->StopPlayback();
        _list->Reset();
        FieldCanvas::TearDown();
    }

    // Draws a frame over black and counts the pixels in the drag square's pink (1, 0.7, 0.7).
    int CountSquarePixels() {
        EXPECT_TRUE(_canvas->SetCurrentContext());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        _canvas->display();
        glFinish();
        const wxSize size = _canvas->GetClientSize();
        std::vector<GLubyte> pixels(size_t(size.x) * size_t(size.y) * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int count = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            count += r > 200 && r - g > 40 && std::abs(g - b) < 12 && b > 100;
        }
        return count;
    }

    void PressKey(int code) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.SetEventObject(_canvas);
        _canvas->GetEventHandler()->ProcessEvent(key);
    }

    PerformerListSingleton* _list = nullptr;
};

TEST_F(FieldCanvasWithPerformers, DrawingCallbacksRunInEveryFrameExceptInTheEditorCloseUp) {
    Groups& functions = _list->GetFunctionList();
    // Outside playback the list keeps one callback, the one that draws every performer.
    ASSERT_EQ(functions.GetGroupMemberCount("PLS"), 1);
    EXPECT_EQ(functions.FindGroup("PLS")->GetObjectAt(0)->GetName(), "DrawAllPerformers");

    _list->SetSelectRectStart(VECTOR3(-3.0f, -2.0f, 0.0f));
    _list->SetSelectRectEnd(VECTOR3(3.0f, 2.0f, 0.0f));
    EXPECT_EQ(CountSquarePixels(), 0);

    auto square = std::make_shared<GOFunction>(&PerformerListSingleton::DrawSelectionSquare, "");
    square->SetName("DrawSelectionSquare");
    functions.AddToObjectGroup(square, "PLS");
    ASSERT_EQ(functions.GetGroupMemberCount("PLS"), 2);
    const int drawn = CountSquarePixels();
    // A stippled outline of 150 x 100 pixels, half of it drawn, over the field.
    EXPECT_GT(drawn, 300);
    EXPECT_EQ(CountSquarePixels(), drawn) << "the callback runs once more in every frame";

    _panel->SetViewMode(704);
    EXPECT_EQ(CountSquarePixels(), 0);
    _panel->SetViewMode(702);
    EXPECT_EQ(CountSquarePixels(), drawn);

    functions.RemoveFromGroup("DrawSelectionSquare", "PLS", false);
    EXPECT_EQ(CountSquarePixels(), 0);
    EXPECT_EQ(functions.GetGroupMemberCount("PLS"), 1);
}

TEST_F(FieldCanvasWithPerformers, SpaceStartsAndStopsPlayback) {
    // A drill plays from its second set on.
    DrillSetListSingleton::GetInstance()->AddNewSet(8, -1, false, true);
    ASSERT_FALSE(_list->IsPlaying());
    PressKey(WXK_SPACE);
    EXPECT_TRUE(_list->IsPlaying());
    PressKey(WXK_SPACE);
    EXPECT_FALSE(_list->IsPlaying());
    // Other keys leave playback alone.
    PressKey('A');
    EXPECT_FALSE(_list->IsPlaying());
}

TEST_F(FieldCanvasWithPerformers, CameraFollowsThePerformerEveryFrame) {
    // The camera takes the performer up and lets go over a short glide.
    cdz::test::ManualClock clock;
    Camera* camera = _canvas->GetCamera();
    _panel->SetViewMode(701);
    std::shared_ptr<Performer> walker = _list->AddNewPerformer(2.0f, 3.0f, PerformerModels::kMaleModelName);
    _list->UpdateAllPositions();
    ASSERT_TRUE(_list->SelectPerformer(walker->GetName(), true));

    ASSERT_TRUE(_list->SetFollowPerformer(true));
    EXPECT_FALSE(camera->IsPanMode());
    EXPECT_EQ(_list->GetFollowedPerformer(), walker);
    clock.Advance(CameraGlide::kDurationMs + 1);
    _canvas->display();
    EXPECT_NEAR(camera->GetFocus()[0], walker->GetPosition()[0], 1e-4);
    // The focus stands a quarter unit in front of the performer.
    EXPECT_NEAR(camera->GetFocus()[1], walker->GetPosition()[1] - 0.25f, 1e-4);
    // While following, the camera may look up from below the ground.
    camera->SetPitch(-30.0f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), -30.0f);

    EXPECT_FALSE(_list->SetFollowPerformer(false));
    EXPECT_TRUE(camera->IsPanMode());
    camera->SetPitch(-30.0f);
    EXPECT_FLOAT_EQ(camera->GetPitch(), 6.5f);
    clock.Advance(CameraGlide::kDurationMs + 1);
    _canvas->display();
    const VECTOR3 focus = camera->GetFocus();
    walker->SetPosition(new FieldPosition(-4.0f, 1.0f), 1, 0);
    _list->UpdateAllPositions();
    _canvas->display();
    EXPECT_EQ(camera->GetFocus(), focus) << "the camera stays once following is off";
}

// Without performers following cannot be switched on.
TEST_F(FieldCanvasWithPerformers, FollowingNeedsAPerformer) {
    EXPECT_FALSE(_list->SetFollowPerformer(true));
    EXPECT_FALSE(_list->IsFollowingPerformer());
    EXPECT_TRUE(_canvas->GetCamera()->IsPanMode());
}

// A frame sets up its own viewport and matrices: whatever drew in the canvas's
// context since the last frame (with other matrices, or the projection's current) changes nothing.
TEST_F(FieldCanvasWithPerformers, AFrameIsTheSameWhateverDrewInItsContextBefore) {
    cdz::test::ManualClock clock;
    auto square = std::make_shared<GOFunction>(&PerformerListSingleton::DrawSelectionSquare, "");
    square->SetName("DrawSelectionSquare");
    _list->GetFunctionList().AddToObjectGroup(square, "PLS");
    _list->SetSelectRectStart(VECTOR3(-3.0f, -2.0f, 0.0f));
    _list->SetSelectRectEnd(VECTOR3(3.0f, 2.0f, 0.0f));
    auto frame = [this] { return DrawOverAndReadInside(0.0f, 0.0f, 0.0f); };
    for (int mode : {cdz::kView3D, cdz::kView2D}) {
        SCOPED_TRACE(mode);
        _panel->SetViewMode(mode);
        clock.Advance(CameraGlide::kDurationMs + 1);
        frame();
        const auto before = frame();
        glViewport(0, 0, 40, 30);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(2.0f, 1.0f, 0.5f);
        glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
        EXPECT_TRUE(frame() == before);
    }
}

// A start lays the background its last start kept, which must be the very frame that
// start drew, and only while the field is drawn from the same things.
TEST(FieldCanvasStart, LaysTheBackgroundTheLastStartKeptOnlyWhileTheFieldIsTheSame) {
    const std::string path = (std::filesystem::path(cdz::test::CurrentHome()) / "cdz-start-background.bin").string();
    std::filesystem::remove(path);
    const wxSize size(640, 480);
    // One start: its first frame's pixels inside the edge strips.
    auto start = [&](const std::function<void(GL_Window*)>& beforeFirstFrame = {}) {
        Gui::DeleteInstance();
        const cdz::test::MainPanelFrame window(size, path);
        EXPECT_EQ(window.canvas->GetFrameCount(), 0u);
        if (beforeFirstFrame) {
            beforeFirstFrame(window.canvas);
        }
        EXPECT_TRUE(window.canvas->SetCurrentContext());
        window.canvas->display();
        EXPECT_EQ(window.canvas->GetFrameCount(), 1u);
        const wxSize inside = window.canvas->GetClientSize() - wxSize(20, 20);
        std::vector<GLubyte> pixels(size_t(inside.x) * size_t(inside.y) * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(10, 10, inside.x, inside.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        window.frame->Destroy();
        wxTheApp->Yield();
        Gui::DeleteInstance();
        return pixels;
    };
    const auto drawn = start();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(start() == drawn);

    // What the next start lays is the kept picture: one of another colour shows.
    start([&](GL_Window* canvas) {
        ASSERT_TRUE(canvas->SetCurrentContext());
        const FieldFrameCache::Key key = Gui::Instance()->GetFieldFrameKey();
        std::vector<unsigned char> red(size_t(key.viewport[2]) * size_t(key.viewport[3]) * 4, 0);
        for (size_t i = 0; i < red.size(); i += 4) {
            red[i + 2] = 255;  // BGRA
            red[i + 3] = 255;
        }
        ASSERT_TRUE(FieldFrameStore::Write(path, Gui::Instance()->GetFieldFrameFingerprint(key), key.viewport[2],
                                           key.viewport[3], red));
    });
    const auto laid = start();
    const size_t middle = (laid.size() / 6) * 3;
    EXPECT_EQ(laid[middle], 255);
    EXPECT_EQ(laid[middle + 1], 0);
    EXPECT_EQ(laid[middle + 2], 0);

    // A field drawn from other settings is drawn afresh, and kept in its place.
    auto otherHashes = [](GL_Window*) {
        Gui::Instance()->GetFieldSettings().SetHashOffset(3.0f);
        Gui::Instance()->CreateField();
    };
    const auto other = start(otherHashes);
    EXPECT_FALSE(other == laid);
    EXPECT_FALSE(other == drawn);
    EXPECT_TRUE(start(otherHashes) == other);
    std::filesystem::remove(path);
}
