#include "app/Cadenzia.h"
#include "FileText.h"
#include "TestHome.h"
#include "support/DeadProcess.h"
#include "foundation/Misc.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A second application object beside the test's own; the test's one is
// put back afterwards.
class CadenziaObject : public ::testing::Test {
protected:
    void SetUp() override { _testApp = wxAppConsole::GetInstance(); }
    void TearDown() override { wxAppConsole::SetInstance(_testApp); }

    wxAppConsole* _testApp = nullptr;
};

TEST_F(CadenziaObject, VersionTextPadsTheRevision) {
    Cadenzia app;
    EXPECT_EQ(app.GetVersionString(), "");
    app.SetVersion();
    EXPECT_EQ(app.GetVersionString(), "2.0.02");
    EXPECT_EQ(app.GetMajorVersion(), 2);
    EXPECT_EQ(app.GetMinorVersion(), 0);
    EXPECT_EQ(app.GetRevision(), 2);
}

TEST_F(CadenziaObject, BuildSwitchesAreOnOnlyWhenExactlyTrue) {
    Cadenzia app;
    EXPECT_FALSE(app.IsFeatureEnabled("ENABLE_CASCADE_TOOL"));
    EXPECT_EQ(app.GetConfigValue("ENABLE_CASCADE_TOOL"), "false");
    EXPECT_FALSE(app.GetConfigValue("TR_API_URL").empty());
    EXPECT_EQ(app.GetConfigValue("NO_SUCH_SWITCH"), "");
    EXPECT_FALSE(app.IsFeatureEnabled("NO_SUCH_SWITCH"));
    EXPECT_FALSE(app.IsChineseLocale());
}

// Content of an older installation beside the program is copied into the
// documents tree without overwriting anything the user already has.
TEST_F(CadenziaObject, OldContentIsCopiedWithoutOverwriting) {
    namespace fs = std::filesystem;
    const fs::path home = cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const fs::path old = home / "old-installation";
    fs::create_directories(old / "Uniforms" / "Band");
    fs::create_directories(old / "Drills");
    std::ofstream(old / "Uniforms" / "Band" / "new.uni") << "old new";
    std::ofstream(old / "Uniforms" / "Band" / "kept.uni") << "old kept";
    std::ofstream(old / "Drills" / "show.drl") << "old drill";
    // A folder linked in from elsewhere is copied as if it lay there.
    fs::create_directories(home / "elsewhere" / "Corps");
    std::ofstream(home / "elsewhere" / "Corps" / "linked.uni") << "linked";
    fs::create_directory_symlink(home / "elsewhere", old / "Uniforms" / "Linked");

    const fs::path docs = fs::path(cdz::misc::GetCdzDocumentsDir(false).ToStdString());
    fs::create_directories(docs / "Uniforms" / "Band");
    fs::create_directories(docs / "Drills");
    std::ofstream(docs / "Uniforms" / "Band" / "kept.uni") << "user's own";

    const wxString cwd = wxGetCwd();
    wxSetWorkingDirectory(old.string());
    {
        Cadenzia app;
        app.MoveContentDirectories();
    }
    wxSetWorkingDirectory(cwd);

    auto read = [](const fs::path& path) {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(docs / "Uniforms" / "Band" / "new.uni"), "old new");
    EXPECT_EQ(read(docs / "Uniforms" / "Band" / "kept.uni"), "user's own");
    EXPECT_EQ(read(docs / "Uniforms" / "Linked" / "Corps" / "linked.uni"), "linked");
    EXPECT_FALSE(fs::exists(docs / "elsewhere"));
    EXPECT_FALSE(fs::exists(docs.parent_path() / "elsewhere"));
    // An existing Drills folder is left as it is.
    EXPECT_FALSE(fs::exists(docs / "Drills" / "show.drl"));
    for (const char* made : {"Canvases", "Forms", "Music", "Props", "Flags", "Drums", "PerformerMarkers"}) {
        EXPECT_TRUE(fs::is_directory(docs / made)) << made;
    }
    // The sources stay.
    EXPECT_TRUE(fs::exists(old / "Drills" / "show.drl"));
}

