// An exchange archive takes its place only whole: the members an export makes go
// into a private scratch folder of its own, which goes with the export, and a
// member that cannot be put in is named while the file already there stays.
#include "documents/ExchangeExport.h"
#include "archive/ScratchFolder.h"
#include "foundation/Misc.h"
#include "FileText.h"
#include "LogCapture.h"
#include "TestHome.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The path is asked for at each call and not kept, since the tests, and each case within one, take
// a new home.
std::string DataDir() { return cdz::misc::GetUserDataDir(false).utf8_string(); }

// The scratch folders in the program's data folder.
std::vector<std::string> ScratchFolders() {
    std::vector<std::string> found;
    // A directory iterator throws on a path that is no folder, so a data folder that is missing
    // counts as holding no scratch folders. So does the plain file that the last failing case puts
    // in its place.
    if (fs::is_directory(DataDir())) {
        for (const auto& item : fs::directory_iterator(DataDir())) {
            if (cdz::files::IsScratchFolderName(item.path().filename().string())) {
                found.push_back(item.path().string());
            }
        }
    }
    return found;
}

TEST(ExchangeExport, MembersAreMadeInAPrivateFolderOfTheExportsOwnThatGoesWithIt) {
    const std::string home = cdz::test::FreshHome();
    cdz::test::WriteAll(home + "/song.mp3", "music");
    const wxString archive = wxString::FromUTF8(home + "/show.Cadenzia");
    // Both paths are carried out of the callbacks, because the folders can be looked at only while
    // their exports run and must be found gone after Write has returned.
    std::string scratch;
    std::string inner;
    wxString error;
    ASSERT_TRUE(ExchangeExport::Write(
        archive,
        [&](ExchangeExport& zip) {
            // ScratchFile hands out a path to write to; the content is put there further down. Its
            // second argument is the member the file is meant for, which the error names if no
            // folder can be made.
            const wxString drill = zip.ScratchFile("One.drl", "Drills/One.drl");
            scratch = wxFileName(drill).GetPath().utf8_string();
            struct stat info {};
            // lstat does not follow a link, so a link to a folder would not pass for the folder
            // itself. A failed ASSERT leaves only this callback, and Write then carries on to its
            // end.
            ASSERT_EQ(::lstat(scratch.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            // The mask takes in the set-user, set-group and sticky bits too, so the mode has to be
            // exactly 0700.
            EXPECT_EQ(info.st_mode & 07777, 0700u) << "for its owner alone";
            EXPECT_EQ(fs::path(scratch).parent_path(), fs::path(DataDir()));
            EXPECT_TRUE(cdz::files::IsScratchFolderName(fs::path(scratch).filename().string())) << scratch;
            cdz::test::WriteAll(drill.utf8_string(), "drill");
            EXPECT_TRUE(zip.AddFile(drill, "Drills/One.drl"));
            // A second request within one export shares the folder of the first.
            EXPECT_EQ(wxFileName(zip.ScratchFile("Show.Cdz", "Drills/Show.Cdz")).GetPath().utf8_string(), scratch);
            // An export within it (a uniform's archive) gets a folder of its own.
            wxString innerError;
            // The inner export ends while the outer one is still being filled. With a shared
            // folder, its end would take the outer export's files away too. It adds no member and
            // still succeeds.
            EXPECT_TRUE(ExchangeExport::Write(
                wxString::FromUTF8(home + "/inner.uniform"),
                [&](ExchangeExport& nested) {
                    inner = wxFileName(nested.ScratchFile("x", "x")).GetPath().utf8_string();
                },
                innerError));
            EXPECT_NE(inner, scratch);
            EXPECT_TRUE(zip.AddFile(wxString::FromUTF8(home + "/song.mp3"), "Music/song.mp3"));
            // The path is spelt differently but leads to the same file, so the repeat is accepted.
            // A different file under a taken name is a failure, as the next test shows.
            EXPECT_TRUE(zip.AddFile(wxString::FromUTF8(home + "/./song.mp3"), "Music/song.mp3"))
                << "the same file again adds nothing";
        },
        error))
        << error;
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(inner));
    // The members are compared as a list, so this checks their order and content, and that the
    // song added twice is in the archive once.
    EXPECT_EQ(cdz::test::Unzip(cdz::test::ReadAll(archive.utf8_string())),
              (cdz::test::ZipMembers{{"Drills/One.drl", "drill"}, {"Music/song.mp3", "music"}}));
}

// Whatever member fails, the archive does not take the place of the file there,
// the first member that failed is named, and neither a temporary file nor a
// scratch folder stays.
TEST(ExchangeExport, AnArchiveLackingAMemberLeavesTheFileThereAsItWasAndNamesTheMember) {
    // Each case gives a label for the trace, the member that the error must name, and the step
    // that makes the export fail.
    struct Case {
        const char* what;
        const char* member;
        std::function<void(ExchangeExport&, const std::string& home)> fill;
    };
    const Case cases[] = {
        {"a member's file is gone", "Props/gone.png",
         [](ExchangeExport& zip, const std::string& home) {
             zip.AddFile(wxString::FromUTF8(home + "/gone.png"), "Props/gone.png");
         }},
        {"a member is a folder", "Music/folder.mp3",
         [](ExchangeExport& zip, const std::string& home) {
             fs::create_directories(home + "/folder.mp3");
             zip.AddFile(wxString::FromUTF8(home + "/folder.mp3"), "Music/folder.mp3");
         }},
        {"another file under a name taken", "Music/song.mp3",
         [](ExchangeExport& zip, const std::string& home) {
             // This relies on the loop below having put song.mp3 in under the same member name
             // before fill runs.
             cdz::test::WriteAll(home + "/other.mp3", "other music");
             zip.AddFile(wxString::FromUTF8(home + "/other.mp3"), "Music/song.mp3");
         }},
        {"a member could not be made", "Drills/One.drl",
         [](ExchangeExport& zip, const std::string&) { zip.Fail("Drills/One.drl", "the disk is full"); }},
        {"no scratch folder can be made", "Drills/One.drl",
         [](ExchangeExport& zip, const std::string&) {
             // A plain file in the folder's place stops a folder from being made there whatever
             // rights the user has, while permission bits would not hold back root.
             fs::remove_all(DataDir());
             cdz::test::WriteAll(DataDir(), "a file where the program's data folder belongs");
             // The empty path tells the caller that there is nowhere to write. The export has
             // noted the failure by itself, so the case needs no call to Fail.
             EXPECT_TRUE(zip.ScratchFile("One.drl", "Drills/One.drl").empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new home for each case keeps the damage of one, such as the replaced data folder, out
        // of the next.
        const std::string home = cdz::test::FreshHome();
        fs::create_directories(DataDir());
        const std::string archive = home + "/out/show.Cadenzia";
        // The archive gets a folder to itself, so that counting the entries there later shows up a
        // temporary file.
        fs::create_directories(home + "/out");
        cdz::test::WriteAll(archive, "last week's archive");
        cdz::test::WriteAll(home + "/song.mp3", "music");
        cdz::test::LogCapture log;
        wxString error;
        EXPECT_FALSE(ExchangeExport::Write(
            wxString::FromUTF8(archive),
            [&](ExchangeExport& zip) {
                // A good member goes in first, so the failure meets an archive that is already
                // partly filled.
                EXPECT_TRUE(zip.AddFile(wxString::FromUTF8(home + "/song.mp3"), "Music/song.mp3"));
                c.fill(zip, home);
                EXPECT_FALSE(zip.IsWhole());
                // Fail is called once more after the export is already spoilt; the error must
                // still name the case's own member and not this one.
                zip.Fail("Drills/Later.drl", "a later failure");
            },
            error));
        // Only the start of the message is compared, as the reason after the colon differs from
        // case to case.
        EXPECT_TRUE(error.StartsWith(wxString("'") + c.member + "' could not be put in the archive: ")) << error;
        EXPECT_EQ(cdz::test::ReadAll(archive), "last week's archive");
        // One entry is the old archive alone; a temporary file left beside it would make two.
        EXPECT_EQ(std::distance(fs::directory_iterator(home + "/out"), fs::directory_iterator()), 1);
        EXPECT_TRUE(ScratchFolders().empty());
    }
}

// Files of one name from different folders each get a name of their own, numbered
// before the extension; the same file keeps the name it got first.
TEST(ExchangeExport, FilesOfOneNameFromDifferentFoldersEachGetANameOfTheirOwn) {
    const std::string home = cdz::test::FreshHome();
    wxString error;
    ASSERT_TRUE(ExchangeExport::Write(
        wxString::FromUTF8(home + "/show.Cadenzia"),
        [&](ExchangeExport& zip) {
            // The origin is where the file comes from, and the proposed name is the member name it
            // would have if nothing else had taken it.
            struct Case {
                const char* origin;
                const char* proposed;
                const char* named;
            };
            // The order matters, as each answer depends on the names given before. The third
            // logo.png finds logo and logo-2 taken and gets logo-3, while /band/b/../a/logo.png
            // comes down to the first origin and gets its name back. A real logo-2.png finds its
            // name taken and becomes logo-2-2. The dot in v1.0 and the one that starts .hidden
            // begin no extension, so the number goes at the end.
            for (const Case& c : {Case{"/band/a/logo.png", "Props/logo.png", "Props/logo.png"},
                                  Case{"/band/b/logo.png", "Props/logo.png", "Props/logo-2.png"},
                                  Case{"/band/c/logo.png", "Props/logo.png", "Props/logo-3.png"},
                                  Case{"/band/b/../a/logo.png", "Props/logo.png", "Props/logo.png"},
                                  Case{"/band/b/logo-2.png", "Props/logo-2.png", "Props/logo-2-2.png"},
                                  Case{"/a/README", "Props/README", "Props/README"},
                                  Case{"/b/README", "Props/README", "Props/README-2"},
                                  Case{"/a/v1.0/.hidden", "Uniforms/v1.0/.hidden", "Uniforms/v1.0/.hidden"},
                                  Case{"/b/v1.0/.hidden", "Uniforms/v1.0/.hidden", "Uniforms/v1.0/.hidden-2"}}) {
                // The origins are not created by this test and none is added to the archive: a
                // name is worked out from the paths alone, and giving one does not oblige the
                // export to hold the file.
                EXPECT_EQ(zip.NameFor(c.origin, c.proposed), c.named) << c.origin;
            }
        },
        error))
        << error;
}

}  // namespace
