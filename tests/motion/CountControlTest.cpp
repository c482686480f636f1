/*
 * Checks CountControl, which maps counts to objects holding events, through lookups, edits,
 * copies, and JSON and archive round trips. A new control starts with an empty entry at count 0,
 * which is why 0 turns up in many expected count lists. A value in force at a count comes from the
 * latest entry at or before it and from that entry alone; a kind missing there is not looked for
 * further back. Kinds are named by number, and AddCountEvent keeps at most one event of each kind
 * per count. The helpers reduce a control to its counts, JSON text or archive text, so whole
 * states can be compared at once.
 */
#include "motion/CEAngleLowerBody.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "performers/Group.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "performers/PerformanceEventCount.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps the container's order, which the expected lists take to be ascending even where counts
// were added out of order.
std::vector<short> Counts(const CountControl& control) {
    std::vector<short> counts;
    for (const auto& entry : control.GetCountObjects()) counts.push_back(entry.first);
    return counts;
}

std::string ControlJson(const CountControl& control) {
    JsonValue array = JsonValue::array();
    // EmitJson fills the array it is given, so a fresh one per call keeps the texts comparable.
    control.EmitJson(array);
    return array.dump();
}

template <class T>
std::string SaveArchive(const T& value) {
    std::ostringstream out;
    {
        // The inner scope destroys the archive before the text is taken, so whatever it still
        // writes on closing is in the stream.
        cdz::files::TextOArchive ar(out);
        ar << value;
    }
    return out.str();
}

void LoadArchive(const std::string& text, CountControl& control) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ar(in);
    ar >> control;
}

// Events at counts 2 (marching technique) and 6 (equipment), the count-0 entry empty.
class CountControlWithEvents : public ::testing::Test {
protected:
    void SetUp() override {
        _technique = new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB);
        // The control takes ownership of the raw pointer it is handed, so the tests never delete
        // events.
        _control.AddCountEvent(2, _technique);
        _control.AddCountEvent(6, new CEEquipmentChange(42));
    }
    CountControl _control;
    // Kept only to compare identities; the event belongs to _control and must not be deleted here.
    CEMarchingTechnique* _technique = nullptr;
};

TEST(CountControl, NewControlHoldsOnlyAnEmptyCountZero) {
    CountControl control;
    EXPECT_EQ(control.GetLastCount(), 0);
    // Count 5 falls back to the count-0 entry, which holds no events.
    EXPECT_EQ(control.GetCountEventAt(5, 1706), nullptr);
    // Entries without events are left out of the JSON.
    EXPECT_EQ(ControlJson(control), "[]");
    // Removes the count-0 entry as well, so the last count becomes -1 and no object is in force
    // anywhere.
    control.DeleteAll();
    EXPECT_EQ(control.GetLastCount(), -1);
    EXPECT_EQ(control.FindCountObjectAtOrBefore(3), nullptr);
}

TEST_F(CountControlWithEvents, ObjectInForceIsTheLatestAtOrBeforeTheCount) {
    EXPECT_EQ(_control.GetEquipmentAt(8), 42);
    EXPECT_EQ(_control.GetEquipmentAt(6), 42);
    // At count 4 the count-2 object is in force, and it has no equipment change.
    EXPECT_EQ(_control.GetEquipmentAt(4), 0);
    EXPECT_EQ(_control.GetCountEventAt(4, 1706), _technique);
    // At count 1 the empty count-0 entry is in force, while at -3 there is no entry at or before
    // the count. Both give null.
    EXPECT_EQ(_control.GetCountEventAt(1, 1706), nullptr);
    EXPECT_EQ(_control.GetCountEventAt(-3, 1706), nullptr);
    EXPECT_EQ(_control.GetLastCount(), 6);
}

