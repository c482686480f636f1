#include "PathToolsFixture.h"
#include "dialogs/WizardPerformerSections.h"
#include "forms/BullPen.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"

#include "motion/Bezier.h"
#include "tools/forms/ToolBezPanel.h"
#include "tools/forms/ToolFTLPanel.h"
#include "tools/forms/ToolFollowLeader.h"
#include "widgets/myPropertiesButton.h"

#include <wx/filename.h>

#include <cmath>
#include <map>

namespace cdz::test {

class FollowLeaderTool : public PathToolsTest {
protected:
    ToolFollowLeader* Open(int set, int count) {
        Sets()->SetCurrentSetAndCount(set, count);
        Command(cdz::kToolFollowLeader);
        return Active<ToolFollowLeader>();
    }
    static ToolFTLPanel* PanelOf(ToolFollowLeader* tool) { return dynamic_cast<ToolFTLPanel*>(tool->GetPanel()); }
    // Draws the head's path with presses on the field, then finishes it with straight segments.
    void DrawStraight(ToolFollowLeader* tool, const std::vector<VECTOR2>& points) {
        for (const VECTOR2& p : points) {
            Press(p[0], p[1]);
            Release(p[0], p[1]);
        }
        ToolFTLPanel* panel = PanelOf(tool);
        Click(panel->GetFinishButton());
        EXPECT_EQ(panel->GetFinishButton()->GetLabel(), "Accept Path");
        tool->GetLeaderPath()->SetAllSegmentTypes(2);
        tool->ApplyPath();
    }
    static void ExpectAt(const std::shared_ptr<Performer>& performer, float x, float y) {
        const VECTOR3 p = performer->GetPositionAt(2, 0);
        EXPECT_NEAR(p[0], x, 0.05f) << performer->GetName();
        EXPECT_NEAR(p[1], y, 0.05f) << performer->GetName();
    }
};

// Starting points (-3,0), (-1,0) and (1,0); the head (the last selected) walks
// 5 up from (1,0); everyone covers 5 along the track through the points ahead.
TEST_F(FollowLeaderTool, EveryoneFollowsTheHeadsTrackForTheHeadsDistance) {
    auto row = AddRow(3);
    Select(row);
    const std::string before = Bytes();
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->GetLeaderPath(), nullptr);
    EXPECT_TRUE(tool->IsPlacing());
    EXPECT_FALSE(PanelOf(tool)->GetFinishButton()->IsEnabled()) << "one node is no path yet";
    DrawStraight(tool, {VECTOR2(1.0f, 5.0f)});
    EXPECT_EQ(tool->GetLeaderPath()->GetNodeCount(), 2);
    ExpectAt(row[2], 1.0f, 5.0f);
    ExpectAt(row[1], 1.0f, 3.0f);
    ExpectAt(row[0], 1.0f, 1.0f);

    Click(PanelOf(tool)->GetFinishButton());  // now "Accept Path"
    Pump();
    EXPECT_NE(ActiveToolId(), 830);
    ExpectAt(row[0], 1.0f, 1.0f);
    const std::string after = Bytes();
    // The clicks that drew the path and the accepted result are one undo step.
    ASSERT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 1);
    // Byte for byte, again and again.
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_EQ(Bytes(), before) << round;
        Command(cdz::kCmdRedo);
        EXPECT_EQ(Bytes(), after) << round;
    }
}

