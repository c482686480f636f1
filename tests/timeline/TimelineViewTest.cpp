/*
 * Drives the timeline pane in a real window with made-up mouse and button events and checks what
 * becomes of the drill, the playback range, the selection and the drawing. The fixture makes fresh
 * singletons, a frame and a panel; Build then fills the drill and has the panel work out its
 * positions, which the tests read back or aim the mouse at. At the opening zoom set 1 begins at x
 * 25 and a pixel is 50 ms, so a count at tempo 120 is 10 pixels wide and a set of 8 counts 80.
 * Further fixtures add performer events or another display language.
 */
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "foundation/PerformerModels.h"
#include "sets/Subset.h"
#include "foundation/Ids.h"
#include "foundation/ToolHandOver.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/PanelTimeline.h"
#include "timeline/Timeline.h"
#include "timeline/DrillMediaCtrl.h"
#include "MusicTestSupport.h"
#include "OwnDisplay.h"
#include "ScreenCapture.h"
#include "ChosenLanguage.h"
#include "TestHome.h"
#include "undo/UndoSingleton.h"
#include "motion/CEAngleLowerBody.h"
#include "motion/CEUniformChange.h"
#include "performers/PerformanceEventCount.h"
#include "timeline/PerformanceEventRect.h"
#include "timeline/ZoomButton.h"
#include "widgets/myStaticText.h"
#include "widgets/myToggleButton.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The timeline pane in a shown frame; the mouse is driven on its time line.
class TimelineView : public ::testing::Test {
protected:
    // Counts, and tempo in counts per minute: {8, 120} lasts 8 * 500 = 4000 ms.
    struct SetShape {
        int counts;
        float tempo;
    };

