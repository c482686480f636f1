/*
 * Takes drills built in memory through their JSON form and back, and checks that damaged,
 * oversized or incomplete JSON is refused with a message naming the place. The round trips run in
 * one order: build, Emit, ToText or WriteFile, empty the two singletons, Parse or ReadFile, Apply,
 * then compare. Performers and sets live in those process-wide singletons while the production
 * travels as a separate ProductionInfo, so state has to be sampled before the reset. Refusal
 * happens in stages: reading stops at bad syntax, wrong shapes and excess amounts, and Check then
 * judges whether the values and members make a usable drill. The last tests cover the ensemble
 * list and the metadata maps that are filled from it.
 */
#include "documents/DrillJson.h"
#include "documents/JsonShapeReader.h"

#include "archive/ArchiveLimits.h"

#include "DrillBuilder.h"
#include "FileText.h"
#include "LogCapture.h"
#include "motion/MOMulti.h"
#include "TestHome.h"

#include "performers/Performer.h"
#include "performers/PerformerListSingleton.h"
#include "performers/PerformerMetadataList.h"
#include "foundation/PerformerModels.h"
#include "performers/PerformerSetData.h"
#include "motion/MotionControl.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Gives each test its own home folder and empty performer and set singletons, since both outlive a
// single test in the process.
class DrillJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = cdz::test::FreshHome();
        Fresh();
    }
    void TearDown() override { Fresh(); }
    // Drops both singletons together, because performers hold data per set and must not be left
    // beside a different set list. Tests also call it between export and import, so that whatever
    // they find afterwards came from the document.
    static void Fresh() {
        PerformerListSingleton::DestroyInstance();
        DrillSetListSingleton::DeleteInstance();
    }
    std::string home;
};

// Where every performer's second subset of each set begins (the moves' own
// JSON is their own matter; this is where the drill JSON puts the performers).
std::vector<VECTOR3> SubsetStarts() {
    // The points are ordered by performer first, then by set, so two results can be compared index
    // by index only when both drills have the same shape. With 3 performers and 2 sets there are 6
    // points, and index 3 is the second performer in set 2. Sets count from 1 and subsets from 0,
    // so every set needs at least two subsets here.
    std::vector<VECTOR3> points;
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            points.push_back(performer->GetPositionAt(set, 1));
        }
    }
    return points;
}

TEST_F(DrillJsonTest, ExportedDrillImportsWithItsSetsPerformersAndProduction) {
    cdz::test::BuildDrill(2, 3);
    PerformerListSingleton::GetPerformerList()[1]->SetChair("2nd");
    ProductionInfo production;
    production.SetName("Fall");
    production.SetEnsemble("Central");
    production.SetNotes("two\nlines");
    // Set only to show that it does not travel: the import below must leave the path empty, while
    // name, ensemble and notes come back.
    production.SetProductionPath("/shows/fall.Cdz");
    // No segment has been added, so -1 must already yield one on a new ProductionInfo; the import
    // is read back through the same index.
    production.GetSegment(-1)->SetTitle("Opener");
    production.GetSegment(-1)->SetWriter("Pat");
    production.GetSegment(-1)->SetStartingSet(3);
    production.GetSegment(-1)->SetStartingLetter('C');
    // Has to be taken before Fresh(), as the positions are read from the singletons that it
    // destroys.
    const std::vector<VECTOR3> starts = SubsetStarts();
    const std::string text = DrillJson::ToText(DrillJson::Emit(production));
    // Pins the layout of the text: one tab before a top-level member and two before the members
    // inside it.
    EXPECT_NE(text.find("\n\t\"productionData\": {\n\t\t"), std::string::npos);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // text starts with the brace.
    EXPECT_NE(text.rfind("{", 0), std::string::npos);  // no byte-order mark

    Fresh();
    JsonValue document;
    std::vector<wxString> errors;
    ASSERT_TRUE(DrillJson::Parse(text, document, errors));
    ProductionInfo imported;
    imported.Clear();
    DrillJson::Apply(document, imported);
    // Applying fills the segment that is there after Clear() instead of adding a second one.
    EXPECT_EQ(imported.GetSegmentCount(), 1);
    EXPECT_EQ(imported.GetProductionPath(), "");
    EXPECT_EQ(imported.GetName(), "Fall");
    EXPECT_EQ(imported.GetEnsemble(), "Central");
    EXPECT_EQ(imported.GetNotes(), "two\nlines");
    const ProductionSegment& segment = *imported.GetSegment(-1);
    EXPECT_EQ(segment.GetTitle(), "Opener");
    EXPECT_EQ(segment.GetWriter(), "Pat");
    EXPECT_EQ(segment.GetStartingSet(), 3);
    EXPECT_EQ(segment.GetStartingLetter(), 'C');

    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    // Asserted, not just expected, because the subset and performer lookups that follow depend on
    // these sizes.
    ASSERT_EQ(dls->GetNumberOfSets(), 2);
    EXPECT_EQ(dls->GetDrillSetAt(1)->GetSubsetCount(), 2);
    auto& performers = PerformerListSingleton::GetPerformerList();
    ASSERT_EQ(performers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(performers[i]->GetName(), std::to_string(i + 1));
        // The lookup by name must yield the very object in the list, not an equal one, so the
        // import has to keep both in step.
        EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerByName(std::to_string(i + 1)), performers[i]);
        // One entry of set data for each of the 2 sets, however many subsets a set has.
        EXPECT_EQ(performers[i]->GetSetDataCount(), 2);
    }
    EXPECT_EQ(performers[1]->GetChair(), "2nd");
    EXPECT_EQ(performers[1]->GetModelName(), PerformerModels::kFemaleModelName);
    EXPECT_EQ(performers[0]->GetMarkerImage(), "X3.png");
    // The highest number follows the imported performers: after "1", "2" and "3" it stands at 3,
    // although the singleton was new.
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetLastPerformerNumber(), 3);
    const std::vector<VECTOR3> after = SubsetStarts();
    ASSERT_EQ(after.size(), starts.size());
    for (size_t i = 0; i < starts.size(); ++i) {
        // Only the first two coordinates are compared, with a small tolerance because the numbers
        // have been through text.
        EXPECT_NEAR(after[i][0], starts[i][0], 1e-4) << i;
        EXPECT_NEAR(after[i][1], starts[i][1], 1e-4) << i;
    }
}

