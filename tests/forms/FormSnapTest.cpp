// Snapping a range of n dots around the dot nearest a point, on an open line and
// on a ring: the range grows from the nearest pair, one dot on each side in turn,
// and stops at held dots and at the line's ends.
#include "FormsTestSupport.h"
#include "forms/FormCircle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SnapCase {
    const char* name;
    bool ring;
    // Dots held by a performer.
    std::vector<int> held;
    // The point: the dot `near`, a fifth of the way towards the dot `towards` (-1: on the dot).
    int near;
    int towards;
    int count;
    int first;
    int last;
};

std::ostream& operator<<(std::ostream& out, const SnapCase& c) { return out << c.name; }

class FormSnap : public FormsFixture, public ::testing::WithParamInterface<SnapCase> {
protected:
    // A line of 7 dots, or a ring of 6.
    std::shared_ptr<Form> MakeForm(bool ring) {
        if (!ring) {
            return MakeLine(VECTOR2(0, 0), VECTOR2(6, 0), 7);
        }
        auto circle = std::make_shared<FormCircle>();
        circle->SetName("Form 0 Set 1 Subset 0");
        circle->SetPoint(VECTOR2(0, 0), 0);
        circle->SetPoint(VECTOR2(0, 0), 1);
        circle->Initialize(true);
        circle->SetPoint(VECTOR2(3, 0), 1);
        circle->Initialize(true);
        circle->SetDotCount(6);
        return circle;
    }
};

TEST_P(FormSnap, TheRangeGrowsAroundTheNearestDotAndStopsAtHeldDots) {
    const SnapCase& c = GetParam();
    std::shared_ptr<Form> form = MakeForm(c.ring);
    std::vector<std::string> names(form->GetDotList().size());
    int number = 1;
    for (int i : c.held) names[i] = std::to_string(number++);
    Place(*form, names);
    VECTOR3 point = DotAt(*form, c.near);
    if (c.towards >= 0) point = point + (DotAt(*form, c.towards) - point) * 0.2f;

    const VECTOR3 snapped = form->SnapToDots(point, c.count);
    EXPECT_EQ(snapped, DotAt(*form, c.near));
    EXPECT_EQ(form->GetSelectionFirst(), c.first);
    EXPECT_EQ(form->GetSelectionLast(), c.last);
}

const SnapCase kSnapCases[] = {
    // name, ring, held, near, towards, count, first, last
    {"LineOneDot", false, {}, 3, 4, 1, 3, 3},
    {"LineStart", false, {}, 0, -1, 3, 0, 2},
    {"LineStartStopsOnAHeldDot", false, {3}, 0, -1, 10, 0, 3},
    {"LineStartHeld", false, {0}, 0, -1, 3, 0, 3},
    {"LineEnd", false, {}, 6, -1, 3, 4, 6},
    {"LineEndStopsOnAHeldDot", false, {2}, 6, -1, 10, 2, 6},
    {"LineEndHeld", false, {6}, 6, -1, 3, 3, 6},
    {"LineMiddleTowardsTheNext", false, {}, 3, 4, 4, 2, 5},
    {"LineMiddleTowardsThePrevious", false, {}, 3, 2, 4, 1, 4},
    {"LineMiddleReachesTheStart", false, {}, 1, 0, 5, 0, 4},
    {"LineMiddleReachesTheEnd", false, {}, 5, 6, 5, 2, 6},
    {"LineMiddleBetweenHeldDots", false, {1, 5}, 3, 4, 10, 2, 4},
    {"LineMiddleNextToAHeldDot", false, {4}, 3, 4, 3, 1, 4},
    {"LineMiddleMoreThanTheLine", false, {}, 3, 4, 20, 0, 6},
    {"RingOneDot", true, {}, 2, 3, 1, 2, 2},
    {"RingStart", true, {}, 0, -1, 4, 5, 2},
    {"RingStartTowardsThePrevious", true, {}, 0, 5, 3, 5, 1},
    {"RingMiddle", true, {}, 3, 4, 4, 2, 5},
    {"RingEndWraps", true, {}, 5, 0, 3, 5, 1},
    {"RingStopsAtHeldDots", true, {2, 4}, 0, -1, 10, 5, 1},
    {"RingNextToAHeldDot", true, {4}, 3, 4, 3, 1, 4},
    // More dots than the ring has: the ends go on round past each other.
    {"RingMoreThanTheRing", true, {}, 3, 4, 20, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Form, FormSnap, ::testing::ValuesIn(kSnapCases),
                         [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

}  // namespace