    void SetUp() override {
        // The singletons outlive a test, so whatever an earlier one left is dropped before the
        // panel is made and attached.
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        sets = DrillSetListSingleton::GetInstance();
        frame = new wxFrame(nullptr, wxID_ANY, "timeline", wxDefaultPosition, wxSize(1000, 260));
        panel = new PanelTimeline(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        sets->SetTimeline(panel);
        PerformerListSingleton::GetInstance()->SetTimeline(panel);
        view = panel->GetTimelineView();
        // Showing and laying out leave size and paint events waiting. They are run here so that
        // the tests meet the view at its real size.
        for (int i = 0; i < 5; ++i) wxTheApp->Yield();
    }
    void TearDown() override {
        // The singletons hold plain pointers to the panel, so they let go of it before the frame
        // takes it down.
        sets->SetTimeline(nullptr);
        PerformerListSingleton::GetInstance()->SetTimeline(nullptr);
        // A top-level window is not deleted by Destroy itself but later from the event loop, which
        // the Yields keep turning. The singletons are deleted after that, when no window is left
        // that could still use them.
        frame->Destroy();
        for (int i = 0; i < 5; ++i) wxTheApp->Yield();
        UndoSingleton::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    void Build(const std::vector<SetShape>& shapes) {
        for (const SetShape& shape : shapes) {
            sets->AddNewSet(shape.counts, -1, false, true);
            sets->SetTempo(shape.tempo, sets->GetNumberOfSets());
        }
        sets->SetCurrentSetAndCount(1, 0);
        // The panel's positions do not follow from adding sets alone here: this works them out,
        // and GetSetPositions is read right after Build in several tests.
        panel->CalculateSetAndCount();
    }
    void Mouse(wxEventType type, int x, int y, bool left, bool right = false, bool ctrl = false) {
        // The coordinates are the view's own. The flags say which buttons are down at the moment
        // of the event, so a release passes false for its button.
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = left;
        event.m_rightDown = right;
        event.m_controlDown = ctrl;
        event.SetEventObject(view);
        event.SetId(view->GetId());
        // ProcessEvent runs the handlers before it returns, so a test can check the result on its
        // next line.
        view->GetEventHandler()->ProcessEvent(event);
    }
    // Loads the music and waits until the timeline has drawn its label.
    DrillMediaCtrl* LoadMusic(const wxString& wav) {
        DrillMediaCtrl* music = DrillMediaCtrl::Instance();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one.
        EXPECT_TRUE(music->CreateWindow(frame));
        EXPECT_TRUE(music->Load(wav));
        wxStopWatch watch;
        // Loading finishes through events, so the loop keeps them running. After 10 seconds it
        // gives up and returns the player all the same; the caller has to check that the music is
        // there.
        while ((!music->IsLoaded() || panel->GetMusicLabel().empty()) && watch.Time() < 10000) {
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        return music;
    }
    // A left-button drag in a few steps, as a hand would make it.
    void Drag(int x0, int y0, int x1, int y1, bool ctrl = false) {
        Mouse(wxEVT_LEFT_DOWN, x0, y0, true, false, ctrl);
        for (int step = 1; step <= 4; ++step) {
            // Whole-number steps from the starting point: 120 to 79 gives 110, 100, 90 and then
            // exactly 79, since the fourth step divides out.
            Mouse(wxEVT_MOTION, x0 + (x1 - x0) * step / 4, y0 + (y1 - y0) * step / 4, true, false, ctrl);
        }
        Mouse(wxEVT_LEFT_UP, x1, y1, false, false, ctrl);
    }
    // Clicks one of the panel's buttons.
    void Click(int id) {
        wxWindow* button = panel->FindWindow(id);
        // A failure here leaves Click only; the test that called it goes on.
        ASSERT_NE(button, nullptr) << id;
        // A switch flips before its owner hears of it, as under the mouse.
        auto* toggle = dynamic_cast<wxToggleButton*>(button);
        if (toggle != nullptr) toggle->SetValue(!toggle->GetValue());
        // A toggle sends its own event type and carries its new state, a plain button just the
        // click.
        wxCommandEvent event(toggle != nullptr ? wxEVT_TOGGLEBUTTON : wxEVT_BUTTON, id);
        event.SetEventObject(button);
        if (toggle != nullptr) event.SetInt(toggle->GetValue());
        button->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<float> Tempos() const {
        std::vector<float> tempos;
        // Sets are numbered from 1, while the vector starts at 0: set 1's tempo is element 0.
        for (int set = 1; set <= sets->GetNumberOfSets(); ++set) tempos.push_back(sets->GetTempo(set));
        return tempos;
    }
    // Gives the sets recorded times in ms, one for each set of the drill, and has the flags placed
    // by them. No music needs to be loaded for this.
    void UseSetTimes(const std::vector<long>& times) {
        panel->SetLayout({{1.0, 1.0}, {}, times});
        panel->ApplySetTimes();
        panel->CalculateSetAndCount();
    }

    DrillSetListSingleton* sets = nullptr;
    wxFrame* frame = nullptr;
    PanelTimeline* panel = nullptr;
    Timeline* view = nullptr;
};

constexpr int kFlagY = 19;  // inside a set flag's label
// Window ids of the panel's switches. Click finds the buttons by them, so they have to match the
// ids the panel gives.
constexpr int kSnap = 1205;
constexpr int kAdjustFollowing = 1222;
constexpr int kLock = 1223;

TEST_F(TimelineView, TheLockToggleDecidesWhetherAPressOnAFlagDragsItOrScrubs) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    ASSERT_EQ(panel->GetSetPositions(), (std::vector<int>{25, 105, 185}));
    // Locked (the first state): the press moves the current position only.
    Drag(120, kFlagY, 79, kFlagY);
    EXPECT_EQ(Tempos(), (std::vector<float>{120.0f, 120.0f, 120.0f}));
    EXPECT_EQ(sets->GetCurrentSet(), 1);
    EXPECT_EQ(sets->GetCurrentCount(), 5) << "count 5 of set 1 lies at x 75";
    // Moving the current position is no edit and must leave nothing to undo.
    EXPECT_EQ(UndoSingleton::GetInstance()->GetUndoCount(), 0);
    Click(kLock);
    EXPECT_TRUE(panel->IsTimelineUnlocked());
    // The same press, now unlocked, pulls the flag 40 pixels to the right and so stretches set 1.
    Drag(120, kFlagY, 160, kFlagY);
    EXPECT_NE(Tempos()[0], 120.0f);
    // Playback locks it again.
    panel->OnPlaybackStarted();
    EXPECT_FALSE(panel->IsTimelineUnlocked());
    // Stopping must not unlock it again; the user has to do that.
    panel->OnPlaybackStopped();
    EXPECT_FALSE(panel->IsTimelineUnlocked());
}

TEST_F(TimelineView, DraggingASetFlagChangesTheTempoBeforeItAndUndoRestoresIt) {
    struct Case {
        bool follow;
        std::vector<float> tempos;
        std::vector<int> positions;
    };
    // 120 pixels for the 8 counts of set 1 are 6000 ms: tempo 80; without
    // "Adjust following" set 2 takes up the rest, so flag 3 stays.
    const Case cases[] = {{false, {80.0f, 240.0f, 120.0f}, {25, 145, 185}},
                          {true, {80.0f, 120.0f, 120.0f}, {25, 145, 225}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.follow);
        // A new panel for each case, since the switches and the undo list would carry over. It
        // comes up locked, so the lock is clicked again below.
        TearDown();
        SetUp();
        Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
        Click(kLock);
        // The switch is clicked only if it is not yet as the case wants it, so the test does not
        // depend on its first state.
        if (panel->IsAdjustFollowing() != c.follow) Click(kAdjustFollowing);
        // The flag moves by 40 pixels, from 105 to 145. Without following, set 2 keeps 40 pixels,
        // 2000 ms for 8 counts, which is tempo 240; with it, flag 3 moves by 40 too, to 225.
        Drag(110, kFlagY, 150, kFlagY);
        EXPECT_EQ(Tempos(), c.tempos);
        EXPECT_EQ(panel->GetSetPositions(), c.positions);
        // The four moves of the drag make one step to undo, not four.
        ASSERT_EQ(UndoSingleton::GetInstance()->GetUndoCount(), 1);
        UndoSingleton::GetInstance()->Undo();
        EXPECT_EQ(Tempos(), (std::vector<float>{120.0f, 120.0f, 120.0f}));
        EXPECT_EQ(panel->GetSetPositions(), (std::vector<int>{25, 105, 185}));
    }
}

TEST_F(TimelineView, WithSnapASetFlagLandsOnWholeCounts) {
    Build({{8, 120.0f}, {8, 120.0f}});
    Click(kLock);
    Click(kSnap);
    // The flag is pulled 37 pixels to 142, which is 11.7 counts after set 1's start. It lands on
    // count 12, at x 25 + 120 = 145, and the set gets more counts instead of a slower tempo.
    Drag(110, kFlagY, 147, kFlagY);
    EXPECT_EQ(sets->GetCountsForSet(1), 12);
    EXPECT_EQ(Tempos(), (std::vector<float>{120.0f, 120.0f}));
    EXPECT_EQ(panel->GetSetPositions(), (std::vector<int>{25, 145}));
    UndoSingleton::GetInstance()->Undo();
    EXPECT_EQ(sets->GetCountsForSet(1), 8);
}

TEST_F(TimelineView, SnapTurnsAdjustFollowingOnAndHoldsIt) {
    // The switch is on in a new panel, so this click turns it off and Snap has something to
    // change.
    Click(kAdjustFollowing);
    ASSERT_FALSE(panel->IsAdjustFollowing());
    Click(kSnap);
    EXPECT_TRUE(panel->IsSnapToCount());
    EXPECT_TRUE(panel->IsAdjustFollowing());
    EXPECT_FALSE(panel->FindWindow(kAdjustFollowing)->IsEnabled());
    // Leaving Snap frees the switch but does not bring back the state it had before.
    Click(kSnap);
    EXPECT_TRUE(panel->IsAdjustFollowing());
    EXPECT_TRUE(panel->FindWindow(kAdjustFollowing)->IsEnabled());
}

TEST_F(TimelineView, MusicSetFlagsKeepHalfASecondFromTheirNeighbours) {
    struct Case {
        int toX;
        bool follow;
        std::vector<long> times;
    };
    // Set times 0, 4000, 8000 ms lie at x 25, 105, 185 (20 ms a pixel).
    const Case cases[] = {
        {65, false, {0, 2000, 8000}},   // free between its neighbours
        {20, false, {0, 500, 8000}},    // not within 500 ms of set 1
        {300, false, {0, 7500, 8000}},  // nor of set 3
        {145, true, {0, 6000, 10000}},  // following sets move along
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toX);
        TearDown();
        SetUp();
        Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
        UseSetTimes({0, 4000, 8000});
        ASSERT_EQ(panel->GetSetPositions(), (std::vector<int>{25, 105, 185}));
        Click(kLock);
        if (panel->IsAdjustFollowing() != c.follow) Click(kAdjustFollowing);
        // The press is 5 pixels into the flag at 105 and the release 5 past toX, so the flag
        // itself goes to toX. For 65 that is 40 pixels of 50 ms after set 1, 2000 ms; for 300 it
        // would be 13750 ms, held at 8000 - 500.
        Drag(110, kFlagY, c.toX + 5, kFlagY);
        EXPECT_EQ(panel->GetSetTimes(), c.times);
        // One Undo brings back the times of the following sets as well, as in the last case, where
        // set 3 went along to 10000.
        UndoSingleton::GetInstance()->Undo();
        EXPECT_EQ(panel->GetSetTimes(), (std::vector<long>{0, 4000, 8000}));
    }
}

// Loaded music shows at once, before any set time is recorded: its bar where it lies on
// the clock (from set 1), its name and its length.
TEST_F(TimelineView, LoadedMusicShowsAtOnceWithItsNameAndLength) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    ASSERT_FALSE(panel->IsUsingMusicTempo());
    const wxString wav = wxString::FromUTF8(cdz::test::CurrentHome()) + wxFileName::GetPathSeparator() + "opener.wav";
    // A file made on the spot, 2000 ms long, so that name and length in the label are known.
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 2000));
    DrillMediaCtrl* music = LoadMusic(wav);
    ASSERT_TRUE(music->IsLoaded());
    EXPECT_EQ(panel->GetMusicLabel(), "opener.wav  0:02");
    const wxRect bar = panel->GetMusicBarRect();
    // Time 0 is where set 1 begins. The width is taken as a difference of two positions, so the
    // bar must keep to the same scale as the flags.
    EXPECT_EQ(bar.x, panel->GetPositionAtTime(0));
    EXPECT_EQ(bar.width, panel->GetPositionAtTime(2000) - panel->GetPositionAtTime(0));
    // The player has its window in the frame, so it goes before TearDown destroys the frame.
    DrillMediaCtrl::DeleteInstance();
}

