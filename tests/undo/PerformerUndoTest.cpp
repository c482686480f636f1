/*
 * Runs performer actions through the undo stack against a whole drill held in the singletons: a
 * drag of two performers between forms, and a new performer who carries a prop. The fixture builds
 * a new drill for each test and clears the singletons again. The move action is filled in two
 * stages, built before the performers leave their dots and given the new dots once they have
 * landed. The drag test compares the drill's bytes as well as single values, so side effects show
 * up too.
 */
#include "documents/DrillBuilder.h"
#include "DrillFileBytes.h"

#include "TestHome.h"
#include "documents/DrillDocument.h"
#include "archive/TextOArchive.h"
#include "foundation/FieldView.h"
#include "performers/PerformerGroup.h"
#include "props/Prop.h"
#include "undo/UAMovePerformer.h"
#include "undo/UANewProp.h"
#include "undo/UndoSingleton.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// Named, not anonymous: the test files of a folder are compiled together.
namespace performer_undo {

class PerformerUndo : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        UndoSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
        FieldView::Get().GetFieldSettings().SetDefaults();
        cdz::test::BuildDrill(2, 4);
        DrillSetListSingleton::GetInstance()->SetCurrentSetAndCount(1, 0);
    }
    void TearDown() override {
        UndoSingleton::DeleteInstance();
        DrillSetListSingleton::DeleteInstance();
        PerformerListSingleton::DestroyInstance();
    }
    std::string Bytes() { return cdz::test::DrillFileBytes(); }
    // Adds a level line from x 0 to x 4 with three dots, at indices 0 to 2, to subset 0 of set 1.
    // The subset and the caller share the form, so a test sees what undo does to it.
    static std::shared_ptr<FormLine> AddLine(const std::string& name, float y) {
        auto line = std::make_shared<FormLine>();
        line->SetName(name);
        line->SetEndPoint(VECTOR2(0, y), 0);
        line->SetEndPoint(VECTOR2(4, y), 1);
        line->Initialize(true);
        line->SetDotCount(3);
        DrillSetListSingleton::GetInstance()->GetSubset(1, 0)->GetForms().push_back(line);
        return line;
    }
    // Lists names in dot order, with an empty string for a free dot: performers 1 and 2 on dots 0
    // and 2 give "1", "", "2".
    static std::vector<std::string> DotNames(Form& form) {
        std::vector<std::string> names;
        for (const std::unique_ptr<Dot>& dot : form.GetDotList()) names.push_back(dot->GetPerformerName());
        return names;
    }
    static std::shared_ptr<Performer> Named(const char* name) {
        return PerformerListSingleton::GetInstance()->GetPerformerByName(name);
    }
};

// A drag of two performers from the dots of one form onto another, as the field
// canvas records it: the move, then the dots it ended on.
TEST_F(PerformerUndo, DraggedPerformersReturnToTheirDotsAndLabels) {
    auto from = AddLine("Form 10 Set 1 Subset 0", 6.0f);
    auto to = AddLine("Form 11 Set 1 Subset 0", 9.0f);
    ASSERT_TRUE(from->PlacePerformerAt("1", 0));
    ASSERT_TRUE(from->PlacePerformerAt("2", 2));
    from->MoveAllPerformers();
    const std::string before = Bytes();
    const VECTOR3 place = Named("1")->GetPositionAt(1, 0);

    PerformerGroup group("", false, false);
    group.Add(Named("1"));
    group.Add(Named("2"));
    // Recorded while both performers are still on the first form; after the next steps the old
    // dots could no longer be read from the drill.
    UndoSingleton::GetInstance()->AddAction(new UAMovePerformer(1, 0, &group));
    PerformerListSingleton::GetInstance()->ReleaseFromBullPen(&group, 1, 0);
    ASSERT_TRUE(to->PlacePerformerAt("1", 1));
    ASSERT_TRUE(to->PlacePerformerAt("2", 2));
    to->MoveAllPerformers();
    // The label is changed after recording and has no expectation of its own; the byte comparisons
    // are left to cover it.
    Named("1")->SetLabelVector(VECTOR2(0, 1), 3.0f, 1, 0);
    auto* move = dynamic_cast<UAMovePerformer*>(UndoSingleton::GetInstance()->GetUndoAction(0));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(UndoSingleton::GetInstance()->GetLatestActionType(), "UAMovePerformer");
    // Must follow both placements, since the constructor ran before the new dots were known and
    // redo needs them.
    move->SetNewDotData(&group);
    const std::string after = Bytes();
    // Stops a hollow pass: if the drag had changed nothing, the comparison after undo would hold
    // without any undo.
    ASSERT_NE(after, before);

    UndoSingleton::GetInstance()->Undo();
    EXPECT_EQ(DotNames(*from), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(DotNames(*to), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Named("1")->GetFormName(1, 0), "Form 10 Set 1 Subset 0");
    EXPECT_EQ(Named("1")->GetPositionAt(1, 0), place);
    EXPECT_TRUE(Bytes() == before);
    UndoSingleton::GetInstance()->Redo();
    EXPECT_EQ(DotNames(*to), (std::vector<std::string>{"", "1", "2"}));
    EXPECT_EQ(DotNames(*from), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Named("2")->GetFormName(1, 0), "Form 11 Set 1 Subset 0");
    EXPECT_TRUE(Bytes() == after);
}

TEST_F(PerformerUndo, NewPropPerformerIsRemovedAndMadeAgainWithItsProp) {
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const int count = list->GetPerformerCount();
    std::shared_ptr<Performer> carrier = list->AddNewPerformer(1.0f, 1.0f, PerformerModels::kMaleModelName);
    auto* prop = new Prop;
    carrier->SetProp(prop);
    const std::string name = carrier->GetName();
    // Drops the test's own reference, so that it doesn't keep the performer alive once undo
    // removes it.
    carrier.reset();
    UndoSingleton::GetInstance()->AddAction(new UANewProp(prop, name));

    UndoSingleton::GetInstance()->Undo();
    EXPECT_EQ(list->GetPerformerCount(), count);
    EXPECT_EQ(list->GetPerformerByName(name), nullptr);
    UndoSingleton::GetInstance()->Redo();
    ASSERT_EQ(list->GetPerformerCount(), count + 1);
    // Taken from the end of the list and not looked up by the old name, which the performer made
    // by redo needn't have.
    std::shared_ptr<Performer> again = list->GetPerformerList().back();
    EXPECT_TRUE(again->IsProp());
    // The very same prop is expected, so undo must not destroy it along with its performer.
    EXPECT_EQ(again->GetProp(), prop);
    // Undone again, the new number is the one removed.
    UndoSingleton::GetInstance()->Undo();
    EXPECT_EQ(list->GetPerformerCount(), count);
}

}  // namespace performer_undo
