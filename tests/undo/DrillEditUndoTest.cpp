// Every kind of drill edit, recorded as the program records it: undo gives back
// the drill file of before the edit byte for byte, redo the one of after it.
#include "files/DrillBuilder.h"

#include "FakeWindowSide.h"
#include "TestHome.h"
#include "files/DrillDocument.h"
#include "files/TimelineRecord.h"
#include "foundation/FieldSettings.h"
#include "foundation/FieldView.h"
#include "performers/Performer.h"
#include "performers/PerformerGroup.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSet.h"
#include "sets/DrillSetListSingleton.h"
#include "sets/ProductionInfo.h"
#include "sets/SetCommands.h"
#include "sets/Subset.h"
#include "undo/UAConvertSetToSubset.h"
#include "undo/UACreateSubset.h"
#include "undo/UADeleteSet.h"
#include "undo/UAInsertSetAtCount.h"
#include "undo/UAMoveSetFlag.h"
#include "undo/UAMoveSubset.h"
#include "undo/UAPrependSet.h"
#include "undo/UASubsetChange.h"
#include "undo/UndoSingleton.h"

#include <boost/archive/text_oarchive.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>
#include <memory>
#include <sstream>
#include <string>

namespace {

DrillSetListSingleton* Sets() { return DrillSetListSingleton::GetInstance(); }
PerformerListSingleton* Performers() { return PerformerListSingleton::GetInstance(); }
UndoSingleton* Stack() { return UndoSingleton::GetInstance(); }

// The first difference of two drill files, by word, with some words around it.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    std::istringstream a(actual);
    std::istringstream b(expected);
    std::vector<std::string> wordsA{std::istream_iterator<std::string>(a), {}};
    std::vector<std::string> wordsB{std::istream_iterator<std::string>(b), {}};
    size_t i = 0;
    while (i < wordsA.size() && i < wordsB.size() && wordsA[i] == wordsB[i]) ++i;
    auto around = [i](const std::vector<std::string>& words) {
        std::string text;
        for (size_t k = i > 12 ? i - 12 : 0; k < std::min(words.size(), i + 12); ++k) {
            text += (k == i ? "[" : "") + words[k] + (k == i ? "] " : " ");
        }
        return text;
    };
    return "word " + std::to_string(i) + " of " + std::to_string(wordsA.size()) + "/" + std::to_string(wordsB.size()) +
           "\n  actual:   " + around(wordsA) + "\n  expected: " + around(wordsB);
}

#define EXPECT_SAME_DRILL(actual, expected, step)                                       \
    do {                                                                                \
        const std::string actualText = (actual);                                        \
        EXPECT_TRUE(actualText == (expected)) << step << ": " << FirstDifference(actualText, (expected)); \
    } while (false)

struct EditCase {
    const char* name;
    std::function<void()> edit;
};

void AddSetAt(int set, int count) {
    Sets()->SetCurrentSetAndCount(set, count);
    int subset = 0;
    const int current = Sets()->GetCurrentSet(&subset);
    if (count == 0) {
        const int number = current == Sets()->GetNumberOfSets() ? current + 1 : current;
        Stack()->AddAction(new UADeleteSet(number, -1, 0, true, false));
        SetCommands::AddSet();
    } else {
        auto action = std::make_unique<UAInsertSetAtCount>(current, subset, count, true);
        ASSERT_TRUE(SetCommands::InsertSubset(current, subset, count));
        action->CreateConversion();
        Stack()->AddAction(action.release());
        Sets()->ConvertSubsetToSet(-1, -1);
    }
    Sets()->SetCurrentSetAndCount(current + 1, 0);
}

void DeleteAt(int set, int count) {
    Sets()->SetCurrentSetAndCount(set, count);
    int subset = 0;
    Sets()->GetCurrentSet(&subset);
    if (subset == 0) {
        Stack()->AddAction(new UADeleteSet(set, Sets()->GetCountsForSet(set), 0, false, true));
    } else {
        Stack()->AddAction(new UACreateSubset(set, subset, Sets()->GetCurrentCount(), false));
    }
    ASSERT_TRUE(SetCommands::DeleteSet(set, subset, true, true));
}