// A killed save of the interface language left its temporary beside the configuration
// (or beside the file it links to); the start removes it, and in the configuration folder,
// which other programs share, nothing else: not a running copy's, not another file's
// look-alike, nothing below it.
TEST_F(CadenziaObject, TheStartRemovesTheTemporaryOfAKilledLanguageSave) {
    namespace fs = std::filesystem;
    const fs::path home = cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const fs::path config = home / ".config";
    const std::string dead = cdz::test::DeadPid();
    for (const bool linked : {false, true}) {
        const fs::path kept = linked ? home / "elsewhere" / "language.conf" : config / "Cadenzia.conf";
        fs::create_directories(config);
        fs::create_directories(kept.parent_path());
        cdz::test::WriteAll(kept.string(), "wxTranslation_Language=0\n");
        if (linked) {
            fs::create_symlink(kept, config / "Cadenzia.conf");
        }
        const fs::path stale = kept.parent_path() / ("." + kept.filename().string() + ".cdz-tmp-" + dead + "-AbCdEf");
        cdz::test::WriteAll(stale.string(), "half");
        std::vector<fs::path> others = {
            config / (".Cadenzia.conf.cdz-tmp-" + std::to_string(getpid()) + "-AbCdEf"),
            config / (".Other.conf.cdz-tmp-" + dead + "-AbCdEf"),
            config / (".Cadenzia.conf.cdz-tmp-" + dead + "-AbCdEfG"),
            config / (".Cadenzia.conf." + dead + ".backup"),
            config / "Other" / (".Cadenzia.conf.cdz-tmp-" + dead + "-AbCdEf"),
        };
        for (const fs::path& other : others) {
            fs::create_directories(other.parent_path());
            cdz::test::WriteAll(other.string(), "not ours to remove");
        }
        Cadenzia::TidyProgramFolders();
        EXPECT_FALSE(fs::exists(stale)) << stale;
        for (const fs::path& other : others) {
            EXPECT_TRUE(fs::exists(other)) << other;
        }
        EXPECT_EQ(cdz::test::ReadAll(kept.string()), "wxTranslation_Language=0\n");
        fs::remove_all(config);
    }
}

// Temporaries a killed program left beside a drill, the autosave and a uniform's
// pictures are gone after the next start; a file of a running copy stays, and so
// does every hidden file of the user's in the folders the start tidies.
TEST_F(CadenziaObject, TheStartRemovesTheTemporariesThatKilledWritersLeft) {
    namespace fs = std::filesystem;
    cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    const std::string dead = cdz::test::DeadPid();
    const std::string ours = ".cdz-tmp-" + dead + "-";
    const fs::path docs = fs::path(cdz::misc::GetCdzDocumentsDir(false).ToStdString());
    fs::create_directories(docs / "Drills");
    fs::create_directories(docs / "Uniforms" / "Male" / "Blue");
    const std::vector<fs::path> stale = {docs / "Drills" / (".show.drl" + ours + "AbCdEf"),
                                         docs / "Drills" / (".__autoSave.tmp" + ours + "x1Y2z3"),
                                         docs / "Uniforms" / "Male" / "Blue" / (".Shirt.png" + ours + "q9W8e7")};
    const fs::path live = docs / "Drills" / (".other.drl.cdz-tmp-" + std::to_string(getpid()) + "-AbCdEf");
    for (const fs::path& path : stale) {
        std::ofstream(path) << "half";
    }
    std::ofstream(live) << "being written";
    std::ofstream(docs / "Drills" / "show.drl") << "drill";
    std::vector<std::pair<fs::path, std::string>> users;
    for (const fs::path& folder : {docs, fs::path(cdz::misc::GetUserDataDir(false).ToStdString()),
                                   fs::path(cdz::misc::GetUserCacheDir(false).ToStdString())}) {
        for (const std::string& name :
             std::vector<std::string>{".notes.2024.backup", "Drills/.Show.drl.12.Final1",
                                      "Drills/.Halftime.show.31337.backup", "Drills/.show.drl." + dead + ".Final1"}) {
            users.emplace_back(folder / name, "mine " + (folder / name).string());
            fs::create_directories(users.back().first.parent_path());
            cdz::test::WriteAll(users.back().first.string(), users.back().second);
        }
    }
    Cadenzia::TidyProgramFolders();
    for (const fs::path& path : stale) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(docs / "Drills" / "show.drl"));
    for (const auto& [path, text] : users) {
        EXPECT_EQ(cdz::test::ReadAll(path.string()), text);
    }
}

