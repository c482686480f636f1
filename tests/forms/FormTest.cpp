/*
 * Checks what a form does with its dots and the performers on them, through a line for the base
 * operations and through a line, an arc and a circle for typed dot counts. The link has two sides:
 * a dot holds a performer's name, and the performer's record holds the form's name for a set and
 * subset. Many tests therefore check both the dots and the record in the singleton list.
 * Performers get onto dots either by direct placing or by snapping to a range of dots and then
 * inserting a group; the second way also records the group's dot indices, which shifting and
 * reversing work with.
 */
#include "FormsTestSupport.h"
#include "forms/FormArc.h"
#include "forms/FormCircle.h"

#include <algorithm>
#include <ostream>

#include <gtest/gtest.h>

// The base operations and the performers on a form's dots, shown through a line.

TEST_F(FormsFixture, Form_NewFormHasItsDefaults) {
    FormLine line;
    EXPECT_EQ(line.GetName(), "New Form");
    EXPECT_TRUE(line.GetDotList().empty());
    EXPECT_EQ(line.GetType(), 501);
    EXPECT_TRUE(line.GetLabelSide());
    EXPECT_FALSE(line.GetAlternateLabelSides());
    EXPECT_TRUE(line.IsReleasingPerformers());
    EXPECT_FALSE(line.IsSelected());
    // The indices become valid once a group has been inserted.
    EXPECT_FALSE(line.AreGroupIndicesValid());
}

// The three numbers are what the caller's variables hold after the call, where -7 stands for a
// variable left untouched.
struct FormNameCase {
    const char* name;
    bool accepted;
    int set, subset, number;
};
class FormNames : public ::testing::TestWithParam<FormNameCase> {};
TEST_P(FormNames, ReadSetSubsetAndNumber) {
    const FormNameCase c = GetParam();
    // No case expects -7 as a number read from a name, so the start value shows which outputs were
    // written. "Form 2 Set" writes only the 2, and "Form x Set 4" writes nothing, not even the
    // readable 4 after the x. Case matters in the prefix: "BullPen" is accepted, "Bullpen" is not.
    int set = -7, subset = -7, number = -7;
    EXPECT_EQ(Form::ParseFormName(c.name, set, subset, number), c.accepted);
    EXPECT_EQ(set, c.set);
    EXPECT_EQ(subset, c.subset);
    EXPECT_EQ(number, c.number);
}
INSTANTIATE_TEST_SUITE_P(Form, FormNames,
                         ::testing::Values(FormNameCase{"Form 12 Set 3 Subset 0", true, 3, 0, 12},
                                           FormNameCase{"BullPen 0 Set 1 Subset 0", true, 1, 0, 0},
                                           FormNameCase{"Formation 1", false, -7, -7, -7},
                                           FormNameCase{"Bullpen 1", false, -7, -7, -7},
                                           // Unreadable numbers keep the caller's values.
                                           FormNameCase{"Form x Set 4", true, -7, -7, -7},
                                           FormNameCase{"Form 2 Set", true, -7, -7, 2}));

