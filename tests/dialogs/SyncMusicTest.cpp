// The music-sync dialog: set times recorded from space-bar taps on the program's
// clock, flags dragged and the drag taken back, and the drill's tempos following.
#include "WizardTestSupport.h"

#include "ArchiveRoundTrip.h"
#include "ManualClock.h"
#include "documents/DrillDocument.h"
#include "documents/TimelineRecord.h"
#include "sets/ProductionInfo.h"
#include "view/CommandIds.h"
#include "app/DrillFrame.h"
#include "dialogs/DialogSyncMusic.h"
#include "sets/DrillSetListSingleton.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/MusicTestSupport.h"
#include "timeline/PanelTimeline.h"
#include "TestHome.h"
#include "widgets/mySkinCheckBox.h"
#include "undo/UndoSingleton.h"

#include <gtest/gtest.h>
#include <wx/stopwatch.h>

#include <memory>
#include <vector>

namespace {

using namespace cdz::test;

class SyncMusic : public ::testing::Test {
protected:
    void SetUp() override {
        frame = OpenStartupFrame(wxSize(980, 750), kKeepPerformersAndTools);
        prompts = &ScriptedPrompts::Install();
        timeline = frame->GetPanelTimeline();
        ASSERT_NE(timeline, nullptr);
        sets = DrillSetListSingleton::GetInstance();
        while (sets->GetNumberOfSets() < 4) sets->AddNewSet(8, -1, false, true);
        timeline->EditSetTimes().clear();
        timeline->ApplySetTimes();
    }
    void TearDown() override {
        dialog.reset();
        ScriptedPrompts::Uninstall();
        CloseStartupFrame(frame);
        GlobalSettings::DeleteInstance();
    }
    DialogSyncMusic& Open(std::vector<long> times = {}) {
        if (!times.empty()) {
            timeline->EditSetTimes() = times;
            timeline->ApplySetTimes();
        }
        dialog = std::make_unique<DialogSyncMusic>(timeline, wxID_ANY, "Record Set Locations", wxDefaultPosition,
                                                   wxSize(1200, 250), wxDEFAULT_DIALOG_STYLE);
        dialog->Show();
        return *dialog;
    }
    void Press(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.get());
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    void Key(int code, int modifiers = wxMOD_NONE) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = code;
        key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        dialog->GetEventHandler()->ProcessEvent(key);
    }
    // Clicks the skinned box when it does not show the state wanted.
    void Tick(mySkinCheckBox* box, bool on) {
        wxWindow* window = box->GetCheckBox();
        if (box->GetValue() == on) {
            return;
        }
        const wxPoint middle(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent click(type);
            click.SetPosition(middle);
            click.SetEventObject(window);
            window->GetEventHandler()->ProcessEvent(click);
        }
        ASSERT_EQ(box->GetValue(), on);
    }
    void Mouse(wxEventType type, int x, int y, bool leftDown) {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.m_leftDown = leftDown;
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    // Drags the flag of set (1-based) by dx pixels and lets go.
    void DragFlag(int set, int dx) {
        const int x = dialog->GetFlagPositions()[set - 1] + 3;
        const int y = dialog->GetStripTop() + 16;
        Mouse(wxEVT_LEFT_DOWN, x, y, true);
        ASSERT_EQ(dialog->GetDragMode(), DialogSyncMusic::kDragFlag);
        Mouse(wxEVT_MOTION, x + dx, y, true);
        Mouse(wxEVT_LEFT_UP, x + dx, y, false);
    }
    const std::vector<long>& Times() const { return timeline->GetSetTimes(); }
    // The drill as its file would hold it now, set times and tempos with it.
    std::string Bytes() const {
        ProductionInfo production;
        TimelineRecord record;
        timeline->SaveRecord(record);
        const DrillDocument document(production, record);
        return ArchiveOf(document);
    }

    DrillFrame* frame = nullptr;
    ScriptedPrompts* prompts = nullptr;
    PanelTimeline* timeline = nullptr;
    DrillSetListSingleton* sets = nullptr;
    std::unique_ptr<DialogSyncMusic> dialog;
};

// A drill without set times shows every set from the start, where its tempos put them (four sets
// of 8 counts at 160). Closed without a change, the dialog leaves the drill as it was.
TEST_F(SyncMusic, OpeningShowsEverySetAndClosingUnchangedLeavesTheDrillAsItWas) {
    timeline->CalculateSetAndCount();  // the sets the fixture added, laid out as the program does
    const std::string before = Bytes();
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    DialogSyncMusic& sync = Open();
    EXPECT_EQ(Times(), (std::vector<long>{0, 3000, 6000, 9000}));
    EXPECT_FALSE(timeline->HasUnappliedSetTimes());
    EXPECT_TRUE(timeline->IsUsingMusicTempo());
    EXPECT_EQ(sync.GetFlagPositions(), (std::vector<int>{25, 85, 145, 205}));
    Press(DialogSyncMusic::kCloseId);
    EXPECT_TRUE(Times().empty());
    EXPECT_FALSE(timeline->IsUsingMusicTempo());
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps);
    EXPECT_TRUE(Bytes() == before);
}