TEST_F(CountControlWithEvents, SearchesBackAndForward) {
    // No search can return this value, so it shows that a failed search leaves the output alone.
    int found = -7;
    // Starting from -1 searches back from the end, so the last event of the kind is found.
    EXPECT_TRUE(_control.FindPreviousEventCount(1706, -1, found));
    EXPECT_EQ(found, 2);
    found = -7;
    // The starting count itself is excluded: the only technique is at 2, so nothing lies before
    // it.
    EXPECT_FALSE(_control.FindPreviousEventCount(1706, 2, found));
    EXPECT_EQ(found, -7);
    EXPECT_TRUE(_control.FindPreviousEventCount(1702, -1, found));
    EXPECT_EQ(found, 6);

    // "After" is strict as well: the equipment change at 6 is not after 6, but it is after 5.
    EXPECT_FALSE(_control.HasEventAfter(1702, 6));
    EXPECT_TRUE(_control.HasEventAfter(1702, 5));
    EXPECT_FALSE(_control.HasEventAfter(1706, 2));
    EXPECT_TRUE(_control.HasCountEvent(1706, 2));
    EXPECT_FALSE(_control.HasCountEvent(1706, 3));
}

TEST(CountControl, BodyAnglesInForce) {
    CountControl control;
    control.AddCountEvent(3, new CEAngleUpperBody(90.0f, CEAngleUpperBody::FACING_SIDE1));
    control.AddCountEvent(3, new CEAngleLowerBody(45.0f));
    control.AddCountEvent(5, new CEMarchingTechnique);
    EXPECT_EQ(control.GetAngleUpperBodyAt(4), 90.0f);
    EXPECT_EQ(control.GetAngleLowerBodyAt(4), 45.0f);
    // The entry at 5 holds only a technique, so the angle drops to 0 instead of carrying over the
    // 90 from count 3.
    EXPECT_EQ(control.GetAngleUpperBodyAt(5), 0.0f);
    EXPECT_EQ(control.GetAngleLowerBodyAt(2), 0.0f);
}

TEST(CountControl, SecondEventOfAKindReplacesTheFirstInPlace) {
    CountControl control;
    control.AddCountEvent(3, new CEAngleUpperBody(10.0f));
    control.AddCountEvent(3, new CEAngleLowerBody(20.0f));
    control.AddCountEvent(3, new CEAngleUpperBody(30.0f));
    const auto& events = control.GetCountObject(3)->GetCountEvents();
    // The third event takes over slot 0 from the first, so there are still two events and the
    // lower body angle stays second.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->GetType(), 1700);
    EXPECT_EQ(static_cast<CEAngleUpperBody*>(events[0].get())->angle, 30.0f);
    EXPECT_EQ(events[1]->GetType(), 1701);
}

TEST(CountControl, DeletingTheLastEventOfACountRemovesTheCount) {
    CountControl control;
    control.AddCountEvent(3, new CEAngleUpperBody(10.0f));
    control.AddCountEvent(4, new CEAngleUpperBody(10.0f));
    control.AddCountEvent(4, new CEAngleLowerBody(10.0f));

    // This was the only event at count 3, so the entry goes with it; count 4 holds two and is not
    // touched.
    control.DeleteCountEvent(1700, 3);
    EXPECT_EQ(Counts(control), (std::vector<short>{0, 4}));
    // A type the entry does not hold: an entry with other events stays...
    control.DeleteCountEvent(1706, 4);
    EXPECT_EQ(Counts(control), (std::vector<short>{0, 4}));
    // ...and an empty one goes.
    control.DeleteCountEvent(1706, 0);
    EXPECT_EQ(Counts(control), (std::vector<short>{4}));
    // Deleting goes by the exact count. There is no entry at 9, and the one at 4, though in force
    // there, must stay.
    control.DeleteCountEvent(1700, 9);
    EXPECT_EQ(Counts(control), (std::vector<short>{4}));
}

TEST(CountControl, DeletingAKindEverywhereKeepsEntriesThatWereEmpty) {
    CountControl control;
    control.AddCountEvent(2, new CEAngleLowerBody(1.0f));
    control.AddCountEvent(4, new CEAngleLowerBody(2.0f));
    control.AddCountEvent(4, new CEMarchingTechnique);
    // Count 2 held nothing but this kind and disappears, while count 4 keeps its technique. The
    // count-0 entry was empty beforehand and stays, unlike with DeleteCountEvent.
    control.DeleteEventsOfType(1701);
    EXPECT_EQ(Counts(control), (std::vector<short>{0, 4}));
    EXPECT_FALSE(control.HasCountEvent(1701, 4));
}