TEST_F(FormsFixture, Form_NearestDotTakesTheEarlierOnATieAndNothingOutOfReach) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(10, 0), 2);
    VECTOR3 nearest;
    int index = -1;
    // The point at 6 is 4 away from dot 1 and 6 away from dot 0. The next one, at 5, is equally
    // far from both, and the lower index wins.
    line->GetNearestDot(nearest, VECTOR3(6, 0, 0), index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(nearest, VECTOR3(10, 0, 0));
    line->GetNearestDot(nearest, VECTOR3(5, 0, 0), index);
    EXPECT_EQ(index, 0);
    // The nearest dot is 390 away, which is out of reach, and the outputs still read as they did
    // after the tie.
    line->GetNearestDot(nearest, VECTOR3(400, 0, 0), index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(nearest, VECTOR3(0, 0, 0));
}

TEST_F(FormsFixture, Form_AddFirstDotOnlyIntoAnEmptyForm) {
    FormLine line;
    line.SetEndPoint(VECTOR2(2, 3), 0);
    line.AddFirstDot(VECTOR3(9, 9, 0));
    ASSERT_EQ(line.GetDotList().size(), 1u);
    EXPECT_EQ(DotAt(line, 0), VECTOR3(2, 3, 0));  // the line's own first end, whatever it is given
    // The form already has a dot, so this second call adds none.
    line.AddFirstDot(VECTOR3(9, 9, 0));
    EXPECT_EQ(line.GetDotList().size(), 1u);
}

TEST_F(FormsFixture, Form_CopyOwnsNewDotsAndDoesNotReleasePerformers) {
    auto source = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    Place(*source, {"1", "", "3"});
    auto copy = std::dynamic_pointer_cast<FormLine>(source->Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetName(), source->GetName());
    EXPECT_EQ(DotNames(*copy), (std::vector<std::string>{"1", "", "3"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(copy->GetDotList()[i].get(), source->GetDotList()[i].get());
        // The new dots must name the copy as their parent, or changes to them would go by the
        // source's name and release flag.
        EXPECT_EQ(copy->GetDotList()[i]->GetForm(), copy);
        EXPECT_EQ(DotAt(*copy, i), DotAt(*source, i));
    }
    EXPECT_FALSE(copy->IsReleasingPerformers());

    // The copy lets go of its dots without touching the performers' records.
    copy->RemoveAllPerformers(true);
    EXPECT_EQ(DotNames(*copy), (std::vector<std::string>{"", "", ""}));
    auto one = PerformerListSingleton::GetInstance()->GetPerformerByName("1");
    EXPECT_EQ(one->GetFormName(1, 0), "Form 0 Set 1 Subset 0");
    copy.reset();
    EXPECT_EQ(one->GetFormName(1, 0), "Form 0 Set 1 Subset 0");

    // Copying onto itself changes nothing.
    source->CopyFrom(*source);
    EXPECT_EQ(DotNames(*source), (std::vector<std::string>{"1", "", "3"}));
    EXPECT_TRUE(source->IsReleasingPerformers());

    // Destroying the real form releases its performers.
    source.reset();
    EXPECT_EQ(one->GetFormName(1, 0), "");
}

TEST_F(FormsFixture, Form_RenamingTellsThePerformersAndSetsTheReleaseFlag) {
    auto source = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    Place(*source, {"1", "2"});
    auto copy = source->Clone();
    // Setting the name it already has is no renaming, so the copy stays one that does not release.
    // Only a different name makes it a form in its own right, which its performers' records then
    // point to.
    copy->SetName(copy->GetName());
    EXPECT_FALSE(copy->IsReleasingPerformers());
    copy->SetName("Form 3 Set 1 Subset 0");
    EXPECT_TRUE(copy->IsReleasingPerformers());
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("2")->GetFormName(1, 0),
              "Form 3 Set 1 Subset 0");
}

TEST_F(FormsFixture, Form_InsertedPerformersStandOnTheDotsAndNameTheForm) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4);
    // Snapping comes first because it chooses the dots that InsertGroup fills: a count of 3 at the
    // line's start selects dots 0 to 2, and dot 3 stays empty.
    line->SnapToDots(VECTOR3(0, 0, 0), 3);
    auto group = MakeGroup({"1", "2", "3"});
    EXPECT_EQ(line->InsertGroup(*group), 3);
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_EQ(line->GetGroupDotIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(line->AreGroupIndicesValid());
    for (int i = 0; i < 3; ++i) {
        auto performer = group->GetPerformerAt(i);
        EXPECT_EQ(performer->GetFormName(1, 0), "Form 0 Set 1 Subset 0");
        EXPECT_TRUE(performer->IsOnForm(line->GetName()));
        EXPECT_EQ(performer->GetPosition(), DotAt(*line, i));
    }
    EXPECT_EQ(line->GetPerformerCount(), 3);
    // The caller owns the returned group, hence the unique_ptr.
    std::unique_ptr<PerformerGroup> onForm(line->GetPerformerGroup());
    EXPECT_EQ(onForm->GetName(), line->GetName());
    EXPECT_EQ(onForm->GetCount(), 3);
}

TEST_F(FormsFixture, Form_PerformerWithoutTheFormInItsRecordIsTakenOff) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    Place(*line, {"1", "2"});
    // Only the performer's record changes; the dot still names performer 2. MoveAllPerformers
    // finds that the two disagree, believes the record and empties the dot.
    PerformerListSingleton::GetInstance()->GetPerformerByName("2")->SetFormW("Form 5 Set 1 Subset 0");
    FormsLogCapture log;
    line->MoveAllPerformers();
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", ""}));
    EXPECT_TRUE(log.Contains("doesn't have this form"));
}