// The music's label stands in a gap of the ruler, clear of every time label and above the
// set flags, at the zoom a new drill opens with and zoomed in and out.
TEST_F(TimelineView, TheMusicLabelLeavesTheRulerTimesAndTheFlagsInSight) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    const wxString wav = wxString::FromUTF8(cdz::test::CurrentHome()) + wxFileName::GetPathSeparator() + "march.wav";
    // 40 seconds take 800 pixels at the opening zoom, long enough to run under the ruler labels
    // and flags.
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 40000));
    LoadMusic(wav);
    ASSERT_EQ(panel->GetMusicLabel(), "march.wav  0:40");
    for (const float steps : {0.0f, 6.0f, -10.0f, -6.0f}) {
        SCOPED_TRACE(steps);
        panel->ZoomAt(steps, 0);
        view->Refresh(false);
        // Refresh only marks the view; Update paints it at once, so the rectangles read below
        // belong to this zoom.
        view->Update();
        const wxRect label = panel->GetMusicLabelRect();
        // At the other zooms the label may be left out for want of a gap. Its rectangle is then
        // empty and meets nothing, so the checks below still hold.
        if (steps == 0.0f) {
            ASSERT_FALSE(label.IsEmpty()) << "the label shows at the first zoom";
        }
        // Without this, a ruler that drew no times at all would pass the loop below unnoticed.
        ASSERT_FALSE(view->GetRulerLabelRects().empty());
        for (const wxRect& time : view->GetRulerLabelRects()) {
            EXPECT_FALSE(label.Intersects(time)) << "time label at x " << time.x << " under the music's at x "
                                                 << label.x << " (zoom " << panel->GetZoom() << ")";
        }
        const wxRect flag = PanelTimeline::GetSetFlagRect(true, panel->GetSetPositions()[1], 0);
        EXPECT_FALSE(label.Intersects(flag)) << "set 2's flag";
    }
    DrillMediaCtrl::DeleteInstance();
}

TEST_F(TimelineView, TheFirstFlagStaysWithoutMusic) {
    Build({{8, 120.0f}, {8, 120.0f}});
    Click(kLock);
    // A pull of 60 pixels on set 1's flag, unlocked. There is no set before it whose tempo could
    // take up the change.
    Drag(30, kFlagY, 90, kFlagY);
    EXPECT_EQ(panel->GetSetPositions(), (std::vector<int>{25, 105}));
    EXPECT_EQ(Tempos(), (std::vector<float>{120.0f, 120.0f}));
}

