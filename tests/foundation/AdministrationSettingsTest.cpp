/*
 * Checks the administration settings in three areas: the list of recently opened drills, the
 * numbering and rotation of four log files, and the settings as a text archive. Tests that touch
 * the disk use a fixture that gives them a fresh home folder, and LogPath names both the files
 * they write and the paths they expect. Archive tests pass records of several versions, and
 * damaged ones, through one reading helper. The last test puts pipes, sockets, links and folders
 * where logs belong, and expects OpenLogFile to move them aside and still return a writable
 * regular file.
 */
#include "foundation/AdministrationSettings.h"

#include "FileText.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "archive/CheckedTextIArchive.h"
#include "archive/TextOArchive.h"
#include "foundation/Misc.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Lets an archive exception pass to the caller, which the test of damaged records relies on.
void ReadAdministrationSettings(const std::string& text, AdministrationSettings& settings) {
    std::istringstream in(text);
    cdz::files::CheckedTextIArchive ia(in);
    ia >> settings;
}

// Asks for the documents folder on each call, so the path follows the home folder the fixture has
// just set up.
wxString LogPath(int number) {
    return cdz::misc::GetCdzDocumentsDir(true) + AdministrationSettings::BuildLogFileName(number);
}

// Replaces what the file held. The file closes when the function returns, so the text is on disk
// before a rotation moves it.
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

// A new home folder for each test, so logs and drills written by one test are not found by the
// next.
class AdministrationSettingsFiles : public ::testing::Test {
protected:
    // The home changes first and the remembered documents folder is dropped after it, so the next
    // lookup works from the new home.
    void SetUp() override {
        cdz::test::FreshHome();
        cdz::misc::ForgetCdzDocumentsDir();
    }
    void TearDown() override { cdz::misc::ForgetCdzDocumentsDir(); }
};

// The list is stored oldest first, while GetRecentDrill counts back from the newest. After eleven
// drills number 1 has dropped out: the front is 2, index 0 is 11, index 9 is 2, and index 10 is
// past the end and gives an empty string.
TEST(AdministrationSettings, RecentDrillsKeepTheTenNewestWithoutDuplicates) {
    AdministrationSettings s;
    EXPECT_EQ(s.GetRecentDrill(0), "");
    for (int i = 1; i <= 11; ++i) s.SetLastOpenedDrill(wxString::Format("/d/%d.3dz", i));
    ASSERT_EQ(s.GetRecentDrills().size(), 10u);
    EXPECT_EQ(s.GetRecentDrills().front(), "/d/2.3dz");
    EXPECT_EQ(s.GetRecentDrill(0), "/d/11.3dz");
    EXPECT_EQ(s.GetRecentDrill(9), "/d/2.3dz");
    EXPECT_EQ(s.GetRecentDrill(10), "");

    // Opening a listed drill again moves it to the newest place: 5 comes before 11, and the size
    // stays at ten because its old entry goes.
    s.SetLastOpenedDrill("/d/5.3dz");
    EXPECT_EQ(s.GetRecentDrills().size(), 10u);
    EXPECT_EQ(s.GetRecentDrill(0), "/d/5.3dz");
    EXPECT_EQ(s.GetRecentDrill(1), "/d/11.3dz");
    EXPECT_EQ(std::count(s.GetRecentDrills().begin(), s.GetRecentDrills().end(), "/d/5.3dz"), 1);
}

TEST_F(AdministrationSettingsFiles, AutosavePathIsNotRecorded) {
    AdministrationSettings s;
    s.SetLastOpenedDrill("/d/1.3dz");
    // The capture must be in place before the refused call, or its message would go to another log
    // target.
    cdz::test::LogCapture log;
    s.SetLastOpenedDrill(cdz::misc::GetAutoSavePath());
    EXPECT_EQ(s.GetRecentDrills(), std::vector<wxString>{"/d/1.3dz"});
    EXPECT_TRUE(log.Contains("AdministrationSettings::SetLastOpenedDrill: Attempting to set autoSave"));
}

// The newest entry, gone.3dz, is never written to disk, so the search steps back to middle.3dz.
// With no entries at all the result is an empty string.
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

