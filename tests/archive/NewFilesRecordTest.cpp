#include "archive/NewFilesRecord.h"

#include "archive/FileSetTransaction.h"
#include "FileText.h"
#include "foundation/Misc.h"
#include "support/DeadProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Home {
    fs::path home;
    std::string journals;
    std::string root;  // the documents folder, a real path with its separator
};

Home MakeHome() {
    Home made;
    made.home = fs::canonical(cdz::test::FreshHome());
    made.journals = std::string(cdz::misc::GetJournalsDir(true).fn_str());
    made.root = fs::canonical(std::string(cdz::misc::GetCdzDocumentsDir(false).fn_str())).string() + "/";
    fs::create_directories(made.root + "Flags");
    return made;
}

void TidyAsTheStartDoes(const Home& home) {
    cdz::files::TidyUnfinishedWrites(wxString(home.journals.c_str(), wxConvFile),
                                     {wxString(home.root.c_str(), wxConvFile)}, 4);
}

// A batch that dies before its end leaves the files it made to the next start, which
// removes them and the record; a batch that finishes leaves its files and no record.
TEST(NewFilesRecord, TheStartRemovesTheFilesOfABatchThatDiedAndKeepsThoseOfOneThatFinished) {
    const Home home = MakeHome();
    const std::vector<std::string> died = {home.root + "Flags/one.flag", home.root + "two.flag"};
    const std::vector<std::string> finished = {home.root + "Flags/three.flag"};
    const auto batch = [&](const std::vector<std::string>& paths, bool finish) {
        const pid_t child = fork();
        if (child == 0) {
            auto* record = new cdz::files::NewFilesRecord(wxString(home.journals.c_str(), wxConvFile));
            wxString error;
            if (!record->Begin(paths, error)) {
                _exit(1);
            }
            for (const std::string& path : paths) {
                cdz::test::WriteAll(path, "made");
            }
            if (finish) {
                delete record;
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    ASSERT_TRUE(batch(died, false));
    ASSERT_TRUE(batch(finished, true));
    cdz::test::WriteAll(home.root + "Flags/users.flag", "the user's");

    TidyAsTheStartDoes(home);

    for (const std::string& path : died) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_EQ(cdz::test::ReadAll(finished[0]), "made");
    EXPECT_EQ(cdz::test::ReadAll(home.root + "Flags/users.flag"), "the user's");
    EXPECT_TRUE(fs::is_empty(home.journals)) << "a record stayed";
}

// A record is read as anything from outside is: one that is not ours, or names what no
// batch of ours makes, changes nothing and is left where it is; one cut short before its
// end was written before any file it names was made.
TEST(NewFilesRecord, TheStartActsOnlyOnAWholeRecordOfItsOwnThatNamesItsOwnFolders) {
    struct Case {
        const char* label;
        std::vector<std::string> names;  // relative to the home; "root/" stands for the documents folder
        bool ended;                      // the record's end is written
        mode_t mode;
        bool removed;  // the files it names are removed
        bool stays;    // the record is left alone
    };
    const std::vector<Case> cases = {
        {"whole", {"root/Flags/a.flag"}, true, 0600, true, false},
        {"cut short", {"root/Flags/a.flag"}, false, 0600, false, false},
        {"readable by others", {"root/Flags/a.flag"}, true, 0644, false, true},
        {"a path outside", {"root/Flags/a.flag", "outside.txt"}, true, 0600, false, true},
        {"a path that climbs", {"root/Flags/a.flag", "root/Flags/../../outside.txt"}, true, 0600, false, true},
        {"a relative path", {"root/Flags/a.flag", "Flags/a.flag"}, true, 0600, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Home home = MakeHome();
        cdz::test::WriteAll(home.root + "Flags/a.flag", "made");
        cdz::test::WriteAll((home.home / "outside.txt").string(), "elsewhere");
        std::string text = "cadenzia new files 1\n";
        for (const std::string& name : c.names) {
            const std::string path = name.rfind("root/", 0) == 0 ? home.root + name.substr(5)
                                     : name[0] == 'F'            ? name
                                                                 : (home.home / name).string();
            text.append(path.c_str(), path.size() + 1);
        }
        if (c.ended) {
            text.push_back('\0');
        }
        const std::string record = home.journals + ".newfiles." + cdz::test::DeadPid() + ".abcdef.record";
        cdz::test::WriteAll(record, text);
        ::chmod(record.c_str(), c.mode);

        TidyAsTheStartDoes(home);

        EXPECT_EQ(fs::exists(home.root + "Flags/a.flag"), !c.removed);
        EXPECT_EQ(cdz::test::ReadAll((home.home / "outside.txt").string()), "elsewhere");
        EXPECT_EQ(fs::exists(record), c.stays);
    }
}

// The files a record names are reached without following a link: a linked folder or a
// link in a named file's place leads to nothing that is removed.
TEST(NewFilesRecord, TheStartFollowsNoLinkToTheFilesARecordNames) {
    const Home home = MakeHome();
    fs::create_directories(home.home / "elsewhere");
    cdz::test::WriteAll((home.home / "elsewhere" / "b.flag").string(), "behind a linked folder");
    cdz::test::WriteAll((home.home / "victim.flag").string(), "behind a link");
    fs::create_directory_symlink(home.home / "elsewhere", home.root + "Linked");
    fs::create_symlink(home.home / "victim.flag", home.root + "Flags/link.flag");
    std::string text = "cadenzia new files 1\n";
    for (const std::string& path : {home.root + "Linked/b.flag", home.root + "Flags/link.flag"}) {
        text.append(path.c_str(), path.size() + 1);
    }
    text.push_back('\0');
    const std::string record = home.journals + ".newfiles." + cdz::test::DeadPid() + ".abcdef.record";
    cdz::test::WriteAll(record, text);
    ::chmod(record.c_str(), 0600);

    TidyAsTheStartDoes(home);

    EXPECT_EQ(cdz::test::ReadAll((home.home / "elsewhere" / "b.flag").string()), "behind a linked folder");
    EXPECT_EQ(cdz::test::ReadAll((home.home / "victim.flag").string()), "behind a link");
    EXPECT_TRUE(fs::is_symlink(home.root + "Flags/link.flag"));
    EXPECT_FALSE(fs::exists(record));
}

}  // namespace
