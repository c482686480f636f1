/*
 * Drives the show manager panel through a main frame and checks how productions are created,
 * listed, loaded, deleted and given music. A test saves a small drill or starts from the fresh
 * frame, opens the tool, queues dialog answers and then sends clicks or list events. Results are
 * read back from the show's production list, the set and performer singletons, the music control
 * and the state of the buttons. Answers must be queued before the click that raises the dialogs,
 * in the order in which the dialogs appear.
 */
#include "ToolsTestSupport.h"
#include "forms/BullPen.h"
#include "foundation/FieldView.h"
#include "sets/ProductionInfo.h"
#include "timeline/DrillMediaCtrl.h"
#include "timeline/MusicTestSupport.h"
#include "timeline/PanelTimeline.h"
#include "tools/ToolSMPanel.h"
#include "foundation/DrillListener.h"
#include "widgets/CdzTextCtrl.h"
#include "widgets/mySpinCtrl.h"
#include "view/CommandIds.h"

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <fstream>
#include <vector>

namespace {

constexpr int kShowManager = 808;

// Where performer p stands in set s of the drills these tests make.
VECTOR3 Spot(int performer, int set, float shift = 0.0f) {
    // The x value tells performers apart and the y value tells sets apart, so a position found
    // later shows which set it was copied from. Spot(1, 3) is (2, 3, 0), and Spot(1, 1, 5.0f) is
    // (7, 1, 0), which no unshifted spot of performers 0 and 1 can equal.
    return VECTOR3(2.0f * performer + shift, static_cast<float>(set), 0.0f);
}

class ShowManager : public cdz::test::ToolFrame {
protected:
    // A drill of `sets` sets and two performers, saved with its show file.
    void MakeShow(int sets) {
        // The count starts at 1 because a fresh drill already has one set: for three sets the loop
        // adds two.
        for (int s = 1; s < sets; ++s) frame->AddSet();
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        for (int p = 0; p < 2; ++p) list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
        for (int p = 0; p < 2; ++p)
            for (int s = 1; s <= sets; ++s) Performer(p)->SetFieldPosition(Spot(p, s), s, 0);
        // The positions were set directly on the performers, so the drill is marked as changed by
        // hand before the save command goes out.
        UndoSingleton::Instance()->SetSaved(false);
        // The first save asks for a drill file, shows a message and then asks for a show file. The
        // three answers are queued in that order before the command is sent.
        prompts->AnswerFile(Drills("Opener.drl"));
        prompts->AnswerMessage(wxOK);  // "Please also choose a filename for the Show file"
        prompts->AnswerFile(Drills("Show.Cdz"));
        wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
        frame->GetEventHandler()->ProcessEvent(save);
        ASSERT_TRUE(wxFileExists(Drills("Opener.drl")));
    }
    // The return type needs the leading colons because inside this class the plain name means this
    // function and hides the global class. The index counts from 0 in the list's order.
    static std::shared_ptr<::Performer> Performer(int index) {
        return PerformerListSingleton::GetPerformerList()[index];
    }
    static VECTOR3 At(int performer, int set) { return Performer(performer)->GetPositionAt(set, 0); }
    ProductionInfo& Show() { return frame->GetProductionInfo(); }
    std::vector<wxString> Titles() {
        std::vector<wxString> titles;
        for (int i = 0; i < Show().GetSegmentCount(); ++i) titles.push_back(Show().GetSegmentAt(i)->GetTitle());
        return titles;
    }
    // Looks the panel up again on each call, so a test need not hold a pointer across the loading
    // of a production. The result is null when no tool is active or the active tool has another
    // kind of panel.
    ToolSMPanel* Panel() {
        Tool* tool = ToolSingleton::Instance()->GetActiveTool();
        return tool != nullptr ? dynamic_cast<ToolSMPanel*>(tool->GetPanel()) : nullptr;
    }
    // Returns void because the fatal assertion inside it needs a function without a result.
    void Select(int row) {
        auto* list = dynamic_cast<wxListBox*>(Find(Panel(), [](wxWindow* w) { return w->IsKindOf(wxCLASSINFO(wxListBox)); }));
        ASSERT_NE(list, nullptr);
        list->SetSelection(row);
        // wxListBox::SetSelection sends no event, so the event a user's click would cause is built
        // and sent by hand. Without it the panel would not hear of the new row.
        wxCommandEvent selected(wxEVT_LISTBOX, list->GetId());
        selected.SetEventObject(list);
        selected.SetInt(row);
        list->GetEventHandler()->ProcessEvent(selected);
    }
    void ClickId(int id) { Click(Panel()->FindWindow(id)); }
    // "Add Production" or "Prefix Production", answered No (create it) and saved as `name`.
    void CreateProduction(int button, const wxString& name) {
        prompts->AnswerMessage(wxNO);
        prompts->AnswerFile(Drills(name));
        ClickId(button);
    }
};

// One way of creating a production, with what the test expects of it.
struct NewProductionCase {
    // Also decides the name of the test instance, After or Before.
    int button;
    int index;          // where the new production lands
    int startingSet;    // the number of its single set
    int pictureOfSet;   // the loaded drill's set whose picture it holds
};

class NewProduction : public ShowManager, public ::testing::WithParamInterface<NewProductionCase> {};

// With a drill of three sets, adding after it gives a production at index 1 that starts at set
// number 3 and holds the picture of set 3. Adding before it gives one at index 0 that starts at 1
// and holds the picture of set 1. The two neighbours so share the set where they meet.
TEST_P(NewProduction, HoldsOneSetOfEightCountsWithTheEdgeSetOfTheLoadedDrill) {
    const NewProductionCase c = GetParam();
    MakeShow(3);
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);

