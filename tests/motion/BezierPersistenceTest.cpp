/*
 * Saves curves as JSON and as text archives, reads them back and compares the result with the
 * source, both part by part and by saving a second time and comparing the texts. Damaged input is
 * made by changing single fields of a good record, and must be refused while the curve being read
 * into stays as it was. The two formats keep different things: the JSON form drops node
 * smoothness, and for a plain straight curve the nodes as well. The last tests read, split, edit
 * and release curves in varying order, because a read curve's parts share memory that has to
 * outlive the curve itself.
 */
#include "motion/Bezier.h"
#include "motion/MOBezier.h"
#include "motion/MotionObject.h"

#include "BezierTestCurves.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using cdz::test::ExpectNear;
using cdz::test::MakeCurve;
using cdz::test::MakeCurvedCurve;

namespace {
// Node positions, segment types, control points and node smoothness agree.
void ExpectSameCurve(const Bezier& actual, const Bezier& expected) {
    // The counts are asserted first because the loops below index both curves by the expected
    // ones. A failed ASSERT leaves this helper but not the calling test.
    ASSERT_EQ(actual.GetNodeCount(), expected.GetNodeCount());
    ASSERT_EQ(actual.GetParts().size(), expected.GetParts().size());
    for (int i = 0; i < expected.GetNodeCount(); ++i) {
        ExpectNear(*actual.GetNodePosition(i), *expected.GetNodePosition(i));
        EXPECT_EQ(actual.GetNode(i)->IsSmooth(), expected.GetNode(i)->IsSmooth());
        EXPECT_NEAR(actual.GetNodePercent(i), expected.GetNodePercent(i), 1e-5);
    }
    // Each segment lies between two neighbouring nodes, so there is one fewer; for a curve without
    // nodes the loop doesn't run.
    for (int i = 0; i < expected.GetNodeCount() - 1; ++i) {
        // A differing type would make the control point comparison below meaningless.
        ASSERT_EQ(actual.GetSegmentType(i), expected.GetSegmentType(i));
        const BezierSegment* a = actual.GetSegment(i);
        const BezierSegment* e = expected.GetSegment(i);
        ASSERT_EQ(a->GetControlPointCount(), e->GetControlPointCount());
        for (int c = 0; c < e->GetControlPointCount(); ++c) {
            ExpectNear(a->GetControlPointAt(c), e->GetControlPointAt(c));
        }
        // Sample count and length show that the segment was measured as well as given its points.
        EXPECT_EQ(a->GetSampleCount(), e->GetSampleCount());
        EXPECT_NEAR(a->GetLength(), e->GetLength(), 1e-4);
    }
    EXPECT_EQ(actual.GetAutoSmooth(), expected.GetAutoSmooth());
}

// One straight and one curved segment, with settings that differ from what a reader would fill in
// by itself, so that a lost field shows up.
Bezier MixedCurve() {
    Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(1, 0, 0), VECTOR3(2, 1, 0)});
    // Goes first: with smoothing on, the handles set by hand below could be replaced by computed
    // ones.
    curve.SetAutoSmooth(false);
    // Type 3 is the curved kind; it goes to segment 1, between nodes 1 and 2.
    curve.SetSegmentTypeAfter(3, 1);
    curve.MoveControlPoint(VECTOR2(1.25f, 0.5f), 1, 0);
    curve.MoveControlPoint(VECTOR2(1.5f, 1.25f), 1, 1);
    // The archive must carry this flag, while a curve read from JSON comes back with a smooth
    // node.
    curve.GetNode(1)->SetSmooth(false);
    // Last, so that lengths and percents fit the moved handles.
    curve.RecalculateSegments();
    return curve;
}

// The text is taken before the archive is closed, in the same way for each call, so two results
// can be compared byte for byte.
std::string SaveCurve(const Bezier& curve) {
    std::ostringstream stream;
    cdz::files::TextOArchive archive(stream);
    archive << curve;
    return stream.str();
}