// The call returns the path of log 1 but leaves no file there: the old one has become log 2. As
// there was no log 2 before, no log 3 appears.
TEST_F(AdministrationSettingsFiles, RotationWithOnlyTheFirstLog) {
    WriteLogText(LogPath(1), "run 1");
    AdministrationSettings s;
    EXPECT_EQ(s.GetLogFilePath(true), LogPath(1));
    EXPECT_FALSE(wxFileExists(LogPath(1)));
    EXPECT_EQ(ReadLogText(LogPath(2)), "run 1");
    EXPECT_FALSE(wxFileExists(LogPath(3)));
}

// Each run moves up one number, so run 3 replaces run 4 in the last log and name 1 is left free
// for the new run.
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

// Each call steps the stored log number before building the path, so the results depend on the
// order of the calls: 1 becomes 2, 3, 4 and then 1 again.
TEST_F(AdministrationSettingsFiles, LogNumberWrapsFromFourToOne) {
    AdministrationSettings s;
    EXPECT_EQ(s.GetLogFileName(false), "CadenziaLog_1.log");
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(2));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(3));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(4));
    EXPECT_EQ(s.GetNextOlderLogFilePath(), LogPath(1));
    EXPECT_EQ(s.GetLogNumber(), 1);
}

// The closed-properly and operative flags are set away from their defaults, so a field lost in the
// archive shows up as a difference in the final comparison.
TEST(AdministrationSettings, RoundTripKeepsEveryField) {
    AdministrationSettings s;
    s.SetClosedProperly(false);
    s.SetSendLogs(true);
    s.SetAskToSendLogs(false);
    s.SetOperative(true);
    // Called for its side effect: it moves the log number from 1 to 2, so the archive has a
    // changed number to carry.
    s.GetNextOlderLogFilePath();
    // The accented letter is one character but two bytes in UTF-8, so a length counted in the
    // wrong unit would spoil the round trip.
    s.SetLastOpenedDrill(wxString::FromUTF8("/home/é/Marsch.3dz"));
    s.SetLastOpenedDrill("/home/b/Show.3dz");
    std::ostringstream out;
    {
        // The inner scope ends the archive before its text is taken from the stream.
        cdz::files::TextOArchive oa(out);
        oa << s;
    }
    AdministrationSettings loaded;
    ReadAdministrationSettings(out.str(), loaded);
    EXPECT_EQ(loaded, s);
}

class AdministrationSettingsOldVersion : public ::testing::TestWithParam<unsigned int> {};

// Builds a record that stops where the given version stops. Version 2, for example, ends in "1 0 0
// 3 1": send logs, do not ask, not closed properly, log 3, operative. Its recent drills stay
// empty.
TEST_P(AdministrationSettingsOldVersion, ReadsOnlyTheFieldsOfItsVersion) {
    const unsigned int version = GetParam();
    // send logs, ask to send; closed properly, log number; operative; one recent drill.
    std::string text = "22 serialization::archive 18 0 " + std::to_string(version) + " 1 0";
    if (version >= 1)
        text += " 0 3";
    if (version >= 2)
        text += " 1";
    // The 8 before the path is its length in characters, and must change with it.
    if (version >= 3)
        text += " 0 0 1 0 0 0 8 /d/x.3dz";  // vector header, count, item version, text
    AdministrationSettings s;
    ReadAdministrationSettings(text, s);
    EXPECT_TRUE(s.IsSendLogs());
    EXPECT_FALSE(s.IsAskToSendLogs());
    // Fields beyond the record keep the values of a fresh object: closed properly is true, the log
    // number is 1, operative is false, and there are no drills.
    EXPECT_EQ(s.IsClosedProperly(), version < 1);
    EXPECT_EQ(s.GetLogNumber(), version >= 1 ? 3 : 1);
    EXPECT_EQ(s.IsOperative(), version >= 2);
    EXPECT_EQ(s.GetRecentDrill(0), version >= 3 ? "/d/x.3dz" : "");
}

// Version 3 is the newest accepted here; a record of version 4 is among the damaged ones below.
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
    // Each record gets a fresh object, so a partly read one cannot affect the next.
    for (const char* text : damaged) {
        AdministrationSettings s;
        EXPECT_THROW(ReadAdministrationSettings(text, s), boost::archive::archive_exception) << text;
    }
}