    CreateProduction(c.button, "Second.drl");

    EXPECT_EQ(Show().GetSegmentCount(), 2);
    EXPECT_EQ(Show().GetCurrentSegment(), c.index);
    EXPECT_EQ(Show().GetSegmentAt(c.index)->GetTitle(), "Untitled1");
    // With two productions, 1 - index is the other one: 0 for the production added after, 1 for
    // the one added before.
    EXPECT_EQ(Show().GetSegmentAt(1 - c.index)->GetFullPath(), Drills("Opener.drl"));
    EXPECT_EQ(Show().GetSegmentAt(c.index)->GetFullPath(), Drills("Second.drl"));
    EXPECT_TRUE(wxFileExists(Drills("Second.drl")));
    DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
    EXPECT_EQ(sets->GetNumberOfSets(), 1);
    EXPECT_EQ(sets->GetCountsForSet(1), 8);
    EXPECT_EQ(sets->GetStartingSet(), c.startingSet);
    // The single set is addressed as 1 whatever its displayed number is; a starting set of 3 does
    // not shift the index used to read positions.
    for (int p = 0; p < 2; ++p) EXPECT_EQ(At(p, 1), Spot(p, c.pictureOfSet)) << p;
    EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kShowManager);
}

INSTANTIATE_TEST_SUITE_P(AfterAndBefore, NewProduction,
                         ::testing::Values(NewProductionCase{ToolSMPanel::ID_ADD_PRODUCTION, 1, 3, 3},
                                           NewProductionCase{ToolSMPanel::ID_PREFIX_PRODUCTION, 0, 1, 1}),
                         [](const auto& info) { return info.param.button == ToolSMPanel::ID_ADD_PRODUCTION ? "After" : "Before"; });

// Cancel leaves the new production in the list but creates no drill for it. The list goes from the
// loaded drill alone to Untitled1 and the drill, and then to Untitled1, Untitled2 and the drill,
// while the loaded index moves from 0 to 1 to 2.
TEST_F(ShowManager, CancelledNewProductionsKeepTheirTitlesAndTheIndexStaysOnTheLoadedDrill) {
    MakeShow(1);
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);
    prompts->AnswerMessage(wxCANCEL);
    ClickId(ToolSMPanel::ID_PREFIX_PRODUCTION);
    prompts->AnswerMessage(wxCANCEL);
    // Adding goes after the selected row, so selecting row 0 puts the new production between
    // Untitled1 and the loaded drill and pushes the drill down a second time.
    Select(0);
    ClickId(ToolSMPanel::ID_ADD_PRODUCTION);

    EXPECT_EQ(Titles(), (std::vector<wxString>{"Untitled1", "Untitled2", "Best Drill Ever"}));
    // The loaded drill moved down twice; saving must still write its own file.
    EXPECT_EQ(Show().GetCurrentSegment(), 2);
    // The index -1 asks for the loaded production, so this fails if the index was left pointing at
    // one of the new entries.
    EXPECT_EQ(Show().GetSegment(-1)->GetFullPath(), Drills("Opener.drl"));
}

