/*
 * Checks how the field settings snap points to the grid, switch field types, refuse bad values,
 * put positions into words, and survive the text archive and JSON. CustomCanvas builds a canvas
 * unlike the defaults that the archive and JSON tests share, and WithVersion makes its archive
 * claim another class version. The size and alignment setters and JSON count ten to one field
 * unit, while the getters for half sizes and alignments answer in field units, so a width of 300
 * reads back as a half width of 15.
 */
#include "foundation/FieldSettings.h"

#include "support/ArchiveRoundTrip.h"
#include "support/LogCapture.h"

#include <boost/archive/archive_exception.hpp>
#include <gtest/gtest.h>

#include <string>

using cdz::test::ArchiveOf;
using cdz::test::FromArchive;

namespace {

// The values differ from the defaults so that a field lost on the way shows up in a comparison.
FieldSettings CustomCanvas() {
    FieldSettings settings;
    settings.SetFieldType(FieldSettings::kCustom, false);
    settings.SetFieldSize(300.0f, 150.0f);
    settings.SetGridDistanceBetweenMajorLines(10.0f, FieldSettings::kAxisWidth);
    settings.SetGridDivisionsBetweenMajorLines(2, FieldSettings::kAxisDepth);
    settings.SetGridAlignWidth(5.0f);
    // 405 stands for the four slots 401 to 404, while 412 holds a colour itself, so both kinds of
    // id are covered.
    settings.SetColour(405, wxColour(10, 20, 30));
    settings.SetColour(412, wxColour(1, 2, 3));
    settings.SetUseFloorTexture(true);
    settings.SetFloorTextureName(wxString::FromUTF8("Böden/floor.png"));
    settings.SetFloorTexExtents(0.5f, 0.25f);
    settings.SetBorderWidth(7);
    settings.SetMarbleVariant(2);
    return settings;
}

// Replaces the class version of the settings record (the archive's fourth number).
std::string WithVersion(std::string text, int version) {
    // A text archive opens with the length of its signature, the signature and the library's
    // archive version; the record's own preamble follows, here 0 and class version 10. A new class
    // version changes this constant.
    const std::string header = "22 serialization::archive 18 0 10 ";
    // EXPECT and not ASSERT, since a failing ASSERT returns without a value and so compiles only
    // in a void function.
    EXPECT_EQ(text.compare(0, header.size(), header), 0) << text.substr(0, 40);
    return "22 serialization::archive 18 0 " + std::to_string(version) + " " + text.substr(header.size());
}

}  // namespace

struct SnapCase {
    int snapType;
    float x, expected;
};
class FieldSnapping : public ::testing::TestWithParam<SnapCase> {};

// The third coordinate goes in as 2 and comes out as 0 for the snapping types; 416 leaves the
// whole point as it is.
TEST_P(FieldSnapping, RoundsToTheNearestStepAndHalfStepsDown) {
    const SnapCase c = GetParam();
    FieldSettings settings;
    settings.SetSnapType(c.snapType);
    const VECTOR3 snapped = settings.SnapToGrid(VECTOR3(c.x, 0.0f, 2.0f));
    EXPECT_FLOAT_EQ(snapped[0], c.expected);
    EXPECT_EQ(snapped[2], c.snapType == 416 ? 2.0f : 0.0f);
}

// The default major distance of 7.5 is 0.75 field units, and 4 divisions make a step of 0.1875 for
// 413. 0.28125 is exactly 1.5 steps and goes to 1, 0.29 is past the half and goes to 2, and the
// negative cases mirror this, so a half goes towards zero. The step halves for 414 and again for
// 415: 0.14 is 1.49 steps of 0.09375 and 0.03 is 0.64 steps of 0.046875, and both land on 1.
INSTANTIATE_TEST_SUITE_P(StepsOfTheDefaultGrid, FieldSnapping,
                         ::testing::Values(SnapCase{413, 0.28125f, 0.1875f}, SnapCase{413, 0.29f, 0.375f},
                                           SnapCase{413, -0.28125f, -0.1875f}, SnapCase{413, -0.29f, -0.375f},
                                           SnapCase{414, 0.14f, 0.09375f}, SnapCase{415, 0.03f, 0.046875f},
                                           SnapCase{416, 0.29f, 0.29f}));