TEST_F(TimelineView, ASubsetFlagStaysInsideItsSet) {
    struct Case {
        int dx;
        int start;
    };
    // Set 1's counts lie 10 pixels apart; the subset begins at count 4.
    const Case cases[] = {{20, 6}, {400, 7}, {-200, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        TearDown();
        SetUp();
        Build({{8, 120.0f}, {8, 120.0f}});
        sets->SplitSubsetAt(1, 4);
        // The split is made on the drill directly, so the panel has to work out its positions
        // again before they are read.
        panel->CalculateSetAndCount();
        ASSERT_EQ(sets->GetSubsetStartCount(1, 1, 0), 4);
        // Entry 1 is the subset at count 4, as entry 0 is the start of set 1. Five pixels more put
        // the press inside its flag.
        const int x = panel->GetSubsetPositions()[1] + 5;
        Click(kLock);
        Drag(x, 20, x + c.dx, 20);
        EXPECT_EQ(sets->GetSubsetStartCount(1, 1, 0), c.start);
        // The flag moves the border between two subsets; the set keeps its length.
        EXPECT_EQ(sets->GetCountsForSet(1), 8);
        UndoSingleton::GetInstance()->Undo();
        EXPECT_EQ(sets->GetSubsetStartCount(1, 1, 0), 4);
    }
}

// The flags are painted in their own colours: a set's red, a subset's blue.
// Other tests' windows share the test display and may lie over this one: the
// picture is read in a child process on a display of its own.
TEST_F(TimelineView, SetAndSubsetFlagsShowInTheirColours) {
    // The parent only starts this same test again in the child and takes its exit code. The test
    // is found by its full name, so the string must change along with the test.
    if (!cdz::test::IsOwnDisplayChild("CDZ_TIMELINE_FLAGS_CHILD")) {
        EXPECT_EQ(cdz::test::RunOnOwnDisplay("CDZ_TIMELINE_FLAGS_CHILD", "TimelineView.SetAndSubsetFlagsShowInTheirColours"),
                  0)
            << "see the child's output above";
        return;
    }
    Build({{8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(1, 4);
    panel->CalculateSetAndCount();
    // Paints now, and the Yields after it give the display time to show the result before the
    // screen is read.
    view->Refresh(false);
    view->Update();
    for (int i = 0; i < 5; ++i) wxTheApp->Yield();
    // Only the view's part of the screen is taken, so a pixel of the picture has the same
    // coordinates as in the view.
    const wxImage shown = cdz::test::CaptureScreen(view->GetScreenRect());
    // A pixel of the flag's label, right of its text and below its top edge.
    auto colourAt = [&shown](const wxRect& flag) {
        // GetRight is the last column inside the rectangle, so this is two pixels in from the
        // edge.
        const int x = flag.GetRight() - 2, y = flag.y + 2;
        return wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
    };
    EXPECT_EQ(colourAt(PanelTimeline::GetSetFlagRect(true, panel->GetSetPositions()[0], 0)), wxColour(179, 0, 0));
    EXPECT_EQ(colourAt(PanelTimeline::GetSetFlagRect(false, panel->GetSubsetPositions()[1], 0)),
              wxColour(46, 46, 255));
}

TEST_F(TimelineView, DraggingARangeEndLocksItAtTheStartOfASubset) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    // Both ends as set, count and locked, in one value to compare.
    auto ends = [this] {
        const PanelTimeline::PlaybackRange range = panel->GetPlaybackRangeCopy();
        return std::make_tuple(range.start.position.set, range.start.position.count, range.start.locked,
                               range.end.position.set, range.end.position.count, range.end.locked);
    };
    ASSERT_EQ(ends(), std::make_tuple(1, 0, false, 2, 0, false));
    auto dragMarker = [this](int end, int toX) {
        const wxRect marker = view->GetRangeMarkerRect(end);
        // The two markers are taken at different points, 3 pixels in for the start and 6 for the
        // end.
        Drag(marker.x + (end == 0 ? 3 : 6), marker.y + 4, toX, marker.y + 4);
    };
    // Set 3 reaches from x 185 to 265, so the release lies inside it and the end goes back to its
    // count 0. The drag also locks it.
    dragMarker(1, 230);  // over count 6 of set 3
    EXPECT_EQ(ends(), std::make_tuple(1, 0, false, 3, 0, true));
    dragMarker(0, 150);  // over count 5 of set 2
    EXPECT_EQ(ends(), std::make_tuple(2, 0, true, 3, 0, true));
    // An end dragged past the other one swaps with it.
    dragMarker(1, 30);
    EXPECT_EQ(ends(), std::make_tuple(1, 0, true, 2, 0, true));
}

TEST_F(TimelineView, DoubleClicksOpenASetsPropertiesOrStartTheRangeThere) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    // Takes the place of the main window's tools and notes which one is asked for.
    struct Tools : ToolHandOver {
        bool SetTool(int id) override {
            opened.push_back(id);
            return true;
        }
        std::vector<int> opened;
    } tools;
    ToolHandOver::Set(&tools);
    // On set 2's flag, which begins at x 105: its properties are opened and the set becomes the
    // current one.
    Mouse(wxEVT_LEFT_DCLICK, 120, kFlagY, true);
    EXPECT_EQ(tools.opened, std::vector<int>{cdz::kToolSetProperties});
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    // Over count 5 of set 3, past the range's end: the range moves on to set 3 to 4.
    Mouse(wxEVT_LEFT_DCLICK, 236, 30, true);
    Mouse(wxEVT_LEFT_UP, 236, 30, false);
    // The stub lives in this function, so the pointer to it is taken back before it goes.
    ToolHandOver::Set(nullptr);
    EXPECT_EQ(panel->GetPlaybackStart(), SetCountPosition(3, 0, 0));
    EXPECT_EQ(panel->GetPlaybackEnd(), SetCountPosition(4, 0, 0));
    EXPECT_EQ(sets->GetCurrentCount(), 5);
}

TEST_F(TimelineView, TheRightButtonPansButNotPastTheStart) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    Mouse(wxEVT_RIGHT_DOWN, 300, 50, false, true);
    Mouse(wxEVT_MOTION, 200, 50, false, true);
    Mouse(wxEVT_RIGHT_UP, 200, 50, false);
    // 100 pixels to the left: 25 - 100 = -75. Set 1's flag moves with the offset.
    EXPECT_EQ(panel->GetScrollOffset(), -75);
    EXPECT_EQ(panel->GetSetPositions().front(), -75);
    Mouse(wxEVT_RIGHT_DOWN, 200, 50, false, true);
    Mouse(wxEVT_MOTION, 600, 50, false, true);
    Mouse(wxEVT_RIGHT_UP, 600, 50, false);
    // 400 pixels to the right would give 325, but the offset stops at 25, where set 1 stands in a
    // new view.
    EXPECT_EQ(panel->GetScrollOffset(), 25);
}

TEST_F(TimelineView, ScrubbingShowsWhereThePositionIs) {
    Build({{8, 120.0f}, {8, 120.0f}});
    // 41 pixels after set 1's start, so count 4.
    Mouse(wxEVT_LEFT_DOWN, 66, 30, true);
    EXPECT_TRUE(view->IsTipShown());
    // The tip's text is looked up inside the view by the name wx gives a static text by default.
    auto* text = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName("staticText", view));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLabel(), "Set: 1, Count: 4");
    Mouse(wxEVT_LEFT_UP, 66, 30, false);
}

TEST_F(TimelineView, AFocusCellOffersTheGroupsAndTakesTheChoice) {
    Build({{8, 120.0f}, {8, 120.0f}});
    sets->SplitSubsetAt(1, 4);
    panel->CalculateSetAndCount();
    PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
    std::vector<std::shared_ptr<Performer>> band;
    // Instruments appear in the list as groups of their own, next to the groups made by hand.
    for (const char* instrument : {"Flute", "Tuba"}) {
        band.push_back(performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName));
        band.back()->SetInstrument(instrument);
    }
    performers->GetGroups().AddToPerformerGroup(band[0], "Front");
    // A group of this name exists but must not be offered; the expected list below is without it.
    performers->GetGroups().AddToPerformerGroup(band[1], "COPY");
    // Opens the focus cell's list of the second subset at height y.
    auto openList = [&](int y) {
        // The second subset reaches from count 4 to the start of set 2, x 65 to 105, so the middle
        // is 85.
        const int x = (panel->GetSubsetPositions()[1] + panel->GetSubsetPositions()[2]) / 2;
        Mouse(wxEVT_LEFT_DOWN, x, y, true);
        Mouse(wxEVT_LEFT_UP, x, y, false);
        wxListBox* list = nullptr;
        // The list does not have to be there as soon as the button is released. It is looked for
        // among all windows by wx's default name, and the result is null if it does not come
        // within 50 turns.
        for (int i = 0; i < 50 && list == nullptr; ++i) {
            wxTheApp->Yield();
            list = dynamic_cast<wxListBox*>(wxWindow::FindWindowByName("listBox"));
        }
        for (int i = 0; i < 5; ++i) wxTheApp->Yield();
        return list;
    };
    auto choose = [](wxListBox* list, int at) {
        // Setting a selection from code sends no event, so the one a user's click would cause is
        // sent by hand.
        list->SetSelection(at);
        wxCommandEvent chosen(wxEVT_LISTBOX, list->GetId());
        chosen.SetEventObject(list);
        chosen.SetInt(at);
        list->GetEventHandler()->ProcessEvent(chosen);
    };
    struct Case {
        int y;
        int row;
    };
    // The upper row edits the primary focus, the lower one the secondary.
    for (const Case& c : {Case{53, 0}, Case{54, 1}}) {
        SCOPED_TRACE(c.y);
        wxListBox* list = openList(c.y);
        ASSERT_NE(list, nullptr);
        std::vector<wxString> names;
        for (const wxString& name : list->GetStrings()) names.push_back(name);
        EXPECT_EQ(names, (std::vector<wxString>{"None", "Flute", "Tuba", "Front"}));
        choose(list, 2);
        EXPECT_EQ(sets->GetSubset(1, 1)->GetFocus().GetFocusName(c.row), "Tuba");
        // The other row must be left alone. It still reads \"None\" in the first pass, and in the
        // second the primary keeps the \"Tuba\" chosen just before.
        EXPECT_EQ(sets->GetSubset(1, 1)->GetFocus().GetFocusName(1 - c.row), c.row == 0 ? "None" : "Tuba");
        // Lets the chosen list go away, since the next search by name would otherwise find it
        // again.
        for (int i = 0; i < 10; ++i) wxTheApp->Yield();
    }
    // "None" shown in another language is still kept as no focus.
    wxListBox* list = openList(53);
    ASSERT_NE(list, nullptr);
    // The entry is known by its place at the top and not by its text, so the translated word must
    // not end up in the drill.
    list->SetString(0, "Keine");
    choose(list, 0);
    EXPECT_EQ(sets->GetSubset(1, 1)->GetFocus().GetFocusName(0), "None");
    for (int i = 0; i < 10; ++i) wxTheApp->Yield();
}