// At a new subset, first two of the file and then all three (the third joins the subset
// for the path): each Undo gives back the drill of before its step and each Redo the drill
// of after it, byte for byte.
TEST_F(FollowLeaderTool, AtANewSubsetEachStepUndoesAndRedoesExactly) {
    auto row = AddRow(3);
    Sets()->SetCurrentSetAndCount(2, 4);
    Command(cdz::kCmdInsertSubset);
    std::vector<std::string> drills = {Bytes()};
    const int steps = UndoSingleton::Instance()->GetUndoCount();
    const std::vector<std::vector<std::shared_ptr<Performer>>> files = {{row[0], row[1]}, row};
    for (const auto& file : files) {
        Select(file);
        Sets()->SetCurrentSetAndSubset(2, 1, 0);
        Command(cdz::kToolFollowLeader);
        ToolFollowLeader* tool = Active<ToolFollowLeader>();
        ASSERT_NE(tool, nullptr);
        DrawStraight(tool, {VECTOR2(2.3f, 9.7f), VECTOR2(6.1f, 8.3f)});
        Click(PanelOf(tool)->GetFinishButton());
        Pump();
        drills.push_back(Bytes());
        ASSERT_NE(drills.back(), drills[drills.size() - 2]);
    }
    ASSERT_TRUE(row[2]->HasSubset(2, 1));
    ASSERT_EQ(UndoSingleton::Instance()->GetUndoCount(), steps + 2);
    for (int round = 0; round < 2; ++round) {
        for (size_t i = drills.size() - 1; i > 0; --i) {
            Undo();
            EXPECT_EQ(Bytes(), drills[i - 1]) << round << " undo to " << i - 1;
        }
        for (size_t i = 1; i < drills.size(); ++i) {
            Command(cdz::kCmdRedo);
            EXPECT_EQ(Bytes(), drills[i]) << round << " redo to " << i;
        }
    }
}

// After finishing, a node of the head's path is dragged on the field and the file follows.
TEST_F(FollowLeaderTool, DraggingANodeOfThePathReshapesTheTrack) {
    auto row = AddRow(3);
    Select(row);
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    DrawStraight(tool, {VECTOR2(1.0f, 3.0f), VECTOR2(1.0f, 6.0f)});
    ExpectAt(row[1], 1.0f, 4.0f);
    Press(1.0f, 3.0f);
    DragTo(2.0f, 3.0f);
    DragTo(3.0f, 3.0f);
    Release(3.0f, 3.0f);
    const VECTOR3* node = tool->GetLeaderPath()->GetNodePosition(1);
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR((*node)[0], 3.0f, 0.05f);
    ExpectAt(row[2], 1.0f, 6.0f);
    EXPECT_GT(row[1]->GetPositionAt(2, 0)[0], 1.5f) << "the middle performer now turns along the new corner";
}

TEST_F(FollowLeaderTool, ReversingMakesTheFirstSelectedTheHead) {
    auto row = AddRow(3);
    Select(row);
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    Click(PanelOf(tool)->FindWindow(ToolFTLPanel::ID_REVERSE));
    const VECTOR3* first = tool->GetLeaderPath()->GetNodePosition(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(VECTOR2(*first), VECTOR2(-3.0f, 0.0f));
    DrawStraight(tool, {VECTOR2(-3.0f, 5.0f)});
    ExpectAt(row[0], -3.0f, 5.0f);
    ExpectAt(row[2], -3.0f, 1.0f);
}

TEST_F(FollowLeaderTool, CancellingOrSwitchingAwayLeavesTheDrillUnchanged) {
    auto row = AddRow(2);
    Select(row);
    const std::string before = Bytes();
    ToolFollowLeader* tool = Open(3, 0);
    ASSERT_NE(tool, nullptr);
    DrawStraight(tool, {VECTOR2(2.0f, 2.0f), VECTOR2(4.0f, 6.0f)});
    EXPECT_NE(Bytes(), before);
    Click(PanelOf(tool)->FindWindow(ToolFTLPanel::ID_CANCEL));
    Pump();
    EXPECT_NE(ActiveToolId(), 830);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Sets()->GetCurrentSet(), 3) << "the user stays at the set";
}

TEST_F(FollowLeaderTool, TheCommandNeedsASelectionAndAnEarlierPicture) {
    auto row = AddRow(2);
    EXPECT_EQ(Open(2, 0), nullptr);
    Select(row);
    EXPECT_EQ(Open(1, 0), nullptr);
}

