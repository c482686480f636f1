/*
 * Checks how Gui turns the text of an equipment file into entries and divides them between the
 * male and female models. Read puts a text into a new folder, makes that the working folder while
 * Gui loads it, and then goes back, because the file is found by a relative path. The test of the
 * installed list skips Read and loads from the folder the process started in. Lookups by name, id
 * and model then show which records were made and with what values.
 */
#include "view/EquipmentTexture.h"
#include "view/GUI.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <fstream>
#include <string>
#include <vector>

// The equipment list read from bitmaps/Equipment/Equipment.cfg below the working folder.
class EquipmentList : public ::testing::Test {
protected:
    void SetUp() override {
        Gui::DeleteInstance();
        _gui = Gui::Instance();
        _programDir = wxGetCwd();
    }
    // The working folder belongs to the whole process, so it is put back here too, in case a test
    // ended part-way through Read.
    void TearDown() override {
        wxSetWorkingDirectory(_programDir);
        Gui::DeleteInstance();
    }

    // Reads the text as the equipment file of a folder of its own.
    void Read(const std::string& text) {
        // The count starts at 0 for each test, so its calls use equipment-1, equipment-2 and so
        // on.
        const wxString dir = wxString::FromUTF8(cdz::test::CurrentHome()) + "/equipment-" + std::to_string(++_count);
        wxFileName::Mkdir(dir + "/bitmaps/Equipment", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // The unnamed stream closes at the end of this statement, so the text is on disk before it
        // is loaded. Binary mode keeps the line ends as the test wrote them.
        std::ofstream((dir + "/bitmaps/Equipment/Equipment.cfg").fn_str(), std::ios::binary) << text;
        ASSERT_TRUE(wxSetWorkingDirectory(dir));
        // Entries of an earlier load go first, so that what a test finds comes from its own text.
        _gui->ClearEquipmentTextures();
        _gui->CreateEquipmentTextures();
        wxSetWorkingDirectory(_programDir);
    }

    // Not owned here: it points at the singleton, which DeleteInstance destroys.
    Gui* _gui = nullptr;
    wxString _programDir;
    int _count = 0;
};

TEST_F(EquipmentList, TheInstalledListSplitsBetweenTheModels) {
    _gui->CreateEquipmentTextures();
    // Battery, winds and brass on the male model, named as its parts; the guard on the female.
    EXPECT_EQ(_gui->GetEquipmentId("snare"), 1801);
    EXPECT_EQ(_gui->GetEquipmentId("bass32"), 1817);
    EXPECT_EQ(_gui->GetEquipmentId("trumpet"), 1901);
    EXPECT_EQ(_gui->GetEquipmentId("piccolo"), 1980);
    EXPECT_EQ(_gui->GetEquipmentList(PerformerModels::kMaleModelName).size(), 25u);
    EXPECT_EQ(_gui->GetEquipmentList(PerformerModels::kFemaleModelName).size(), 3u);
    // The winds' pictures are drawn by the build beside the drums' and the guard's.
    for (const char* name : {"trumpet", "tuba", "clarinet", "altoSax"}) {
        wxImage picture(wxString("bitmaps/Equipment/") + name + ".png");
        ASSERT_TRUE(picture.IsOk()) << name;
        EXPECT_TRUE(picture.HasAlpha()) << name;
    }
}

TEST_F(EquipmentList, RecordsRunFromTheirIdToTheirHeight) {
    Read(
        "  # a comment after blanks\n"
        "name = Stray\n"
        "DrillEnum = 1801abc\n"
        "name = Snare Drum  \n"
        "path = ignored.png\n"
        "materialPath = data/Snare.xrf\r\n"
        "root1 = Top\n"
        "width = 2\n"
        "scale = 0.5\n"
        "height = 4\n"
        "DrillEnum = 2001\n"
        "name = Flag\n"
        "scale = x\n"
        "width = 3\n"
        "height = 6");  // the last line has no line feed: its record is lost
    ASSERT_EQ(_gui->GetEquipmentList(PerformerModels::kMaleModelName).size(), 1u);
    const EquipmentTexture* snare = _gui->GetEquipmentTexture(1801);
    ASSERT_NE(snare, nullptr);
    EXPECT_EQ(snare->GetName(), "Snare Drum  ") << "trailing blanks stay";
    // The carriage return before the line feed is not part of the value, unlike the blanks after
    // the name.
    EXPECT_EQ(snare->GetMaterialPath(), "data/Snare.xrf");
    EXPECT_EQ(snare->GetRoot(0), "Top");
    EXPECT_FLOAT_EQ(snare->GetWidth(), 2.0f) << "width before scale stays unscaled";
    // The height of 4 comes after the scale of 0.5 and becomes 4 * 0.5 = 2.
    EXPECT_FLOAT_EQ(snare->GetHeight(), 2.0f);
    EXPECT_EQ(_gui->GetEquipmentTexture(2001), nullptr);
}

// Below 2000 the band's equipment, above it the guard's; 2000 itself is in neither list.
TEST_F(EquipmentList, EachModelListsItsSideOf2000) {
    Read("DrillEnum = 1999\nheight = 1\nDrillEnum = 2000\nheight = 1\nDrillEnum = 2001\nheight = 1\n");
    auto ids = [this](const wxString& model) {
        std::vector<int> found;
        for (const EquipmentTexture* entry : _gui->GetEquipmentList(model)) found.push_back(entry->GetId());
        return found;
    };
    EXPECT_EQ(ids(PerformerModels::kMaleModelName), std::vector<int>{1999});
    EXPECT_EQ(ids(PerformerModels::kFemaleModelName), std::vector<int>{2001});
    EXPECT_TRUE(ids(wxString()).empty());
    EXPECT_TRUE(ids("Horse").empty());
    EXPECT_EQ(PerformerModels::GetModelOfEquipment(2000), wxString());
}

// The fourth line lacks its equals sign. Reading stops there, so the well-formed record 1803 after
// it is not made, while 1801, complete by its height line, remains.
TEST_F(EquipmentList, ALineWithoutEqualsEndsTheReading) {
    // The capture has to start before Read, since the message is written during the load.
    testing::internal::CaptureStderr();
    Read("DrillEnum = 1801\nname = Snare\nheight = 1\nDrillEnum 1802\nDrillEnum = 1803\nheight = 1\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bitmaps/Equipment/Equipment.cfg(4): Invalid syntax."), std::string::npos) << err;
    EXPECT_NE(_gui->GetEquipmentTexture(1801), nullptr) << "entries made so far stay";
    EXPECT_EQ(_gui->GetEquipmentTexture(1803), nullptr);
}