TEST_F(TimelineView, TheToolRangesEndsAreDraggedToCountsUnlessLockedAndTheToolHears) {
    Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
    struct Tools : ToolHandOver {
        // Counts the calls only. The stub is in place before the range is set, so the single
        // update expected after the first drag shows that setting the range from code does not
        // call the tool.
        void UpdateToolDisplay() override { ++updates; }
        int updates = 0;
    } tools;
    ToolHandOver::Set(&tools);
    SetCountRange& range = panel->GetPlaybackRange();
    range.SetKeepCounts(false);
    range.SetUnordered(false);
    range.SetStart(SetCountPosition(1, 0, 1));
    range.SetEnd(SetCountPosition(2, 0, 1));
    panel->UpdatePlaybackRange();  // as a tool does after setting the range
    const std::vector<int>& x = panel->GetCountPositions();
    // The start marker lies left of its count and the end marker right of it, so the two enclose
    // the range. Entry 9 is count 1 of set 2, as set 1 takes entries 0 to 7.
    EXPECT_EQ(view->GetToolRangeMarkerRect(0), wxRect(x[1] - 16, 8, 16, 8));
    EXPECT_EQ(view->GetToolRangeMarkerRect(1), wxRect(x[9], 8, 16, 8));
    auto dragMarker = [this](int end, int toX) {
        const wxRect marker = view->GetToolRangeMarkerRect(end);
        // The middle of a marker 16 pixels wide and 8 high.
        Drag(marker.x + 8, marker.y + 4, toX, marker.y + 4);
    };
    auto ends = [&range] { return std::make_pair(range.GetStart(), range.GetEnd()); };

    dragMarker(1, 244);  // over count 6 of set 3
    EXPECT_EQ(ends(), std::make_pair(SetCountPosition(1, 0, 1), SetCountPosition(3, 0, 6)));
    // Two sets of 8 counts come before set 3, so its count 6 is entry 22.
    EXPECT_EQ(view->GetToolRangeMarkerRect(1).x, x[16 + 6]);
    EXPECT_EQ(tools.updates, 1) << "the open tool hears of the new range on release";
    EXPECT_EQ(sets->GetCurrentSet(), 1) << "a grabbed end does not scrub";
    // The start dragged past the end swaps with it and is still the end being dragged.
    dragMarker(0, 300);
    EXPECT_EQ(ends(), std::make_pair(SetCountPosition(3, 0, 6), SetCountPosition(4, 0, 0)));
    EXPECT_EQ(range.GetActiveEnd(), 1);
    // A locked end stays; the press scrubs instead.
    range.SetStartLocked(true);
    // Set 2 reaches from x 105 to 185, so the scrub makes it the current set while the range keeps
    // its start.
    dragMarker(0, 150);
    EXPECT_EQ(range.GetStart(), SetCountPosition(3, 0, 6));
    EXPECT_EQ(sets->GetCurrentSet(), 2);
    // With keep counts the released end goes to the start of its subset.
    range.SetKeepCounts(true);
    dragMarker(1, 150);
    // The end is dropped before the start and the two swap: it becomes the start at count 0 of set
    // 2, and the other end now stands at count 0 of set 3 instead of count 6.
    EXPECT_EQ(ends(), std::make_pair(SetCountPosition(2, 0, 0), SetCountPosition(3, 0, 0)));
    // The stub is a local of this test and must not stay registered after it.
    ToolHandOver::Set(nullptr);
}

// Flags in the event rows: a and b turn at set 1 counts 2 and 6 (a only at 6), a
// changes uniform at set 2 count 0.
class TimelineEvents : public TimelineView {
protected:
    void SetUp() override {
        // The window and the drill have to be there before events can be put on sets 1 and 2.
        TimelineView::SetUp();
        Build({{8, 120.0f}, {8, 120.0f}, {8, 120.0f}});
        PerformerListSingleton* performers = PerformerListSingleton::GetInstance();
        a = performers->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
        b = performers->AddNewPerformer(2.0f, 0.0f, PerformerModels::kMaleModelName);
        a->AddCountEvent(1, 2, new CEAngleLowerBody(90.0f));
        b->AddCountEvent(1, 2, new CEAngleLowerBody(90.0f));
        a->AddCountEvent(1, 6, new CEAngleLowerBody(180.0f));
        a->AddCountEvent(2, 0, new CEUniformChange("Parade"));
        // The event rows are opened up first, so that the flags are placed in rows that show.
        panel->SetEventEditorExpanded(true);
        for (int i = 0; i < 5; ++i) wxTheApp->Yield();
        // Does at once what the panel would otherwise do when idle: count the events anew, then
        // place a flag for each tally. The positions need the new counts, so the order matters.
        panel->SetEventsStale();
        panel->RecalculateEventCounts();
        panel->CalculatePerformanceEventPositions();
    }
    // The count runs on through the drill: set 2 count 0 is 8. Gives the first flag at that count
    // or null. The flag belongs to its tally, so the pointer is good only until the counts are
    // rebuilt.
    PerformanceEventRect* FlagAt(int absolute) {
        for (const auto& tally : panel->GetEventCounts()) {
            if (tally->GetAbsoluteCount() == absolute) return tally->GetRects().front().get();
        }
        return nullptr;
    }
    std::shared_ptr<Performer> a;
    std::shared_ptr<Performer> b;
};