TEST(FieldSettings, SnappingFollowsTheAlignmentAndIgnoresAnAxisWithoutDivisions) {
    FieldSettings settings;
    settings.SetGridAlignWidth(1.0f);  // 0.1 field units
    settings.SetGridDivisionsBetweenMajorLines(0, FieldSettings::kAxisDepth);
    settings.SetGridAlignDepth(-3.0f);
    const VECTOR3 snapped = settings.SnapToGrid(VECTOR3(0.3f, 1.234f, 0.0f));
    // Steps are counted from the alignment: 0.3 - 0.1 = 0.2 is 1.07 steps, so the point lands one
    // step past 0.1.
    EXPECT_FLOAT_EQ(snapped[0], 0.1f + 0.1875f);
    // Without divisions there is no step to round to, and the coordinate falls on the alignment
    // itself, -3 / 10 = -0.3.
    EXPECT_FLOAT_EQ(snapped[1], -0.3f);

    settings.SetSnapEnabled(false);
    EXPECT_EQ(settings.SnapToGrid(VECTOR3(0.3f, 1.234f, 2.0f)), VECTOR3(0.3f, 1.234f, 2.0f));
}

TEST(FieldSettings, FieldTypesSetTheirSizeHashAndGrid) {
    FieldSettings settings;
    settings.SetGridDistanceBetweenMajorLines(10.0f, FieldSettings::kAxisWidth);
    settings.SetCanvasName("mine.cnv");

    // The calls below share this variable, so the false after the second call must have been
    // written by that call, over the true of the first.
    bool skybox = false;
    settings.SetFieldType(FieldSettings::kCustom, true, &skybox);
    EXPECT_TRUE(skybox);
    EXPECT_EQ(settings.GetDepthAlignType(), FieldSettings::kAlignFront);
    EXPECT_FLOAT_EQ(settings.GetAlignment(1), -8.0f);
    EXPECT_EQ(settings.GetMajorDistance(0), 10.0f) << "a custom canvas keeps its grid";

    // 422 never resets the grid, the other football types do when asked.
    settings.SetFieldType(FieldSettings::kWideFootball, true, &skybox);
    EXPECT_FALSE(skybox) << "only leaving the custom canvas changes the surroundings";
    EXPECT_FLOAT_EQ(settings.GetHalfWidth(), 19.5f);
    EXPECT_FLOAT_EQ(settings.GetHalfDepth(), 9.75f);
    EXPECT_FLOAT_EQ(settings.GetHashOffset(), 2.55f);
    EXPECT_EQ(settings.GetMajorDistance(0), 10.0f);

    // Goes back to custom without a grid reset, so the major distance is still 10 and its drop to
    // 7.5 can only come from the college type.
    settings.SetFieldType(FieldSettings::kCustom, false);
    settings.SetFieldType(FieldSettings::kCollegeFootball, true, &skybox);
    EXPECT_TRUE(skybox);
    EXPECT_EQ(settings.GetMajorDistance(0), 7.5f);
    EXPECT_EQ(settings.GetDivisions(1), 4);
    EXPECT_EQ(settings.GetCanvasName(), "NONE");
    EXPECT_FLOAT_EQ(settings.GetHalfWidth(), 18.0f);

    cdz::test::LogCapture log;
    EXPECT_FALSE(settings.SetFieldType(500, true));
    EXPECT_EQ(settings.GetFieldType(), 500) << "an unknown type is kept, as stored";
    EXPECT_TRUE(log.Contains("DEFAULTED, INVALID TYPE"));
}