TEST_F(ShowManager, SwitchingProductionsKeepsTheToolAndTheShowAndUpdateLastSetCopiesTheNextFirstSet) {
    MakeShow(3);
    ToolSMPanel* panel = Open<ToolSMPanel>(kShowManager);
    ASSERT_NE(panel, nullptr);
    CreateProduction(ToolSMPanel::ID_ADD_PRODUCTION, "Second.drl");
    // The second production's first set moves somewhere of its own.
    for (int p = 0; p < 2; ++p) Performer(p)->SetFieldPosition(Spot(p, 1, 5.0f), 1, 0);
    // The move is written to Second.drl before the switch, because the first production is about
    // to replace this drill in memory. The file already has a name, so no answers are queued.
    UndoSingleton::Instance()->SetSaved(false);
    wxCommandEvent save(wxEVT_MENU, cdz::kCmdSave);
    frame->GetEventHandler()->ProcessEvent(save);

    Select(0);
    // A selected production that is not loaded can be loaded but not renamed. After the load
    // below, the two states swap.
    EXPECT_TRUE(Panel()->FindWindow(ToolSMPanel::ID_LOAD_PRODUCTION)->IsEnabled());
    EXPECT_FALSE(Panel()->FindWindow(ToolSMPanel::ID_PRODUCTION_NAME)->IsEnabled());
    ClickId(ToolSMPanel::ID_LOAD_PRODUCTION);

    EXPECT_EQ(ToolSingleton::Instance()->GetCurrentToolId(), kShowManager);
    EXPECT_EQ(Show().GetSegmentCount(), 2);
    EXPECT_EQ(Show().GetCurrentSegment(), 0);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
    EXPECT_FALSE(Panel()->FindWindow(ToolSMPanel::ID_LOAD_PRODUCTION)->IsEnabled());
    EXPECT_TRUE(Panel()->FindWindow(ToolSMPanel::ID_PRODUCTION_NAME)->IsEnabled());
    // The first production has none before it to take a first set from, but it has a following one
    // to take a last set from.
    EXPECT_FALSE(Panel()->FindWindow(ToolSMPanel::ID_UPDATE_FIRST_SET)->IsEnabled());
    ASSERT_TRUE(Panel()->FindWindow(ToolSMPanel::ID_UPDATE_LAST_SET)->IsEnabled());

    ClickId(ToolSMPanel::ID_UPDATE_LAST_SET);

    EXPECT_EQ(Show().GetCurrentSegment(), 0);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 3);
    for (int p = 0; p < 2; ++p) {
        // Set 3 of the loaded drill now holds the shifted first set of the second production,
        // while set 2 keeps its own positions, so just the last set was overwritten.
        EXPECT_EQ(At(p, 3), Spot(p, 1, 5.0f)) << p;
        EXPECT_EQ(At(p, 2), Spot(p, 2)) << p;
    }
}

// The two drills have different numbers of sets, 2 and 1, so the set count shows which of them is
// loaded after the deletion. Deleting takes the production out of the show but leaves its file on
// disk.
TEST_F(ShowManager, DeletingTheLoadedProductionLoadsTheFirstAndTheLastOneStays) {
    MakeShow(2);
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);
    CreateProduction(ToolSMPanel::ID_ADD_PRODUCTION, "Second.drl");
    ASSERT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 1);

    ClickId(ToolSMPanel::ID_DELETE_PRODUCTION);

    EXPECT_EQ(Titles(), (std::vector<wxString>{"Best Drill Ever"}));
    EXPECT_EQ(Show().GetCurrentSegment(), 0);
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetNumberOfSets(), 2);
    EXPECT_TRUE(wxFileExists(Drills("Second.drl")));
    EXPECT_FALSE(Panel()->FindWindow(ToolSMPanel::ID_DELETE_PRODUCTION)->IsEnabled());
    // The click on the disabled button must leave the one remaining production in place.
    ClickId(ToolSMPanel::ID_DELETE_PRODUCTION);
    EXPECT_EQ(Show().GetSegmentCount(), 1);
}

// One answer to the question about a title already in the show, with the resulting list and the
// file that ends up loaded.
struct SameTitleCase {
    int answer;
    std::vector<wxString> titles;
    wxString loadedFile;
};

class ExternalSameTitle : public ShowManager, public ::testing::WithParamInterface<SameTitleCase> {};