TEST_F(TimelineEvents, ARubberBandSelectsTheFlagsWhoseCornerItHoldsInEitherDirection) {
    const wxRect turn = FlagAt(2)->GetRect();
    const wxRect lateTurn = FlagAt(6)->GetRect();
    const wxRect uniform = FlagAt(8)->GetRect();
    ASSERT_EQ(turn.y, lateTurn.y);
    // The uniform row lies above the turns, so a band can take the turns without it.
    ASSERT_LT(uniform.y, turn.y);
    // Around both turns, below the uniform change's row.
    const wxPoint from(turn.x - 3, turn.y - 2);
    // Only 3 pixels into the late turn's flag: holding its left corner is enough, the whole flag
    // need not be inside.
    const wxPoint to(lateTurn.x + 3, turn.y + 12);
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        const wxPoint p0 = backwards ? to : from;
        const wxPoint p1 = backwards ? from : to;
        Mouse(wxEVT_LEFT_DOWN, p0.x, p0.y, true);
        EXPECT_TRUE(view->IsSelecting());
        EXPECT_TRUE(panel->GetSelectedEventRects().empty()) << "a plain press on empty rows clears the selection";
        Mouse(wxEVT_MOTION, p1.x, p1.y, true);
        // Drawn from either corner, the band gives the same rectangle with a positive size.
        EXPECT_EQ(view->GetSelectionRect(), wxRect(from, wxSize(to.x - from.x, to.y - from.y)));
        EXPECT_EQ(view->GetRubberBandRects().size(), 2u);
        // The flag at count 2 stands for both performers and the one at count 6 for a alone, hence
        // two events for a and one for b.
        EXPECT_EQ(a->GetSelectedEventCount(), 2);
        EXPECT_EQ(b->GetSelectedEventCount(), 1);
        // The idle rebuild waits for the release: the band's flags stay alive.
        panel->SetEventsStale();
        // A rebuild would replace the flags while the band still points to them. The comparison
        // below would then meet a different object.
        for (int i = 0; i < 5; ++i) panel->OnIdleRebuild();
        EXPECT_EQ(FlagAt(2), view->GetRubberBandRects()[0]);
        Mouse(wxEVT_LEFT_UP, p1.x, p1.y, false);
        EXPECT_FALSE(view->IsSelecting());
        EXPECT_TRUE(view->GetRubberBandRects().empty());
        // On release the flags go over from the band to the panel's selection.
        EXPECT_EQ(panel->GetSelectedEventRects(), (std::vector<PerformanceEventRect*>{FlagAt(2), FlagAt(6)}));
        EXPECT_EQ(a->GetSelectedEventCount(), 2) << "joining the selection selects nothing twice";
    }
    // With Ctrl a band adds to the selection; shrinking it lets flags go again.
    const wxPoint corner(uniform.GetRight() + 3, turn.y + 12);
    // Starts below and to the right of all three flags. Ctrl keeps the two turns selected from
    // before.
    Mouse(wxEVT_LEFT_DOWN, corner.x, corner.y, true, false, true);
    Mouse(wxEVT_MOTION, turn.x - 3, uniform.y - 2, true, false, true);
    EXPECT_EQ(view->GetRubberBandRects().size(), 1u) << "flags already selected are not taken twice";
    // One pixel inside the uniform flag's corner, so the band no longer holds that corner and lets
    // the flag go.
    Mouse(wxEVT_MOTION, uniform.x + 1, uniform.y + 1, true, false, true);
    EXPECT_TRUE(view->GetRubberBandRects().empty());
    // One pixel outside it again: the flag is taken once more and stays after the release, which
    // makes three with the two turns.
    Mouse(wxEVT_MOTION, uniform.x - 1, uniform.y - 1, true, false, true);
    Mouse(wxEVT_LEFT_UP, uniform.x - 1, uniform.y - 1, false, false, true);
    EXPECT_EQ(panel->GetSelectedEventRects().size(), 3u);
    EXPECT_EQ(a->GetSelectedEventCount(), 3);
}

TEST_F(TimelineView, PlaybackDisablesOnlyTheNavigationAndEditingButtons) {
    Build({{8, 120.0f}, {8, 120.0f}});
    // The two lists hold the ids of the panel's buttons. A button added to the panel is not
    // covered until its id is put in one of them.
    const int disabled[] = {102, 103, 100, 101, 1219, 1220, 1222, 1205, 1223, 300, 304, 1214, 301};
    const int kept[] = {104, 1221, 1201, 1210, 1211, 1212};
    panel->EnableControls(false);
    for (int id : disabled) EXPECT_FALSE(panel->FindWindow(id)->IsEnabled()) << id;
    for (int id : kept) EXPECT_TRUE(panel->FindWindow(id)->IsEnabled()) << id;
    // The volume slider may be missing altogether, which is accepted; if it is there, it must stay
    // usable.
    EXPECT_TRUE(wxWindow::FindWindowByName("SliderVolume", panel) == nullptr ||
                wxWindow::FindWindowByName("SliderVolume", panel)->IsEnabled());
    // Snap to count keeps "Adjust all Following Sets" greyed out when the buttons return.
    panel->SetSnapToCount(true);
    panel->EnableControls(true);
    // 1222 is kAdjustFollowing, which Snap holds.
    for (int id : disabled) EXPECT_EQ(panel->FindWindow(id)->IsEnabled(), id != 1222) << id;
}