TEST(FieldSettings, SettersRefuseSizesAndDistancesThatLeaveNoGrid) {
    FieldSettings settings;
    cdz::test::LogCapture log;
    // A size of -1 leaves that side as it was, so only the depth changes, 200 / 20 = 10. The 0 and
    // -5 below are refused, and then neither side is taken: the 300 beside -5 does not get
    // through.
    EXPECT_TRUE(settings.SetFieldSize(-1.0f, 200.0f));
    EXPECT_FLOAT_EQ(settings.GetHalfWidth(), 18.0f);
    EXPECT_FLOAT_EQ(settings.GetHalfDepth(), 10.0f);

    EXPECT_FALSE(settings.SetFieldSize(0.0f, 100.0f));
    EXPECT_FALSE(settings.SetFieldSize(300.0f, -5.0f));
    EXPECT_FALSE(settings.SetGridDistanceBetweenMajorLines(0.0f, FieldSettings::kAxisWidth));
    EXPECT_FALSE(settings.SetGridDistanceBetweenMajorLines(-7.5f, FieldSettings::kAxisDepth));
    EXPECT_FALSE(settings.SetGridDivisionsBetweenMajorLines(-1, FieldSettings::kAxisDepth));
    EXPECT_FALSE(settings.SetGridDivisionsBetweenMajorLines(4, 15)) << "not an axis";
    EXPECT_FALSE(settings.SetGridDistanceBetweenMajorLinesByDivisions(-2, FieldSettings::kAxisWidth));
    // Seven calls above are refused but six errors are expected, so at least one refusal shows
    // only in the return value.
    EXPECT_EQ(log.Count(wxLOG_Error), 6);
    EXPECT_FLOAT_EQ(settings.GetHalfWidth(), 18.0f);
    EXPECT_FLOAT_EQ(settings.GetHalfDepth(), 10.0f);
    EXPECT_EQ(settings.GetMajorDistance(0), 7.5f);
    EXPECT_EQ(settings.GetDivisions(1), 4);

    // No count means one major step across the whole field.
    EXPECT_TRUE(settings.SetGridDistanceBetweenMajorLinesByDivisions(0, FieldSettings::kAxisWidth));
    EXPECT_FLOAT_EQ(settings.GetMajorDistance(0), 360.0f);
}

TEST(FieldSettings, ColourIdsSetTheirSlots) {
    FieldSettings settings;
    // The alpha of 12 is not kept: the four slots come back opaque.
    settings.SetColour(405, wxColour(255, 0, 0, 12));
    for (int id : {401, 402, 403, 404}) {
        EXPECT_EQ(settings.GetColour(id), wxColour(255, 0, 0, 255)) << id;
    }
    EXPECT_FALSE(settings.GetColour(405).IsOk());
    EXPECT_EQ(settings.GetColour(409), wxColour(114, 127, 30)) << "the base keeps its default, truncated";
    // The result alone does not tell whether a colour was stored: 413 gives false and yet returns
    // the new colour afterwards.
    EXPECT_FALSE(settings.SetColour(413, wxColour(1, 2, 3)));
    EXPECT_EQ(settings.GetColour(413), wxColour(1, 2, 3));
    EXPECT_FALSE(settings.SetColour(999, wxColour(1, 2, 3)));
}

TEST(FieldSettings, ReadsAFootballPointInWords) {
    FieldSettings settings;
    settings.SetDefaults();
    wxString depth;
    EXPECT_EQ(settings.GetReadableFootballPosition(VECTOR3(0, 0, 0), depth, false), "On 50 ");
    EXPECT_EQ(depth, "10.75 In Front Back Hash");
    // Just past the middle between the 45 and the 40 on the left: the 40, inside.
    EXPECT_EQ(settings.GetReadableFootballPosition(VECTOR3(-2.3f, -8.0f, 0), depth, false),
              "3.75 Inside 40 Stage Right");
    EXPECT_EQ(depth, "On Front Sideline");
    settings.GetReadableFootballPosition(VECTOR3(0, -9.0f, 0), depth, true);
    EXPECT_EQ(depth, "5.25 F FS");
}

// Comparing the two archives covers each stored field at once, and the getters then show that no
// value was lost in the same way twice.
TEST(FieldSettingsArchive, RoundTripKeepsEveryStoredValueAndTheBytes) {
    const FieldSettings custom = CustomCanvas();
    const std::string text = ArchiveOf(custom);
    const FieldSettings read = FromArchive<FieldSettings>(text);
    EXPECT_EQ(ArchiveOf(read), text);
    EXPECT_EQ(read.GetFieldType(), FieldSettings::kCustom);
    EXPECT_FLOAT_EQ(read.GetHalfWidth(), 15.0f);
    EXPECT_EQ(read.GetColour(402), wxColour(10, 20, 30));
    EXPECT_EQ(read.GetColour(412), wxColour(1, 2, 3));
    EXPECT_EQ(read.GetFloorTextureName(), wxString::FromUTF8("Böden/floor.png"));
    EXPECT_EQ(read.GetWidthAlignType(), FieldSettings::kAlignCustomWidth);
    EXPECT_EQ(read.GetBorderWidth(), 7);
    EXPECT_NE(read.GetBullPen(), custom.GetBullPen()) << "the record brings its own pen";
    EXPECT_NE(text.find("rgb(1, 2, 3)"), std::string::npos);
}

