#include "foundation/AdministrationSettings.h"

#include "LogCapture.h"
#include "TestHome.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Misc.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

void ReadAdministrationSettings(const std::string& text, AdministrationSettings& settings) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ia(in);
    ia >> settings;
}

wxString LogPath(int number) {
    return cdz::misc::GetCdzDocumentsDir(true) + AdministrationSettings::BuildLogFileName(number);
}

void WriteLogText(const wxString& path, const wxString& text) {
    wxFFile file(path, "w");
    file.Write(text);
}

wxString ReadLogText(const wxString& path) {
    wxFFile file(path, "r");
    wxString text;
    file.ReadAll(&text);
    return text;
}

}  // namespace

class AdministrationSettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
    }
    void TearDown() override { cdz::misc::ForgetCdzDocumentsDir(); }
};

TEST(AdministrationSettings, RecentDrillsKeepTheTenNewestWithoutDuplicates) {
    AdministrationSettings s;
    EXPECT_EQ(s.GetRecentDrill(0), "");
    for (int i = 1; i <= 11; ++i) s.SetLastOpenedDrill(wxString::Format("/d/%d.3dz", i));
    ASSERT_EQ(s.GetRecentDrills().size(), 10u);
    EXPECT_EQ(s.GetRecentDrills().front(), "/d/2.3dz");
    EXPECT_EQ(s.GetRecentDrill(0), "/d/11.3dz");
    EXPECT_EQ(s.GetRecentDrill(9), "/d/2.3dz");
    EXPECT_EQ(s.GetRecentDrill(10), "");

    s.SetLastOpenedDrill("/d/5.3dz");
    EXPECT_EQ(s.GetRecentDrills().size(), 10u);
    EXPECT_EQ(s.GetRecentDrill(0), "/d/5.3dz");
    EXPECT_EQ(s.GetRecentDrill(1), "/d/11.3dz");
    EXPECT_EQ(std::count(s.GetRecentDrills().begin(), s.GetRecentDrills().end(), "/d/5.3dz"), 1);
}

TEST_F(AdministrationSettingsFiles, AutosavePathIsNotRecorded) {
    AdministrationSettings s;
    s.SetLastOpenedDrill("/d/1.3dz");
    cdz::test::LogCapture log;
    s.SetLastOpenedDrill(cdz::misc::GetAutoSavePath());
    EXPECT_EQ(s.GetRecentDrills(), std::vector<wxString>{"/d/1.3dz"});
    EXPECT_TRUE(log.Contains("AdministrationSettings::SetLastOpenedDrill: Attempting to set autoSave"));
}

TEST_F(AdministrationSettingsFiles, LatestExistingDrillIsTheNewestFileOnDisk) {
    AdministrationSettings s;
    const wxString dir = cdz::misc::GetCdzDocumentsDir(true);
    WriteLogText(dir + "old.3dz", "x");
    WriteLogText(dir + "middle.3dz", "x");
    s.SetLastOpenedDrill(dir + "old.3dz");
    s.SetLastOpenedDrill(dir + "middle.3dz");
    s.SetLastOpenedDrill(dir + "gone.3dz");
    EXPECT_EQ(s.GetLatestExistingDrill(), dir + "middle.3dz");
    EXPECT_EQ(AdministrationSettings().GetLatestExistingDrill(), "");
}

TEST_F(AdministrationSettingsFiles, RotationWithOnlyTheFirstLog) {
    WriteLogText(LogPath(1), "run 1");
    AdministrationSettings s;
    EXPECT_EQ(s.GetLogFilePath(true), LogPath(1));
    EXPECT_FALSE(wxFileExists(LogPath(1)));
    EXPECT_EQ(ReadLogText(LogPath(2)), "run 1");
    EXPECT_FALSE(wxFileExists(LogPath(3)));
}