// The buttons read only the looks the first frame shows; every other look is there
// by the time it is first needed: the pointer entering, the button switched on or disabled.
TEST_F(TimelineView, EveryButtonLookIsThereWhenFirstNeeded) {
    // Compares the colours pixel by pixel with the file, three bytes each. The sizes are compared
    // first, because the data of both are then read to the same length. A picture that cannot be
    // read counts as different.
    auto same = [](const wxBitmap& shown, const wxString& file) {
        const wxImage expected(file, wxBITMAP_TYPE_GIF);
        if (!shown.IsOk() || !expected.IsOk()) {
            return false;
        }
        const wxImage got = shown.ConvertToImage();
        return got.GetSize() == expected.GetSize() &&
               std::equal(got.GetData(), got.GetData() + got.GetWidth() * got.GetHeight() * 3, expected.GetData());
    };
    // The pointer entering is what makes a button read its remaining looks, so it has to be sent
    // before those are checked.
    auto enter = [](wxWindow* button) {
        wxMouseEvent event(wxEVT_ENTER_WINDOW);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    struct Plain {
        int id;  // wxID_ANY: the zoom button
        const char* base;
        const char* hover;
    };
    const Plain plain[] = {{102, "bitmaps/Playback/FristSet", "_click.gif"}, {101, "bitmaps/Playback/PrevSet", "_click.gif"},
                           {100, "bitmaps/Playback/NextSet", "_click.gif"},  {103, "bitmaps/Playback/LastSet", "_click.gif"},
                           {1214, "bitmaps/EventTools/Prepend", "_on.gif"},  {304, "bitmaps/EventTools/InsertSub", "_click.gif"},
                           {300, "bitmaps/EventTools/AddSet", "_on.gif"},    {301, "bitmaps/EventTools/DeleteSet", "_click.gif"},
                           {wxID_ANY, "bitmaps/EventTools/Zoom", "_click.gif"}};
    for (const Plain& c : plain) {
        SCOPED_TRACE(c.base);
        wxBitmapButton* button = nullptr;
        // The zoom button has no id of its own to look for, so the children are gone through and
        // it is known by its type.
        for (wxWindow* child : panel->GetChildren()) {
            auto* candidate = dynamic_cast<wxBitmapButton*>(child);
            const bool zoom = dynamic_cast<ZoomButton*>(child) != nullptr;
            if (candidate != nullptr && (c.id == wxID_ANY ? zoom : candidate->GetId() == c.id)) {
                button = candidate;
            }
        }
        ASSERT_NE(button, nullptr);
        const wxString base(c.base);
        // Checked before the pointer enters: the normal and the greyed look share one file and
        // must be there from the start.
        EXPECT_TRUE(same(button->GetBitmapLabel(), base + "_off.gif"));
        EXPECT_TRUE(same(button->GetBitmapDisabled(), base + "_off.gif"));
        enter(button);
        EXPECT_TRUE(same(button->GetBitmapPressed(), base + "_over.gif"));
        // The ending differs between the buttons, so the table names it for each.
        EXPECT_TRUE(same(button->GetBitmapCurrent(), base + c.hover));
    }
    struct Toggle {
        int id;
        const char* base;
    };
    const Toggle toggles[] = {{1219, "Turtle"},          {1220, "Bunny"}, {1221, "Loop"},    {1222, "AllignFollowing"},
                              {1205, "Snap"},            {1223, "LockSets"}, {1210, "Primary"}, {1212, "Metro"},
                              {1211, "Secondary"}};
    for (const Toggle& c : toggles) {
        SCOPED_TRACE(c.base);
        auto* button = dynamic_cast<myToggleButton*>(panel->FindWindow(c.id));
        ASSERT_NE(button, nullptr);
        const wxString base = wxString("bitmaps/EventTools/") + c.base;
        EXPECT_TRUE(same(button->GetBitmapLabel(), base + "_off.gif"));
        // What the first frame shows: a switched-on button its pressed look, a greyed one its disabled look.
        if (button->GetValue()) {
            EXPECT_TRUE(same(button->GetBitmapPressed(), base + "_over.gif"));
        }
        if (!button->IsEnabled()) {
            EXPECT_TRUE(same(button->GetBitmapDisabled(), base + "_disabled.gif"));
        }
        // The state is put back afterwards, so that the hover check sees the button as the panel
        // made it.
        const bool wasOn = button->GetValue();
        const bool wasEnabled = button->IsEnabled();
        button->Enable(false);
        EXPECT_TRUE(same(button->GetBitmapDisabled(), base + "_disabled.gif"));
        // SetValue sends no event, so the panel does not act on the switch and the other buttons
        // stay as they are.
        button->SetValue(true);
        EXPECT_TRUE(same(button->GetBitmapPressed(), base + "_over.gif"));
        button->SetValue(wasOn);
        button->Enable(wasEnabled);
        enter(button);
        EXPECT_TRUE(same(button->GetBitmapCurrent(), base + "_on.gif"));
        // By now the button has been disabled, switched on and entered, so none of the three may
        // still be waiting.
        for (auto look : {myToggleButton::kPressed, myToggleButton::kCurrent, myToggleButton::kDisabled}) {
            EXPECT_TRUE(button->HasReadLook(look)) << look;
        }
    }
}

// A toggle made with its look files reads them at once only for the state it is in.
TEST_F(TimelineView, AToggleReadsItsOtherLooksOnlyWhenAskedOrWhenItsStateNeedsThem) {
    const wxString base = "bitmaps/EventTools/Loop";
    // The panel is the parent and deletes the button along with itself, so the test does not.
    auto* button = new myToggleButton(panel, wxID_ANY, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE);
    button->SetLookFiles(base + "_over.gif", base + "_on.gif", base + "_disabled.gif");
    // Switched off and enabled, the button needs none of the three yet, so naming the files must
    // read nothing.
    EXPECT_FALSE(button->HasReadLook(myToggleButton::kPressed));
    EXPECT_FALSE(button->HasReadLook(myToggleButton::kCurrent));
    EXPECT_FALSE(button->HasReadLook(myToggleButton::kDisabled));
    EXPECT_FALSE(button->GetBitmapPressed().IsOk());
    button->SetValue(true);
    EXPECT_TRUE(button->HasReadLook(myToggleButton::kPressed));
    EXPECT_TRUE(button->GetBitmapPressed().IsOk());
    // Being switched on calls for the pressed look alone; the hover look still waits for LoadLooks
    // or the pointer.
    EXPECT_FALSE(button->HasReadLook(myToggleButton::kCurrent));
    button->LoadLooks();
    EXPECT_TRUE(button->GetBitmapCurrent().IsOk());
    EXPECT_TRUE(button->GetBitmapDisabled().IsOk());
    // A button disabled before its files are named reads its disabled look at once.
    auto* greyed = new myToggleButton(panel, wxID_ANY, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE);
    // The order is the point here: the state is set first, so SetLookFiles itself has to notice
    // it.
    greyed->Enable(false);
    greyed->SetLookFiles(base + "_over.gif", base + "_on.gif", base + "_disabled.gif");
    EXPECT_TRUE(greyed->HasReadLook(myToggleButton::kDisabled));
    EXPECT_FALSE(greyed->HasReadLook(myToggleButton::kPressed));
    // A missing file leaves its look unset, and counts as read.
    auto* missing = new myToggleButton(panel, wxID_ANY, wxDefaultPosition, wxSize(25, 18), wxBORDER_NONE);
    missing->SetLookFiles("bitmaps/EventTools/NoSuch_over.gif", wxString(), wxString());
    missing->LoadLooks();
    // A look that is read but not valid tells a missing file from one that was not tried.
    EXPECT_TRUE(missing->HasReadLook(myToggleButton::kPressed));
    EXPECT_FALSE(missing->GetBitmapPressed().IsOk());
}

// The pictures the time line draws come with the program: a broken picture script
// would leave the view in its plain fallback colours without a word.
TEST(TimelinePictures, RowsMusicTileAndRangeMarkersComeWithTheProgram) {
    // Size and format are part of the check, so a file that loads but was made with the wrong
    // measures fails too.
    struct Picture {
        const char* file;
        wxBitmapType type;
        wxSize size;
        bool whiteCorner;  // white is the markers' mask colour
    };
    const Picture pictures[] = {
        {"bitmaps/Timeline/TimeRow.gif", wxBITMAP_TYPE_GIF, {4, 18}, false},
        {"bitmaps/Timeline/DarkRow.gif", wxBITMAP_TYPE_GIF, {4, 18}, false},
        {"bitmaps/Timeline/LightRow.gif", wxBITMAP_TYPE_GIF, {4, 18}, false},
        {"bitmaps/Timeline/MediaFade.gif", wxBITMAP_TYPE_GIF, {2, 8}, false},
        {"bitmaps/Timeline/FlowSelector.gif", wxBITMAP_TYPE_GIF, {12, 12}, false},
        {"bitmaps/Timeline/PlaybackRangeBegin.bmp", wxBITMAP_TYPE_BMP, {16, 17}, true},
        {"bitmaps/Timeline/PlaybackRangeEnd.bmp", wxBITMAP_TYPE_BMP, {16, 17}, true},
        {"bitmaps/Timeline/MultiRangeBegin.bmp", wxBITMAP_TYPE_BMP, {16, 8}, true},
        {"bitmaps/Timeline/MultiRangeEnd.bmp", wxBITMAP_TYPE_BMP, {16, 8}, true},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.file);
        wxImage image;
        // The paths are relative, so the test has to run in the directory that holds the bitmaps.
        ASSERT_TRUE(image.LoadFile(picture.file, picture.type));
        EXPECT_EQ(image.GetSize(), picture.size);
        if (picture.whiteCorner) {
            // The bottom corner on the outer side is the one that must be white: the left one for
            // a start marker, the right one for an end marker. For PlaybackRangeEnd, 16 by 17,
            // that is pixel (15, 16).
            const int x = std::string(picture.file).find("Begin") != std::string::npos ? 0 : picture.size.x - 1;
            EXPECT_EQ(wxColour(image.GetRed(x, picture.size.y - 1), image.GetGreen(x, picture.size.y - 1),
                               image.GetBlue(x, picture.size.y - 1)),
                      *wxWHITE);
        }
    }
}