// Reads into the curve it is given and lets exceptions through, which the tests of damaged records
// rely on.
void LoadCurve(const std::string& text, Bezier& curve) {
    std::istringstream stream(text);
    cdz::files::CheckedTextIArchive archive(stream);
    archive >> curve;
}

// The body of a saved curve after the archive header, split at blanks.
std::vector<std::string> Fields(const std::string& text) {
    // Indices used by the tests: 0 to 2 are the archive header, 3 and 4 the class info, 5 is
    // auto-smooth, 6 the part count, 7 the type of the first part and 8 the first field of its
    // object.
    std::istringstream stream(text);
    std::vector<std::string> fields;
    std::string field;
    while (stream >> field) fields.push_back(field);
    return fields;
}

// Single blanks replace the original separators; the archive reads the fields just the same.
std::string Join(const std::vector<std::string>& fields) {
    std::string text;
    for (const std::string& f : fields) text += f + " ";
    return text;
}
}  // namespace

TEST(BezierJson, StraightTwoNodeCurveWritesOnlyItsType) {
    const Bezier curve = MakeCurve({VECTOR3(1, 2, 0), VECTOR3(3, 4, 0)});
    JsonValue parent = JsonValue::object();
    curve.EmitJson(parent);
    // Neither the coordinates nor the auto-smooth setting is written for a straight line between
    // two nodes.
    EXPECT_EQ(parent.dump(), R"({"path":{"type":"line"}})");

    // Reading such a path succeeds but gives no nodes, so the end points must come from somewhere
    // else.
    Bezier read(true);
    EXPECT_TRUE(read.ConvertJson(parent["path"]));
    EXPECT_EQ(read.GetNodeCount(), 0);
}

TEST(BezierJson, MixedCurveWritesOneObjectPerSegment) {
    JsonValue parent = JsonValue::object();
    MixedCurve().EmitJson(parent);
    const JsonValue& path = parent["path"];
    EXPECT_EQ(path["type"], "bezier");
    ASSERT_EQ(path["segments"].size(), 2u);
    EXPECT_EQ(path["segments"][0]["type"], "line");
    // Coordinates are written at ten times the curve's own and without z: node (1, 0) becomes
    // [10.0,0.0] and handle (1.25, 0.5) becomes [12.5,5.0]. The node between two segments appears
    // in both.
    EXPECT_EQ(path["segments"][0]["nodes"].dump(), "[[0.0,0.0],[10.0,0.0]]");
    EXPECT_EQ(path["segments"][1]["type"], "bezier");
    EXPECT_EQ(path["segments"][1]["nodes"].dump(), "[[10.0,0.0],[12.5,5.0],[15.0,12.5],[20.0,10.0]]");
}

TEST(BezierJson, RoundTripKeepsNodesTypesAndHandles) {
    const Bezier original = MixedCurve();
    JsonValue parent = JsonValue::object();
    original.EmitJson(parent);

    Bezier read;
    ASSERT_TRUE(read.ConvertJson(parent["path"]));
    Bezier expected = original;
    expected.GetNode(1)->SetSmooth(true);  // smoothness is not part of the JSON form
    ExpectSameCurve(read, expected);

    JsonValue again = JsonValue::object();
    read.EmitJson(again);
    // Equal text after a second round means that the scaling by ten loses nothing here.
    EXPECT_EQ(again.dump(), parent.dump());

    // A path written before curves said whether they smooth themselves is smoothed.
    JsonValue older = parent["path"];
    // The count of 1 proves that the key was there; otherwise this would not test a path without
    // it.
    ASSERT_EQ(older.erase("autoSmooth"), 1u);
    Bezier smoothed;
    // Switched off first, so that a true value afterwards must come from reading the path.
    smoothed.SetAutoSmooth(false);
    ASSERT_TRUE(smoothed.ConvertJson(older));
    EXPECT_TRUE(smoothed.GetAutoSmooth());
    // Smoothing computes the handles anew, so the stored one at (1.25, 0.5) is gone.
    EXPECT_NE(smoothed.GetSegment(1)->GetControlPointAt(0), original.GetSegment(1)->GetControlPointAt(0));
}