// Where every performer stands: the start of each set, then every count of it;
// with each set's kinds of move.
struct Walk {
    // Every performer adds 1 + counts points for a set, so a set of 16 counts gives 17. The order
    // is performer, set, count.
    std::vector<VECTOR3> points;
    std::vector<int> moveTypes;
};
Walk WalkEverywhere() {
    Walk walk;
    DrillSetListSingleton* dls = DrillSetListSingleton::GetInstance();
    for (const auto& performer : PerformerListSingleton::GetPerformerList()) {
        for (int set = 1; set <= dls->GetNumberOfSets(); ++set) {
            // The stored start comes before the computed points, so a start that disagrees with
            // the path from count 0 shows up as a point of its own.
            walk.points.push_back(performer->GetPositionAt(set, 0));
            // Counts run from 0 to one below the set's length; the place reached at the end is
            // covered by the start of the next set, where there is one.
            for (int count = 0; count < dls->GetCountsForSet(set); ++count) {
                walk.points.push_back(performer->ComputePositionAt(set, count));
            }
            // Types go into one flat list in walking order, so a move that came back as another
            // kind, or was split or lost, makes the lists differ.
            for (const auto& move : performer->GetSetData(set)->GetMotionControl()->GetMoveList()) {
                walk.moveTypes.push_back(move->GetType());
            }
        }
    }
    return walk;
}

// Straight, curved, rotating and multi-part moves: the imported drill walks
// exactly where the exported one did, from the first count of every set.
TEST_F(DrillJsonTest, ImportedDrillWalksThroughEveryCountAsExported) {
    cdz::test::BuildDrill(3, 6);
    const Walk before = WalkEverywhere();
    // Guards the test itself: if the built drill held no multi-part move, the comparison would
    // pass without having tried one.
    ASSERT_NE(std::find(before.moveTypes.begin(), before.moveTypes.end(), MotionObject::MO_MULTI),
              before.moveTypes.end());
    ProductionInfo production;
    const std::string text = DrillJson::ToText(DrillJson::Emit(production));

    Fresh();
    JsonValue document;
    std::vector<wxString> errors;
    ASSERT_TRUE(DrillJson::Parse(text, document, errors));
    ProductionInfo imported;
    imported.Clear();
    DrillJson::Apply(document, imported);
    const Walk after = WalkEverywhere();
    // Compared apart from the points, since a path of another kind could pass through the same
    // places at the whole counts.
    EXPECT_EQ(after.moveTypes, before.moveTypes);
    ASSERT_EQ(after.points.size(), before.points.size());
    for (size_t i = 0; i < before.points.size(); ++i) {
        EXPECT_NEAR(after.points[i][0], before.points[i][0], 1e-4) << i;
        EXPECT_NEAR(after.points[i][1], before.points[i][1], 1e-4) << i;
    }
    // Exported again, every performer's data is the same.
    const std::string again = DrillJson::ToText(DrillJson::Emit(imported));
    // Compares from the positions to the end of the text and leaves out what stands before them.
    // If the member were absent, substr would throw at npos and fail the test. EXPECT_TRUE on the
    // comparison keeps two long texts out of a failure message.
    EXPECT_TRUE(again.substr(again.find("\"positionData\"")) == text.substr(text.find("\"positionData\"")));
}