// The event rows' labels in Spanish, longer than the English: each keeps its whole
// text on its row ("Cambio de equipamiento" once wrapped and lost its second line).
// The time line made in the language the fixture names.
class TimelineInLanguage : public TimelineView {
protected:
    virtual const char* Language() const = 0;
    void SetUp() override {
        // The language is chosen before the base makes the panel, because the labels get their
        // text when they are made.
        prompts = &cdz::test::ScriptedPrompts::Install();
        language = std::make_unique<cdz::test::ChosenLanguage>(*prompts, Language());
        TimelineView::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the window first, then the language, and last the prompts that the
        // language was given by reference.
        TimelineView::TearDown();
        language.reset();
        cdz::test::ScriptedPrompts::Uninstall();
    }

    // Points to what Install returned and is not deleted here; Uninstall ends its use.
    cdz::test::ScriptedPrompts* prompts = nullptr;
    std::unique_ptr<cdz::test::ChosenLanguage> language;
};

class SpanishTimeline : public TimelineInLanguage {
protected:
    const char* Language() const override { return "Spanish"; }
};

// A focus cell of a short subset shows its whole word in every language: in the
// ruler's font where it fits, else in a smaller one, and where even the smallest
// is too wide the cell's tip holds the word ("None" read "No", "Ke", "Ni").
struct FocusCellCase {
    const char* language;
    // The word for no focus as the cell shows it, in UTF-8.
    const char* none;
};

class NarrowFocusCells : public TimelineInLanguage, public ::testing::WithParamInterface<FocusCellCase> {
protected:
    // The parameter is already set when SetUp asks for the language.
    const char* Language() const override { return GetParam().language; }
};

TEST_P(NarrowFocusCells, ShowTheirWholeWord) {
    ASSERT_TRUE(language->IsChosen());
    // A set of 4 counts at tempo 160 lasts 1500 ms, 30 pixels at the opening zoom, which is tight
    // for a word.
    Build({{4, 160.0f}, {4, 160.0f}, {4, 160.0f}, {8, 160.0f}});
    // A memory DC needs a bitmap before it can measure text; one pixel is enough, as nothing is
    // drawn.
    wxBitmap scratch(1, 1);
    wxMemoryDC measure(scratch);
    int shrunk = 0;
    int tipped = 0;
    // From the zoom a drill opens with, zoomed in a little at a time.
    for (int step = 0; step < 16; ++step) {
        // The first pass adds nothing and so tests the opening zoom itself.
        panel->ZoomAt(step == 0 ? 0.0f : 1.5f, 0);
        view->Refresh(false);
        view->Update();
        SCOPED_TRACE(panel->GetZoom());
        const std::vector<Timeline::FocusCellText> cells = view->GetFocusCellTexts();
        ASSERT_FALSE(cells.empty());
        for (const Timeline::FocusCellText& cell : cells) {
            EXPECT_EQ(cell.text, wxString::FromUTF8(GetParam().none));
            // Measured in the font the view chose for this cell, which may be smaller than the
            // ruler's.
            measure.SetFont(cell.font);
            const int width = measure.GetTextExtent(cell.text).x;
            Mouse(wxEVT_MOTION, cell.cell.x + cell.cell.width / 2, cell.cell.y + 7, false);
            // narrow says that the ruler's font was too wide, not that the word is cut off: with a
            // smaller font it may still fit.
            if (!cell.narrow) {
                EXPECT_LE(width, cell.cell.width);
                EXPECT_TRUE(view->GetToolTipText().empty()) << "a cell that holds its word needs no tip";
                continue;
            }
            EXPECT_EQ(view->GetToolTipText(), cell.text) << "cell " << cdz::test::RectText(cell.cell);
            ++tipped;
            // Counts the narrow cells whose word fits after all. Those have the tip as well, so
            // they are counted in tipped too.
            shrunk += width <= cell.cell.width ? 1 : 0;
        }
    }
    // The two sums show that the zooms went through both situations; otherwise the loop could pass
    // without having met a narrow cell.
    EXPECT_GT(tipped, 0) << "some cells are too narrow for the ruler's font";
    EXPECT_GT(shrunk, 0) << "some take their word whole in a smaller font";
    Mouse(wxEVT_MOTION, 5, 100, false);
    EXPECT_TRUE(view->GetToolTipText().empty()) << "off the cells";
}

INSTANTIATE_TEST_SUITE_P(Languages, NarrowFocusCells,
                         ::testing::Values(FocusCellCase{"English", "None"}, FocusCellCase{"German", "Keine"},
                                           FocusCellCase{"Spanish", "Ninguno"}));

TEST_F(SpanishTimeline, EveryRowLabelHoldsItsText) {
    ASSERT_TRUE(language->IsChosen());
    const char* rows[] = {"Upper Body Facings", "Equipment Change",   "Equipment Texture", "Instrument Events",
                          "Marching Technique", "Uniform Change",     "Lower Body Facing", "Lower Body Pose"};
    for (const char* row : rows) {
        // The labels are found by their translated text, so a row that kept its English label is
        // not found and fails.
        const wxString text = wxGetTranslation(row);
        myStaticText* label = nullptr;
        for (wxWindow* child : panel->GetChildren()) {
            auto* candidate = dynamic_cast<myStaticText*>(child);
            if (candidate != nullptr && candidate->GetLabel() == text) label = candidate;
        }
        ASSERT_NE(label, nullptr) << row;
        EXPECT_GE(label->GetSize().x, cdz::test::LabelWidth(label)) << text;
        // Wide enough for the text on one line and at least one line high: together this rules out
        // a wrapped or cut label.
        EXPECT_GE(label->GetSize().y, label->GetCharHeight()) << text;
    }
    // Without a translation wxGetTranslation returns the English text, and the loop would pass on
    // English labels. This makes sure the Spanish ones were tested.
    EXPECT_EQ(wxGetTranslation("Equipment Change"), wxString::FromUTF8("Cambio de equipamiento"));
}

}  // namespace
