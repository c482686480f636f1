/*
 * Checks a single subset record on its own: its label, its renumbering and its two stored forms.
 * JSON holds the label length at a tenth of its value and reading scales it back, while the
 * archive must return each value unchanged.
 */
#include "performers/PerformerSubsetData.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(PerformerSubsetData, LabelOffsetIsDirectionTimesLength) {
    PerformerSubsetData record(5);
    record.SetLabel(VECTOR2(0, 1), 40);
    EXPECT_EQ(record.GetLabelOffset(), VECTOR2(0, 40));
    // The shift is relative and may be negative: 5 - 2 gives 3.
    record.ShiftSubset(-2);
    EXPECT_EQ(record.GetSubset(), 3);
}

TEST(PerformerSubsetData, JsonKeepsGroupOrderAndScalesTheLabelLength) {
    PerformerSubsetData record(2);
    record.SetFormName("Form 1 Set 2 Subset 0");
    record.SetGroups({"Trumpets", "Front", "A"});
    record.SetLabel(VECTOR2(1, 0), 40);
    JsonValue move = JsonValue::object();
    record.EmitJson(move);
    // A length of 40 is written as 4.0, and reading multiplies by ten again.
    EXPECT_EQ(move["labelLength"].get<double>(), 4.0);
    // The groups come out in the order given, not sorted.
    EXPECT_EQ(move["groups"], JsonValue::parse(R"(["Trumpets","Front","A"])"));

    PerformerSubsetData back;
    back.ConvertJson(move);
    EXPECT_EQ(back.GetFormName(), "Form 1 Set 2 Subset 0");
    EXPECT_EQ(back.GetGroups(), record.GetGroups());
    EXPECT_EQ(back.GetLabelDirection(), VECTOR2(1, 0));
    EXPECT_FLOAT_EQ(back.GetLabelLength(), 40.0f);
}

TEST(PerformerSubsetData, JsonReadsIntegersDoublesAndMissingMembers) {
    PerformerSubsetData record;
    record.ConvertJson(JsonValue::parse(R"({"labelLength": 2.5, "labelDirection": [0, -1]})"));
    EXPECT_FLOAT_EQ(record.GetLabelLength(), 25.0f);
    EXPECT_EQ(record.GetLabelDirection(), VECTOR2(0, -1));
    // A missing form name reads as the text of a JSON null, as the format has it.
    EXPECT_EQ(record.GetFormName(), "null");
    EXPECT_TRUE(record.GetGroups().empty());
    // The same record is read into again, now with an integer length: 4 gives 40. A groups member
    // that is not a list counts as no groups.
    record.ConvertJson(JsonValue::parse(R"({"labelLength": 4, "groups": "not a list"})"));
    EXPECT_FLOAT_EQ(record.GetLabelLength(), 40.0f);
    EXPECT_TRUE(record.GetGroups().empty());
}

TEST(PerformerSubsetData, ArchiveRoundTripWithAndWithoutGroups) {
    // A record without groups must also read back, with its list still empty.
    for (bool withGroups : {false, true}) {
        PerformerSubsetData record(3);
        record.SetFormName("Form 2 Set 1 Subset 3");
        if (withGroups) {
            record.SetGroups({"B", "A"});
        }
        // These values are exact in binary floating point, so the text form can be compared with
        // plain equality.
        record.SetLabel(VECTOR2(0.5f, -0.25f), 12.5f);
        std::stringstream stream;
        {
            cdz::files::TextOArchive out(stream);
            out << record;
        }
        PerformerSubsetData back;
        {
            cdz::files::CheckedTextIArchive in(stream);
            in >> back;
        }
        EXPECT_EQ(back.GetSubset(), 3);
        EXPECT_EQ(back.GetFormName(), record.GetFormName());
        EXPECT_EQ(back.GetGroups(), record.GetGroups());
        EXPECT_EQ(back.GetLabelDirection(), record.GetLabelDirection());
        EXPECT_EQ(back.GetLabelLength(), record.GetLabelLength());
    }
}