TEST_F(FormsFixture, Form_DotNamingAVanishedPerformerIsEmptiedWhenRead) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    Place(*line, {"1", "2"});
    // Performer 1 leaves the list while dot 0 still carries its name. The count is then 1 and not
    // 2, and the dot reads as empty.
    DropPerformer("1");
    EXPECT_EQ(line->GetPerformerCount(), 1);
    EXPECT_EQ(line->GetDotList()[0]->GetPerformerName(), "");
}

// Putting a performer on its own dot again warns; emptying an empty dot, as a form
// letting go of its performers does for every dot, says nothing.
TEST_F(FormsFixture, Dot_SettingTheSamePerformerAgainOnlyWarns) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 3);
    Place(*line, {"1", "", "2"});
    {
        // Two calls, one warning: the repeated "1" on dot 0 warns, the empty name on the empty dot
        // 1 does not.
        FormsLogCapture log;
        line->GetDotList()[0]->SetPerformer("1");
        line->GetDotList()[1]->SetPerformer("");
        EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", "", "2"}));
        EXPECT_EQ(log.Count(wxLOG_Warning), 1) << log.Lines(wxLOG_Warning);
        EXPECT_TRUE(log.Contains("performer is already on this dot"));
    }
    // A new capture starts from zero. Once performer 2 is gone, RemoveAllPerformers meets one held
    // dot and two empty ones and has to stay silent on all three.
    FormsLogCapture log;
    line->RemovePerformerByName("2");
    line->RemoveAllPerformers(true);
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(log.Count(wxLOG_Warning), 0) << log.Lines(wxLOG_Warning);
}

// The names are listed by dot after the shift. With offset 1 each dot takes the performer of the
// dot after it, so performer 1 wraps round from dot 0 to dot 2; with -1 it moves to dot 1. An
// offset of 3 on three dots changes nothing, and -4 also leaves everybody in place instead of
// acting like -1.
struct ShiftCase {
    int offset;
    std::vector<std::string> names;
    int groupIndex;  // where the performer inserted on dot 0 ends
};
class FormShift : public FormsFixture, public ::testing::WithParamInterface<ShiftCase> {};
TEST_P(FormShift, PerformersMoveByTheOffsetAndTheGroupIndicesFollow) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    line->SnapToDots(VECTOR3(0, 0, 0), 3);
    line->InsertGroup(*MakeGroup({"1", "2", "3"}));
    line->ShiftPerformers(GetParam().offset);
    EXPECT_EQ(DotNames(*line), GetParam().names);
    EXPECT_EQ(line->GetGroupDotIndices()[0], GetParam().groupIndex);
    for (int i = 0; i < 3; ++i) {
        auto performer = PerformerListSingleton::GetInstance()->GetPerformerByName(GetParam().names[i]);
        // The shift itself brings the performers to their new dots; no separate call to
        // MoveAllPerformers is needed.
        EXPECT_EQ(performer->GetPosition(), DotAt(*line, i));
    }
}
INSTANTIATE_TEST_SUITE_P(Form, FormShift,
                         ::testing::Values(ShiftCase{1, {"2", "3", "1"}, 2}, ShiftCase{-1, {"3", "1", "2"}, 1},
                                           ShiftCase{3, {"1", "2", "3"}, 0}, ShiftCase{-4, {"1", "2", "3"}, 0}),
                         [](const auto& info) { return (info.param.offset < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.offset)); });

TEST_F(FormsFixture, Form_ReversingSwapsEndsAndKeepsTheMiddle) {
    auto four = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4);
    four->SnapToDots(VECTOR3(0, 0, 0), 2);
    four->InsertGroup(*MakeGroup({"1", "2"}));
    // An empty name leaves a dot as it is, so performers 1 and 2 stay on the first two dots.
    Place(*four, {"", "", "3", "4"});
    four->ReversePerformers();
    EXPECT_EQ(DotNames(*four), (std::vector<std::string>{"4", "3", "2", "1"}));
    // Dot i trades with dot 3 - i, so the group inserted on dots 0 and 1 is found on 3 and 2
    // afterwards, still in the group's own order.
    EXPECT_EQ(four->GetGroupDotIndices(), (std::vector<int>{3, 2}));

    auto three = MakeLine(VECTOR2(0, 1), VECTOR2(2, 1), 3, "Form 1 Set 1 Subset 0");
    Place(*three, {"5", "6", "7"});
    three->ReversePerformers();
    EXPECT_EQ(DotNames(*three), (std::vector<std::string>{"7", "6", "5"}));
}