// A document may nest multi-part moves without end: the import stops nesting.
TEST_F(DrillJsonTest, EndlesslyNestedMultiPartMovesAreCut) {
    JsonValue path = {{"type", "line"}};
    // Builds from the inside out: the line is wrapped 50 times, each wrapper being a multi-part
    // path with a single part that holds the previous path.
    for (int i = 0; i < 50; ++i) {
        path = JsonValue{{"type", "multi"}, {"moves", JsonValue::array({JsonValue{{"percentOfSet", 1.0}, {"path", path}}})}};
    }
    std::shared_ptr<MotionObject> move = MotionObject::CreateFromJson(JsonValue{{"path", path}});
    int depth = 0;
    // The cast yields null for a path of another kind and for a null move alike, so the loop ends
    // at either. While it steps inwards, the outer move is kept alive by its own pointer until the
    // next one has been taken.
    while (auto multi = std::dynamic_pointer_cast<MOMulti>(move)) {
        ++depth;
        move = multi->GetMoves().empty() ? nullptr : multi->GetMoves().front();
    }
    // Two levels must survive, so modest nesting still works; the upper bound of 9 shows that most
    // of the 50 were cut.
    EXPECT_GE(depth, 2);
    EXPECT_LE(depth, 9);
}

TEST_F(DrillJsonTest, EmptyListWritesNoPerformersAndImportsNone) {
    cdz::test::BuildDrill(1, 0);
    ProductionInfo production;
    const JsonValue document = DrillJson::Emit(production);
    // An empty list leaves both members out instead of writing empty arrays, so absence is what
    // the import has to understand.
    EXPECT_FALSE(document.contains("performers"));
    EXPECT_FALSE(document.contains("positionData"));
    // Two performers are put in place first, so the count of 0 below proves that applying a
    // document without performers removes those already there.
    cdz::test::BuildDrill(1, 2);
    DrillJson::Apply(document, production);
    EXPECT_EQ(PerformerListSingleton::GetInstance()->GetPerformerCount(), 0);
}

TEST_F(DrillJsonTest, SyntaxErrorsRejectTheWholeDocument) {
    // The fourth text is well-formed JSON but no object, and the fifth starts with a complete
    // object; both are refused, so a readable beginning is not enough. Each refusal must also give
    // a reason.
    for (const std::string text : {"", "{\"setData\": [", "{\"a\": tru}", "\"just text\"", "{} trailing"}) {
        JsonValue document;
        std::vector<wxString> errors;
        EXPECT_FALSE(DrillJson::Parse(text, document, errors)) << text;
        EXPECT_FALSE(errors.empty()) << text;
    }
    JsonValue document;
    std::vector<wxString> errors;
    // Comments are accepted, and so is an empty set list: parsing judges syntax and shape, and
    // leaves it to Check whether there is a drill in it.
    EXPECT_TRUE(DrillJson::Parse("// a comment\n{\"setData\": []}", document, errors));
}

// Counts no drill holds are refused before they are applied (a subset of two
// billion counts would take gigabytes of positions), each named by its path.
TEST_F(DrillJsonTest, ValuesNoDrillHoldsAreRefusedByTheirPath) {
    cdz::test::BuildDrill(2, 3);
    ProductionInfo production;
    const JsonValue exported = DrillJson::Emit(production);
    std::vector<wxString> errors;
    // The untouched export has to pass, otherwise the refusals below could come from something
    // other than the one value each case changes.
    ASSERT_TRUE(DrillJson::Check(exported, errors));
    struct Case {
        std::function<void(JsonValue&)> spoil;
        const char* says;
    };
    // Path indexes count from 0, so /setData/1 is the second set. The coordinate cases use values
    // that are finite but out of range, while the last case plants an infinity under a member the
    // drill does not know, which shows that unknown members are examined too.
    for (const Case& c :
         {Case{[](JsonValue& d) { d["setData"][0]["subsets"][0]["counts"] = 2000000000; },
               "/setData/0/subsets/0/counts: 2000000000 counts in a subset, where a drill holds at most 100000"},
          Case{[](JsonValue& d) { d["setData"][1]["subsets"][1]["counts"] = -8; },
               "/setData/1/subsets/1/counts: -8 counts in a subset, where a drill holds at least 0"},
          Case{[](JsonValue& d) {
                   // The total is tested apart from the single subset: 2 subsets plus 11 copies
                   // make 13, and 13 times 100000 is 1300000, with each subset exactly at its own
                   // limit. The second set adds its 16, giving the 1300016 in the message, whose
                   // path names the whole list because no one subset is at fault.
                   for (int i = 0; i < 11; ++i) d["setData"][0]["subsets"].push_back(d["setData"][0]["subsets"][0]);
                   for (auto& subset : d["setData"][0]["subsets"]) subset["counts"] = 100000;
               },
               "/setData: 1300016 counts in the drill, where a drill holds at most 1000000"},
          // A tempo past any the sets keep collapsed the set on the timeline; a coordinate past
          // any field was replaced without a word.
          Case{[](JsonValue& d) { d["setData"][1]["tempo"] = 1e300; },
               "/setData/1/tempo: 1e+300 beats a minute, where a drill holds at most 300"},
          Case{[](JsonValue& d) { d["setData"][0]["tempo"] = 0; },
               "/setData/0/tempo: 0 beats a minute, where a drill holds at least 40"},
          Case{[](JsonValue& d) { d["positionData"][1]["sets"][0]["moves"][0]["positionBegin"][0] = 1e308; },
               "/positionData/1/sets/0/moves/0/positionBegin/0: 1e+308 as a coordinate, where a drill holds at "
               "most 1e+06"},
          Case{[](JsonValue& d) { d["positionData"][0]["sets"][1]["moves"][0]["positionEnd"][1] = -2e6; },
               "/positionData/0/sets/1/moves/0/positionEnd/1: -2e+06 as a coordinate, where a drill holds at "
               "least -1e+06"},
          Case{[](JsonValue& d) {
                   // The whole path is replaced by a curve with one segment, so the check must go
                   // down through segments and nodes. The bad number is the first coordinate of
                   // the second node, hence nodes/1/0.
                   d["positionData"][0]["sets"][0]["moves"][0]["path"] =
                       JsonValue::parse(R"({"type": "bezier", "segments": [{"nodes": [[0, 0], [1e30, 5]]}]})");
               },
               "/positionData/0/sets/0/moves/0/path/segments/0/nodes/1/0: 1e+30 as a coordinate, where a drill "
               "holds at most 1e+06"},
          Case{[](JsonValue& d) { d["canvas"]["spoilt"] = std::numeric_limits<double>::infinity(); },
               "/canvas/spoilt: inf is not a number a drill holds"}}) {
        JsonValue spoilt = exported;
        c.spoil(spoilt);
        // Emptied for every case, so a message left by the previous one cannot satisfy the search
        // below.
        errors.clear();
        EXPECT_FALSE(DrillJson::Check(spoilt, errors)) << c.says;
        bool said = false;
        // The message must match in full but may stand among others, as one spoilt value can break
        // more than one rule.
        for (const wxString& error : errors) said = said || error == c.says;
        EXPECT_TRUE(said) << c.says << " / " << (errors.empty() ? wxString() : errors.front());
    }
}