// A football type decides its own size and hash offset on loading: 3 by 2 and 1.0 are set, and the
// college values 18, 8 and 2 come out. A custom canvas keeps its size, as the round trip above
// shows.
TEST(FieldSettingsArchive, AFootballRecordTakesTheSizeOfItsType) {
    FieldSettings college;
    college.SetHalfSize(3.0f, 2.0f);
    college.SetHashOffset(1.0f);
    const FieldSettings read = FromArchive<FieldSettings>(ArchiveOf(college));
    EXPECT_FLOAT_EQ(read.GetHalfWidth(), 18.0f);
    EXPECT_FLOAT_EQ(read.GetHalfDepth(), 8.0f);
    EXPECT_FLOAT_EQ(read.GetHashOffset(), 2.0f);
}

TEST(FieldSettingsArchive, OldRecordsDeriveTheAlignmentsTheyLack) {
    // Versions 7 to 9 hold a flag where version 10 has the width alignment and its type.
    FieldSettings settings = CustomCanvas();
    settings.SetGridAlignWidthType(FieldSettings::kAlignLeft);
    std::string text = WithVersion(ArchiveOf(settings), 9);
    // The width alignment -15 and its type 0 become the flag 0 ("left").
    const std::string v10 = " -1.500000000e+01 0 ";
    const auto at = text.find(v10);
    // Replacing at npos would throw, so a changed layout stops the test here with the archive in
    // the message.
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, v10.size(), " 0 ");
    const FieldSettings read = FromArchive<FieldSettings>(text);
    EXPECT_EQ(read.GetWidthAlignType(), FieldSettings::kAlignLeft);
    EXPECT_FLOAT_EQ(read.GetAlignment(0), -15.0f);
    EXPECT_EQ(read.GetBorderWidth(), 7);
}

// Loading is all or nothing: the archive of the settings must be the same before and after a load
// that throws.
TEST(FieldSettingsArchive, DamagedOrNewerRecordsLeaveTheSettingsAsTheyWere) {
    const std::string text = ArchiveOf(CustomCanvas());
    struct Case {
        const char* what;
        std::string text;
    };
    std::string zeroSize = text;
    // 15 is the half width. The call replaces 18 of the 19 matched characters, which leaves a
    // second blank that the stream skips. If the pattern is missing, replace throws
    // std::out_of_range, so undamaged text is not tested by mistake.
    zeroSize.replace(zeroSize.find(" 2 1.500000000e+01 "), 18, " 2 0 ");
    std::string zeroDistance = text;
    zeroDistance.replace(zeroDistance.find(" 2 1.000000000e+01 "), 18, " 2 0 ");
    const Case cases[] = {{"truncated", text.substr(0, text.size() / 2)},
                          {"newer", WithVersion(text, 11)},
                          {"zero size", zeroSize},
                          {"zero distance", zeroDistance},
                          {"foreign", "22 serialization::archive 18 0 10 hello"}};
    for (const Case& c : cases) {
        FieldSettings settings;
        settings.SetDefaults();
        const std::string before = ArchiveOf(settings);
        std::istringstream in(c.text);
        EXPECT_THROW(
            {
                cdz::files::CheckedTextIArchive ia(in);
                ia >> settings;
            },
            boost::archive::archive_exception)
            << c.what;
        EXPECT_EQ(ArchiveOf(settings), before) << c.what;
    }
}

TEST(FieldSettingsJson, FootballFieldRoundTripsWithoutNumbering) {
    FieldSettings college;
    college.SetDefaults();
    JsonValue root = JsonValue::object();
    // EmitJson adds the canvas under the root it is given, while ConvertJson takes the canvas
    // object itself.
    college.EmitJson(root);
    EXPECT_EQ(root["canvas"]["size"].dump(), "[360.0,160.0]");
    EXPECT_EQ(root["canvas"]["type"], "collegeFootball");
    EXPECT_FALSE(root["canvas"]["grid"]["widthDivision"].contains("numbering"));
    EXPECT_EQ(root["canvas"]["grid"]["depthDivision"]["alignment"], -80.0);

    // NFL read into a college field: only the type changes, not the hash.
    root["canvas"]["type"] = "NFLFootball";
    root["canvas"]["size"] = JsonValue::parse("[300, 150]");
    root["canvas"]["grid"]["widthDivision"]["alignment"] = 5;
    FieldSettings read;
    read.SetDefaults();
    ASSERT_TRUE(read.ConvertJson(root["canvas"]));
    EXPECT_EQ(read.GetFieldType(), FieldSettings::kNFLFootball);
    EXPECT_FLOAT_EQ(read.GetHashOffset(), 2.0f);
    EXPECT_FLOAT_EQ(read.GetHalfWidth(), 15.0f);
    EXPECT_FLOAT_EQ(read.GetHalfDepth(), 7.5f);
    EXPECT_FLOAT_EQ(read.GetAlignment(0), 0.5f);
    JsonValue again = JsonValue::object();
    read.EmitJson(again);
    // 0.5 field units come back as exactly 5.0, so the change of units leaves no rounding digits
    // in the output.
    EXPECT_EQ(again["canvas"]["grid"]["widthDivision"]["alignment"].dump(), "5.0");
}