TEST(CountControl, AppendFromShiftsAndReplaces) {
    CountControl source;
    source.AddCountEvent(0, new CEAngleLowerBody(1.0f));
    source.AddCountEvent(4, new CEAngleLowerBody(2.0f));
    CountControl target;
    target.AddCountEvent(16, new CEMarchingTechnique);
    target.AddCountEvent(20, new CEUniformChange("old"));
    target.AddCountEvent(18, new CEUniformChange("kept"));

    // Source counts 0 and 4 land on 16 and 20 and replace those entries whole, so the technique at
    // 16 is gone rather than merged. Count 18 has no counterpart and stays.
    target.AppendFrom(source, 16);
    EXPECT_EQ(Counts(target), (std::vector<short>{0, 16, 18, 20}));
    EXPECT_FALSE(target.HasCountEvent(1706, 16));
    EXPECT_EQ(target.GetAngleLowerBodyAt(16), 1.0f);
    EXPECT_EQ(target.GetAngleLowerBodyAt(20), 2.0f);
    // The object stores its count besides the map's key, and the shift has to change both.
    EXPECT_EQ(target.GetCountObject(20)->GetCount(), 20);
    EXPECT_TRUE(target.HasCountEvent(1707, 18));
    // The copies are the target's own.
    EXPECT_NE(target.GetCountEventAt(16, 1701), source.GetCountEventAt(0, 1701));
}

TEST(CountControl, CopyRangeReplacesOnlyTheRange) {
    CountControl source;
    source.AddCountEvent(4, new CEAngleLowerBody(4.0f));
    source.AddCountEvent(7, new CEAngleLowerBody(7.0f));
    CountControl target;
    target.AddCountEvent(3, new CEMarchingTechnique);
    target.AddCountEvent(5, new CEMarchingTechnique);
    target.AddCountEvent(6, new CEMarchingTechnique);

    // Both ends belong to the range: the target loses 3 and 5 and gains the source's 4. The
    // source's 7 and the target's 6 lie outside and are left as they were.
    target.CopyRange(3, 5, source);
    EXPECT_EQ(Counts(target), (std::vector<short>{0, 4, 6}));
    EXPECT_EQ(target.GetAngleLowerBodyAt(4), 4.0f);
}

TEST(CountControl, AssignmentCopiesDeeply) {
    CountControl original;
    original.AddCountEvent(2, new CEAngleLowerBody(5.0f));
    CountControl copy;
    // Has to be gone after the assignment, which replaces the content instead of adding to it.
    copy.AddCountEvent(9, new CEMarchingTechnique);
    copy = original;
    EXPECT_EQ(ControlJson(copy), ControlJson(original));
    static_cast<CEAngleLowerBody*>(copy.GetCountEventAt(2, 1701))->angle = 8.0f;
    EXPECT_EQ(original.GetAngleLowerBodyAt(2), 5.0f);
    // Self-assignment must keep the events; clearing the target before copying would lose the 8.
    copy = copy;
    EXPECT_EQ(copy.GetAngleLowerBodyAt(2), 8.0f);
}

TEST(CountControl, SetEquipmentAtAddsOrChanges) {
    CountControl control;
    control.SetEquipmentAt(5, 3);
    EXPECT_EQ(control.GetEquipmentAt(5), 3);
    // The second call changes the event already at count 5, so there is still just one.
    control.SetEquipmentAt(5, 4);
    EXPECT_EQ(control.GetEquipmentAt(5), 4);
    EXPECT_EQ(control.GetCountObject(5)->GetCountEvents().size(), 1u);
}

