// What the performer list asks of the forms of the current drill: trading two
// performers' dots, and picking out the form whose dot a point snaps to.
#include "FormsTestSupport.h"

#include "sets/DrillSet.h"
#include "sets/Subset.h"

namespace {

Subset& FirstSubset() { return *DrillSetListSingleton::GetInstance()->GetDrillSetAt(1)->GetSubset(0); }

std::shared_ptr<Performer> Named(const std::string& name) {
    return PerformerListSingleton::GetInstance()->GetPerformerByName(name);
}

}  // namespace

TEST_F(FormsFixture, SwitchingTwoPerformersTradesTheirDotsOnOneFormOrAcrossTwo) {
    auto front = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4);
    auto back = MakeLine(VECTOR2(0, 4), VECTOR2(3, 4), 2, "Form 1 Set 1 Subset 0");
    FirstSubset().GetForms().push_back(front);
    FirstSubset().GetForms().push_back(back);
    Place(*front, {"1", "2", "", ""});
    Place(*back, {"", "3"});
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();

    list->SwitchPerformersForms(Named("1"), Named("2"), 1, 0);
    EXPECT_EQ(DotNames(*front), (std::vector<std::string>{"2", "1", "", ""}));

    list->SwitchPerformersForms(Named("1"), Named("3"), 1, 0);
    EXPECT_EQ(DotNames(*front), (std::vector<std::string>{"2", "3", "", ""}));
    EXPECT_EQ(DotNames(*back), (std::vector<std::string>{"", "1"}));
    // The set's current subset is left as it was.
    EXPECT_EQ(DrillSetListSingleton::GetInstance()->GetDrillSetAt(1)->GetCurrentSubset(), 0);
}

TEST_F(FormsFixture, HighlightingNearAPointSelectsTheFirstFormWithADotThereAndDeselectsTheOthersBefore) {
    auto far = MakeLine(VECTOR2(0, 6), VECTOR2(3, 6), 4, "Form 0 Set 1 Subset 0");
    auto near = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4, "Form 1 Set 1 Subset 0");
    auto later = MakeLine(VECTOR2(0, 0), VECTOR2(3, 0), 4, "Form 2 Set 1 Subset 0");
    FirstSubset().GetForms().push_back(far);
    FirstSubset().GetForms().push_back(near);
    FirstSubset().GetForms().push_back(later);
    far->Select();
    later->Select();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    list->SelectPerformer(AddPerformer("1")->GetName(), false);

    struct Case {
        VECTOR3 point;
        bool far, near, later;
    };
    // Dots stand at x = 0, 1, 2, 3: within 3/16 of one is "at" it.
    const Case cases[] = {
        {VECTOR3(1.1f, 0, 0), false, true, true},   // the first hit ends the walk
        {VECTOR3(1.5f, 0, 0), false, false, false},  // between dots: every selected one goes
        {VECTOR3(2.0f, 6.0f, 0), true, false, false},
    };
    for (const Case& c : cases) {
        list->HighlightFormsNear(c.point);
        EXPECT_EQ(far->IsSelected(), c.far) << c.point[0] << "," << c.point[1];
        EXPECT_EQ(near->IsSelected(), c.near) << c.point[0] << "," << c.point[1];
        EXPECT_EQ(later->IsSelected(), c.later) << c.point[0] << "," << c.point[1];
    }
}
