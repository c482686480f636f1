// Every road out of the staging area, driven on the canvas as the user drives it, follows one rule:
// at the start of set 1 the performers leave their row, which closes up, and the later sets and
// subsets they waited at follow them onto the field; at a subset of set 1 they keep their row and
// their staging spot everywhere but that subset. After each road, its undo and its redo, no two
// performers stand within a foot of each other anywhere, each is drawn where the drill holds it,
// and a dot sheet says it waits exactly where the drill keeps it in a staging row.
#include "FormToolFrame.h"
#include "forms/BullPen.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "foundation/Ids.h"
#include "printing/PrintoutDotSheet.h"
#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace cdz::test {
namespace {

enum class Road { kDrag, kLine, kBlock, kPaste };

// Two drill texts alike word by word, numbers alike up to the last bit of a float: a redo writes
// a path's points afresh from the same places, where the drag had moved them step by step.
::testing::AssertionResult SameDrill(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string x;
    std::string y;
    for (int word = 0;; ++word) {
        const bool more = bool(left >> x);
        if (more != bool(right >> y)) return ::testing::AssertionFailure() << "lengths differ at word " << word;
        if (!more) return ::testing::AssertionSuccess();
        if (x == y) continue;
        char* endX = nullptr;
        char* endY = nullptr;
        const double u = std::strtod(x.c_str(), &endX);
        const double v = std::strtod(y.c_str(), &endY);
        if (*endX != 0 || *endY != 0 || std::abs(u - v) > 1e-6 * std::max(1.0, std::abs(u))) {
            return ::testing::AssertionFailure() << "word " << word << ": " << x << " against " << y;
        }
    }
}

struct ExitCase {
    const char* name;
    Road road;
    bool atSubset;  // at subset 1A (count 4 of set 1) rather than at the start of set 1
    bool nothingSelected = false;  // the road taken after a click away from everyone
};

class StagingDrill : public FormToolFrame {
protected:
    // Three sets of 8 counts, subset 1A at count 4, and two staging rows: T (three performers)
    // first, M (two) behind it, all of the group "section".
    void BuildDrill() {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        while (sets->GetNumberOfSets() < 3) sets->AddNewSet(8, -1, true, true);
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        for (const auto& [letter, count] : {std::pair<const char*, int>{"T", 3}, {"M", 2}}) {
            PerformerGroup row("section", false, false);
            for (int i = 1; i <= count; ++i) {
                auto performer = list->AddNewPerformer(0.0f, 0.0f, PerformerModels::kMaleModelName);
                performer->SetTag(letter + std::to_string(i));
                performer->AddGroupName("section");
                row.Add(performer);
                (*letter == 'T' ? _t : _m).push_back(performer);
            }
            FieldView::Get().GetBullPen()->InsertGroup(&row);
        }
        // Seen from above with the staging rows, as after adding performers.
        const FieldSettings& field = FieldView::Get().GetFieldSettings();
        const float top = FieldView::Get().GetBullPen()->GetExtents().GetTop()[1];
        Gui::Instance()->GetCamera()->ShowOrthoRect(VECTOR2(-field.GetHalfWidth() - 1.0f, -field.GetHalfDepth()),
                                                    VECTOR2(field.GetHalfWidth() + 1.0f, top + 1.0f));
        sets->SetCurrentSetAndCount(1, 4);
        Command(cdz::kCmdInsertSubset);
        ASSERT_TRUE(sets->SubsetExists(1, 1));
        UndoSingleton::Instance()->Clear();
    }
    void GoTo(int set, int subset) {
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndSubset(set, subset, 0);
        _canvas->display();
    }
    void SelectRowT() {
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();
        list->ClearSelection();
        for (const auto& performer : _t) list->SelectPerformer(performer->GetName(), false);
        list->UpdateSelectionBounds(true, true);
    }
    // For the paste: row T stands on the field in set 2 alone, and that picture is copied.
    void CopyRowTOnTheFieldInSetTwo() {
        ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
        GoTo(2, 0);
        SelectRowT();
        PerformerListSingleton::GetInstance()->MoveSelectionBy(VECTOR3(-3.0f, 1.0f, 0.0f) - _t[0]->GetPositionAt(2, 0));
        Command(cdz::kCmdCopy);
        UndoSingleton::Instance()->Clear();
    }
    // The road taken with row T selected at the set and subset shown.
    void Take(Road road) {
        switch (road) {
            case Road::kDrag: {
                ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
                _canvas->display();
                const VECTOR3 from = _t[0]->GetPosition();
                Press(from[0], from[1]);
                ASSERT_TRUE(_t[0]->IsSelected());
                DragTo(-1.0f, 0.5f);
                DragTo(-3.0f, 1.0f);
                Release(-3.0f, 1.0f);
                break;
            }
            case Road::kLine:
                Command(cdz::kToolFormLine);
                Stroke(VECTOR2(-3.0f, 1.0f), VECTOR2(3.0f, 1.0f));
                break;
            case Road::kBlock:
                Command(cdz::kToolFormBlock);
                Stroke(VECTOR2(-3.0f, -1.0f), VECTOR2(3.0f, 1.0f));
                break;
            case Road::kPaste:
                Command(cdz::kCmdPaste);
                break;
        }
    }
    // Every performer at every set and subset of the drill, in order.
    template <class Visit>
    void ForEveryPlace(const Visit& visit) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        for (int set = 1; set <= sets->GetNumberOfSets(); ++set) {
            for (int subset = 0; subset < sets->GetDrillSetAt(set)->GetSubsetCount(); ++subset) {
                for (size_t i = 0; i < Everyone().size(); ++i) visit(set, subset, i);
            }
        }
    }
    std::vector<std::shared_ptr<Performer>> Everyone() const {
        std::vector<std::shared_ptr<Performer>> everyone = _t;
        everyone.insert(everyone.end(), _m.begin(), _m.end());
        return everyone;
    }
    std::vector<bool> WaitingEverywhere() {
        std::vector<bool> waiting;
        ForEveryPlace([&](int set, int subset, size_t i) { waiting.push_back(Everyone()[i]->IsInBullPenAt(set, subset)); });
        return waiting;
    }
    // The waiting the rule leaves after the road, from the waiting before it: at the start of
    // set 1, row T waits nowhere any more; at subset 1A it stands on the field there alone.
    std::vector<bool> WaitingByTheRule(const std::vector<bool>& before, bool atSubset) {
        std::vector<bool> after = before;
        size_t k = 0;
        ForEveryPlace([&](int set, int subset, size_t i) {
            if (i < _t.size() && (!atSubset || (set == 1 && subset == 1))) after[k] = false;
            ++k;
        });
        return after;
    }
    // The drill in every set and subset, as the canvas and the dot sheets show it.
    void ExpectTheDrillHolds(const std::vector<bool>& waiting, const std::string& when) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        const float farEdge = FieldView::Get().GetFieldSettings().GetHalfDepth();
        const std::vector<std::shared_ptr<Performer>> everyone = Everyone();
        std::vector<VECTOR3> places;
        size_t k = 0;
        ForEveryPlace([&](int set, int subset, size_t i) {
            SCOPED_TRACE(when + " at " + std::to_string(set) + "." + std::to_string(subset));
            const int count = sets->GetSubsetStartCount(set, subset, 0);
            if (i == 0) {
                GoTo(set, subset);
                places.clear();
            }
            const auto& performer = everyone[i];
            const VECTOR3 at = performer->ComputePositionAt(set, count);
            EXPECT_NEAR(performer->GetPosition()[0], at[0], 1e-4f) << performer->GetTag() << " is drawn elsewhere";
            EXPECT_NEAR(performer->GetPosition()[1], at[1], 1e-4f) << performer->GetTag() << " is drawn elsewhere";
            for (size_t j = 0; j < places.size(); ++j) {
                EXPECT_GE(std::hypot(at[0] - places[j][0], at[1] - places[j][1]), 0.1f)
                    << performer->GetTag() << " within a foot of " << everyone[j]->GetTag();
            }
            places.push_back(at);
            const bool waits = performer->IsInBullPenAt(set, subset);
            EXPECT_EQ(waits, bool(waiting[k++])) << performer->GetTag();
            const PrintoutDotSheet::Row row = PrintoutDotSheet::MakeRow(performer->GetName(), set, subset);
            EXPECT_EQ(row.waiting, waits) << performer->GetTag();
            if (!waits) {
                // A place on the field, never a staging spot beyond its far edge.
                EXPECT_LT(at[1], farEdge + BullPen::kRowSpacing / 2) << performer->GetTag();
                EXPECT_EQ(row.depth.Find("Behind Back Sideline"), wxNOT_FOUND) << performer->GetTag();
            }
        });
        // Every staging row holds exactly its waiting performers, each still of its group.
        for (const auto& row : FieldView::Get().GetBullPen()->GetForms()) {
            EXPECT_EQ(row->GetDotCount(), row->GetPerformerCount()) << when << ": an empty dot in " << row->GetName();
        }
        for (const auto& performer : everyone) {
            EXPECT_TRUE(performer->HasGroupName("section")) << when << ": " << performer->GetTag();
        }
    }
    void RedoUpTo(int count) {
        while (UndoSingleton::Instance()->CanRedo() && UndoCount() < count) Command(cdz::kCmdRedo);
    }
    // No two performers within a foot of each other at any set or subset.
    void ExpectNoneCrowded(const std::string& when) {
        DrillSetListSingleton* sets = DrillSetListSingleton::GetInstance();
        const std::vector<std::shared_ptr<Performer>> everyone = Everyone();
        std::vector<VECTOR3> places;
        ForEveryPlace([&](int set, int subset, size_t i) {
            if (i == 0) places.clear();
            const VECTOR3 at = everyone[i]->ComputePositionAt(set, sets->GetSubsetStartCount(set, subset, 0));
            for (size_t j = 0; j < places.size(); ++j) {
                EXPECT_GE(std::hypot(at[0] - places[j][0], at[1] - places[j][1]), 0.1f)
                    << when << " at " << set << "." << subset << ": " << everyone[i]->GetTag() << " within a foot of "
                    << everyone[j]->GetTag();
            }
            places.push_back(at);
        });
    }
    // Undo back to the drill before, redo on to the drill after, each to its bytes.
    void ExpectUndoRedoExact(const std::string& before, const std::string& after) {
        const int steps = UndoCount();
        UndoDownTo(0);
        EXPECT_TRUE(SameDrill(DrillFileBytes(), before)) << "undo";
        ExpectNoneCrowded("after undo");
        RedoUpTo(steps);
        EXPECT_TRUE(SameDrill(DrillFileBytes(), after)) << "redo";
        ExpectNoneCrowded("after redo");
    }

    std::vector<std::shared_ptr<Performer>> _t;
    std::vector<std::shared_ptr<Performer>> _m;
};