// A recording is one step of the drill's undo list, apart from the set added before it, also when
// the dialog is closed while recording: one undo gives back the drill of before the recording.
TEST_F(SyncMusic, ARecordingIsOneUndoStepOfItsOwn) {
    ManualClock clock;
    UndoSingleton* undo = UndoSingleton::Instance();
    Open({1000, 5000, 9000, 13000});
    dialog.reset();
    SendFrameCommand(frame, cdz::kCmdAddSet);
    ASSERT_EQ(sets->GetNumberOfSets(), 5);
    const std::string added = Bytes();
    const int steps = undo->GetUndoCount();
    Open();
    Press(104);
    clock.Advance(2000);
    Key(WXK_SPACE);
    clock.Advance(4000);
    Key(WXK_SPACE);
    clock.Advance(100);
    Press(DialogSyncMusic::kCloseId);  // closing while the music plays
    const std::string recorded = Bytes();
    ASSERT_NE(recorded, added);
    EXPECT_EQ(Times()[0], 2000);
    EXPECT_EQ(undo->GetUndoCount(), steps + 1);
    undo->Undo();
    EXPECT_TRUE(Bytes() == added) << "one undo takes back the recording only";
    EXPECT_EQ(sets->GetNumberOfSets(), 5);
    undo->Redo();
    EXPECT_TRUE(Bytes() == recorded);
    // Two recordings in one opening are two steps.
    Open();
    for (long at : {500L, 700L}) {
        Press(104);
        clock.Advance(at - dialog->GetMusicPosition());
        Key(WXK_SPACE);
        Press(106);
    }
    EXPECT_EQ(undo->GetUndoCount(), steps + 3);
    dialog.reset();
    EXPECT_EQ(undo->GetUndoCount(), steps + 3);
    undo->Undo();
    undo->Undo();
    EXPECT_TRUE(Bytes() == recorded);
}

TEST_F(SyncMusic, SpaceBarTapsOnTheClockBecomeTheSetTimesAndTheTemposFollow) {
    ManualClock clock;
    Open();
    Key(WXK_SPACE);  // not recording yet: nothing
    EXPECT_EQ(Times(), (std::vector<long>{0, 3000, 6000, 9000}));
    Press(104);  // Play
    EXPECT_TRUE(timeline->HasUnappliedSetTimes());
    for (long at : {1000, 5000, 9000, 11000}) {
        clock.Advance(at - dialog->GetMusicPosition());
        Key(WXK_SPACE);
    }
    clock.Advance(500);
    Press(106);  // Stop
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 9000, 11000}));
    EXPECT_FALSE(timeline->HasUnappliedSetTimes());
    EXPECT_EQ(dialog->GetMusicPosition(), 11500);
    // Eight counts in four seconds, then in two.
    EXPECT_FLOAT_EQ(sets->GetTempo(1), 120.0f);
    EXPECT_FLOAT_EQ(sets->GetTempo(2), 120.0f);
    EXPECT_FLOAT_EQ(sets->GetTempo(3), 240.0f);
}

TEST_F(SyncMusic, RecordingOverEarlierTimesReplacesThosePassedUnlessLocked) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        ManualClock clock;
        Open({1000, 5000, 9000, 13000});
        Tick(dialog->GetLockSets(), locked);
        Press(104);
        clock.Advance(2000);
        Key(WXK_SPACE);
        clock.Advance(6000);
        Key(WXK_SPACE);
        clock.Advance(500);
        dialog->PrunePassedSetTimes();
        EXPECT_EQ(Times(), locked ? (std::vector<long>{1000, 5000, 9000, 13000})
                                  : (std::vector<long>{2000, 8000, 9000, 13000}));
        Press(106);
        dialog.reset();
    }
}

TEST_F(SyncMusic, MovePutsTheFirstSetAtTheStart) {
    Open({700, 2500, 9000, 13000});
    Press(1);
    EXPECT_EQ(Times(), (std::vector<long>{0, 3000, 9000, 13000}));
}