TEST(FieldSettingsJson, CustomCanvasKeepsEachAxisNumbering) {
    FieldSettings custom = CustomCanvas();
    // The numbering sides count the other way round from the axis getters: side 1 belongs to the
    // width and side 0 to the depth, while GetMajorDistance(0) is the width.
    custom.GetNumbering().GetSide(1)->ConvertJson(JsonValue::parse(R"({"type": "numbers", "center": true,
        "startingValue": 50, "increment": 5, "ascending": false})"));
    custom.GetNumbering().GetSide(0)->ConvertJson(JsonValue::parse(R"({"type": "letters"})"));
    JsonValue root = JsonValue::object();
    custom.EmitJson(root);
    const JsonValue& grid = root["canvas"]["grid"];
    // Letters write no starting value, increment or direction, and the keys keep the order in
    // which they were written.
    EXPECT_EQ(grid["depthDivision"]["numbering"].dump(), R"({"type":"letters","center":false})");
    EXPECT_EQ(grid["widthDivision"]["numbering"].dump(),
              R"({"type":"numbers","center":true,"startingValue":50,"increment":5,"ascending":false})");

    FieldSettings read;
    ASSERT_TRUE(read.ConvertJson(root["canvas"]));
    EXPECT_EQ(read.GetNumbering(), custom.GetNumbering());

    // The wide football field has no name of its own.
    FieldSettings wide;
    wide.SetFieldType(FieldSettings::kWideFootball, false);
    JsonValue wideRoot = JsonValue::object();
    wide.EmitJson(wideRoot);
    ASSERT_TRUE(read.ConvertJson(wideRoot["canvas"]));
    EXPECT_EQ(read.GetFieldType(), FieldSettings::kCustom);
}

// A refused canvas logs one error and changes nothing. The last text has a good size and a bad
// division count, and still the half width stays 18, so the size is not taken before the grid has
// passed.
TEST(FieldSettingsJson, ACanvasWithoutSizeOrGridIsRefused) {
    for (const char* text : {R"({"type": "custom"})", R"({"size": [300, 150], "grid": {}})", "[1, 2]",
                             R"({"size": [300, 150], "grid": {"widthDivision": {"majorDistance": 5,
                                 "minorDivisions": -4}, "depthDivision": {"majorDistance": 5}}})"}) {
        FieldSettings settings;
        settings.SetDefaults();
        cdz::test::LogCapture log;
        EXPECT_FALSE(settings.ConvertJson(JsonValue::parse(text))) << text;
        EXPECT_EQ(log.Count(wxLOG_Error), 1) << text;
        EXPECT_EQ(settings.GetFieldType(), FieldSettings::kCollegeFootball);
        EXPECT_FLOAT_EQ(settings.GetHalfWidth(), 18.0f);
    }
}

TEST(CanvasGridNumbering, ReadsTypesExactlyAndKeepsLetterSettings) {
    CanvasGridNumberingSide side(CanvasGridNumberingSide::kLetters, false, 7, 3, false);
    // The 1 given here does not replace the 7, since letters pass over the number keys.
    side.ConvertJson(JsonValue::parse(R"({"type": "letters", "center": true, "startingValue": 1})"));
    EXPECT_EQ(side.GetType(), CanvasGridNumberingSide::kLetters);
    EXPECT_TRUE(side.IsCenter());
    EXPECT_EQ(side.GetStartingValue(), 7) << "letters keep their number settings";
    // Type names are case sensitive: Letters is unknown and falls back to numbers, and the absent
    // keys then put the centre flag and the starting value back to false and 0.
    side.ConvertJson(JsonValue::parse(R"({"type": "Letters"})"));
    EXPECT_EQ(side.GetTypeName(), "numbers");
    EXPECT_FALSE(side.IsCenter());
    EXPECT_EQ(side.GetStartingValue(), 0);
}