TEST_F(FormsFixture, Form_ReversingTheGroupKeepsItsDots) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(4, 0), 5);
    Place(*line, {"1"});
    // Dot 0 is held by performer 1, so the range of three starting at x = 1 covers dots 1 to 3.
    // The ASSERT below confirms this layout before the reversal.
    line->SnapToDots(VECTOR3(1, 0, 0), 3);
    line->InsertGroup(*MakeGroup({"2", "3", "4"}));
    Place(*line, {"", "", "", "", "5"});
    ASSERT_EQ(DotNames(*line), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    line->ReverseGroupPerformers();
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", "4", "3", "2", "5"}));
    // The performers change places among the same three dots, so the index list stays as it was,
    // unlike after ReversePerformers.
    EXPECT_EQ(line->GetGroupDotIndices(), (std::vector<int>{1, 2, 3}));

    // Without valid indices the form does not know which dots belong to the group, and the call
    // does nothing. Otherwise it would have turned the three back to 2, 3, 4.
    line->SetGroupIndicesValid(false);
    line->ReverseGroupPerformers();
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", "4", "3", "2", "5"}));
}

TEST_F(FormsFixture, Form_RemovingEmptyDotsKeepsAtLeastTwo) {
    auto five = MakeLine(VECTOR2(0, 0), VECTOR2(4, 0), 5);
    Place(*five, {"1"});
    // Four of the five dots are empty, but only three go, because a line keeps two dots. For the
    // same reason the second line loses neither of its empty ones.
    five->RemoveEmptyDots();
    EXPECT_EQ(DotNames(*five), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(five->GetDotCount(), 2);
    EXPECT_FALSE(five->AreGroupIndicesValid());

    auto two = MakeLine(VECTOR2(0, 1), VECTOR2(1, 1), 2, "Form 1 Set 1 Subset 0");
    two->RemoveEmptyDots();
    EXPECT_EQ(two->GetDotList().size(), 2u);
}

TEST_F(FormsFixture, Form_PlacingRefusesBadIndicesAndHeldDots) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    AddPerformer("1");
    AddPerformer("2");
    // The valid indices are 0 to 2, so -1 and 3 lie just outside on either side.
    EXPECT_FALSE(line->PlacePerformerAt("1", -1));
    EXPECT_FALSE(line->PlacePerformerAt("1", 3));
    EXPECT_TRUE(line->PlacePerformerAt("1", 1));
    EXPECT_FALSE(line->PlacePerformerAt("2", 1));
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"", "1", ""}));
}

TEST_F(FormsFixture, Form_SwappingExchangesOrPutsTheSecondOnTheFirstsDot) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(2, 0), 3);
    Place(*line, {"1", "", "2"});
    auto list = PerformerListSingleton::GetInstance();
    EXPECT_TRUE(line->SwapPerformerOnDot(list->GetPerformerByName("1"), list->GetPerformerByName("2")));
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"2", "", "1"}));

    auto other = MakeLine(VECTOR2(0, 5), VECTOR2(1, 5), 2, "Form 1 Set 1 Subset 0");
    Place(*other, {"3", ""});
    // Performer 3 stands on another form, so this is no exchange and the result is false. The dots
    // change all the same: 3 takes the dot of 2, and 2 is left without a form. A false result
    // therefore does not mean that nothing happened.
    EXPECT_FALSE(line->SwapPerformerOnDot(list->GetPerformerByName("2"), list->GetPerformerByName("3")));
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"3", "", "1"}));
    EXPECT_EQ(list->GetPerformerByName("2")->GetFormName(1, 0), "");
    EXPECT_EQ(list->GetPerformerByName("3")->GetFormName(1, 0), "Form 0 Set 1 Subset 0");

    FormsLogCapture log;
    // Performer 2 lost its dot in the step before, so there is nothing to swap from and the call
    // only logs.
    EXPECT_FALSE(line->SwapPerformerOnDot(list->GetPerformerByName("2"), list->GetPerformerByName("1")));
    EXPECT_TRUE(log.Contains("Could not find performer 2"));
}