// The wizard's large band and four baritones, one staging row per section, in a drill of one set.
class StagedBand : public FollowLeaderTool {
protected:
    void SetUp() override {
        FollowLeaderTool::SetUp();
        while (Sets()->GetNumberOfSets() > 1) Sets()->DeleteSet(Sets()->GetNumberOfSets());
        std::vector<std::pair<int, int>> sections;
        for (const WizardPerformerSections::Preset& preset : WizardPerformerSections::GetPresets()) {
            if (preset.label == "Band Large (147)")
                sections = preset.sections;
        }
        ASSERT_FALSE(sections.empty());
        sections.emplace_back(4, 1903);
        // As the wizard makes them: each section a group, put into the staging area.
        for (const auto& [count, equipment] : sections) {
            PerformerGroup group("section", false, false);
            const std::string letters = PerformerListSingleton::GetLabelLetters(equipment).utf8_string();
            const int start = Performers()->GetNextLabelNumber(letters);
            for (int i = 0; i < count; ++i) {
                auto performer = Performers()->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
                performer->SetTag(letters + std::to_string(start + i));
                group.Add(performer);
            }
            FieldView::Get().GetBullPen()->InsertGroup(&group);
            _sections.push_back({equipment, {}});
            for (int i = 0; i < group.GetCount(); ++i) _sections.back().second.push_back(group.GetPerformerAt(i));
        }
        ASSERT_EQ(Performers()->GetPerformerCount(), 151);
    }
    const std::vector<std::shared_ptr<Performer>>& Section(int equipment) const {
        for (const auto& [id, members] : _sections) {
            if (id == equipment)
                return members;
        }
        static const std::vector<std::shared_ptr<Performer>> none;
        return none;
    }
    // Every section but one drawn onto a line of its own in set 1 with the line tool.
    void DrawAllBut(int staying) {
        Sets()->SetCurrentSetAndCount(1, 0);
        float y = -7.0f;
        bool left = true;
        for (const auto& [id, members] : _sections) {
            if (id == staying)
                continue;
            Select(members);
            ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
            Command(cdz::kToolFormLine);
            const float x = left ? -15.0f : 1.0f;
            Press(x, y);
            DragTo(x + 6.0f, y);
            DragTo(x + 12.0f, y);
            Release(x + 12.0f, y);
            if (!left)
                y += 1.5f;
            left = !left;
        }
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        Pump();
    }
    // Saves the drill in a file of its own and reads it back, as File > Save and File > Open.
    bool SaveAndReadBack() {
        const wxString stem = wxFileName::CreateTempFileName("cdz-band");
        const wxString path = stem + ".drl";
        const bool done = _frame->SaveDrl(path) && _frame->LoadDrl(path);
        wxRemoveFile(path);
        wxRemoveFile(stem);
        return done;
    }
    // Where every performer stands at subset 0 of the set, for no two on one spot.
    static void ExpectNoSharedSpot(int set) {
        const auto& all = PerformerListSingleton::GetPerformerList();
        for (size_t i = 0; i < all.size(); ++i) {
            const VECTOR3 a = all[i]->GetPositionAt(set, 0);
            for (size_t j = i + 1; j < all.size(); ++j) {
                const VECTOR3 b = all[j]->GetPositionAt(set, 0);
                EXPECT_GT(std::hypot(a[0] - b[0], a[1] - b[1]), 0.1f)
                    << all[i]->GetTag() << " and " << all[j]->GetTag() << " share a spot in set " << set;
            }
        }
    }
    std::vector<std::pair<int, std::vector<std::shared_ptr<Performer>>>> _sections;
};

// The last section left in the staging area follows its leader onto the field in set 2. It keeps
// its own staging spot in set 1 and its place on the field in set 2 and after, through later edits,
// their undo and redo, and the drill read back; nobody shares a spot in any set.
class LastStagedSection : public StagedBand, public ::testing::WithParamInterface<int> {};