TEST_F(AdministrationSettingsFiles, RotationWithAllFourLogsDropsTheOldest) {
    for (int n = 1; n <= 4; ++n) WriteLogText(LogPath(n), wxString::Format("run %d", n));
    AdministrationSettings s;
    EXPECT_EQ(s.GetLogFilePath(true), LogPath(1));
    EXPECT_FALSE(wxFileExists(LogPath(1)));
    EXPECT_EQ(ReadLogText(LogPath(2)), "run 1");
    EXPECT_EQ(ReadLogText(LogPath(3)), "run 2");
    EXPECT_EQ(ReadLogText(LogPath(4)), "run 3");
    // Without rotation nothing moves.
    EXPECT_EQ(s.GetLogFilePath(false), LogPath(1));
    EXPECT_EQ(ReadLogText(LogPath(2)), "run 1");
}

TEST_F(AdministrationSettingsFiles, LogNumberWrapsFromFourToOne) {
    AdministrationSettings s;
    EXPECT_EQ(s.GetLogFileName(false), "CadenziaLog_1.log");
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(2));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(3));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(4));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(1));
    EXPECT_EQ(s.GetLogNumber(), 1);
}

TEST(AdministrationSettings, RoundTripKeepsEveryField) {
    AdministrationSettings s;
    s.SetClosedProperly(false);
    s.SetSendLogs(true);
    s.SetAskToSendLogs(false);
    s.SetOperative(true);
    s.GetNextOlderLogFilePath();
    s.SetLastOpenedDrill(wxString::FromUTF8("/home/é/Marsch.3dz"));
    s.SetLastOpenedDrill("/home/b/Show.3dz");
    std::ostringstream out;
    {
        cdz::files::TextOArchive oa(out);
        oa << s;
    }
    AdministrationSettings loaded;
    ReadAdministrationSettings(out.str(), loaded);
    EXPECT_EQ(loaded, s);
}

class AdministrationSettingsOldVersion : public ::testing::TestWithParam<unsigned int> {};

TEST_P(AdministrationSettingsOldVersion, ReadsOnlyTheFieldsOfItsVersion) {
    const unsigned int version = GetParam();
    // send logs, ask to send; closed properly, log number; operative; one recent drill.
    std::string text = "22 serialization::archive 18 0 " + std::to_string(version) + " 1 0";
    if (version >= 1)
        text += " 0 3";
    if (version >= 2)
        text += " 1";
    if (version >= 3)
        text += " 0 0 1 0 0 0 8 /d/x.3dz";  // vector header, count, item version, text
    AdministrationSettings s;
    ReadAdministrationSettings(text, s);
    EXPECT_TRUE(s.IsSendLogs());
    EXPECT_FALSE(s.IsAskToSendLogs());
    EXPECT_EQ(s.IsClosedProperly(), version < 1);
    EXPECT_EQ(s.GetLogNumber(), version >= 1 ? 3 : 1);
    EXPECT_EQ(s.IsOperative(), version >= 2);
    EXPECT_EQ(s.GetRecentDrill(0), version >= 3 ? "/d/x.3dz" : "");
}

INSTANTIATE_TEST_SUITE_P(Versions, AdministrationSettingsOldVersion, ::testing::Values(0u, 1u, 2u, 3u),
                         ::testing::PrintToStringParamName());

TEST(AdministrationSettings, DamagedRecordsEndWithAnArchiveError) {
    const char* damaged[] = {
        // Newer class version.
        "22 serialization::archive 18 0 4 1 0 0 3 1 0 0",
        // A recent-drills count far beyond the data: stops at the end of the input.
        "22 serialization::archive 18 0 3 1 0 0 3 1 0 0 4000000000 0 0 0 3 /d/",
        // Cut inside the flags.
        "22 serialization::archive 18 0 3 1",
    };
    for (const char* text : damaged) {
        AdministrationSettings s;
        EXPECT_THROW(ReadAdministrationSettings(text, s), boost::archive::archive_exception) << text;
    }
}