const EditCase kEdits[] = {
    {"AddSetAtTheStartOfASet", [] { AddSetAt(2, 0); }},
    {"AddSetAfterTheLastSet", [] { AddSetAt(4, 0); }},
    {"AddSetInsideASubset", [] { AddSetAt(2, 3); }},
    {"DeleteTheFirstSet", [] { DeleteAt(1, 0); }},
    {"DeleteAMiddleSet", [] { DeleteAt(2, 0); }},
    {"DeleteTheLastSet", [] { DeleteAt(4, 0); }},
    {"DeleteASubset", [] { DeleteAt(2, 8); }},
    {"InsertASubset",
     [] {
         Sets()->SetCurrentSetAndCount(2, 4);
         auto action = std::make_unique<UACreateSubset>(2, 1, 4, true);
         ASSERT_TRUE(SetCommands::InsertSubset(2, 0, 4));
         Stack()->AddAction(action.release());
     }},
    {"ConvertSetToSubset",
     [] {
         Sets()->SetCurrentSetAndCount(3, 0);
         Stack()->AddAction(new UAConvertSetToSubset(2, Sets()->GetDrillSetAt(2)->GetSubsetCount(), true, false, nullptr));
         Sets()->ConvertSetToSubset(-1, false);
     }},
    {"ConvertSubsetToSet",
     [] {
         Sets()->SetCurrentSetAndCount(2, 8);
         const bool halt = Sets()->GetSubset(2, 1)->IsHalt();
         Stack()->AddAction(new UAConvertSetToSubset(3, 0, false, halt, Performers()->CreateAllPerformersGroup(2, 1)));
         Sets()->ConvertSubsetToSet(-1, -1);
     }},
    {"PrependSet",
     [] {
         Stack()->AddAction(new UAPrependSet);
         Sets()->SetCurrentSetAndCount(1, 0);
         Sets()->PrependSet();
     }},
    {"MoveSubsetStart",
     [] {
         Stack()->AddAction(new UAMoveSubset(nullptr, 2, 1, Sets()->GetSubsetStartCount(2, 1, 0)));
         Sets()->MoveSubsetStart(5, 2, 1);
         Performers()->UpdateAllForSetAndCount(5, 2, 1);
     }},
    {"MoveSetFlag",
     [] {
         Stack()->AddAction(new UAMoveSetFlag(nullptr, 2));
         Sets()->SetTempo(120.0f, 2);
         Sets()->SetCountsForSet(2, 24);
         Sets()->SetTempo(90.0f, 3);
     }},
    {"ChangeInsideASubset",
     [] {
         Subset* subset = Sets()->GetSubset(1, 0);
         Stack()->AddAction(new UASubsetChange(subset, 1, 0));
         subset->SetNotes("Horns up");
         subset->SetRehearsalMark(true);
         DrillTextCtrlObj box(true);
         box.SetContent("Hold");
         subset->AddTextCtrl(box);
         subset->GetTextCtrlList().front().SetContent("Changed");
         subset->GetForms().pop_back();
     }},
};

class DrillEditUndo : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        FieldView::Get().GetFieldSettings().SetDefaults();
        cdz::test::BuildDrill(4, 6);
        Stack()->Clear();
    }
    void TearDown() override {
        UndoSingleton::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    std::string Bytes() {
        std::ostringstream out;
        {
            boost::archive::text_oarchive archive(out);
            archive << document;
        }
        return out.str();
    }

    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document{production, timeline};
};