TEST_F(FormsFixture, Form_RemovingAPerformerByNameFreesItsDot) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    Place(*line, {"1", "2"});
    line->RemovePerformerByName("2");
    // No dot carries the name 7, and the call passes without effect.
    line->RemovePerformerByName("7");
    EXPECT_EQ(DotNames(*line), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName("2")->GetFormName(1, 0), "");
}

TEST_F(FormsFixture, Dot_WithoutItsFormKeepsTheOldPerformersRecord) {
    auto line = MakeLine(VECTOR2(0, 0), VECTOR2(1, 0), 2);
    // This dot names the line as its parent but is not in the line's dot list, so the line does
    // not clear it, or the record of its performer, when it is destroyed.
    Dot orphan(line, VECTOR3(0, 0, 0));
    AddPerformer("1");
    AddPerformer("2");
    orphan.SetPerformer("1");
    auto one = PerformerListSingleton::GetInstance()->GetPerformerByName("1");
    ASSERT_EQ(one->GetFormName(1, 0), line->GetName());
    // The name is saved now because the pointer is null after the reset.
    const std::string name = line->GetName();
    line.reset();

    FormsLogCapture log;
    // With its parent gone, the dot takes the new name but has no form to release the old
    // performer from, so performer 1 keeps its record.
    orphan.SetPerformer("2");
    EXPECT_TRUE(log.Contains("parentForm doesn't exist"));
    EXPECT_EQ(orphan.GetPerformerName(), "2");
    EXPECT_EQ(one->GetFormName(1, 0), name);
}

// A line, an arc and a circle carrying performers take every dot count typed, in any order: that
// many dots (never fewer than the performers on them), the interval that spaces that count along
// the shape, the same count back from that interval, and every performer on a spot of its own.
struct TypedCountsCase {
    // The part before the underscore chooses the shape. The whole name also becomes the test's
    // suffix, where GoogleTest takes only letters, digits and underscores.
    const char* name;
    int performers;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TypedCountsCase& c, std::ostream* out) { *out << c.name; }

class TypedDotCounts : public FormsFixture, public ::testing::WithParamInterface<TypedCountsCase> {
protected:
    // A 120-foot line, a half-circle arc of radius 4 or a circle of radius 4.
    std::shared_ptr<Form> Make(const std::string& kind) {
        if (kind == "Line") {
            return MakeLine(VECTOR2(-6, 0), VECTOR2(6, 0), 3);
        }
        if (kind == "Arc") {
            auto arc = std::make_shared<FormArc>();
            arc->SetName("Form 0 Set 1 Subset 0");
            arc->SetOption(true);
            // These three points start together on (4, 0). The later move to (-4, 0) opens the arc
            // to a chord of 8, the diameter of a half circle of radius 4.
            for (int point : {2, 1, 0}) arc->SetPoint(VECTOR2(4, 0), point);
            arc->SetPoint(VECTOR2(5, 1), 3);
            arc->Initialize(true);
            arc->SetEditMode(false);
            arc->SetInterval(arc->GetInterval());
            arc->MovePickedPoint(-4.0, 0.0, 3, {0, 0, 2});
            arc->SetOption(false);
            return arc;
        }
        auto circle = std::make_shared<FormCircle>();
        circle->SetName("Form 0 Set 1 Subset 0");
        circle->SetPoint(VECTOR2(0, 0), FormCircle::POINT_CENTRE);
        circle->SetPoint(VECTOR2(4, 0), FormCircle::POINT_RADIUS);
        circle->Initialize(true);
        circle->SetInterval(circle->GetInterval());
        return circle;
    }
    // The interval a count spaces along the shape, in steps.
    static float Spacing(const Form& form, int count) {
        // An open shape with n dots has n - 1 gaps: 16 dots on the line of length 12 stand 12 / 15
        // = 0.8 apart before the division by the step size. A circle has as many gaps as dots, so
        // its perimeter is divided by the count itself. For this reason counts below 2 must not be
        // passed for a line or an arc.
        if (const auto* line = dynamic_cast<const FormLine*>(&form)) {
            return line->GetLength() / float(count - 1) / Form::kStepSize;
        }
        if (const auto* arc = dynamic_cast<const FormArc*>(&form)) {
            return arc->GetArcLength() / float(count - 1) / Form::kStepSize;
        }
        return dynamic_cast<const FormCircle&>(form).GetPerimeter() / float(count) / Form::kStepSize;
    }
    static float Interval(const Form& form) {
        if (const auto* line = dynamic_cast<const FormLine*>(&form)) return line->GetInterval();
        if (const auto* arc = dynamic_cast<const FormArc*>(&form)) return arc->GetInterval();
        return dynamic_cast<const FormCircle&>(form).GetInterval();
    }
    static void SetCount(Form& form, int count) {
        if (auto* line = dynamic_cast<FormLine*>(&form)) return line->SetDotCount(count);
        if (auto* arc = dynamic_cast<FormArc*>(&form)) return arc->SetDotCount(count);
        // The pointer casts give null for the wrong class and fall through to here; the reference
        // cast throws if the form is not a circle either.
        dynamic_cast<FormCircle&>(form).SetDotCount(count);
    }
    static void SetInterval(Form& form, float steps) {
        if (auto* line = dynamic_cast<FormLine*>(&form)) return line->SetInterval(steps);
        if (auto* arc = dynamic_cast<FormArc*>(&form)) return arc->SetInterval(steps);
        dynamic_cast<FormCircle&>(form).SetInterval(steps);
    }
};