TEST_P(LastStagedSection, FollowsItsLeaderOutAndKeepsItsPlaceThroughLaterEdits) {
    const int staying = GetParam();
    const std::vector<std::shared_ptr<Performer>>& group = Section(staying);
    ASSERT_FALSE(group.empty());
    DrawAllBut(staying);
    ASSERT_EQ(FieldView::Get().GetBullPen()->GetForms().size(), 1u) << "one section waits in the staging area";
    std::vector<VECTOR3> spots;
    for (const auto& performer : group) spots.push_back(performer->GetPositionAt(1, 0));

    Command(cdz::kCmdAddSet);
    Select(group);
    ToolFollowLeader* tool = Open(2, 0);
    ASSERT_NE(tool, nullptr);
    for (const VECTOR2& p : {VECTOR2(-4.0f, 4.0f), VECTOR2(0.0f, 3.0f), VECTOR2(4.0f, 4.0f), VECTOR2(8.0f, 3.0f)}) {
        Press(p[0], p[1]);
        Release(p[0], p[1]);
    }
    ToolFTLPanel* panel = PanelOf(tool);
    Click(panel->GetFinishButton());  // Finish Setting Points
    Click(panel->GetFinishButton());  // Accept Path
    Pump();
    std::vector<VECTOR3> placed;
    for (const auto& performer : group) {
        placed.push_back(performer->GetPositionAt(2, 0));
        EXPECT_LT(placed.back()[1], FieldView::Get().GetFieldSettings().GetHalfDepth()) << performer->GetTag();
        EXPECT_TRUE(performer->IsInBullPenAt(1)) << performer->GetTag();
        EXPECT_FALSE(performer->IsInBullPenAt(2)) << performer->GetTag();
        EXPECT_GT(performer->GetLargestStepSize(1, 0), 0.0f) << "it marches out of the staging area";
    }
    ExpectNoSharedSpot(1);
    ExpectNoSharedSpot(2);

    Command(cdz::kCmdAddSet);
    Sets()->SetCurrentSetAndCount(3, 0);
    // A performer of another section, pressed and dragged on the field.
    const std::shared_ptr<Performer> other = _sections.front().second.front();
    Performers()->ClearSelection();
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    const VECTOR3 from = other->GetPositionAt(3, 0);
    const std::string before = Bytes();
    Press(from[0], from[1]);
    DragTo(from[0], from[1] - 0.5f);
    DragTo(from[0], from[1] - 1.0f);
    Release(from[0], from[1] - 1.0f);
    ASSERT_NEAR(other->GetPositionAt(3, 0)[1], from[1] - 1.0f, 0.05f) << "the drag moved the other performer";
    const std::string after = Bytes();
    const auto expectHeld = [&](const char* when) {
        for (size_t i = 0; i < group.size(); ++i) {
            SCOPED_TRACE(std::string(when) + " " + group[i]->GetTag());
            EXPECT_EQ(group[i]->GetPositionAt(1, 0), spots[i]);
            EXPECT_EQ(group[i]->GetPositionAt(2, 0), placed[i]);
            EXPECT_EQ(group[i]->GetPositionAt(3, 0), placed[i]);
        }
    };
    expectHeld("after the drag");
    for (int set = 1; set <= 3; ++set) ExpectNoSharedSpot(set);
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_TRUE(Bytes() == before) << round;
        expectHeld("undone");
        Command(cdz::kCmdRedo);
        EXPECT_TRUE(Bytes() == after) << round;
    }
    expectHeld("redone");
    // The reader lays the staging area out again over what it read.
    const std::string saved = Bytes();
    ASSERT_TRUE(SaveAndReadBack());
    for (size_t i = 0; i < group.size(); ++i) {
        auto performer = Performers()->GetPerformerByName(group[i]->GetName());
        ASSERT_NE(performer, nullptr);
        EXPECT_EQ(performer->GetPositionAt(1, 0), spots[i]);
        EXPECT_EQ(performer->GetPositionAt(2, 0), placed[i]);
        EXPECT_EQ(performer->GetPositionAt(3, 0), placed[i]);
    }
    EXPECT_TRUE(Bytes() == saved);
}