TEST(CountControl, JsonRoundTripKeepsCountsAndOrder) {
    CountControl control;
    control.AddCountEvent(-1, new CEAngleLowerBody(3.0f));
    control.AddCountEvent(8, new CEMarchingTechnique(CEMarchingTechnique::STYLE_BICYCLE));
    control.AddCountEvent(8, new CEAnimation(1.5f, "Roll", 0.25f, false));
    control.AddCountEvent(8, new CEAngleUpperBody(90.0f, CEAngleUpperBody::FACING_SIDE1, 0.5f));

    JsonValue array = JsonValue::array();
    control.EmitJson(array);
    // The control has entries at -1, 0 and 8, but the empty one at 0 is not written.
    ASSERT_EQ(array.size(), 2u);
    // Counts are written as unsigned 16-bit values, so -1 becomes 65535; reading turns it back
    // into -1.
    EXPECT_EQ(array[0]["count"], 65535);
    EXPECT_EQ(array[1]["count"], 8);
    EXPECT_EQ(array[1]["events"].size(), 3u);
    // Events are written in the order they were added, not by type number.
    EXPECT_TRUE(array[1]["events"][2].contains("angleUpperBody"));

    CountControl read;
    read.ConvertJson(array);
    // The 0 does not come from the JSON: it is the empty entry the new control was created with.
    EXPECT_EQ(Counts(read), (std::vector<short>{-1, 0, 8}));
    EXPECT_EQ(ControlJson(read), array.dump());
    EXPECT_EQ(read.GetCountEventAt(8, 1704)->GetDelay(), 1.5f);
}

TEST(CountControl, JsonElementsWithSeveralOrNoKnownNames) {
    const JsonValue array = JsonValue::parse(R"([
        {"count": 4, "events": [
            {"angleLowerBody": {"angle": 10}, "marchingTechnique": {"style": "crab"}},
            {"flagToss": {}},
            {"angleLowerBody": {"angle": 20}}]},
        {"count": 70000.0, "events": []}
    ])");
    CountControl control;
    control.ConvertJson(array);
    const auto& events = control.GetCountObject(4)->GetCountEvents();
    // The unknown name adds nothing, and the lower body angle appears once, with the later value
    // 20.
    ASSERT_EQ(events.size(), 2u);
    // Names are tried in a fixed order: the technique first.
    EXPECT_EQ(events[0]->GetType(), 1706);
    EXPECT_EQ(control.GetAngleLowerBodyAt(4), 20.0f);
}

TEST(CountControl, ArchiveRoundTripKeepsEveryEntry) {
    CountControl control;
    control.AddCountEvent(-1, new CEAngleLowerBody(3.0f));
    control.AddCountEvent(8, new CEMarchingTechnique(CEMarchingTechnique::STYLE_BICYCLE));
    control.AddCountEvent(8, new CEUniformChange("Coats", 1.5f));
    control.AddCountEvent(12, new CEEquipmentChange(3, 2.0f));
    const std::string text = SaveArchive(control);

    CountControl read;
    // Must disappear, because loading replaces what the control held before.
    read.AddCountEvent(30, new CEAngleLowerBody(9.0f));
    LoadArchive(text, read);
    // Unlike the JSON, the archive keeps the empty count-0 entry.
    EXPECT_EQ(Counts(read), (std::vector<short>{-1, 0, 8, 12}));
    EXPECT_EQ(ControlJson(read), ControlJson(control));
    EXPECT_EQ(read.GetCountEventAt(8, 1707)->GetDelay(), 1.5f);
    EXPECT_EQ(read.GetCountObject(12)->GetCount(), 12);
    // Saving what was read gives the same text, so nothing the record holds is lost or reordered.
    EXPECT_EQ(SaveArchive(read), text);
}

