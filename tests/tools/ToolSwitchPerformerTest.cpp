/*
 * Drives the switch tool through its panel and checks from stored places that the selected
 * performers hand their drill on among themselves. SetUp gives every performer a distinct place in
 * each set, so snapshots from Places before and after a click show whose drill went where. The
 * current set fixes where the stretch starts and the panel's next button moves its end. The tests
 * also cover undo and redo, the range shown on the timeline, and selections too small for a switch
 * or for the rotation set.
 */
#include "ToolsTestSupport.h"
#include "tools/ToolSwPPanel.h"
#include "widgets/mySpinCtrl.h"
#include "sets/SetCountRange.h"
#include "timeline/PanelTimeline.h"
#include "foundation/Ids.h"

#include <vector>

namespace {

constexpr int kSwitch = 824;

class SwitchPerformers : public cdz::test::ToolFrame {
protected:
    // Four performers over three sets, each at a place of its own in every set.
    void SetUp() override {
        ToolFrame::SetUp();
        frame->AddSet();
        frame->AddSet();
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        for (int p = 0; p < 4; ++p) {
            auto performer = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
            // x tells the performer and y the set: performer 2 stands at (2, 30) in set 3, so a
            // drill taken from the wrong performer shows.
            for (int s = 1; s <= 3; ++s) performer->SetFieldPosition(VECTOR3(p, 10.0f * s, 0.0f), s, 0);
        }
    }
    // Indexed by performer, then by set - 1: [2][0] is performer 2 in set 1. The result is a copy
    // and stays as it was when the drill changes.
    static std::vector<std::vector<VECTOR3>> Places() {
        std::vector<std::vector<VECTOR3>> places;
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            std::vector<VECTOR3> row;
            for (int s = 1; s <= 3; ++s) row.push_back(performer->GetPositionAt(s, 0));
            places.push_back(row);
        }
        return places;
    }
    static void SelectFirst(int count) {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        list->ClearSelection();
        // Performers are picked in list order, which makes p + 1 the next of p; count may not
        // exceed the four that SetUp adds.
        for (int p = 0; p < count; ++p) list->SelectPerformer(PerformerListSingleton::GetPerformerList()[p]->GetName(), false);
    }
    mySpinCtrl* Rotation(wxWindow* panel) { return dynamic_cast<mySpinCtrl*>(panel->FindWindow(ToolSwPPanel::ID_ROTATION)); }
};

TEST_F(SwitchPerformers, EachSelectedPerformerTakesTheDrillOfTheNextOverTheStretchAndUndoRestoresIt) {
    SelectFirst(4);
    // The stretch begins at the current set, so this comes before the panel opens and leaves set 1
    // outside.
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(2, 0);
    ToolSwPPanel* panel = Open<ToolSwPPanel>(kSwitch);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(Rotation(panel), nullptr);
    EXPECT_TRUE(Rotation(panel)->IsEnabled());
    Click(panel->FindWindow(ToolSwPPanel::ID_NEXT_SUBSET));
    Click(panel->FindWindow(ToolSwPPanel::ID_NEXT_SUBSET));  // stays at the last set
    EXPECT_EQ(panel->GetUntilSet(), 3);
    const auto before = Places();

    Click(panel->FindWindow(ToolSwPPanel::ID_PERFORM_SWITCH));

    const auto after = Places();
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(after[p][0], before[p][0]) << "set 1 lies outside the stretch, performer " << p;
        // The last performer wraps round to the first: (3 + 1) % 4 = 0, so performer 3 must stand
        // at (0, 20) in set 2.
        for (int s = 1; s < 3; ++s) EXPECT_EQ(after[p][s], before[(p + 1) % 4][s]) << p << " set " << s + 1;
    }
    // One Undo has to bring back all four performers, so the whole switch must be a single step.
    UndoSingleton::Instance()->Undo();
    EXPECT_EQ(Places(), before);
    UndoSingleton::Instance()->Redo();
    EXPECT_EQ(Places(), after);
}

TEST_F(SwitchPerformers, TheTimelinesToolRangeShowsTheStretchWithItsStartLockedWhileOpen) {
    SelectFirst(2);
    ASSERT_TRUE(frame->InsertSubset(2, 0, 4));
    DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(2, 0);
    ToolSwPPanel* panel = Open<ToolSwPPanel>(kSwitch);
    ASSERT_NE(panel, nullptr);
    SetCountRange& range = frame->GetPanelTimeline()->GetPlaybackRange();
    EXPECT_TRUE(range.IsStartLocked());
    EXPECT_EQ(range.GetStart(), SetCountPosition(2, 0, 0));
    // The timeline holds each end to the start of its subset.
    Click(panel->FindWindow(ToolSwPPanel::ID_NEXT_SUBSET));
    EXPECT_EQ(range.GetEnd(), SetCountPosition(2, 1, 4));
    Click(panel->FindWindow(ToolSwPPanel::ID_NEXT_SUBSET));
    EXPECT_EQ(range.GetEnd(), SetCountPosition(3, 0, 0));
    // An end moved on the timeline becomes the until position.
    range.SetEnd(SetCountPosition(1, 0, 0));
    panel->UpdateToolDisplay();
    EXPECT_EQ(panel->GetUntilSet(), 1);
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    EXPECT_FALSE(range.IsStartLocked());
}

TEST_F(SwitchPerformers, OnePerformerSelectedDisablesTheSwitchAndChangesNothing) {
    SelectFirst(1);
    ToolSwPPanel* panel = Open<ToolSwPPanel>(kSwitch);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Rotation(panel)->IsEnabled());
    EXPECT_FALSE(panel->FindWindow(ToolSwPPanel::ID_PERFORM_SWITCH)->IsEnabled());
    const auto before = Places();
    // Click sends the event without asking whether the control is enabled, so the switch itself
    // must refuse too.
    Click(panel->FindWindow(ToolSwPPanel::ID_PERFORM_SWITCH));
    EXPECT_EQ(Places(), before);
    EXPECT_EQ(UndoSingleton::Instance()->GetUndoCount(), 0);
}

TEST_F(SwitchPerformers, ARotationLeftTooLargeBySmallerSelectionIsBroughtIntoRange) {
    SelectFirst(4);
    ToolSwPPanel* panel = Open<ToolSwPPanel>(kSwitch);
    ASSERT_NE(panel, nullptr);
    // With four selected a shift of 3 is possible; with two, 1 is the only shift that moves
    // anyone.
    Rotation(panel)->SetValue(3);
    SelectFirst(2);
    panel->UpdateToolDisplay();
    Click(panel->FindWindow(ToolSwPPanel::ID_NEXT_SUBSET));
    const auto before = Places();

    Click(panel->FindWindow(ToolSwPPanel::ID_PERFORM_SWITCH));

    // Two performers swap their drill; the others keep theirs.
    const auto after = Places();
    EXPECT_EQ(after[0][1], before[1][1]);
    EXPECT_EQ(after[1][1], before[0][1]);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(Rotation(panel)->GetValue(), 1);
}

}  // namespace