class StagingAreaExit : public StagingDrill, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(StagingAreaExit, OneRuleOnEveryRoadAndExactUndoRedo) {
    const ExitCase& c = GetParam();
    BuildDrill();
    ASSERT_FALSE(HasFailure());
    if (c.road == Road::kPaste) CopyRowTOnTheFieldInSetTwo();
    const std::vector<bool> waitingBefore = WaitingEverywhere();
    const std::vector<bool> waitingAfter = WaitingByTheRule(waitingBefore, c.atSubset);
    ExpectTheDrillHolds(waitingBefore, "before");
    GoTo(1, c.atSubset ? 1 : 0);
    SelectRowT();
    if (c.nothingSelected) {
        Click(0.0f, -3.0f);
        ASSERT_EQ(PerformerListSingleton::GetInstance()->GetSelection(false), nullptr);
    }
    const std::string before = DrillFileBytes();
    Take(c.road);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(UndoCount(), 0);
    const int steps = UndoCount();
    const std::string after = DrillFileBytes();
    ASSERT_NE(after, before);
    ExpectTheDrillHolds(waitingAfter, "after the road");

    UndoDownTo(0);
    EXPECT_TRUE(SameDrill(DrillFileBytes(), before)) << "undo";
    ExpectTheDrillHolds(waitingBefore, "after undo");
    RedoUpTo(steps);
    EXPECT_TRUE(SameDrill(DrillFileBytes(), after)) << "redo";
    ExpectTheDrillHolds(waitingAfter, "after redo");
}