TEST(BezierJson, ReadsIntegersAndTreatsOtherTypeTextsAsCurved) {
    // "Line" with a capital isn't the known word "line", so the four points are read as a curved
    // segment: two end nodes with two handles between them. Division by ten turns [10,10] into (1,
    // 1).
    const JsonValue path = JsonValue::parse(R"({"type":"bezier","segments":[
        {"type":"Line","nodes":[[0,0],[10,10],[20,-10],[30,0]]}]})");
    Bezier read;
    read.SetAutoSmooth(false);
    ASSERT_TRUE(read.ConvertJson(path));
    ASSERT_EQ(read.GetNodeCount(), 2);
    EXPECT_EQ(read.GetSegmentType(0), 3);
    ExpectNear(read.GetSegment(0)->GetControlPointAt(0), VECTOR3(1, 1, 0));
    ExpectNear(read.GetSegment(0)->GetControlPointAt(1), VECTOR3(2, -1, 0));
    ExpectNear(*read.GetNodePosition(1), VECTOR3(3, 0, 0));
}

TEST(BezierJson, MalformedPathIsRefusedAndLeavesTheCurve) {
    // Each text is valid JSON with one thing wrong: a wrong number of points, nodes missing or
    // empty, a coordinate that is a text or a boolean, a point that is too short or no list, or
    // the wrong kind of value for the segments or the path.
    const char* cases[] = {
        R"({"type":"bezier","segments":[{"type":"bezier","nodes":[[0,0],[1,1],[2,2]]}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[[0,0]]}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[]}]})",
        R"({"type":"bezier","segments":[{"type":"line"}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[[0,0],["10",0]]}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[[0,0],[true,0]]}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[[0,0],[10]]}]})",
        R"({"type":"bezier","segments":[{"type":"line","nodes":[0,10]}]})",
        R"({"type":"bezier","segments":{"type":"line"}})",
        R"({"type":"bezier","segments":[3]})",
        R"([1,2])",
    };
    for (const char* text : cases) {
        // A new curve for each case, so that a change made by one can't hide in the next.
        Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(5, 5, 0), VECTOR3(9, 0, 0)});
        // Refusal is a false return here, unlike the archive, which throws.
        EXPECT_FALSE(curve.ConvertJson(JsonValue::parse(text))) << text;
        EXPECT_EQ(curve.GetNodeCount(), 3) << text;
        ExpectNear(*curve.GetNodePosition(1), VECTOR3(5, 5, 0));
    }
}

TEST(BezierArchive, RoundTripGivesTheSameCurveAndBytes) {
    // The last two have no nodes at all, so the empty record is covered too.
    for (const Bezier& original :
         {MixedCurve(), MakeCurvedCurve({VECTOR3(0, 0, 0), VECTOR3(3, 4, 0), VECTOR3(8, 1, 0), VECTOR3(9, 5, 0)}),
          Bezier(true), Bezier()}) {
        const std::string first = SaveCurve(original);
        Bezier read(true);
        LoadCurve(first, read);
        ExpectSameCurve(read, original);
        // The same bytes again also catch a field that ExpectSameCurve doesn't look at.
        EXPECT_EQ(SaveCurve(read), first);
    }
}

TEST(BezierArchive, RecordLayout) {
    // Bezier: class info, auto-smooth, part count, then type + object per part;
    // a segment's control points go as a vector of pointers.
    const std::vector<std::string> fields = Fields(SaveCurve(MakeCurve({VECTOR3(1, 2, 0), VECTOR3(3, 4, 0)})));
    // header: 22 serialization::archive 18, then Bezier class info 0 0
    ASSERT_GE(fields.size(), 6u);
    EXPECT_EQ(fields[2], "18");
    // Skips three header fields and two of class info, so body[0] is field 5 of the record.
    const std::vector<std::string> body(fields.begin() + 5, fields.end());
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[0], "1");  // auto-smooth
    // Nodes and segments alternate and both count as parts: two nodes and the segment between them
    // make 3.
    EXPECT_EQ(body[1], "3");  // parts
    EXPECT_EQ(body[2], "1");  // first part is a node
}