// `item` `count` times, between commas.
std::string Repeated(const std::string& item, size_t count) {
    std::string text;
    // Room for the item and a two-character separator each time; "0" repeated 100000 times
    // reserves 300000 bytes and uses 299998, as the first has no separator.
    text.reserve((item.size() + 2) * count);
    for (size_t i = 0; i < count; ++i) {
        text += i == 0 ? item : ", " + item;
    }
    return text;
}

// A document no drill holds is refused at the first value that shows it: the values
// after it (a hundred thousand in each case) are never read, nor kept. A hundred
// thousand members of one object took seconds, each looked up among the ones before.
TEST_F(DrillJsonTest, ShapesNoDrillHoldsAreRefusedBeforeTheRestIsRead) {
    const std::string zeros = Repeated("0", 100000);
    std::string keys;
    // The keys all differ, k0 to k99999, so the refusal cannot come from a repeated name.
    for (int i = 0; i < 100000; ++i) {
        keys += (i == 0 ? "\"k" : ", \"k") + std::to_string(i) + "\": 0";
    }
    struct Case {
        std::string text;
        const char* says;
        // Upper bound for the values the reader has counted when it stops. Containers count as
        // well, and so does the value that causes the refusal.
        long long mostRead;
    };
    // The bounds follow from counting. For "extra" the root is 1, the list 2, its 1024 allowed
    // elements reach 1026, and the next one is refused at 1027. For 10000 sets the same sum gives
    // 10003. The canvas stops at 258, 2 containers plus 256 members, because the 257th is refused
    // at its key, before its value is read.
    for (const Case& c : {
             Case{"[" + zeros + "]", "/: the document is not a drill (an object was expected, not array)", 1},
             Case{"\"text\"", "/: the document is not a drill (an object was expected, not string)", 1},
             Case{"{\"setData\": {" + keys + "}}", "/setData: an array was expected, not object", 2},
             Case{"{\"setData\": [[" + zeros + "]]}", "/setData/0: an object was expected, not array", 3},
             Case{"{\"setData\": [{\"subsets\": {" + keys + "}}]}",
                  "/setData/0/subsets: an array was expected, not object", 4},
             Case{"{\"performers\": [{}, [" + zeros + "]]}", "/performers/1: an object was expected, not array", 4},
             Case{"{\"positionData\": [{\"sets\": {" + keys + "}}]}",
                  "/positionData/0/sets: an array was expected, not object", 4},
             Case{"{\"canvas\": [" + zeros + "]}", "/canvas: an object was expected, not array", 2},
             // A list the shape says nothing of holds no more than a point or a colour needs.
             Case{"{\"extra\": [" + zeros + "]}", "/extra: more than 1024 elements, where a drill holds at most 1024",
                  1027},
             Case{"{\"positionData\": [{\"sets\": [{\"moves\": [{\"position\": [" + zeros + "]}]}]}]}",
                  "/positionData/0/sets/0/moves/0/position: more than 1024 elements, where a drill holds at most 1024",
                  1033},
             Case{"{\"setData\": [" + Repeated("{}", 100000) + "]}",
                  "/setData: more than 10000 sets, where a drill holds at most 10000", 10003},
             Case{"{\"canvas\": {" + keys + "}}",
                  "/canvas: more than 256 members in one object, where a drill holds at most 256", 258},
             Case{"{\"extra\": " + std::string(100000, '['), "nested deeper than 64 levels", 66}}) {
        // The reader is used directly, not through Parse, because the test needs its count of
        // values read.
        JsonShapeReader reader(DrillJson::ShapeOf(DrillJson::Content::Drill), "a drill",
                               cdz::files::FileLimits::kMostJsonValues);
        JsonValue document;
        std::vector<wxString> errors;
        EXPECT_FALSE(reader.Read(c.text, document, errors)) << c.says;
        // Reading stops at the first fault, so there is one message and no trail of consequences.
        ASSERT_EQ(errors.size(), 1u) << c.says;
        EXPECT_TRUE(errors[0].Contains(c.says)) << errors[0];
        EXPECT_LE(reader.GetValuesRead(), c.mostRead) << c.says;
        // A refused document is left null, so a caller cannot go on with the part read before the
        // fault.
        EXPECT_TRUE(document.is_null()) << c.says;
    }
    JsonValue document;
    std::vector<wxString> errors;
    // The kind of content passed to Parse decides the wording: "an ensemble" here, where the cases
    // above say "a drill".
    EXPECT_FALSE(DrillJson::Parse("[" + zeros + "]", document, errors, DrillJson::Content::Ensemble));
    EXPECT_EQ(errors.back(), "/: the document is not an ensemble (an object was expected, not array)");
}