// The last section in the staging area is dragged onto the field at a subset inserted into set 2.
// From that subset on it stands on the field: the staging floor is gone there (it is still under the
// section at set 2's start) and Flip Horizontally mirrors the section there like any on the field.
TEST_F(StagedBand, TheLastSectionEntersAtASubsetAndIsOnTheFieldFromThere) {
    const std::vector<std::shared_ptr<Performer>>& group = Section(1903);
    DrawAllBut(1903);
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    Sets()->SetCurrentSetAndCount(2, 4);
    Command(cdz::kCmdInsertSubset);
    Sets()->SetCurrentSetAndSubset(2, 1, 0);
    ASSERT_TRUE(Sets()->SubsetExists(2, 1));
    Select(group);
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    // Pressed on the second of the row: the first lies under the selection's handle.
    const VECTOR3 from = group[1]->GetPositionAt(2, 1);
    Press(from[0], from[1]);
    DragTo(from[0], from[1] - 3.0f);
    DragTo(from[0] + 2.0f, from[1] - 6.0f);
    Release(from[0] + 2.0f, from[1] - 6.0f);
    Pump();
    BullPen* pen = FieldView::Get().GetBullPen();
    EXPECT_TRUE(pen->GetFloor().IsEmpty()) << "nobody waits at the subset";
    std::vector<VECTOR3> spots, placed;
    for (const auto& performer : group) {
        spots.push_back(performer->GetPositionAt(1, 0));
        placed.push_back(performer->GetPositionAt(2, 1));
        ASSERT_TRUE(performer->HasSubset(2, 1)) << performer->GetTag();
        EXPECT_TRUE(BullPen::IsPenFormName(performer->GetFormName(2, 0))) << performer->GetTag();
        EXPECT_EQ(performer->GetFormName(2, 1), "") << performer->GetTag();
    }
    ExpectNoSharedSpot(1);
    Sets()->SetCurrentSetAndSubset(2, 0, 0);
    EXPECT_FALSE(pen->GetFloor().IsEmpty()) << "the section still waits at set 2's start";

    Sets()->SetCurrentSetAndSubset(2, 1, 0);
    Select(group);
    Command(cdz::kCmdFlipHorizontal);
    Pump();
    float left = placed.front()[0], right = placed.front()[0];
    for (const VECTOR3& p : placed) {
        left = std::min(left, p[0]);
        right = std::max(right, p[0]);
    }
    for (size_t i = 0; i < group.size(); ++i) {
        SCOPED_TRACE(group[i]->GetTag());
        EXPECT_NEAR(group[i]->GetPositionAt(2, 1)[0], left + right - placed[i][0], 0.05f) << "mirrored";
        EXPECT_EQ(group[i]->GetPositionAt(1, 0), spots[i]);
    }
}