TEST(BezierArchive, UnknownPartTypeIsSkipped) {
    const Bezier original = MakeCurve({VECTOR3(1, 2, 0), VECTOR3(3, 4, 0)});
    std::vector<std::string> fields = Fields(SaveCurve(original));
    // Raise the part count by one and append a part of type 4, which has no object.
    fields[6] = "4";
    // Just the type, with nothing after it: a reader that expected an object here would run off
    // the end of the record.
    fields.push_back("4");
    Bezier read;
    LoadCurve(Join(fields), read);
    // The unknown part is passed over without an error, and the three known ones are kept.
    ExpectSameCurve(read, original);
}

TEST(BezierArchive, DamagedRecordIsRefusedWithoutTouchingTheCurve) {
    const std::string good = SaveCurve(MixedCurve());
    // The good record holds five parts, three nodes and two segments; the cases below change its
    // count, a type or a value.
    const std::vector<std::string> fields = Fields(good);
    std::vector<std::string> cases;
    {
        std::vector<std::string> f = fields;
        f[6] = "2";  // node and segment, no closing node
        cases.push_back(Join(f));
    }
    {
        std::vector<std::string> f = fields;
        f[6] = "-3";
        cases.push_back(Join(f));
    }
    {
        std::vector<std::string> f = fields;
        f[6] = "9";  // more parts than the record holds
        cases.push_back(Join(f));
    }
    {
        std::vector<std::string> f = fields;
        f[7] = "2";  // a segment where the first node should be
        cases.push_back(Join(f));
    }
    {
        std::vector<std::string> f = fields;
        f[8] = "x";  // not a number
        cases.push_back(Join(f));
    }
    // A record cut off in the middle, as an incomplete file would be.
    cases.push_back(std::string(good, 0, good.size() / 2));
    for (const std::string& text : cases) {
        Bezier curve = MakeCurve({VECTOR3(0, 0, 0), VECTOR3(5, 5, 0), VECTOR3(9, 0, 0)});
        // The exception must come before the curve is changed, so its three nodes are still there
        // afterwards.
        EXPECT_ANY_THROW(LoadCurve(text, curve)) << text;
        ASSERT_EQ(curve.GetNodeCount(), 3) << text;
        ExpectNear(*curve.GetNodePosition(1), VECTOR3(5, 5, 0));
    }
}

// A read curve's nodes and segments share memory (beyond the first 64 parts they are made
// alone); split, edited and let go in any order, each half stays whole.
TEST(BezierArchive, AReadCurveSplitsEditsAndGoesLikeTheOneItWasSavedFrom) {
    std::vector<VECTOR3> points;
    // Forty nodes and 39 segments make 79 parts, so both the shared memory and the parts made
    // alone are in use.
    for (int i = 0; i < 40; ++i) points.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
    Bezier original = MakeCurve(points);
    auto read = std::make_shared<Bezier>();
    LoadCurve(SaveCurve(original), *read);
    ExpectSameCurve(*read, original);

    // The first half is returned and the curve keeps the second. Each step is done to both curves,
    // so the saved one shows what the read one should be.
    std::shared_ptr<Bezier> firstOfOriginal = original.SplitAt(0.5f);
    std::shared_ptr<Bezier> firstOfRead = read->SplitAt(0.5f);
    read->DeleteNode(1);
    original.DeleteNode(1);
    read->AddNode(VECTOR3(50, 1, 0));
    original.AddNode(VECTOR3(50, 1, 0));
    ExpectSameCurve(*read, original);
    // The curve goes before its first half is looked at: the half's parts must not depend on it
    // being alive.
    read.reset();
    ExpectSameCurve(*firstOfRead, *firstOfOriginal);
    EXPECT_EQ(SaveCurve(*firstOfRead), SaveCurve(*firstOfOriginal));
}