INSTANTIATE_TEST_SUITE_P(Roads, StagingAreaExit,
                         ::testing::Values(ExitCase{"DragAtCountZero", Road::kDrag, false},
                                           ExitCase{"DragAtSubset", Road::kDrag, true},
                                           ExitCase{"LineAtCountZero", Road::kLine, false},
                                           ExitCase{"LineAtSubset", Road::kLine, true},
                                           ExitCase{"BlockAtCountZero", Road::kBlock, false},
                                           ExitCase{"BlockAtSubset", Road::kBlock, true},
                                           ExitCase{"PasteAtCountZero", Road::kPaste, false},
                                           ExitCase{"PasteAtSubset", Road::kPaste, true},
                                           ExitCase{"PasteAtCountZeroNothingSelected", Road::kPaste, false, true},
                                           ExitCase{"PasteAtSubsetNothingSelected", Road::kPaste, true, true}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return info.param.name; });

// Row T pasted back onto the spots it waits at, copied where it waits at the start of set 1 or of
// set 2: it keeps waiting there, and row M stays where it stood.
class StagingPasteBack : public StagingDrill, public ::testing::WithParamInterface<int> {};

TEST_P(StagingPasteBack, KeepsTheRowWaitingAndNoOneOnAnother) {
    BuildDrill();
    ASSERT_FALSE(HasFailure());
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    GoTo(GetParam(), 0);
    SelectRowT();
    Command(cdz::kCmdCopy);
    GoTo(1, 0);
    const std::vector<bool> waiting = WaitingEverywhere();
    const std::string before = DrillFileBytes();
    Command(cdz::kCmdPaste);
    ExpectNoneCrowded("after the paste");
    ExpectTheDrillHolds(waiting, "after the paste");
    EXPECT_TRUE(SameDrill(DrillFileBytes(), before));
}