// Copy.drl is a plain file copy, so it carries the same title as the loaded drill. Yes puts it in
// place of the listed production, No lists it as a second one with "(1)" added to its title, and
// Cancel leaves Opener.drl loaded and the list as it was.
TEST_P(ExternalSameTitle, AnswerDecidesWhichProductionTheDrillBecomes) {
    const SameTitleCase c = GetParam();
    MakeShow(1);
    ASSERT_TRUE(wxCopyFile(Drills("Opener.drl"), Drills("Copy.drl")));
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);
    prompts->AnswerFile(Drills("Copy.drl"));
    prompts->AnswerMessage(c.answer);

    ClickId(ToolSMPanel::ID_ADD_EXTERNAL);

    EXPECT_EQ(Titles(), c.titles);
    EXPECT_EQ(Show().GetSegment(-1)->GetFullPath(), Drills(c.loadedFile));
    EXPECT_EQ(Panel()->GetSelectedIndex(), Show().GetCurrentSegment());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ExternalSameTitle,
    ::testing::Values(SameTitleCase{wxYES, {"Best Drill Ever"}, "Copy.drl"},
                      SameTitleCase{wxNO, {"Best Drill Ever", "Best Drill Ever(1)"}, "Copy.drl"},
                      SameTitleCase{wxCANCEL, {"Best Drill Ever"}, "Opener.drl"}),
                         [](const auto& info) { return info.param.answer == wxYES ? "Yes" : info.param.answer == wxNO ? "No" : "Cancel"; });

// The file mixes the sections on purpose: Flag, Tuba, Snare, Flag, Snare. The expected rows are
// two Snares, one Tuba and two Flags, so five performers become three forms and the guard comes
// last although it is first in the file.
TEST_F(ShowManager, EnsembleWaitsInTheStagingAreaOneRowPerSectionMusiciansFirst) {
    const wxString path = Drills("band.json");
    // The stream is a temporary that is destroyed at the end of this statement, which closes the
    // file before the panel reads it.
    std::ofstream(path.utf8_string()) << R"({"type": "CadenziaEnsemble", "performers": [
        {"type": "guard", "instrument": "Flag", "name": "Ann"},
        {"type": "musician", "instrument": "Tuba", "name": "Bo"},
        {"type": "musician", "instrument": "Snare", "name": "Cy"},
        {"type": "guard", "instrument": "Flag", "name": "Di"},
        {"type": "musician", "instrument": "Snare", "name": "Ed"}]})";
    ToolSMPanel* panel = Open<ToolSMPanel>(kShowManager);
    ASSERT_NE(panel, nullptr);
    prompts->AnswerFile(path);

    Click(FindByTip(panel, "Load existing ensemble"));

    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 5);
    const BullPen* pen = FieldView::Get().GetBullPen();
    ASSERT_EQ(pen->GetForms().size(), 3u);
    std::vector<std::vector<wxString>> rows;
    for (const auto& form : pen->GetForms()) {
        std::vector<wxString> instruments;
        for (const std::unique_ptr<Dot>& dot : form->GetDotList()) {
            auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName(dot->GetPerformerName());
            ASSERT_NE(performer, nullptr);
            instruments.push_back(performer->GetInstrument());
        }
        rows.push_back(instruments);
    }
    EXPECT_EQ(rows, (std::vector<std::vector<wxString>>{{"Snare", "Snare"}, {"Tuba"}, {"Flag", "Flag"}}));

    // With performers in the drill a second ensemble is refused.
    prompts->AnswerMessage(wxOK);
    Click(FindByTip(panel, "Load existing ensemble"));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 5);

    // A new drill's performers, numbered from 1 again, find nobody waiting for them.
    frame->NewDrill();
    EXPECT_TRUE(FieldView::Get().GetBullPen()->GetForms().empty());
}

TEST_F(ShowManager, RefreshShowsNeverForAnUnsavedShowAndOnlyTheMusicFileName) {
    ToolSMPanel* panel = Open<ToolSMPanel>(kShowManager);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(Find(panel, [](wxWindow* w) { return w->GetLabel() == "Never"; }), nullptr);
    // Setting the path changes the show but not the panel, so the display is refreshed before the
    // text field is read.
    Show().SetMusicPath("/music/fall/opener.mp3");
    panel->UpdateToolDisplay();
    auto* music = dynamic_cast<wxTextCtrl*>(panel->FindWindow(ToolSMPanel::ID_MUSIC));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetValue(), "opener.mp3");
}