// The scratch folder of an export that a killed program left goes at the next
// start; one a running export holds stays, and so does every look-alike the
// program did not make: a link, a folder others may read, one holding a folder,
// a name off by a letter, and an older version's "TEMPSS".
TEST_F(CadenziaObject, TheStartRemovesTheScratchFoldersOfKilledExportsOnly) {
    namespace fs = std::filesystem;
    cdz::test::FreshHome();
    const fs::path data(cdz::misc::GetUserDataDir(false).ToStdString());
    const std::string dead = cdz::test::DeadPid();
    const std::string marker = ".scratch.cdz-tmp-";
    const auto folder = [&](const std::string& name, fs::perms mode, const std::vector<std::string>& files) {
        fs::create_directories(data / name);
        for (const std::string& file : files) {
            fs::create_directories((data / name / file).parent_path());
            cdz::test::WriteAll((data / name / file).string(), file);
        }
        fs::permissions(data / name, mode);
        return data / name;
    };
    const fs::path killed = folder(marker + dead + "-AbCdEf", fs::perms::owner_all,
                                   {"One.drl", "Show.Cdz", ".Blue.uniform.cdz-tmp-" + dead + "-x1Y2z3"});
    const fs::path elsewhere = folder("elsewhere", fs::perms::owner_all, {"mine.txt"});
    fs::create_symlink(elsewhere, data / (marker + dead + "-LiNkEd"));
    const std::vector<fs::path> kept = {
        folder(marker + std::to_string(getpid()) + "-AbCdEf", fs::perms::owner_all, {"being.drl"}),
        folder(marker + dead + "-q9W8e7", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read,
               {"shared.drl"}),
        folder(marker + dead + "-Nested", fs::perms::owner_all, {"Keep/mine.txt"}),
        folder(marker + dead + "-AbCdE", fs::perms::owner_all, {"short.drl"}),
        folder(".scratchy.cdz-tmp-" + dead + "-AbCdEf", fs::perms::owner_all, {"other.drl"}),
        folder("TEMPSS", fs::perms::all, {"older.drl"}),
    };
    Cadenzia::TidyProgramFolders();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::is_symlink(data / (marker + dead + "-LiNkEd")));
    EXPECT_EQ(cdz::test::ReadAll((elsewhere / "mine.txt").string()), "mine.txt");
    for (const fs::path& path : kept) {
        EXPECT_TRUE(fs::is_directory(path)) << path;
        EXPECT_FALSE(fs::is_empty(path)) << path;
    }
    EXPECT_EQ(cdz::test::ReadAll((data / (marker + dead + "-Nested") / "Keep" / "mine.txt").string()), "Keep/mine.txt");
}

// A folder named like a killed export's scratch folder but holding something an
// export never makes is the user's: the start leaves it whole, its plain files too.
TEST_F(CadenziaObject, TheStartLeavesALookAlikeScratchFolderWholeWithItsFiles) {
    namespace fs = std::filesystem;
    cdz::test::FreshHome();
    const fs::path data(cdz::misc::GetUserDataDir(false).ToStdString());
    const std::string dead = cdz::test::DeadPid();
    struct Odd {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Odd> odds = {
        {"a folder", [](const fs::path& at) { fs::create_directories(at / "SubDir"); }},
        {"a link", [](const fs::path& at) { fs::create_symlink("/etc/hostname", at / "link"); }},
        {"a pipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo((at / "pipe").c_str(), 0600), 0); }},
        {"another's file",
         [](const fs::path& at) {
             cdz::test::WriteAll((at / "theirs.txt").string(), "theirs");
             if (::geteuid() == 0) {
                 ASSERT_EQ(::chown((at / "theirs.txt").c_str(), 65534, 65534), 0);
             }
         }},
    };
    std::vector<fs::path> folders;
    for (size_t i = 0; i < odds.size(); ++i) {
        if (std::string(odds[i].what) == "another's file" && ::geteuid() != 0) {
            continue;
        }
        const fs::path folder = data / (".scratch.cdz-tmp-" + dead + "-Odd" + std::to_string(i) + "xx");
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        cdz::test::WriteAll((folder / "notes.txt").string(), "my notes");
        odds[i].make(folder);
        folders.push_back(folder);
    }
    Cadenzia::TidyProgramFolders();
    for (const fs::path& folder : folders) {
        EXPECT_EQ(cdz::test::ReadAll((folder / "notes.txt").string()), "my notes") << folder;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2) << folder;
    }
}
