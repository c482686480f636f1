#include "archive/FileSetTransaction.h"
#include "archive/SafeFileWriter.h"
#include "FileText.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// The hidden files below a folder: what staging, journals and dead writers leave.
std::vector<std::string> Hidden(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.path().filename().string()[0] == '.') {
            found.push_back(item.path().string());
        }
    }
    return found;
}

// The id of a process that has ended.
std::string DeadPid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

class FileSet : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(cdz::test::FreshHome()) / "set";
        fs::create_directories(_root / "a");
        WriteAll((_root / "a" / "one.txt").string(), "old one");
        WriteAll((_root / "two.txt").string(), "old two");
    }
    wxString Path(const std::string& relative) const { return wxString::FromUTF8((_root / relative).string()); }
    // Stages new contents of both files and a third in a new folder.
    void StageAll(cdz::files::FileSetTransaction& set) {
        wxString error;
        ASSERT_TRUE(set.MakeFolder(Path("b/c"), error)) << error;
        for (const auto& [name, text] : {std::pair{"a/one.txt", "new one"}, std::pair{"two.txt", "new two"},
                                         std::pair{"b/c/three.txt", "new three"}}) {
            ASSERT_TRUE(set.StageWrite(
                Path(name), [text = text](std::ostream& out) { out << text; }, error))
                << error;
        }
    }
    void ExpectOld() {
        EXPECT_EQ(ReadAll((_root / "a" / "one.txt").string()), "old one");
        EXPECT_EQ(ReadAll((_root / "two.txt").string()), "old two");
        EXPECT_FALSE(fs::exists(_root / "b")) << "a folder the set made stays";
        EXPECT_TRUE(Hidden(_root).empty());
    }
    void ExpectNew() {
        EXPECT_EQ(ReadAll((_root / "a" / "one.txt").string()), "new one");
        EXPECT_EQ(ReadAll((_root / "two.txt").string()), "new two");
        EXPECT_EQ(ReadAll((_root / "b" / "c" / "three.txt").string()), "new three");
        EXPECT_TRUE(Hidden(_root).empty());
    }

    fs::path _root;
};

TEST_F(FileSet, CommitPutsEveryFileInPlaceAndAnAbandonedSetChangesNothing) {
    {
        cdz::files::FileSetTransaction set(Path(""));
        StageAll(set);
        EXPECT_EQ(ReadAll((_root / "two.txt").string()), "old two");
        EXPECT_FALSE(Hidden(_root).empty());
    }
    ExpectOld();
    {
        cdz::files::FileSetTransaction set(Path(""));
        StageAll(set);
        // A part that failed is dropped; the rest still goes in.
        const size_t kept = set.GetStagedCount();
        wxString error;
        ASSERT_TRUE(set.StageWrite(
            Path("two.txt"), [](std::ostream& out) { out << "dropped"; }, error));
        set.Unstage(kept);
        ASSERT_TRUE(set.Commit(error)) << error;
    }
    ExpectNew();
}

// A program killed while staging: the start rolls the set back.
TEST_F(FileSet, TheStartRollsBackASetKilledBeforeItsCommit) {
    const pid_t child = fork();
    if (child == 0) {
        cdz::files::FileSetTransaction set(Path(""));
        StageAll(set);
        ::kill(::getpid(), SIGKILL);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(Hidden(_root).empty());
    cdz::files::TidyUnfinishedWrites({Path("")}, 4);
    ExpectOld();
}

// A program killed after its commit, one file put in place: the start puts the
// others in place, in order (the last of one target wins), and keeps nothing dropped.
TEST_F(FileSet, TheStartFinishesASetKilledAfterItsCommit) {
    const std::string dead = DeadPid();
    const auto file = [&](const std::string& relative) { return (_root / relative).string(); };
    fs::create_directories(_root / "b" / "c");
    WriteAll(file("a/one.txt"), "new one");  // put in place before the kill
    WriteAll(file("a/.one.txt." + dead + ".aaaaaa"), "dropped one");
    WriteAll(file(".two.txt." + dead + ".bbbbbb"), "first two");
    WriteAll(file(".two.txt." + dead + ".cccccc"), "new two");
    WriteAll(file("b/c/.three.txt." + dead + ".dddddd"), "new three");
    const auto named = [&](std::string name) { return file(name.replace(name.find('@'), 1, dead)); };
    // Staged files and their targets in the order staged; the first is no part of the set.
    const std::vector<std::pair<std::string, std::string>> staged = {{"a/.one.txt.@.aaaaaa", "a/one.txt"},
                                                                     {"a/.one.txt.@.eeeeee", "a/one.txt"},
                                                                     {".two.txt.@.bbbbbb", "two.txt"},
                                                                     {".two.txt.@.cccccc", "two.txt"},
                                                                     {"b/c/.three.txt.@.dddddd", "b/c/three.txt"}};
    std::string journal = "cadenzia file set 1\nfolder\t" + file("b") + "\nfolder\t" + file("b/c") + "\n";
    for (const auto& [temporary, target] : staged) {
        journal += "file\t" + named(temporary) + "\t" + file(target) + "\n";
    }
    for (size_t i = 1; i < staged.size(); ++i) {
        journal += "keep\t" + named(staged[i].first) + "\n";
    }
    WriteAll(file(".fileset." + dead + ".Zz9Zz9.journal"), journal + "commit\n");
    cdz::files::TidyUnfinishedWrites({Path("")}, 4);
    ExpectNew();
}

// Which hidden files the start removes: ours, of a dead process, unlocked, within reach.
TEST(TidyUnfinishedWrites, RemovesOnlyAbandonedTemporariesOfOurs) {
    const fs::path root = fs::path(cdz::test::FreshHome()) / "docs";
    const std::string dead = DeadPid();
    const std::string own = std::to_string(getpid());
    struct Case {
        std::string path;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".show.drl." + dead + ".AbCdEf", true},
        {"Drills/.__autoSave.tmp." + dead + ".x1Y2z3", true},
        {"Uniforms/Male/Blue/.Shirt.png." + dead + ".q9W8e7", true},
        {".show.drl." + own + ".AbCdEf", false},  // a writer of this running program
        {".show.drl." + dead + ".AbCdE", false},  // not our pattern
        {".show.drl." + dead + ".AbC-Ef", false},
        {".bashrc", false},
        {"show.drl." + dead + ".AbCdEf", false},  // not hidden
        {".." + dead + ".AbCdEf", false},
        {"a/b/c/d/e/.deep.drl." + dead + ".AbCdEf", false},  // beyond the depth looked at
        {".locked.drl." + dead + ".AbCdEf", false},
    };
    for (const Case& c : cases) {
        fs::create_directories((root / c.path).parent_path());
        WriteAll((root / c.path).string(), "x");
    }
    const int held = ::open((root / (".locked.drl." + dead + ".AbCdEf")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    cdz::files::TidyUnfinishedWrites({wxString::FromUTF8(root.string())}, 4);
    ::close(held);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(root / c.path), !c.removed) << c.path;
    }
}

}  // namespace
