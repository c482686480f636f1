/*
 * Tests the eight kinds of count event by themselves: type numbers and keys, copying, comparing,
 * and the two stored forms, JSON and text archive. A table of filled events drives the checks that
 * hold for every kind, while single tests fix what happens to missing, unknown or wrongly typed
 * JSON values. Literal archive texts fix the stored format and the reading of older record
 * versions. Events mostly pass through CountEvent pointers, as in a drill, so saving, loading and
 * copying must keep the derived class. Equipment is stored in JSON by name, and the tests that
 * depend on names set up a fake view with an equipment list.
 */
#include "motion/CEAngleLowerBody.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "motion/CEAngleUpperBody.h"
#include "motion/CEAnimation.h"
#include "motion/CEEquipmentChange.h"
#include "motion/CEEquipmentTexture.h"
#include "motion/CEInstrumentPose.h"
#include "motion/CEMarchingTechnique.h"
#include "motion/CEUniformChange.h"
#include "motion/CountControl.h"
#include "support/FakeWindowSide.h"

#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

std::string SaveEventArchive(const CountEvent* event) {
    std::ostringstream out;
    {
        // The archive is destroyed before the stream is read, so that anything it still writes at
        // its end is part of the text.
        cdz::files::TextOArchive ar(out);
        ar << event;
    }
    return out.str();
}

// The text must have been written from a CountEvent pointer, since the class name in it decides
// which kind is created. The loaded event belongs to the caller.
std::unique_ptr<CountEvent> LoadEventArchive(const std::string& text) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ar(in);
    CountEvent* event = nullptr;
    ar >> event;
    return std::unique_ptr<CountEvent>(event);
}

// EmitJson adds an entry under the kind's key to the object it is given, so events of different
// kinds can share one object.
JsonValue EventJson(const CountEvent& event) {
    JsonValue json = JsonValue::object();
    event.EmitJson(json);
    return json;
}

// Every field of the kind appears in its JSON; the base part is compared on its own.
void ExpectSameEvent(const CountEvent& expected, const CountEvent& actual) {
    // With references to a polymorphic class typeid gives the class of the object itself, so an
    // event restored as another kind fails here. Propagate is compared directly because most kinds
    // leave it out of their JSON.
    EXPECT_EQ(typeid(expected), typeid(actual));
    EXPECT_EQ(expected.GetType(), actual.GetType());
    EXPECT_EQ(expected.GetDelay(), actual.GetDelay());
    EXPECT_EQ(expected.GetPropagate(), actual.GetPropagate());
    EXPECT_EQ(EventJson(expected).dump(), EventJson(actual).dump());
}

struct KindCase {
    // Must be the class name without its CE, because the archive test puts CE in front and
    // searches the text for the result.
    const char* name;
    int type;
    const char* key;
    // Every call creates a new event, which the caller has to own.
    std::function<CountEvent*()> make;  // a filled event with a delay of 1.5 counts
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Type 1703 does not occur, and two keys do not follow the class name: animationEvent and
// equipmentPose. The numbers 135.5, -45.25, 0.75 and 1.5 are exact as floats, so they come back
// unchanged from text. In JSON 21 appears as side2, 1712 as pop and 1722 as bicycle. The accented
// letters make the byte length of a text differ from its number of characters.
const KindCase kKindCases[] = {
    {"AngleUpperBody", 1700, "angleUpperBody", [] { return new CEAngleUpperBody(135.5f, 21, 1.5f); }},
    {"AngleLowerBody", 1701, "angleLowerBody", [] { return new CEAngleLowerBody(-45.25f, 1.5f); }},
    {"EquipmentChange", 1702, "equipmentChange", [] { return new CEEquipmentChange(12, 1.5f); }},
    {"Animation", 1704, "animationEvent",
     [] { return new CEAnimation(1.5f, wxString::FromUTF8("Horns Up \u00e9"), 0.75f, false); }},
    {"InstrumentPose", 1705, "equipmentPose",
     [] { return new CEInstrumentPose(1712, 1.5f, wxString::FromUTF8("Pop \u00fc"), false); }},
    {"MarchingTechnique", 1706, "marchingTechnique",
     [] {
         auto* event = new CEMarchingTechnique(1722);
         event->SetDelay(1.5f);
         return event;
     }},
    {"UniformChange", 1707, "uniformChange", [] { return new CEUniformChange("Winter Coats \u00f6", 1.5f); }},
    {"EquipmentTexture", 1708, "equipmentTexture",
     [] { return new CEEquipmentTexture(wxString::FromUTF8("Silk Bl\u00e9"), 1, 1.5f); }},
};

class CountEventKinds : public ::testing::TestWithParam<KindCase> {
protected:
    // The equipment event holds 12, which must have a name here to survive JSON. The second entry
    // makes sure that the number is found by its name and not by taking the first one.
    void SetUp() override { _view.equipment = {{11, "Flag"}, {12, "Snare"}}; }
    cdz::test::FakeFieldView _view;
};

// The number and the key have to agree in the event, in the lookup by key and in the factory,
// because a reader has only the key to create an event from.
TEST_P(CountEventKinds, TypeIdAndKeyMatch) {
    std::unique_ptr<CountEvent> event(GetParam().make());
    EXPECT_EQ(event->GetType(), GetParam().type);
    EXPECT_EQ(event->GetTypeKey(), GetParam().key);
    EXPECT_EQ(CountEvent::GetCountEventType(GetParam().key), GetParam().type);
    std::unique_ptr<CountEvent> made(CountControl::CreateCountEvent(GetParam().key));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), GetParam().type);
}