// Set 2 takes the sections out of the staging area one by one with every form tool (the Baritones,
// the last to wait, with a curve), set 3 puts everyone on one block; each keeps its own staging spot
// in set 1 and its set-2 place through all of it, and through the drill read back.
TEST_F(StagedBand, EveryFormToolTakesSectionsOutInSetTwoAndABlockTakesEveryoneInSetThree) {
    Command(cdz::kCmdAddSet);
    Command(cdz::kCmdAddSet);
    std::map<std::string, VECTOR3> spots;
    for (const auto& performer : PerformerListSingleton::GetPerformerList())
        spots[performer->GetName()] = performer->GetPositionAt(1, 0);
    Sets()->SetCurrentSetAndCount(2, 0);
    const int tools[] = {cdz::kToolFormLine, cdz::kToolFormArc, cdz::kToolFormCircle, cdz::kToolFormBlock};
    float y = -7.0f;
    size_t i = 0;
    for (const auto& [id, members] : _sections) {
        Select(members);
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        if (id == 1903) {
            Command(cdz::kToolFormBezier);
            for (const VECTOR2& p : {VECTOR2(-6.0f, 6.5f), VECTOR2(-2.0f, 7.0f), VECTOR2(2.0f, 6.5f)}) {
                Press(p[0], p[1]);
                Release(p[0], p[1]);
            }
            auto* panel = dynamic_cast<ToolBezPanel*>(ToolSingleton::Instance()->GetActiveTool()->GetPanel());
            ASSERT_NE(panel, nullptr);
            Click(panel->GetPlacingButton());
        } else {
            const int tool = tools[i++ % 4];
            Command(tool);
            const float x = (i % 2 == 0) ? 2.0f : -14.0f;
            const float w = tool == cdz::kToolFormCircle ? 1.5f : 10.0f;
            const float h = tool == cdz::kToolFormBlock ? 0.75f : 0.0f;
            const float cx = tool == cdz::kToolFormCircle ? x + 4.0f : x;
            Press(cx, y);
            DragTo(cx + w / 2, y + h / 2);
            DragTo(cx + w, y + h);
            Release(cx + w, y + h);
            if (i % 2 == 0) y += tool == cdz::kToolFormCircle ? 3.5f : 1.5f;
        }
        ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
        Pump();
        for (const auto& performer : members) {
            EXPECT_FALSE(performer->IsInBullPenAt(2)) << performer->GetTag() << " section " << id;
        }
    }
    EXPECT_TRUE(FieldView::Get().GetBullPen()->GetFloor().IsEmpty()) << "nobody waits in set 2";
    std::map<std::string, VECTOR3> placed;
    for (const auto& performer : PerformerListSingleton::GetPerformerList())
        placed[performer->GetName()] = performer->GetPositionAt(2, 0);
    ExpectNoSharedSpot(1);

    Sets()->SetCurrentSetAndCount(3, 0);
    Select(PerformerListSingleton::GetPerformerList());
    ASSERT_EQ(Performers()->GetSelection(true)->GetCount(), 151);
    Command(cdz::kToolFormBlock);
    Press(-15.0f, -7.0f);
    DragTo(0.0f, 0.0f);
    DragTo(15.0f, 7.0f);
    Release(15.0f, 7.0f);
    ToolSingleton::Instance()->SetTool(cdz::kToolDefault);
    Pump();
    std::map<std::string, VECTOR2> labels;
    for (const auto& performer : PerformerListSingleton::GetPerformerList())
        labels[performer->GetName()] = performer->GetLabelVector(3, 0);
    const auto expectHeld = [&](const char* when) {
        for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
            SCOPED_TRACE(std::string(when) + " " + performer->GetTag());
            EXPECT_EQ(performer->GetPositionAt(1, 0), spots[performer->GetName()]);
            EXPECT_EQ(performer->GetPositionAt(2, 0), placed[performer->GetName()]);
            EXPECT_FALSE(performer->IsInBullPenAt(3));
            EXPECT_EQ(performer->GetLabelVector(3, 0), labels[performer->GetName()]) << "the block's label";
        }
    };
    expectHeld("after the block");
    for (int set = 1; set <= 3; ++set) ExpectNoSharedSpot(set);
    const std::string saved = Bytes();
    ASSERT_TRUE(SaveAndReadBack());
    expectHeld("read back");
    EXPECT_TRUE(Bytes() == saved);
}

INSTANTIATE_TEST_SUITE_P(RiflesOrBaritones, LastStagedSection, ::testing::Values(2030, 1903),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2030 ? std::string("Rifles") : std::string("Baritones");
                         });

}  // namespace cdz::test