// A count's record holds each kind once as the program writes it; one written with a kind
// twice keeps the later event in the earlier one's place, and an empty entry is dropped.
TEST(CountControl, ARecordWithAKindTwiceOrAnEmptyEntryReadsAsTheEventsWereAdded) {
    struct Case {
        const char* name;
        // Raw pointers that pass to the control in the loop below, so each case can be used only
        // once.
        std::vector<CountEvent*> written;
        std::vector<int> types;
        float lowerAngle;
    };
    const std::vector<Case> cases = {
        {"each kind once", {new CEMarchingTechnique(), new CEAngleLowerBody(3.0f)}, {1706, 1701}, 3.0f},
        {"a kind twice",
         {new CEAngleLowerBody(3.0f), new CEMarchingTechnique(), new CEAngleLowerBody(7.0f)},
         {1701, 1706},
         7.0f},
        {"an empty entry", {new CEAngleLowerBody(3.0f), nullptr, new CEMarchingTechnique()}, {1701, 1706}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountControl control;
        // Fills the event list directly. AddCountEvent would replace the second event of a kind,
        // so a record with a repeated kind could not be made through it.
        std::vector<std::unique_ptr<CountEvent>>& events = control.GetOrCreateCountObject(4)->GetCountEvents();
        for (CountEvent* event : c.written) events.emplace_back(event);

        CountControl read;
        LoadArchive(SaveArchive(control), read);
        std::vector<int> types;
        for (const auto& event : read.GetCountObject(4)->GetCountEvents()) types.push_back(event->GetType());
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(read.GetAngleLowerBodyAt(4), c.lowerAngle);
    }
}

// The first form of the record: a plain list of count objects.
struct LegacyCountControl {
    // Does not own its objects; they are locals of the test below.
    std::vector<CountObject*> objects;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int /*version*/) {
        // Boost saves a class without a declared version as version 0, the number that tells the
        // loader to expect this plain list.
        ar& objects;
    }
};

TEST(CountControl, VersionZeroRecordGivesTheSameMap) {
    CountObject first(2);
    first.AddCountEvent(new CEAngleLowerBody(1.0f));
    CountObject second(5);
    second.AddCountEvent(new CEMarchingTechnique(CEMarchingTechnique::STYLE_CRAB));
    // Repeats count 2, so the later object must win and give the angle 7.
    CountObject replacing(2);
    replacing.AddCountEvent(new CEAngleLowerBody(7.0f));
    LegacyCountControl legacy{{&first, &second, &replacing}};

    CountControl read;
    LoadArchive(SaveArchive(legacy), read);
    // The list has no object at 0, so loading also drops the empty entry the new control started
    // with.
    EXPECT_EQ(Counts(read), (std::vector<short>{2, 5}));
    EXPECT_EQ(read.GetAngleLowerBodyAt(3), 7.0f);
    EXPECT_EQ(read.GetCountEventAt(5, 1706)->GetType(), 1706);
}

TEST(CountControl, TruncatedArchiveIsAnError) {
    CountControl control;
    control.AddCountEvent(8, new CEUniformChange("Coats", 1.5f));
    control.AddCountEvent(9, new CEAngleLowerBody(3.0f));
    const std::string text = SaveArchive(control);
    CountControl read;
    // Cuts into the end of the record. Loading must throw instead of returning a control that is
    // only partly filled; the check accepts any standard exception.
    EXPECT_THROW(LoadArchive(text.substr(0, text.size() - 12), read), std::exception);
}

TEST(CountControl, TallyHandsOutTheKindOfEachEventAtTheCount) {
    CountControl control;
    control.AddCountEvent(4, new CEAngleLowerBody(1.0f));
    control.AddCountEvent(4, new CEUniformChange("Coats"));

    std::vector<std::string> kinds;
    const auto note = [&](const wxString& kind) { kinds.push_back(kind.ToStdString()); };
    EXPECT_TRUE(control.TallyEventsAt(4, note));
    // Sorted because the order in which the kinds are handed out is not part of the check.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"angleLowerBody", "uniformChange"}));
    kinds.clear();
    // The tally looks at the exact count, so the entry at 4, though in force at 5, gives nothing
    // here.
    EXPECT_FALSE(control.TallyEventsAt(5, note));
    EXPECT_FALSE(control.TallyEventsAt(0, note)) << "the empty count-0 entry";
    EXPECT_TRUE(kinds.empty());
}

}  // namespace