TEST_P(TypedDotCounts, GiveThatManyDotsTheirIntervalAndASpotForEachPerformer) {
    const TypedCountsCase c = GetParam();
    const std::string kind = std::string(c.name).substr(0, std::string(c.name).find('_'));
    std::shared_ptr<Form> form = Make(kind);
    std::vector<std::string> names;
    for (int i = 1; i <= c.performers; ++i) names.push_back(std::to_string(i));
    // The count is set first so that there is a dot for each performer. Snapping at dot 0 with the
    // same count then selects them all for the group.
    SetCount(*form, c.performers);
    form->SnapToDots(DotAt(*form, 0), c.performers);
    std::unique_ptr<PerformerGroup> group = MakeGroup(names);
    form->InsertGroup(*group);
    ASSERT_EQ(form->GetPerformerCount(), c.performers);

    // The counts go up and down and fall below the number of performers: with 16 of them a typed
    // 12 gives max(12, 16) = 16 dots, and with 18 a typed 17 gives 18.
    for (int typed : {12, 16, 19, 20, 21, 22, 23, 25, 12, 16, 30, 17}) {
        SCOPED_TRACE("typed " + std::to_string(typed));
        SetCount(*form, typed);
        // The positions compared further down come from the performers' records, so the performers
        // are moved to the new dots first.
        form->MoveAllPerformers();
        const int expected = std::max(typed, c.performers);
        EXPECT_EQ(form->GetDotCount(), expected);
        EXPECT_EQ(form->GetDotList().size(), size_t(expected));
        EXPECT_NEAR(Interval(*form), Spacing(*form, expected), 1e-4f);
        EXPECT_EQ(form->GetPerformerCount(), c.performers) << "a performer lost its dot";
        // The interval the form shows gives its count back.
        SetInterval(*form, Interval(*form));
        EXPECT_EQ(form->GetDotCount(), expected) << "from the interval " << Interval(*form);
        form->MoveAllPerformers();
        std::vector<VECTOR3> spots;
        for (const std::string& name : names) {
            spots.push_back(PerformerListSingleton::GetInstance()->GetPerformerByName(name)->GetPositionAt(1, 0));
        }
        for (size_t i = 0; i < spots.size(); ++i) {
            // Starting at i + 1 compares each pair once and no performer with itself. The limit of
            // 0.01 is far below the closest spacing here, about 0.41 for 30 dots on the line, so
            // only performers that share a dot fall under it.
            for (size_t j = i + 1; j < spots.size(); ++j) {
                EXPECT_GT(::GetLength(spots[i] - spots[j]), 0.01f) << names[i] << " and " << names[j] << " share a spot";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, TypedDotCounts,
                         ::testing::Values(TypedCountsCase{"Line_16", 16}, TypedCountsCase{"Line_18", 18},
                                           TypedCountsCase{"Arc_16", 16}, TypedCountsCase{"Circle_18", 18}),
                         [](const ::testing::TestParamInfo<TypedCountsCase>& info) { return std::string(info.param.name); });
