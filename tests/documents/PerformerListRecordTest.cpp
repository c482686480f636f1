#include "performers/PerformerListSingleton.h"

#include "DrillBuilder.h"
#include "FreshListsTest.h"
#include "LogCapture.h"
#include "TestHome.h"

#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "performers/GroupData.h"
#include "performers/Groups.h"
#include "performers/Performer.h"
#include "foundation/PerformerModels.h"
#include "sets/DrillSetListSingleton.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Loads = std::vector<std::pair<wxString, wxString>>;

// Model groups that remember which uniform folders a load asked them for.
class RecordingModels : public PerformerModels {
public:
    RecordingModels() { PerformerModels::Set(this); }
    ~RecordingModels() override { PerformerModels::Set(nullptr); }
    UniformLoad LoadUniformByDirectory(const wxString& model, const wxString& folder) override {
        loaded.emplace_back(model, folder);
        return UniformLoad::Loaded;
    }
    Loads loaded;
};

struct OldGroup {
    GroupData data;
    std::vector<std::string> members;
};

// The performer-list record as writers of older class versions laid it out; the
// class version is patched into the header afterwards (see OldRecordText).
struct OldPerformerList {
    int layout = 0;
    std::vector<OldGroup> groups{};
    std::vector<std::pair<std::string, std::string>> uniforms{};  // (model, folder)
    bool draw = true, props = false, equipment = true;

    void serialize(cdz::files::TextOArchive& ar, unsigned int /*version*/) {
        if (layout >= 5) {
            const auto& performers = PerformerListSingleton::GetPerformerList();
            const int count = static_cast<int>(performers.size());
            ar << count;
            for (const auto& performer : performers) {
                const Performer* record = performer.get();
                ar << record;
            }
            const int groupCount = static_cast<int>(groups.size());
            ar << groupCount;
            for (const OldGroup& group : groups) {
                const int members = static_cast<int>(group.members.size());
                ar << group.data << members;
                for (const std::string& name : group.members) ar << name;
            }
        }
        const int size = static_cast<int>(uniforms.size());
        ar << size;
        for (const auto& [model, folder] : uniforms) {
            if (layout >= 3) {
                ar << model;
            }
            ar << folder;
        }
        if (layout == 0) {
            // Five flags no reader uses any more, set against the three that follow.
            for (int i = 0; i < 5; ++i) {
                const bool unused = i % 2 == 0;
                ar << unused;
            }
        }
        ar << draw << props << equipment;
        if (layout >= 2) {
            const int lastNumber = 900;
            ar << lastNumber;
        }
    }
};

}  // namespace

BOOST_CLASS_VERSION(OldPerformerList, 0)
BOOST_CLASS_TRACKING(OldPerformerList, boost::serialization::track_never)

namespace {

// The record followed by a marker, so that a reader taking too much or too little shows.
constexpr int kMarker = 4242;

std::string OldRecordText(const OldPerformerList& record) {
    std::ostringstream out;
    {
        cdz::files::TextOArchive archive(out);
        archive << record << kMarker;
    }
    std::string text = out.str();
    const std::string head = "22 serialization::archive 18 0 0 ";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text.substr(0, 40);
    text.replace(head.size() - 2, 1, std::to_string(record.layout));
    return text;
}

class PerformerListRecordTest : public cdz::test::FreshListsTest {
protected:
    // Reads the record into the list as the drill load does; false when the marker is not next.
    bool Read(const std::string& text) {
        std::istringstream in(text);
        cdz::files::CheckedTextIArchive archive(in);
        PerformerListSingleton::GetInstance()->ReadFromArchive(archive);
        int marker = 0;
        archive >> marker;
        return marker == kMarker;
    }
    RecordingModels models;
};

GroupData Settings(const std::string& name, bool track) {
    GroupData data;
    data.name = name;
    data.description = name + " section";
    data.trackMembership = track;
    data.colour = VECTOR4(1.0f, 0.5f, 0.0f, 1.0f);
    return data;
}

// Before version 6 a group is stored as its settings; the members follow by name.
TEST_F(PerformerListRecordTest, GroupsStoredAsSettingsBeforeVersionSix) {
    cdz::test::BuildDrill(1, 3);
    OldPerformerList record{5};
    record.groups = {{Settings("Horns", true), {"1", "3", "77"}},
                     {Settings("SELECTION", false), {"2"}},
                     {Settings("Drums", false), {"2"}}};
    record.uniforms = {{"Female", "uni_Parade"}};
    const std::string text = OldRecordText(record);
    PerformerListSingleton::DestroyInstance();
    PerformerListSingleton* list = PerformerListSingleton::GetInstance();
    const int groupsBefore = list->GetGroups().GetGroupCount();

    ASSERT_TRUE(Read(text));
    EXPECT_EQ(list->GetPerformerCount(), 3);
    // The stored selection is not restored; a member without a performer is skipped.
    EXPECT_EQ(list->GetGroups().GetGroupCount(), groupsBefore + 2);
    const Group* horns = list->GetGroups().FindGroup("Horns");
    ASSERT_NE(horns, nullptr);
    EXPECT_EQ(horns->GetCount(), 2);
    EXPECT_EQ(horns->GetDescription(), "Horns section");
    EXPECT_EQ(horns->GetColour(), VECTOR4(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_TRUE(horns->GetTrackMembership());
    const Group* drums = list->GetGroups().FindGroup("Drums");
    ASSERT_NE(drums, nullptr);
    EXPECT_EQ(drums->GetCount(), 1);
    EXPECT_FALSE(drums->GetTrackMembership());
    EXPECT_EQ(models.loaded, (Loads{{"Female", "uni_Parade"}}));
}

// Up to version 4 the record holds no performers; up to 2 the uniforms carry no
// model and belong to the male one; version 0 has five flags nobody reads; from 2
// on the last number is stored and ignored.
TEST_F(PerformerListRecordTest, OlderRecordsReadTheirOwnFields) {
    for (int layout : {4, 3, 2, 1, 0}) {
        SetUp();
        OldPerformerList record{layout};
        record.uniforms = {{"Female", "uni_Parade"}, {"Female", "uni_Cadenzia"}};
        record.draw = false;
        record.props = true;
        record.equipment = false;
        const std::string text = OldRecordText(record);
        models.loaded.clear();
        cdz::test::BuildDrill(1, 2);  // replaced by the load
        PerformerListSingleton* list = PerformerListSingleton::GetInstance();

        ASSERT_TRUE(Read(text)) << layout;
        EXPECT_EQ(list->GetPerformerCount(), 0) << layout;
        EXPECT_FALSE(list->GetDrawPerformers()) << layout;
        EXPECT_TRUE(list->GetShowProps()) << layout;
        EXPECT_FALSE(list->GetShowEquipment()) << layout;
        const wxString model = layout >= 3 ? wxString("Female") : PerformerModels::kMaleModelName;
        EXPECT_EQ(models.loaded, (Loads{{model, "uni_Parade"}, {model, "uni_Cadenzia"}})) << layout;
        EXPECT_NE(list->GetLastPerformerNumber(), 900) << layout;
    }
}

}  // namespace