// An exported drill is read as written, in its order, but for the performers' copy of
// their moves that no reader takes; one value past the budget of values is refused there.
TEST_F(DrillJsonTest, ExportIsReadWholeWithinItsBudgetOfValues) {
    cdz::test::BuildDrill(2, 3);
    const std::string text = DrillJson::ToText(DrillJson::Emit(ProductionInfo()));
    // The expected document comes from the general parser, which keeps everything; what the shaped
    // reader leaves out is then removed by hand.
    JsonValue expected = JsonValue::parse(text);
    for (JsonValue& performer : expected["positionData"]) {
        for (JsonValue& set : performer["sets"]) {
            // Erasing by key returns how many members went, so this also proves that each set was
            // written with its "dots" and that the reader had something to skip.
            ASSERT_EQ(set.erase("dots"), 1u);
        }
    }
    const JsonShapeReader::Shape& shape = DrillJson::ShapeOf(DrillJson::Content::Drill);
    JsonShapeReader reader(shape, "a drill", cdz::files::FileLimits::kMostJsonValues);
    JsonValue document;
    std::vector<wxString> errors;
    ASSERT_TRUE(reader.Read(text, document, errors));
    EXPECT_EQ(document.dump(1, '\t'), expected.dump(1, '\t'));

    // The first, roomy reading tells the exact number of values, N. A budget of N is therefore
    // just enough, and the second reader gets N - 1.
    const long long values = reader.GetValuesRead();
    JsonShapeReader tight(shape, "a drill", values - 1);
    EXPECT_FALSE(tight.Read(text, document, errors));
    EXPECT_EQ(errors.back(), wxString::Format("the document holds more than %lld values, where a drill holds at most %lld",
                                              values - 1, values - 1));
    // The value that breaks the budget is counted before it is refused, so the count ends at N and
    // not at N - 1.
    EXPECT_EQ(tight.GetValuesRead(), values);
}

// Well-formed JSON that holds no drill would replace the open drill by an empty one.
TEST_F(DrillJsonTest, ADocumentOfNeitherSetsNorPerformersIsNoDrill) {
    // Empty lists count the same as missing ones. All three texts parse, so the refusal has to
    // come from Check, and a caller that skipped it would apply an empty drill.
    for (const char* text : {"{}", "{\"productionData\": {\"name\": \"Fall\"}, \"canvas\": {}}",
                             "{\"setData\": [], \"performers\": []}"}) {
        JsonValue document;
        std::vector<wxString> errors;
        ASSERT_TRUE(DrillJson::Parse(text, document, errors)) << text;
        EXPECT_FALSE(DrillJson::Check(document, errors)) << text;
        EXPECT_EQ(errors, std::vector<wxString>{"/: the document holds no sets and no performers: it is not a drill"})
            << text;
    }
    // Sets without performers are a drill still being begun.
    JsonValue document;
    std::vector<wxString> errors;
    ASSERT_TRUE(DrillJson::Parse(R"({"setData": [{"tempo": 120, "subsets": [{"counts": 8}]}]})", document, errors));
    EXPECT_TRUE(DrillJson::Check(document, errors));
}