namespace {

// What may stand where a log is expected: the open must not wait at it, write through it or into it.
struct LogSquatter {
    // Names the case in failure messages.
    const char* what;
    // Creates the thing at the path, and returns false if the system refuses.
    std::function<bool(const std::string& path)> make;
    // Tells whether the path itself is still that kind of thing, without following a link.
    bool (*is)(const std::filesystem::path&);
};

// Uses symlink_status, as the checks below do, so a link to a pipe does not count as a pipe.
bool IsPipe(const std::filesystem::path& path) { return std::filesystem::is_fifo(std::filesystem::symlink_status(path)); }
bool IsSocket(const std::filesystem::path& path) {
    return std::filesystem::is_socket(std::filesystem::symlink_status(path));
}
bool IsLink(const std::filesystem::path& path) { return std::filesystem::is_symlink(path); }
bool IsFolder(const std::filesystem::path& path) {
    return std::filesystem::is_directory(std::filesystem::symlink_status(path));
}

// Binding a Unix socket creates its name on disk, and closing the descriptor leaves that name
// behind, which is all the test needs.
bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that fills the whole array would leave no room for the ending zero, so it is refused.
    // For shorter ones the zeroed structure supplies it.
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

const LogSquatter kLogSquatters[] = {
    {"a named pipe", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, IsPipe},
    {"a socket", MakeSocket, IsSocket},
    {"a link to a file elsewhere",
     [](const std::string& path) {
         cdz::test::WriteAll(cdz::test::CurrentHome() + "/elsewhere.txt", "not a log");
         return ::symlink((cdz::test::CurrentHome() + "/elsewhere.txt").c_str(), path.c_str()) == 0;
     },
     IsLink},
    {"a link to /dev/null", [](const std::string& path) { return ::symlink("/dev/null", path.c_str()) == 0; }, IsLink},
    {"a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0; }, IsFolder},
};

}  // namespace

// The start opened its log with a plain open: a named pipe in its place held the start for
// ever, and the rotation, which saw no file there, left it in the way.
TEST_F(AdministrationSettingsFiles, TheLogOpensAtOnceAsARegularFileWhateverHoldsALogsName) {
    namespace fs = std::filesystem;
    for (const LogSquatter& squatter : kLogSquatters) {
        // Covers the name about to be opened, one in the middle of the rotation, and the last one,
        // whose content would otherwise be dropped.
        for (int held : {1, 2, 4}) {
            // The fixture prepares the home once per test, so it is run again here to give each
            // combination an empty one.
            SetUp();
            const std::string what = std::string(squatter.what) + " as log " + std::to_string(held);
            for (int n = 1; n <= 4; ++n) {
                // The held name stays free of a log, since making a pipe, socket, link or folder
                // fails where a file already exists.
                if (n != held) {
                    WriteLogText(LogPath(n), wxString::Format("run %d", n));
                }
            }
            const fs::path squatted(std::string(LogPath(held).fn_str()));
            ASSERT_TRUE(squatter.make(squatted.string())) << what;
            AdministrationSettings s;
            std::vector<wxString> aside;
            const int fd = s.OpenLogFile(true, aside);
            ASSERT_GE(fd, 0) << what;
            ASSERT_EQ(::write(fd, "this run", 8), 8) << what;
            ::close(fd);
            const fs::path first(std::string(LogPath(1).fn_str()));
            // Looks at the name itself, so a link that leads to a regular file would not pass.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(first))) << what;
            EXPECT_EQ(cdz::test::ReadAll(first.string()), "this run") << what;
            // The thing in the way is kept under a name of its own, as it was.
            ASSERT_EQ(aside.size(), 1u) << what;
            EXPECT_TRUE(squatter.is(std::string(aside[0].fn_str()))) << what;
            // The file exists in the case of the link to it, and shows that the log was not
            // written through that link.
            if (fs::exists(cdz::test::CurrentHome() + "/elsewhere.txt")) {
                EXPECT_EQ(cdz::test::ReadAll(cdz::test::CurrentHome() + "/elsewhere.txt"), "not a log") << what;
            }
            // The logs of earlier runs moved up around it.
            for (int n = 2; n <= 4; ++n) {
                // Log n should hold run n - 1, unless that number was held and had no run to pass
                // on. With 2 held, log 2 has run 1, log 4 has run 3, and log 3 is not checked.
                if (n - 1 != held) {
                    EXPECT_EQ(ReadLogText(LogPath(n)), wxString::Format("run %d", n - 1)) << what << ", log " << n;
                }
            }
        }
    }
}