// The reading event comes fresh from the factory, so a field that was not read would keep its
// empty value and show. Propagate survives too: the table turns it off only for animation and
// pose, the two kinds that write it.
TEST_P(CountEventKinds, JsonRoundTripKeepsEveryField) {
    std::unique_ptr<CountEvent> original(GetParam().make());
    const JsonValue json = EventJson(*original);
    ASSERT_TRUE(json.contains(GetParam().key));
    EXPECT_DOUBLE_EQ(json[GetParam().key]["delay"].get<double>(), 1.5);

    std::unique_ptr<CountEvent> read(CountControl::CreateCountEvent(GetParam().key));
    read->ConvertJson(json);
    ExpectSameEvent(*original, *read);
}

TEST_P(CountEventKinds, ArchiveRoundTripThroughBasePointerKeepsEveryField) {
    std::unique_ptr<CountEvent> original(GetParam().make());
    // The archive keeps propagate for every kind, unlike JSON, so it is set to the value that a
    // new event does not have.
    original->SetPropagate(false);
    const std::string text = SaveEventArchive(original.get());
    // Written through the base pointer under the class name as its key.
    EXPECT_NE(text.find(std::string(" CE") + GetParam().name + " "), std::string::npos);

    std::unique_ptr<CountEvent> read = LoadEventArchive(text);
    ASSERT_NE(read, nullptr);
    ExpectSameEvent(*original, *read);
    EXPECT_EQ(SaveEventArchive(read.get()), text);
}