// The members their readers can do without are left to their defaults; what places the
// performers is not: without it each stood at the field's centre in every set.
TEST_F(DrillJsonTest, ADocumentThatCannotPlaceItsPerformersIsRefusedNamingTheMember) {
    cdz::test::BuildDrill(2, 3);
    const JsonValue exported = DrillJson::Emit(ProductionInfo());
    struct Case {
        std::function<void(JsonValue&)> spoil;
        const char* says;  // null: the document is imported
    };
    // The built drill has 3 performers and 2 sets, which is where the numbers in the messages come
    // from. Performers and positions may be missing together, but performers without positions are
    // refused. The sets of each performer must match the drill's one for one: erasing one of 2
    // leaves 1 entry, appending a copy makes 3, and both are refused.
    for (const Case& c : {
             Case{[](JsonValue& d) {
                      for (const char* member : {"productionData", "canvas", "gridNames"}) d.erase(member);
                  },
                  nullptr},
             Case{[](JsonValue& d) {
                      d.erase("performers");
                      d.erase("positionData");
                  },
                  nullptr},
             Case{[](JsonValue& d) { d.erase("positionData"); },
                  "/positionData: missing; 3 performers have no positions"},
             Case{[](JsonValue& d) { d.erase("setData"); },
                  "/setData: missing; the positions of 3 performers are given set by set"},
             Case{[](JsonValue& d) { d["setData"] = JsonValue::array(); },
                  "/setData: no sets; the positions of 3 performers are given set by set"},
             Case{[](JsonValue& d) { d["positionData"][1].erase("sets"); },
                  "/positionData/1/sets: missing; the performer has no positions"},
             Case{[](JsonValue& d) { d["positionData"][2]["sets"].erase(1); },
                  "/positionData/2/sets: 1 entries for 2 sets"},
             Case{[](JsonValue& d) { d["positionData"][0]["sets"].push_back(d["positionData"][0]["sets"][0]); },
                  "/positionData/0/sets: 3 entries for 2 sets"}}) {
        JsonValue spoilt = exported;
        c.spoil(spoilt);
        std::vector<wxString> errors;
        const bool accepted = DrillJson::Check(spoilt, errors);
        if (c.says == nullptr) {
            EXPECT_TRUE(accepted) << (errors.empty() ? wxString() : errors.front());
            continue;
        }
        EXPECT_FALSE(accepted) << c.says;
        // The whole list is compared, so a missing member must yield this one message and no
        // follow-up errors about what depended on it.
        EXPECT_EQ(errors, std::vector<wxString>{c.says});
    }
}

// Handles the user dragged stay where they were put: an import smoothed every curve it
// read, and a second export differed from the first.
TEST_F(DrillJsonTest, HandlesPlacedByHandComeBackFromAnExportedFile) {
    cdz::test::BuildDrill(2, 3);
    const std::shared_ptr<Performer> performer = PerformerListSingleton::GetPerformerList()[1];
    // The curve is laid out from where the performer already stands at the start of set 2, so the
    // walk stays joined to set 1.
    const VECTOR3 start = performer->GetPositionAt(2, 0);
    auto curve = std::make_shared<Bezier>(
        3, std::vector<VECTOR3>{start, start + VECTOR3(4, 3, 0), start + VECTOR3(8, 0, 0)});
    curve->SetAllSegmentTypes(3);
    // The two moves put points at offsets (1, 7) and (9, -5) from the start, far from the even
    // arch through (4, 3) and (8, 0), so smoothing on import would visibly change the path.
    curve->MovePickedPoint(3, {1, 0, 1}, start + VECTOR3(1, 7, 0), true);
    curve->MovePickedPoint(3, {1, 1, 1}, start + VECTOR3(9, -5, 0), true);
    // Replaces the path of the first subset of set 2. It has to happen before the walk is sampled
    // and the file is written, so that both hold the edited curve.
    performer->SetPathForSubset(2, curve, 0);
    const Walk before = WalkEverywhere();
    ProductionInfo production;
    // Given without an extension on purpose: WriteFile changes this variable to the name it really
    // wrote, and the reads below rely on that.
    wxString path = wxString::FromUTF8(home) + "/drill";
    wxString error;
    ASSERT_TRUE(DrillJson::WriteFile(path, DrillJson::Emit(production), error)) << error;
    const std::string first = cdz::test::ReadAll(path.ToStdString());

    Fresh();
    JsonValue document;
    std::vector<wxString> errors;
    // Check runs only when the file could be read, as a failed read leaves nothing worth judging.
    ASSERT_TRUE(DrillJson::ReadFile(path, document, errors) && DrillJson::Check(document, errors));
    ProductionInfo imported;
    imported.Clear();
    DrillJson::Apply(document, imported);
    wxString again = wxString::FromUTF8(home) + "/again.json";
    ASSERT_TRUE(DrillJson::WriteFile(again, DrillJson::Emit(imported), error)) << error;
    // Every performer's moves and their copy ("dots") are written again as they were.
    auto positions = [](const std::string& text) { return DrillJson::ToText(JsonValue::parse(text)["positionData"]); };
    // Only the positions are compared, each parsed and written out again the same way, so
    // differences elsewhere in the files do not matter.
    cdz::test::ExpectSameText(positions(cdz::test::ReadAll(again.ToStdString())), positions(first));
    const Walk after = WalkEverywhere();
    ASSERT_EQ(after.points.size(), before.points.size());
    for (size_t i = 0; i < before.points.size(); ++i) {
        EXPECT_NEAR(after.points[i][0], before.points[i][0], 1e-4) << i;
        EXPECT_NEAR(after.points[i][1], before.points[i][1], 1e-4) << i;
    }
}

