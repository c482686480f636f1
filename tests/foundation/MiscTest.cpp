#include "foundation/Misc.h"

#include "TestHome.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <filesystem>

namespace fs = std::filesystem;

class DocumentsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        _home = cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
    }
    std::string _home;
};

TEST_F(DocumentsFolders, ProgramFolderIsMadeOnceAndRemembered) {
    const wxString dir = cdz::misc::GetCdzDocumentsDir(false);
    EXPECT_EQ(dir, wxString(_home + "/Documents/Cadenzia"));
    EXPECT_TRUE(fs::is_directory(_home + "/Documents/Cadenzia"));
    EXPECT_EQ(cdz::misc::GetCdzDocumentsDir(true), dir + "/");

    fs::remove_all(_home + "/Documents/Cadenzia");
    EXPECT_EQ(cdz::misc::GetCdzDocumentsDir(false), dir);
    EXPECT_FALSE(fs::exists(_home + "/Documents/Cadenzia"));
}

TEST_F(DocumentsFolders, KindSubfoldersAreNamedButNotMade) {
    const wxString base = wxString(_home + "/Documents/Cadenzia/");
    EXPECT_EQ(cdz::misc::GetDrillsDir(false), base + "Drills");
    EXPECT_EQ(cdz::misc::GetDrillsDir(true), base + "Drills/");
    EXPECT_EQ(cdz::misc::GetPerformerMarkersDir(false), base + "PerformerMarkers");
    EXPECT_EQ(cdz::misc::GetAutoSavePath(), base + "Drills/__autoSave.tmp");
    EXPECT_FALSE(fs::exists(_home + "/Documents/Cadenzia/Drills"));
}

TEST_F(DocumentsFolders, UserDataAndResourcesFolders) {
    EXPECT_EQ(cdz::misc::GetUserDataDir(true), wxString(_home + "/.local/share/Cadenzia/"));
    EXPECT_TRUE(fs::equivalent(cdz::misc::GetResourcesDir(false).utf8_string(), cdz::test::ProgramDir()));
}