// A starting set typed into the panel is applied once: stored once, in the set list and in the
// loaded production, and every set number follows it.
TEST_F(ShowManager, ATypedStartingSetIsAppliedOnce) {
    ToolSMPanel* panel = Open<ToolSMPanel>(kShowManager);
    ASSERT_NE(panel, nullptr);
    auto* spin = dynamic_cast<mySpinCtrl*>(panel->FindWindow(ToolSMPanel::ID_STARTING_SET));
    ASSERT_NE(spin, nullptr);
    // Records each reported starting set, so a value applied twice would show up as two entries.
    // The object lives on the stack and is registered by pointer, so it must be removed before the
    // test returns.
    struct Heard : DrillListener {
        std::vector<int> starts;
        void OnStartingSetChanged(int set) override { starts.push_back(set); }
    } heard;
    DrillListener::Add(&heard);
    // ChangeValue sends no text event, which leaves the Enter event below as the one trigger for
    // the change.
    spin->GetTextCtrl()->ChangeValue("5");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, spin->GetTextCtrl()->GetId());
    enter.SetEventObject(spin->GetTextCtrl());
    enter.SetString("5");
    spin->GetTextCtrl()->GetEventHandler()->ProcessEvent(enter);
    DrillListener::Remove(&heard);

    EXPECT_EQ(heard.starts, std::vector<int>{5});
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetStartingSet(), 5);
    const ProductionSegment* loaded = Show().GetSegmentAt(Show().GetCurrentSegment());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetStartingSet(), 5);
}

TEST_F(ShowManager, MusicLoadAndClearReachTheMusicControlAndAFileThatIsNoMusicChangesNothing) {
    const wxString wav = Drills("opener.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(wav, 500));
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);
    DrillMediaCtrl* music = DrillMediaCtrl::Instance();

    prompts->AnswerFile(wav);
    ClickId(ToolSMPanel::ID_MUSIC_LOAD);
    EXPECT_TRUE(music->HasMusicFile());
    EXPECT_EQ(Show().GetSegment(-1)->GetMusicPath(), wav);

    // A failed load must keep the path of the music loaded before it, not clear it or store the
    // text file.
    const wxString notMusic = Drills("notes.txt");
    std::ofstream(notMusic.ToStdString()) << "not music";
    prompts->AnswerFile(notMusic);
    prompts->AnswerMessage(wxOK);  // "The music could not be loaded"
    ClickId(ToolSMPanel::ID_MUSIC_LOAD);
    EXPECT_EQ(Show().GetSegment(-1)->GetMusicPath(), wav);

    ClickId(ToolSMPanel::ID_MUSIC_CLEAR);
    EXPECT_FALSE(music->HasMusicFile());
    EXPECT_EQ(Show().GetSegment(-1)->GetMusicPath(), "");
}

// A new production starts on a fresh timeline, with its own music or none.
class NewProductionMusic : public ShowManager, public ::testing::WithParamInterface<bool> {};

TEST_P(NewProductionMusic, ResetsTheTimelineAndLoadsOnlyItsOwnMusic) {
    const bool hasMusic = GetParam();
    MakeShow(2);
    const wxString oldSong = Drills("old.wav");
    const wxString newSong = Drills("new.wav");
    ASSERT_TRUE(cdz::test::WriteToneWav(oldSong, 500));
    ASSERT_TRUE(cdz::test::WriteToneWav(newSong, 500));
    ASSERT_NE(Open<ToolSMPanel>(kShowManager), nullptr);
    prompts->AnswerFile(oldSong);
    ClickId(ToolSMPanel::ID_MUSIC_LOAD);
    ASSERT_TRUE(DrillMediaCtrl::Instance()->HasMusicFile());
    // A production listed without a drill of its own yet.
    prompts->AnswerMessage(wxCANCEL);
    ClickId(ToolSMPanel::ID_ADD_PRODUCTION);
    ASSERT_EQ(Show().GetSegmentCount(), 2);
    if (hasMusic) Show().GetSegmentAt(1)->SetMusicPath(newSong);
    PanelTimeline* timeline = frame->GetPanelTimeline();
    // Both switches are turned on first, so finding them off afterwards proves that the load reset
    // them.
    timeline->SetLoopPlayback(true);
    timeline->SetUseMusicTempo(true);

    Select(1);
    prompts->AnswerMessage(wxNO);
    // Loading a production that has no drill raises the same question and file dialog as creating
    // one.
    prompts->AnswerFile(Drills("Second.drl"));
    ClickId(ToolSMPanel::ID_LOAD_PRODUCTION);

    ASSERT_EQ(Show().GetCurrentSegment(), 1);
    EXPECT_FALSE(timeline->IsLooping());
    EXPECT_FALSE(timeline->IsUsingMusicTempo());
    // The old song was playing material of the first production, so without music of its own the
    // new one must end with no file loaded at all.
    EXPECT_EQ(DrillMediaCtrl::Instance()->HasMusicFile(), hasMusic);
    if (hasMusic) {
        EXPECT_TRUE(DrillMediaCtrl::Instance()->GetFileName().EndsWith("new.wav"));
    }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, NewProductionMusic, ::testing::Bool(),
                         ::testing::PrintToStringParamName());

}  // namespace