TEST_P(DrillEditUndo, UndoGivesTheFileOfBeforeAndRedoTheFileOfAfter) {
    // The first save of a built drill settles the performers' group names.
    Bytes();
    const std::string before = Bytes();
    EXPECT_SAME_DRILL(Bytes(), before, "saved twice");
    GetParam().edit();
    ASSERT_FALSE(HasFatalFailure());
    const std::string after = Bytes();
    ASSERT_NE(after, before) << "the edit changed nothing";
    ASSERT_EQ(Stack()->GetUndoCount(), 1);
    EXPECT_FALSE(Stack()->IsSaved());

    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), before, "undo");
    EXPECT_TRUE(Stack()->IsSaved());
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), after, "redo");
    // A second round trip restores what the redo captured afresh.
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), before, "second undo");
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), after, "second redo");
}

// A timeline with set times of its own, as the timeline panel keeps them.
class LayoutTimeline : public cdz::test::RecordingTimeline {
public:
    Layout GetLayout() const override { return layout; }
    void SetLayout(const Layout& given) override { layout = given; }
    void DeleteSetTime(int set) override {
        if (set >= 1 && set <= static_cast<int>(layout.setTimes.size())) {
            layout.setTimes.erase(layout.setTimes.begin() + (set - 1));
        }
    }
    Layout layout;
};

TEST_F(DrillEditUndo, EditsUndoneAndRedoneInMixedOrderGiveBackEachState) {
    LayoutTimeline timeline;
    timeline.layout.setTimes = {0, 3000, 6000, 9000};
    timeline.layout.scale[0] = 2.5;
    Sets()->SetTimeline(&timeline);
    Bytes();
    std::vector<std::string> states{Bytes()};
    const std::vector<std::function<void()>> edits = {
        [] { DeleteAt(2, 0); },
        [] {
            Subset* subset = Sets()->GetSubset(1, 1);
            Stack()->AddAction(new UASubsetChange(subset, 1, 1));
            subset->SetNotes("Slide");
        },
        [] { AddSetAt(1, 5); },
        [] {
            Stack()->AddAction(new UAMoveSetFlag(nullptr, 1));
            Sets()->SetTempo(200.0f, 1);
        },
    };
    for (const auto& edit : edits) {
        edit();
        states.push_back(Bytes());
    }
    EXPECT_EQ(timeline.layout.setTimes.size(), 3u);
    Stack()->Undo();
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), states[2], "two undone");
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "one redone");
    Stack()->SetSaved(true);
    Stack()->UndoAll();
    EXPECT_SAME_DRILL(Bytes(), states[0], "all undone");
    EXPECT_EQ(timeline.layout.setTimes, (std::vector<long>{0, 3000, 6000, 9000}));
    EXPECT_EQ(timeline.layout.scale[0], 2.5);
    EXPECT_FALSE(Stack()->IsSaved());
    Stack()->Redo();
    Stack()->Redo();
    Stack()->Redo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "redone to the saved state");
    EXPECT_TRUE(Stack()->IsSaved());
    EXPECT_TRUE(Stack()->CanRedo());

    // A new edit drops the redo list; undoing it gives the saved drill again.
    Stack()->AddAction(new UASubsetChange(Sets()->GetSubset(1, 0), 1, 0));
    Sets()->GetSubset(1, 0)->SetNotes("Turn");
    EXPECT_FALSE(Stack()->CanRedo());
    Stack()->Undo();
    EXPECT_SAME_DRILL(Bytes(), states[3], "new edit undone");
    EXPECT_TRUE(Stack()->IsSaved());
    Sets()->SetTimeline(nullptr);
}

TEST_F(DrillEditUndo, SetFlagOfTheLastSetTouchesOnlyThatSet) {
    const int last = Sets()->GetNumberOfSets();
    const float before = Sets()->GetTempo(last - 1);
    auto action = std::make_unique<UAMoveSetFlag>(nullptr, last);
    Sets()->SetTempo(100.0f, last);
    Sets()->SetTempo(250.0f, last - 1);
    action->HandleUndo();
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last), 160.0f);
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last - 1), 250.0f);
    action->HandleUndo();
    EXPECT_FLOAT_EQ(Sets()->GetTempo(last), 100.0f);
    EXPECT_NE(before, 250.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, DrillEditUndo, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

}  // namespace