// A file larger than any drill's JSON is refused by its size: reading a huge one took
// more than twice its size in memory before the parser gave up.
TEST_F(DrillJsonTest, AFileLargerThanAnyDrillIsRefusedBeforeItIsRead) {
    const std::string path = home + "/huge.json";
    // Sparse: as long as the limit says, without taking the disk.
    { std::ofstream(path) << "{"; }
    // One byte past the limit is the smallest size that must be refused. What follows the brace is
    // zero bytes and no JSON, so a message about the size, not about syntax, shows that the size
    // was looked at first.
    std::filesystem::resize_file(path, cdz::files::FileLimits::kMostJsonBytes + 1);
    JsonValue document;
    std::vector<wxString> errors;
    EXPECT_FALSE(DrillJson::ReadFile(wxString::FromUTF8(path), document, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              wxString::Format("the file is %lld bytes long, where a drill in JSON is at most %lld bytes",
                               cdz::files::FileLimits::kMostJsonBytes + 1, cdz::files::FileLimits::kMostJsonBytes));
    std::filesystem::remove(path);

    // One within the limit is read and parsed as before.
    { std::ofstream(path) << "{\"setData\": []}"; }
    // The refusal above left its message here, and the check for no errors below needs an empty
    // list.
    errors.clear();
    EXPECT_TRUE(DrillJson::ReadFile(wxString::FromUTF8(path), document, errors));
    EXPECT_TRUE(errors.empty());
}

// A text of half a gigabyte (a name, a note) was built whole, four times over in memory,
// and accepted. A text longer than any a drill or ensemble holds is refused as it is read,
// by its path (a fault before it is named instead); quotes in comments and escaped ones
// start and end no text.
TEST_F(DrillJsonTest, ATextLongerThanAnyDocumentHoldsIsRefusedAsItIsRead) {
    const long long most = cdz::files::FileLimits::kMostJsonTextBytes;
    // Exactly at the limit, which is still accepted; the one-byte-longer text below is the first
    // to be refused.
    const std::string longest(most, 'x');
    const std::string over = longest + "x";
    // Blank space longer than the limit, placed outside any text. It is harmless unless the reader
    // has lost track of which quotes open and close a text, in which case the spaces count as text
    // and the document is wrongly refused.
    const std::string spaces(most + 1, ' ');
    struct Case {
        std::string text;
        DrillJson::Content content;
        std::string says;  // empty: read
    };
    // Starts with the colon so that a path can be put in front. An overlong member name cannot be
    // quoted in its own path, so that case expects the parent's path with an empty last part,
    // "/productionData/".
    const std::string refused = ": a text of more than " + std::to_string(most) + " bytes, where ";
    const Case cases[] = {
        {"{\"performers\": [{\"id\": \"" + over + "\"}]}", DrillJson::Content::Ensemble,
         "/performers/0/id" + refused + "an ensemble holds at most " + std::to_string(most)},
        {"{\"productionData\": {\"notes\": \"" + over + "\"}}", DrillJson::Content::Drill,
         "/productionData/notes" + refused + "a drill holds at most " + std::to_string(most)},
        {"{\"productionData\": {\"" + over + "\": 1}}", DrillJson::Content::Drill, "/productionData/" + refused},
        {"{\"productionData\": {\"name\": 1,, \"notes\": \"" + over + "\"}}", DrillJson::Content::Drill,
         "syntax error while parsing object key"},
        {"{\"productionData\": {\"notes\": \"" + longest + "\"}}", DrillJson::Content::Drill, ""},
        {"// a \"quote\n{\"productionData\": {}" + spaces + "}", DrillJson::Content::Drill, ""},
        {"/* a \"quote */{\"productionData\": {}" + spaces + "}", DrillJson::Content::Drill, ""},
        {"{\"productionData\": {\"name\": \"a\\\"b\\\\\"}" + spaces + "}", DrillJson::Content::Drill, ""},
    };
    for (const Case& c : cases) {
        // Accepted cases have no message to label them, so the first 40 characters of the text
        // serve; printing it whole would flood the output.
        SCOPED_TRACE(c.says.empty() ? c.text.substr(0, 40) : c.says);
        JsonValue document;
        std::vector<wxString> errors;
        EXPECT_EQ(DrillJson::Parse(c.text, document, errors, c.content), c.says.empty());
        if (!c.says.empty()) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].Contains(c.says)) << errors[0];
            EXPECT_TRUE(document.is_null());
        }
    }
}