INSTANTIATE_TEST_SUITE_P(CopiedAtSet, StagingPasteBack, ::testing::Values(1, 2));

// The selection's rotate handle turns a waiting row a quarter turn about its middle performer at
// the start of set 1: the rows behind may close up, never onto a performer of the turned row.
TEST_F(StagingDrill, TurningAWaitingRowLeavesNoRowOnItsPerformers) {
    BuildDrill();
    ASSERT_FALSE(HasFailure());
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    GoTo(1, 0);
    SelectRowT();
    _canvas->display();
    const WidgetRotate& widget = PerformerListSingleton::GetInstance()->GetRotateWidget();
    const VECTOR2 centre = widget.GetCentre();
    const VECTOR2 handle = widget.GetHandle();
    ASSERT_NEAR(centre[0], _t[1]->GetPosition()[0], 1e-4f);
    const VECTOR2 arm = handle - centre;
    const VECTOR2 turned = centre + VECTOR2(-arm[1], arm[0]);
    const std::string before = DrillFileBytes();
    Press(handle[0], handle[1]);
    ASSERT_EQ(PerformerListSingleton::GetInstance()->GetMouseHits().front(), WidgetRotate::PICK_WIDGET);
    DragTo(centre[0] + (arm[0] - arm[1]) * 0.7f, centre[1] + (arm[0] + arm[1]) * 0.7f);
    DragTo(turned[0], turned[1]);
    Release(turned[0], turned[1]);
    ASSERT_GT(UndoCount(), 0);
    EXPECT_NEAR(std::abs(_t[0]->GetPositionAt(1, 0)[0] - _t[2]->GetPositionAt(1, 0)[0]), 0.0f, 0.02f) << "a quarter turn";
    const std::string after = DrillFileBytes();
    ExpectNoneCrowded("after the turn");
    ExpectUndoRedoExact(before, after);
}

// A row with an empty dot (T1 left it earlier): another performer leaving a row and the undo and
// redo of that give back the drill exactly, the empty dot and the rows' places with it.
TEST_F(StagingDrill, UndoOfALeaverKeepsTheEmptyDotsOfTheRows) {
    BuildDrill();
    ASSERT_FALSE(HasFailure());
    ToolSingleton::Instance()->SetToolMode(cdz::kToolModePerformers);
    GoTo(1, 0);
    const auto dragOut = [this](const std::shared_ptr<Performer>& performer, float x, float y) {
        PerformerListSingleton::GetInstance()->ClearSelection();
        _canvas->display();
        const VECTOR3 from = performer->GetPosition();
        Press(from[0], from[1]);
        ASSERT_TRUE(performer->IsSelected());
        DragTo(x / 2, y / 2);
        DragTo(x, y);
        Release(x, y);
    };
    dragOut(_t[0], -3.0f, 1.0f);
    ASSERT_FALSE(HasFailure());
    const auto rowT = FieldView::Get().GetBullPen()->GetForms().front();
    ASSERT_EQ(rowT->GetDotCount(), 3);
    ASSERT_EQ(rowT->GetPerformerCount(), 2) << "the row keeps T1's dot, empty";
    UndoSingleton::Instance()->Clear();
    const std::string before = DrillFileBytes();
    dragOut(_m[0], 3.0f, -1.0f);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(UndoCount(), 0);
    const std::string after = DrillFileBytes();
    ExpectNoneCrowded("after the drag");
    ExpectUndoRedoExact(before, after);
}

}  // namespace
}  // namespace cdz::test