// Copy gets only a base reference and must still return the same kind. The equality check alone
// would not prove that, since through base references it ignores the kind's own fields.
TEST_P(CountEventKinds, CloneCopiesAndOtherKindsAreIgnored) {
    std::unique_ptr<CountEvent> original(GetParam().make());
    std::unique_ptr<CountEvent> copy(CountEvent::Copy(*original));
    ExpectSameEvent(*original, *copy);
    EXPECT_TRUE(*copy == *original);

    // Assignment from another kind copies nothing, not even the delay.
    std::unique_ptr<CountEvent> empty(CountControl::CreateCountEvent(GetParam().key));
    const std::string before = EventJson(*empty).dump();
    // Two foreign events are needed because the lower body kind cannot serve as the foreign one
    // for itself; for type 1701 the uniform change takes its place. Both have a delay of 3.0,
    // which would show if the base part were copied.
    CEAngleLowerBody other(10.0f, 3.0f);
    CEUniformChange another("x", 3.0f);
    *empty = GetParam().type == 1701 ? static_cast<const CountEvent&>(another) : static_cast<const CountEvent&>(other);
    EXPECT_EQ(EventJson(*empty).dump(), before);
    EXPECT_EQ(empty->GetDelay(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(EightKinds, CountEventKinds, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Drills hold their events as base pointers: one of each kind and a second of each with
// propagate off, written as a drill writes them, and every kind's JSON, as this code wrote them.
TEST(CountEvent, EveryKindWritesTheSameBytesAsBefore) {
    cdz::test::FakeFieldView view;
    view.equipment = {{11, "Flag"}, {12, "Snare"}};
    std::vector<std::unique_ptr<CountEvent>> owned;
    std::vector<CountEvent*> events;
    JsonValue json = JsonValue::object();
    // Class name and versions are written only at the first event of a class. In the second pass
    // the class number alone stands there, for example 3 in front of the second lower body event.
    for (int pass = 0; pass < 2; ++pass) {
        for (const KindCase& kind : kKindCases) {
            owned.emplace_back(kind.make());
            // Propagate is the last number of an event's record: 1 throughout the first pass and 0
            // in the second.
            owned.back()->SetPropagate(pass == 0);
            // The raw pointers stay valid while the owning vector grows, as only the unique_ptr
            // objects move. The owners have to outlive the save.
            events.push_back(owned.back().get());
            if (pass == 0) {
                owned.back()->EmitJson(json);
            }
        }
    }
    std::ostringstream out;
    {
        cdz::files::TextOArchive ar(out);
        ar << events;
    }
    // A text is preceded by its length in bytes: Horns Up with its accented letter has 10
    // characters but 11 bytes. Any difference from this string means that the stored format has
    // changed.
    EXPECT_EQ(out.str(),
              "22 serialization::archive 18 0 0 16 0 1 16 CEAngleUpperBody 0 0 21 1.355000000e+02 0 2 1700 1.500000000e+00 "
              "1 3 16 CEAngleLowerBody 0 0 -4.525000000e+01 1701 1.500000000e+00 1 4 17 CEEquipmentChange 0 0 12 1702 "
              "1.500000000e+00 1 5 11 CEAnimation 0 1 0 0 11 Horns Up \u00e9 7.500000000e-01 1704 1.500000000e+00 1 "
              "7 16 CEInstrumentPose 0 2 1712 6 Pop \u00fc 1705 1.500000000e+00 1 8 19 CEMarchingTechnique 0 0 1722 "
              "1706 1.500000000e+00 1 9 15 CEUniformChange 0 0 15 Winter Coats \u00f6 1707 1.500000000e+00 1 10 18 "
              "CEEquipmentTexture 0 0 9 Silk Bl\u00e9 1 1708 1.500000000e+00 1 1 21 1.355000000e+02 1700 1.500000000e+00 "
              "0 3 -4.525000000e+01 1701 1.500000000e+00 0 4 12 1702 1.500000000e+00 0 5 11 Horns Up \u00e9 7.500000000e-01 "
              "1704 1.500000000e+00 0 7 1712 6 Pop \u00fc 1705 1.500000000e+00 0 8 1722 1706 1.500000000e+00 0 9 15 "
              "Winter Coats \u00f6 1707 1.500000000e+00 0 10 9 Silk Bl\u00e9 1 1708 1.500000000e+00 0\n");
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(json.dump(),
              "{\"angleUpperBody\":{\"delay\":1.5,\"facingType\":\"side2\",\"angle\":135.5},\"angleLowerBody\":{\"delay\":1.5,\"angle\":-45.25},\"equipmentChange\":{\"delay\":1.5,\"equipment\":\"Snare\"},\"animationEvent\":{\"propagate\":true,\"delay\":1.5,\"animationName\":\"Horns "
              "Up \u00e9\",\"fadeInTime\":0.75},\"equipmentPose\":{\"propagate\":true,\"delay\":1.5,\"poseType\":\"pop\",\"animationName\":\"Pop "
              "\u00fc\"},\"marchingTechnique\":{\"delay\":1.5,\"style\":\"bicycle\"},\"uniformChange\":{\"delay\":1.5,\"uniform\":\"Winter "
              "Coats \u00f6\"},\"equipmentTexture\":{\"delay\":1.5,\"eqType\":\"drumset\",\"name\":\"Silk Bl\u00e9\"}}");
}

// Because a delay of 0 is not written, reading such a record into a used event keeps the old
// delay, 9 here. A reader that wants the 0 has to start from a new event.
TEST(CountEvent, DelayIsWrittenOnlyWhenNotZero) {
    CEAngleLowerBody still(30.0f, 0.0f);
    JsonValue json = EventJson(still);
    EXPECT_FALSE(json["angleLowerBody"].contains("delay"));
    CEAngleLowerBody read(1.0f, 9.0f);
    read.ConvertJson(json);
    EXPECT_EQ(read.GetDelay(), 9.0f) << "a missing delay leaves the delay as it was";

    CEAngleLowerBody late(30.0f, 0.25f);
    json = EventJson(late);
    EXPECT_DOUBLE_EQ(json["angleLowerBody"]["delay"].get<double>(), 0.25);
    CEAngleLowerBody back;
    back.ConvertJson(json);
    EXPECT_EQ(back.GetDelay(), 0.25f);
}

// JSON 45 is an integer and 45.0 is not, yet both must fill a float field. The fields missing from
// the first record keep the values of a new event.
TEST(CountEvent, IntegerNumbersReadAsFloats) {
    const JsonValue json = JsonValue::parse(R"({"angleLowerBody": {"angle": 45}})");
    CEAngleLowerBody event;
    event.ConvertJson(json);
    EXPECT_EQ(event.angle, 45.0f);
    EXPECT_EQ(event.GetDelay(), 0.0f);
    EXPECT_TRUE(event.GetPropagate());

    const JsonValue delayed = JsonValue::parse(R"({"angleLowerBody": {"angle": 1, "delay": 2}})");
    event.ConvertJson(delayed);
    EXPECT_EQ(event.GetDelay(), 2.0f);
}

// A text that is not recognized leaves its own field alone and does not stop the record: Side1
// keeps the facing, but the angle of 90 next to it is taken.
TEST(CountEvent, FacingAndStyleTextsAreCaseSensitive) {
    CEAngleUpperBody upper(0.0f, CEAngleUpperBody::FACING_DOT);
    upper.ConvertJson(JsonValue::parse(R"({"angleUpperBody": {"facingType": "Side1", "angle": 90.0}})"));
    EXPECT_EQ(upper.facingType, CEAngleUpperBody::FACING_DOT);
    EXPECT_EQ(upper.angle, 90.0f);
    upper.ConvertJson(JsonValue::parse(R"({"angleUpperBody": {"facingType": "faceDotReverse", "angle": 0}})"));
    EXPECT_EQ(upper.facingType, CEAngleUpperBody::FACING_DOT_REVERSE);

    CEMarchingTechnique style(CEMarchingTechnique::STYLE_CRAB);
    style.ConvertJson(JsonValue::parse(R"({"marchingTechnique": {"style": "Bicycle"}})"));
    EXPECT_EQ(style.style, CEMarchingTechnique::STYLE_CRAB);
    // A style number without a text is written as an empty text instead of failing.
    style.style = 1799;
    EXPECT_EQ(EventJson(style)["marchingTechnique"]["style"], "");
}

// Unlike facing and style, an unknown pose does not keep the old value but becomes other3. Written
// again it is other3 too, so the original text is lost.
TEST(CountEvent, UnknownPoseReadsAsOther3) {
    CEInstrumentPose pose(CEInstrumentPose::POSE_PLAYING);
    pose.ConvertJson(JsonValue::parse(R"({"equipmentPose": {"poseType": "marching", "animationName": "a"}})"));
    EXPECT_EQ(pose.poseType, CEInstrumentPose::POSE_OTHER3);
    EXPECT_EQ(EventJson(pose)["equipmentPose"]["poseType"], "other3");
}

// A lower body event that does not propagate loses this in JSON: the key is not written, and the
// reading event stays at its initial true.
TEST(CountEvent, PropagateIsWrittenOnlyByAnimationAndPose) {
    CEAngleLowerBody lower(10.0f);
    lower.SetPropagate(false);
    const JsonValue json = EventJson(lower);
    EXPECT_FALSE(json["angleLowerBody"].contains("propagate"));
    CEAngleLowerBody read;
    read.ConvertJson(json);
    EXPECT_TRUE(read.GetPropagate());

    CEAnimation animation(0.0f, "Spin", 0.5f, false);
    EXPECT_EQ(EventJson(animation)["animationEvent"]["propagate"], false);
    // Every kind reads propagate when it is present.
    read.ConvertJson(JsonValue::parse(R"({"angleLowerBody": {"angle": 1, "propagate": false}})"));
    EXPECT_FALSE(read.GetPropagate());
}

// The operator is chosen by the declared type. Through base references Summer equals Winter, as
// both have the same kind and delay; as uniform changes they differ.
TEST(CountEvent, KindEqualityComparesOwnFieldsBaseEqualityDoesNot) {
    CEUniformChange summer("Summer", 1.0f);
    CEUniformChange winter("Winter", 1.0f);
    const CountEvent& a = summer;
    const CountEvent& b = winter;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(summer == winter);
    EXPECT_TRUE(summer != winter);

    CEInstrumentPose up(1711, 0.0f, "x");
    CEInstrumentPose down(1711, 0.0f, "x");
    EXPECT_TRUE(up == down);
    // NaN is not equal to itself, so an event with such a delay does not even equal itself. The
    // comparison has no shortcut for identical objects.
    down.SetDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(static_cast<const CountEvent&>(down) == static_cast<const CountEvent&>(down));
}

// A failed lookup has a fallback in both directions: an unknown name reads as equipment 0, and an
// unknown number such as 99 is written as None.
TEST(CountEvent, EquipmentGoesByNameInJson) {
    cdz::test::FakeFieldView view;
    view.equipment = {{7, "Mallets"}};
    CEEquipmentChange change(7);
    EXPECT_EQ(EventJson(change)["equipmentChange"]["equipment"], "Mallets");
    change.ConvertJson(JsonValue::parse(R"({"equipmentChange": {"equipment": "Tuba"}})"));
    EXPECT_EQ(change.equipment, 0);
    change.equipment = 99;
    EXPECT_EQ(EventJson(change)["equipmentChange"]["equipment"], "None");
}

// Keys begin with a small letter, so the class-like spelling is unknown and gives type 0. The
// factory returns null for an unknown key, which its callers have to check.
TEST(CountEvent, UnknownTypeKeysGiveNothing) {
    EXPECT_EQ(CountEvent::GetCountEventType("AngleUpperBody"), 0);
    EXPECT_EQ(CountControl::CreateCountEvent("flagToss"), nullptr);
}

// A value of the wrong type resets the field, to an empty name and a fade of 0, where a missing
// delay would leave the old one. An array in place of the object must not throw.
TEST(CountEvent, ForeignJsonLeavesTheEventUsable) {
    CEAnimation animation(0.0f, "Keep", 0.5f);
    animation.ConvertJson(JsonValue::parse(R"({"animationEvent": {"animationName": 5, "fadeInTime": "slow"}})"));
    EXPECT_EQ(animation.animationName, "");
    EXPECT_EQ(animation.fadeInTime, 0.0f);
    animation.ConvertJson(JsonValue::parse(R"([1, 2])"));
    EXPECT_EQ(animation.GetDelay(), 0.0f);
}

struct PoseRecordCase {
    const char* name;
    const char* archive;
    int pose;
    float delay;
    const char* animation;
};

void PrintTo(const PoseRecordCase& c, std::ostream* os) { *os << c.name; }

class InstrumentPoseRecords : public ::testing::TestWithParam<PoseRecordCase> {};

// The text names the class, so loading through the base pointer has to give a pose. The expected
// delay may come from either part of the record, depending on the versions.
TEST_P(InstrumentPoseRecords, OlderVersionsRead) {
    std::unique_ptr<CountEvent> event = LoadEventArchive(GetParam().archive);
    auto* pose = dynamic_cast<CEInstrumentPose*>(event.get());
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->poseType, GetParam().pose);
    EXPECT_EQ(pose->GetDelay(), GetParam().delay);
    EXPECT_EQ(pose->animationName, GetParam().animation);
    EXPECT_EQ(pose->GetType(), 1705);
}

// The pose part is read before the base part, so a delay in the base replaces the one in the pose:
// 0.25 and then 0.75 gives 0.75. Base version 0 holds only the type, and there the 0.25 stays.
// Pose version 1 has just the pose, version 2 adds the animation name with its length in front.
INSTANTIATE_TEST_SUITE_P(
    Versions, InstrumentPoseRecords,
    ::testing::Values(
        // Version 0 kept the delay after the pose; a base part that has no delay leaves it.
        PoseRecordCase{"V0DelayInPose", "22 serialization::archive 18 0 16 CEInstrumentPose 0 0 1711 2.5e-01 0 0 1705",
                       1711, 0.25f, ""},
        PoseRecordCase{"V0BaseDelayWins",
                       "22 serialization::archive 18 0 16 CEInstrumentPose 0 0 1712 2.5e-01 0 1 1705 7.5e-01", 1712,
                       0.75f, ""},
        PoseRecordCase{"V1PoseOnly", "22 serialization::archive 18 0 16 CEInstrumentPose 0 1 1711 0 2 1705 5e-01 1",
                       1711, 0.5f, ""},
        PoseRecordCase{"V2WithName", "22 serialization::archive 18 0 16 CEInstrumentPose 0 2 1713 5 swing 0 2 1705 0 1",
                       1713, 0.0f, "swing"}),
    [](const ::testing::TestParamInfo<PoseRecordCase>& info) { return std::string(info.param.name); });

}  // namespace