TEST_F(DrillJsonTest, SavedPathsGetTheirExtensionUnlessItIsExactlyJson) {
    ProductionInfo production;
    // The comparison is case-sensitive, so "drill.JSON" gains a second extension. The third name
    // leads to the same file as the first, so writing must also succeed over an existing file.
    for (const auto& [typed, written] : std::vector<std::pair<std::string, std::string>>{
             {"drill", "drill.json"}, {"drill.JSON", "drill.JSON.json"}, {"drill.json", "drill.json"}}) {
        wxString path = wxString::FromUTF8(home + "/" + typed);
        wxString error;
        ASSERT_TRUE(DrillJson::WriteFile(path, DrillJson::Emit(production), error));
        // The caller's path is updated in place to the name written, which lets the user be shown
        // the real file.
        EXPECT_EQ(path, wxString::FromUTF8(home + "/" + written));
        EXPECT_TRUE(wxFileExists(path));
    }
}

// The ensemble file keeps what describes each performer; loading keeps musicians and guard.
TEST_F(DrillJsonTest, EnsembleListsMusiciansAndGuardByInstrument) {
    cdz::test::BuildDrill(1, 3);
    auto& performers = PerformerListSingleton::GetPerformerList();
    performers[0]->SetInstrument("Snare");
    performers[1]->SetInstrument("Flag");
    performers[2]->SetInstrument("Snare");
    // Makes the second Snare a prop, so the ensemble file and the list loaded from it differ: the
    // file has 3 entries, while the Snare group keeps only the first performer.
    performers[2]->SetIsProp(true);
    JsonValue document = JsonValue::object();
    // The caller supplies the type; EmitEnsembleJson adds the performers to the object it is
    // given.
    document["type"] = "CadenziaEnsemble";
    PerformerListSingleton::GetInstance()->EmitEnsembleJson(document);
    ASSERT_EQ(document["performers"].size(), 3u);
    EXPECT_EQ(document["performers"][2]["type"], "prop");
    // The marker is written without its extension, although the performer's marker image is
    // "X3.png".
    EXPECT_EQ(document["performers"][0]["marker"], "X3");

    PerformerMetadataList list;
    list.Parse(document);
    ASSERT_NE(list.GetForInstrument("Snare"), nullptr);
    EXPECT_EQ(list.GetForInstrument("Snare")->size(), 1u);
    EXPECT_EQ(list.GetForInstrument("Snare")->front().id, "1");
    // The flag argument picks the map: true for musicians, false for guard.
    EXPECT_EQ(list.GetGroupMap(false)["Flag"].size(), 1u);
    // An unknown instrument gives null, not an empty list, so callers must test the pointer before
    // using it.
    EXPECT_EQ(list.GetForInstrument("Tuba"), nullptr);
}

TEST_F(DrillJsonTest, MetadataTakesMembersAsTextAndSkipsOtherTypes) {
    // Each entry probes one rule: a number becomes the text "12", a null becomes empty text,
    // "Guard" with a capital is not a known type, a guard without an instrument is filed under the
    // empty name, and the bare 7 is skipped without stopping the rest.
    const JsonValue root = JsonValue::parse(R"({"performers": [
        {"type": "musician", "instrument": "Snare", "chair": "1st", "name": 12},
        {"type": "musician", "instrument": "Snare", "name": null},
        {"type": "Guard", "instrument": "Flag"},
        {"type": "guard"},
        {"type": "guard", "instrument": "Snare"},
        7]})");
    PerformerMetadataList list;
    list.Parse(root);
    // Parsing twice shows that the entries add up instead of replacing each other: 2 Snare
    // musicians become 4, and the 1 guard without an instrument becomes 2.
    list.Parse(root);
    const auto& snares = list.GetGroupMap(true)["Snare"];
    ASSERT_EQ(snares.size(), 4u);
    EXPECT_EQ(snares[0].name, "12");
    EXPECT_EQ(snares[0].chair, "1st");
    EXPECT_EQ(snares[1].name, "");
    // Uses count() because indexing with [] would create the group whose absence is being tested.
    EXPECT_EQ(list.GetGroupMap(false).count("Flag"), 0u);
    EXPECT_EQ(list.GetGroupMap(false)[""].size(), 2u);
    // An instrument in both maps answers from the musicians.
    EXPECT_EQ(list.GetForInstrument("Snare"), &list.GetGroupMap(true)["Snare"]);

    // The capture has to be in place before the parse below, whose only sign of trouble is a line
    // in the log.
    cdz::test::LogCapture log;
    PerformerMetadataList untouched;
    // A lone object in place of the array is refused as a whole, even though it would be a valid
    // entry, and the maps stay empty.
    untouched.Parse(JsonValue::parse(R"({"performers": {"type": "musician"}})"));
    EXPECT_TRUE(log.Contains("PerformerMetadataList::Parse: performers object must be an array"));
    EXPECT_TRUE(untouched.GetGroupMap(true).empty());
}

}  // namespace