// The curve of a move is read from its pointer record into one block with its parts and
// the count of its shared pointer (parts beyond a straight move's go to a block of their
// own). Read, saved again, split, edited and let go of in any order, each curve goes as
// the one it was saved from; the curves after the first are read with the version their
// class's first pointer record gave.
TEST(BezierArchive, CurvesReadThroughMovesSaveSplitAndGoLikeTheOnesTheyWereSavedFrom) {
    std::vector<VECTOR3> many;
    // Again 79 parts, well beyond what a straight move needs.
    for (int i = 0; i < 40; ++i) many.emplace_back(static_cast<float>(i), static_cast<float>(i % 3), 0.0f);
    struct Case {
        const char* name;
        Bezier curve;
    };
    // Order matters: the straight move is repeated at the end so that one is also read after the
    // class's first pointer record.
    const std::vector<Case> cases = {
        {"straight move", MakeCurve({VECTOR3(0, 0, 0), VECTOR3(4, 2, 0)})},
        {"a node alone", MakeCurve({VECTOR3(3, 1, 0)})},
        {"straight and curved", MixedCurve()},
        {"forty nodes", MakeCurve(many)},
        {"straight move again", MakeCurve({VECTOR3(-2, 5, 0), VECTOR3(1, 1, 0)})},
    };
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        // All moves go into one archive, so the class's details are shared by the records instead
        // of standing alone in each.
        for (const Case& c : cases) MOBezier(std::make_shared<Bezier>(c.curve)).SaveArchive(archive, 0);
    }
    std::vector<std::shared_ptr<MotionObject>> moves;
    {
        std::istringstream in(out.str());
        cdz::files::CheckedTextIArchive archive(in);
        // Has to read in the order of saving, with the same version number, 0.
        for (std::size_t i = 0; i < cases.size(); ++i) moves.push_back(MotionObject::LoadThisMO(archive, 0));
    }
    std::ostringstream again;
    {
        cdz::files::TextOArchive archive(again);
        for (const auto& move : moves) move->SaveArchive(archive, 0);
    }
    // Compared before any editing, while the read moves are still what the archive held.
    EXPECT_EQ(again.str(), out.str());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        auto* move = dynamic_cast<MOBezier*>(moves[i].get());
        ASSERT_NE(move, nullptr);
        std::shared_ptr<Bezier> read = move->GetBezier();
        Bezier original = cases[i].curve;
        ExpectSameCurve(*read, original);
        // Observes the curve without keeping it alive, to tell when its last owner lets go.
        std::weak_ptr<Bezier> watch = read;
        // A single node can't be split, so for this case only the release is checked: the move and
        // the local pointer are the two owners.
        if (original.GetNodeCount() < 2) {
            moves[i].reset();
            read.reset();
            EXPECT_TRUE(watch.expired());
            continue;
        }
        // The first half takes parts made in the read curve's block, which outlives the curve.
        std::shared_ptr<Bezier> firstOfOriginal = original.SplitAt(0.5f);
        std::shared_ptr<Bezier> firstOfRead = read->SplitAt(0.5f);
        read->AddNode(VECTOR3(50, 1, 0));
        original.AddNode(VECTOR3(50, 1, 0));
        ExpectSameCurve(*read, original);
        EXPECT_EQ(SaveCurve(*read), SaveCurve(original));
        moves[i].reset();
        read.reset();
        // The first half is still held here, yet it must not keep the curve object itself alive.
        EXPECT_TRUE(watch.expired());
        // Adding a node after the curve is gone shows that the half can still be changed and
        // saved, not just read.
        firstOfRead->AddNode(VECTOR3(-7, 2, 0));
        firstOfOriginal->AddNode(VECTOR3(-7, 2, 0));
        ExpectSameCurve(*firstOfRead, *firstOfOriginal);
        EXPECT_EQ(SaveCurve(*firstOfRead), SaveCurve(*firstOfOriginal));
    }
}