TEST_F(SyncMusic, DraggedFlagsKeepHalfASecondApartAndUndoTakesTheDragBack) {
    Open({1000, 5000, 9000, 13000});
    const int drillSteps = UndoSingleton::Instance()->GetUndoCount();
    // At zoom 0.5 a pixel is 50 ms: set 3 dragged far left stops 500 ms after set 2.
    DragFlag(3, -150);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 5500, 13000}));
    const float dragged[] = {sets->GetTempo(2), sets->GetTempo(3)};
    EXPECT_GT(dragged[0], 120.0f);
    EXPECT_LT(dragged[1], 120.0f);
    // The drag is a step of the dialog's own list, not of the drill's.
    EXPECT_EQ(dialog->GetUndoStack()->GetUndoCount(), 1);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), drillSteps);
    // Ctrl+Z takes the drag back with both tempos, Ctrl+Y makes it again.
    Key('Z', wxMOD_CONTROL);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 9000, 13000}));
    EXPECT_FLOAT_EQ(sets->GetTempo(2), 120.0f);
    EXPECT_FLOAT_EQ(sets->GetTempo(3), 120.0f);
    Key('Y', wxMOD_CONTROL);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 5500, 13000}));
    EXPECT_FLOAT_EQ(sets->GetTempo(2), dragged[0]);
    EXPECT_FLOAT_EQ(sets->GetTempo(3), dragged[1]);
    Key('Z', wxMOD_CONTROL);
    Key('Z', wxMOD_CONTROL);  // nothing left to undo
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 9000, 13000}));

    // Dragged right without Align Following it stops 500 ms before set 4.
    DragFlag(3, 150);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 12500, 13000}));
    Key('Z', wxMOD_CONTROL);

    // With Align Following the sets after it move along.
    Tick(dialog->GetAlignFollowing(), true);
    DragFlag(3, 20);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 5000, 10000, 14000}));
}

TEST_F(SyncMusic, TheCommandOpensTheDialogOnlyWithMusic) {
    SendFrameCommand(frame, 1202);
    EXPECT_TRUE(prompts->Asked().empty());

    const wxString wav = cdz::test::CurrentHome() + "/tap.wav";
    ASSERT_TRUE(WriteToneWav(wav, 400));
    ASSERT_TRUE(DrillMediaCtrl::Instance()->Load(wav));
    UndoSingleton::Instance()->SetSaved(true);
    ManualClock clock;
    wxString title;
    prompts->AnswerDialog([&title, &clock](wxDialog& shown) {
        title = shown.GetTitle();
        shown.Show();
        auto press = [&shown](int id) {
            wxCommandEvent click(wxEVT_BUTTON, id);
            shown.GetEventHandler()->ProcessEvent(click);
        };
        press(104);
        clock.Advance(1000);
        wxKeyEvent space(wxEVT_CHAR_HOOK);
        space.m_keyCode = WXK_SPACE;
        shown.GetEventHandler()->ProcessEvent(space);
        press(0);  // Close stops and applies
        return shown.GetReturnCode();
    });
    SendFrameCommand(frame, 1202);
    EXPECT_EQ(title, "Record Set Locations");
    EXPECT_FALSE(timeline->HasUnappliedSetTimes());
    // The recorded time makes the drill one to save.
    EXPECT_EQ(Times().front(), 1000);
    EXPECT_FALSE(UndoSingleton::Instance()->IsSaved());
    DrillMediaCtrl::Instance()->UnloadMedia();
}

// With music loaded, idle time while the back end is still starting the music keeps the
// recording going: every tap records its own time. The music's end ends the recording.
TEST_F(SyncMusic, RecordingLastsUntilStopOrTheEndOfTheMusic) {
    const wxString wav = cdz::test::CurrentHome() + "/song.wav";
    ASSERT_TRUE(WriteToneWav(wav, 12000));
    DrillMediaCtrl* music = DrillMediaCtrl::Instance();
    ASSERT_TRUE(music->Load(wav));
    wxStopWatch watch;
    while (!music->IsLoaded() && watch.Time() < 10000) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    ASSERT_TRUE(music->IsLoaded());
    ManualClock clock;
    Open();
    auto idle = [&] {
        wxIdleEvent event;
        dialog->GetEventHandler()->ProcessEvent(event);
    };
    Press(104);  // Play
    for (long at : {1000, 3000, 5000, 11000}) {  // one tap for each of the four sets
        idle();
        clock.Advance(at - dialog->GetMusicPosition());
        idle();
        Key(WXK_SPACE);
    }
    EXPECT_TRUE(dialog->IsPlaying());
    EXPECT_EQ(Times(), (std::vector<long>{1000, 3000, 5000, 11000}));
    EXPECT_TRUE(timeline->HasUnappliedSetTimes());

    clock.Advance(12000 - dialog->GetMusicPosition());  // the music's last millisecond
    idle();
    EXPECT_FALSE(dialog->IsPlaying());
    EXPECT_FALSE(timeline->HasUnappliedSetTimes()) << "the end of the music applies the set times";
    Key(WXK_SPACE);
    EXPECT_EQ(Times(), (std::vector<long>{1000, 3000, 5000, 11000}));
    dialog.reset();
    music->UnloadMedia();
}

}  // namespace
