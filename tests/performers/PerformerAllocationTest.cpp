// Playback places every performer in every frame and stepping shows the place's read-outs:
// neither may touch the heap once warm. This program counts every plain allocation.
#include "performers/Performer.h"

#include "PerformerTestSupport.h"
#include "foundation/DrillListener.h"
#include "foundation/GlobalSettings.h"
#include "motion/Bezier.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

class PerformerAllocation : public PerformerFixture {};

TEST_F(PerformerAllocation, PositionQueriesDoNotAllocate) {
    Build({{8}, {8}, {8}});
    auto p = Add(0, 0);
    p->SetFieldPosition(VECTOR3(4, 4, 0), 2, 0);
    auto curve =
        std::make_shared<Bezier>(3, std::vector<VECTOR3>{VECTOR3(0, 0, 0), VECTOR3(2, 5, 0), VECTOR3(4, 4, 0)});
    curve->SetAllSegmentTypes(3);
    p->SetPathForSubset(1, curve, 0);
    Add(1, 1);

    const long before = cdz::test::AllocationCount();
    float sum = 0.0f;
    for (int set = 1; set <= 3; ++set) {
        for (int count = -1; count <= 8; ++count) {
            sum += p->ComputePositionAt(set, count)[0];
            p->SetPositionAtPercent(set, count / 8.0);
            p->UpdateCurrentPosition(set, count);
            sum += p->GetPosition()[1];
        }
    }
    EXPECT_EQ(cdz::test::AllocationCount() - before, 0);
    EXPECT_GT(sum, 0.0f);
}

namespace {
// Counts the largest-step read-outs shown and those that differ from the text expected,
// without touching the heap.
struct LargestStepReadouts : DrillListener {
    LargestStepReadouts() { DrillListener::Add(this); }
    ~LargestStepReadouts() override { DrillListener::Remove(this); }
    void OnReadoutChanged(Readout readout, const wxString& text) override {
        if (readout != Readout::LargestStep) {
            return;
        }
        // A place without a step takes the step shown away, once.
        if (text == blankText) {
            ++blank;
            wrong += expected != nullptr ? 1 : 0;
        } else {
            ++shown;
            wrong += expected == nullptr || text != *expected ? 1 : 0;
        }
    }
    const wxString* expected = nullptr;  // null: no step is expected
    const wxString blankText = "Largest Step: ";  // made once: comparing with a literal would allocate
    int shown = 0;
    int blank = 0;
    int wrong = 0;
};
}  // namespace

// Stepping shows the largest step into the place stepped to at every count (none in the first
// set, where nobody has stepped yet: a step shown is taken away there). Once each
// text has been shown, a step to any count makes no allocation, and the read-out still
// follows the place, the wording asked for and the moves.
TEST_F(PerformerAllocation, SteppingShowsTheLargestStepWithoutAllocatingOnceItsTextsAreKnown) {
    Build({{8}, {8}, {8}, {8}});
    auto walker = Add(0, 0);
    walker->SetFieldPosition(VECTOR3(4, 0, 0), 2, 0);     // 4 units over set 1's 8 counts
    walker->SetFieldPosition(VECTOR3(4, 0, 0), 3, 0);     // standing through set 2
    walker->SetFieldPosition(VECTOR3(4, 0.25f, 0), 4, 0);  // a quarter unit over set 3's 8 counts
    Add(1, 1);

    struct Place {
        int set;
        int count;
        int text;  // index into the texts below, -1 for none
    };
    std::vector<Place> places;
    for (int count = 0; count < 8; ++count) {
        places.push_back({1, count, -1});  // nothing walks into the first set
        places.push_back({2, count, 0});
        places.push_back({3, count, 1});
    }
    places.push_back({4, 0, 2});
    LargestStepReadouts readouts;
    // Visits every place once, jumping about as a user picking counts does.
    auto visitAll = [&](const std::vector<wxString>& texts) {
        for (std::size_t tick = 0; tick < places.size(); ++tick) {
            const Place& place = places[tick * 7 % places.size()];
            readouts.expected = place.text >= 0 ? &texts[place.text] : nullptr;
            dls->SetCurrentSetAndCount(place.set, place.count);
        }
    };
    const int withText = 17;
    const std::vector<wxString> numbers = {"Largest Step: 3.00 to 5", "Largest Step: Halt", "Largest Step: 48.00 to 5"};
    visitAll(numbers);
    EXPECT_EQ(readouts.shown, withText);
    EXPECT_EQ(readouts.wrong, 0);

    const long before = cdz::test::AllocationCount();
    visitAll(numbers);
    EXPECT_EQ(cdz::test::AllocationCount() - before, 0);
    EXPECT_EQ(readouts.shown, 2 * withText);
    EXPECT_EQ(readouts.wrong, 0);

    GlobalSettings::Instance()->SetColloquialStepSize(true);
    visitAll({"Largest Step: Large", "Largest Step: Halt", "Largest Step: Small"});
    GlobalSettings::Instance()->SetColloquialStepSize(false);
    visitAll(numbers);
    EXPECT_EQ(readouts.shown, 4 * withText);
    EXPECT_EQ(readouts.wrong, 0);

    // A longer first move: 6 units over 8 counts.
    walker->SetFieldPosition(VECTOR3(-2, 0, 0), 1, 0);
    visitAll({"Largest Step: 2.00 to 5", "Largest Step: Halt", "Largest Step: 48.00 to 5"});
    EXPECT_EQ(readouts.shown, 5 * withText);
    EXPECT_EQ(readouts.wrong, 0);
    EXPECT_GT(readouts.blank, 0) << "stepping back into the first set takes the step away";
}
