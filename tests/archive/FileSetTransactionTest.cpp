#include "archive/FileSetTransaction.h"
#include "archive/SafeFileWriter.h"
#include "FileText.h"
#include "foundation/Misc.h"
#include "support/DeadProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cdz::test::DeadPid;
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

// The journals of the program's journal folder.
std::vector<std::string> Journals() {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(std::string(cdz::misc::GetJournalsDir(false).fn_str()))) {
        found.push_back(item.path().string());
    }
    return found;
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
    // The real path of a file below the root, as a journal names it.
    std::string Real(const std::string& relative) const { return (fs::canonical(_root) / relative).string(); }
    // What the next start does for the root.
    void Tidy() const { cdz::files::TidyUnfinishedWrites(cdz::misc::GetJournalsDir(true), {Path("")}, 4); }
    // A journal of a dead process as the program writes one: in its folder, private.
    void WriteJournal(const std::string& pid, const std::string& text, const std::string& folder = "") const {
        const std::string path = (folder.empty() ? std::string(cdz::misc::GetJournalsDir(false).fn_str()) : folder) +
                                 "/.fileset." + pid + ".Zz9Zz9.journal";
        WriteAll(path, text);
        ::chmod(path.c_str(), 0600);
    }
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
        EXPECT_TRUE(Journals().empty());
    }
    void ExpectNew() {
        EXPECT_EQ(ReadAll((_root / "a" / "one.txt").string()), "new one");
        EXPECT_EQ(ReadAll((_root / "two.txt").string()), "new two");
        EXPECT_EQ(ReadAll((_root / "b" / "c" / "three.txt").string()), "new three");
        EXPECT_TRUE(Hidden(_root).empty());
        EXPECT_TRUE(Journals().empty());
    }

    fs::path _root;
};

TEST_F(FileSet, CommitPutsEveryFileInPlaceAndAnAbandonedSetChangesNothing) {
    {
        cdz::files::FileSetTransaction set(Path(""), cdz::misc::GetJournalsDir(true));
        StageAll(set);
        EXPECT_EQ(ReadAll((_root / "two.txt").string()), "old two");
        EXPECT_FALSE(Hidden(_root).empty());
    }
    ExpectOld();
    {
        cdz::files::FileSetTransaction set(Path(""), cdz::misc::GetJournalsDir(true));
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
        cdz::files::FileSetTransaction set(Path(""), cdz::misc::GetJournalsDir(true));
        StageAll(set);
        ::kill(::getpid(), SIGKILL);
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(Hidden(_root).empty());
    EXPECT_EQ(Journals().size(), 1u) << "the journal lies in the program's own folder, not among the files";
    Tidy();
    ExpectOld();
}

// A program killed after its commit, one file put in place: the start puts the
// others in place, in order (the last of one target wins), and keeps nothing
// dropped. Killed while it put the old files back after a rename failed: the
// start finishes that, and the set's new folders go. The same for a journal of
// the version before, whose temporaries carried no mark.
TEST_F(FileSet, TheStartFinishesASetKilledAfterItsCommitOrPutsBackOneGivenUp) {
    struct Case {
        std::string version;
        bool marked;
        bool givenUp;
    };
    for (const Case& c :
         {Case{"3", true, false}, Case{"3", true, true}, Case{"2", false, false}, Case{"2", false, true}}) {
        const bool givenUp = c.givenUp;
        SCOPED_TRACE("version " + c.version + (givenUp ? ", given up" : ""));
        SetUp();
        const std::string dead = DeadPid();
        const std::string infix = c.marked ? ".cdz-tmp-" + dead + "-" : "." + dead + ".";
        const auto file = [&](const std::string& relative) { return Real(relative); };
        const auto named = [&](std::string name) { return file(name.replace(name.find('@'), 1, infix)); };
        fs::create_directories(_root / "b" / "c");
        std::string journal = "cadenzia file set " + c.version + "\nroot\t" + fs::canonical(_root).string() +
                              "/\nfolder\t" + file("b") + "\nfolder\t" + file("b/c") + "\n";
        // Staged files and their targets in the order staged; the first is no part of the set.
        const std::vector<std::pair<std::string, std::string>> staged = {{"a/.one.txt@aaaaaa", "a/one.txt"},
                                                                         {"a/.one.txt@eeeeee", "a/one.txt"},
                                                                         {".two.txt@bbbbbb", "two.txt"},
                                                                         {".two.txt@cccccc", "two.txt"},
                                                                         {"b/c/.three.txt@dddddd", "b/c/three.txt"}};
        for (const auto& [temporary, target] : staged) {
            journal += "file\t" + named(temporary) + "\t" + file(target) + "\n";
        }
        if (!givenUp) {
            WriteAll(file("a/one.txt"), "new one");  // put in place before the kill
            WriteAll(named("a/.one.txt@aaaaaa"), "dropped one");
            WriteAll(named(".two.txt@bbbbbb"), "first two");
            WriteAll(named(".two.txt@cccccc"), "new two");
            WriteAll(named("b/c/.three.txt@dddddd"), "new three");
        } else {
            // one.txt was put in place and back already, two.txt in place, three.txt's rename failed.
            WriteAll(named("a/.one.txt@aaaaaa"), "dropped one");
            WriteAll(named("b/c/.three.txt@dddddd"), "new three");
            WriteAll(file("two.txt"), "new two");
            WriteAll(named(".two.txt@hhhhhh"), "old two");
            journal += "backup\t" + named("a/.one.txt@eeeeee") + "\t" + named("a/.one.txt@gggggg") + "\n";
            journal += "backup\t" + named(".two.txt@bbbbbb") + "\t" + named(".two.txt@iiiiii") + "\n";
            journal += "backup\t" + named(".two.txt@cccccc") + "\t" + named(".two.txt@hhhhhh") + "\n";
        }
        for (size_t i = 1; i < staged.size(); ++i) {
            journal += "keep\t" + named(staged[i].first) + "\n";
        }
        WriteJournal(dead, journal + "commit\n" + (givenUp ? "abort\n" : ""));
        Tidy();
        if (givenUp) {
            ExpectOld();
        } else {
            ExpectNew();
        }
    }
}

// A save as root over another user's file, killed after its commit: the start
// puts the staged file in place with the owner, group and mode of the file it
// replaces, whether the save had given the staged file to that owner already or
// not, and removes the second name the old file was kept under.
TEST_F(FileSet, TheStartFinishingASaveAsRootKeepsTheOwnerOfTheFileItReplaces) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may save over a file of another user";
    }
    for (const bool givenAway : {false, true}) {
        SCOPED_TRACE(givenAway ? "staged file given to the owner" : "staged file still root's");
        SetUp();
        const std::string dead = DeadPid();
        const std::string target = Real("two.txt");
        const std::string staged = Real(".two.txt.cdz-tmp-" + dead + "-aaaaaa");
        const std::string kept = Real(".two.txt.cdz-tmp-" + dead + "-bbbbbb");
        ASSERT_EQ(::chown(target.c_str(), 65534, 4343), 0);
        ASSERT_EQ(::chmod(target.c_str(), 02640), 0);
        ASSERT_EQ(::link(target.c_str(), kept.c_str()), 0);
        WriteAll(staged, "new two");
        if (givenAway) {
            ASSERT_EQ(::chown(staged.c_str(), 65534, 4343), 0);
        }
        WriteJournal(dead, "cadenzia file set 3\nroot\t" + fs::canonical(_root).string() + "/\nfile\t" + staged + "\t" +
                               target + "\nbackup\t" + staged + "\t" + kept + "\nkeep\t" + staged + "\ncommit\n");
        Tidy();
        EXPECT_EQ(ReadAll(target), "new two");
        struct stat info {};
        ASSERT_EQ(::lstat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 4343u);
        EXPECT_EQ(info.st_mode & 07777, 02640u);
        EXPECT_TRUE(Hidden(_root).empty());
        EXPECT_TRUE(Journals().empty());
    }
}

// A journal names what the start deletes and renames: only one the program wrote
// itself is acted on. Any other, wherever it lies, leaves every file as it was.
TEST_F(FileSet, TheStartLeavesAloneAJournalThatIsNotOneOfOurs) {
    const fs::path home = _root.parent_path();
    const std::string victim = (fs::canonical(home) / "victim.txt").string();
    const std::string root = fs::canonical(_root).string() + "/";
    fs::create_symlink(home, _root / "out");
    const std::string dead = DeadPid();
    const std::string header = "cadenzia file set 2\nroot\t" + root + "\n";
    const std::string journals(cdz::misc::GetJournalsDir(false).fn_str());
    struct Case {
        std::string what;
        std::string text;
        mode_t mode;
        std::string folder;
    };
    const auto replace = [&](const std::string& temporary, const std::string& target) {
        return "file\t" + temporary + "\t" + target + "\nkeep\t" + temporary + "\ncommit\n";
    };
    const std::vector<Case> cases = {
        {"a victim as the staged file", header + "file\t" + victim + "\t" + root + "two.txt\n", 0600, journals},
        {"a path climbing out", header + "file\t" + root + "../.victim.txt." + dead + ".aaaaaa\t" + root + "../victim.txt\n",
         0600, journals},
        {"a link pointing out", header + replace(root + "out/.victim.txt." + dead + ".aaaaaa", root + "out/victim.txt"),
         0600, journals},
        {"a folder outside the program's",
         "cadenzia file set 2\nroot\t" + fs::canonical(home).string() + "/\n" +
             replace(fs::canonical(home).string() + "/.victim.txt." + dead + ".aaaaaa", victim),
         0600, journals},
        {"a file staged by another process", header + replace(root + ".two.txt.1.aaaaaa", root + "two.txt"), 0600,
         journals},
        {"a file staged beside another target", header + replace(root + "a/.two.txt." + dead + ".aaaaaa", root + "two.txt"),
         0600, journals},
        {"a journal others may write", header + replace(root + ".two.txt." + dead + ".aaaaaa", root + "two.txt"), 0644,
         journals},
        {"the first version's journal", "cadenzia file set 1\nfile\t" + victim + "\tx\n", 0600, journals},
        {"a journal among the files", header + replace(root + ".two.txt." + dead + ".aaaaaa", root + "two.txt"), 0600,
         root + "a"},
    };
    for (const Case& c : cases) {
        WriteAll(victim, "victim");
        WriteAll((home / (".victim.txt." + dead + ".aaaaaa")).string(), "payload");
        WriteAll(root + ".two.txt." + dead + ".aaaaaa", "payload");
        WriteAll(root + ".two.txt.1.aaaaaa", "payload");
        WriteAll(root + "a/.two.txt." + dead + ".aaaaaa", "payload");
        const std::string journal = c.folder + "/.fileset." + dead + ".Zz9Zz9.journal";
        WriteAll(journal, c.text);
        ::chmod(journal.c_str(), c.mode);
        Tidy();
        EXPECT_EQ(ReadAll(victim), "victim") << c.what;
        EXPECT_EQ(ReadAll((home / (".victim.txt." + dead + ".aaaaaa")).string()), "payload") << c.what;
        EXPECT_EQ(ReadAll(root + "two.txt"), "old two") << c.what;
        EXPECT_TRUE(fs::exists(journal)) << c.what << ": a file we did not write is not ours to remove";
        fs::remove(journal);
    }
}

// A target that cannot be replaced (here a folder in its place) was found only
// by its rename, after the files before it had been replaced. It is found first,
// and the set changes nothing.
TEST_F(FileSet, ACommitThatCannotReplaceEveryTargetReplacesNone) {
    {
        cdz::files::FileSetTransaction set(Path(""), cdz::misc::GetJournalsDir(true));
        StageAll(set);
        wxString error;
        ASSERT_TRUE(set.StageWrite(
            Path("d"), [](std::ostream& out) { out << "d"; }, error));
        fs::create_directories(_root / "d" / "e");
        EXPECT_FALSE(set.Commit(error));
        EXPECT_TRUE(error.Contains("/d': ")) << error;
        EXPECT_TRUE(fs::is_directory(_root / "d" / "e"));
    }
    fs::remove_all(_root / "d");
    ExpectOld();
}

// A set writes only inside its folder, links resolved: a file or folder that
// would land elsewhere is refused as it is staged.
TEST_F(FileSet, NothingIsStagedOutsideTheSetsFolder) {
    const fs::path home = _root.parent_path();
    fs::create_symlink(home, _root / "out");
    cdz::files::FileSetTransaction set(Path("a"), cdz::misc::GetJournalsDir(true));
    wxString error;
    for (const std::string outside : {"two.txt", "a/../two.txt", "out/victim.txt", "a/../out/victim.txt"}) {
        EXPECT_TRUE(set.Stage(Path(outside), error).empty()) << outside;
        EXPECT_FALSE(set.MakeFolder(Path(outside + "x/y"), error)) << outside;
    }
    EXPECT_FALSE(set.Stage(Path("a/one.txt"), error).empty()) << error;
    EXPECT_TRUE(set.MakeFolder(Path("a/new"), error)) << error;
    for (const auto& item : fs::directory_iterator(home)) {
        const std::string name = item.path().filename().string();
        EXPECT_TRUE(name.find("two.txt") == std::string::npos && name.find("victim") == std::string::npos) << name;
    }
    EXPECT_EQ(Hidden(_root).size(), 1u);
}

// A folder path was made one level at a time, each resolved again from the top, and
// one the system cannot reach whole was found out only when its deepest levels had been
// made. The whole path is checked before the first folder is made; a deep one within
// reach is made whole, and goes again with a set that is not committed.
TEST_F(FileSet, AFolderPathIsCheckedWholeBeforeItsFirstFolderIsMade) {
    std::string beyondReach = "b/";
    for (int level = 0; level < 21; ++level) {
        beyondReach += std::string(200, 'n') + "/";
    }
    std::string deep;
    for (int level = 0; level < 300; ++level) {
        deep += "d/";
    }
    {
        cdz::files::FileSetTransaction set(Path(""), cdz::misc::GetJournalsDir(true));
        wxString error;
        EXPECT_FALSE(set.MakeFolder(Path(beyondReach), error));
        EXPECT_TRUE(error.Contains(std::strerror(ENAMETOOLONG))) << error;
        EXPECT_FALSE(fs::exists(_root / "b"));
        ASSERT_TRUE(set.MakeFolder(Path(deep), error)) << error;
        EXPECT_TRUE(fs::is_directory(_root / deep));
    }
    EXPECT_FALSE(fs::exists(_root / "d"));
    EXPECT_TRUE(Journals().empty());
}

// The mode of a file, its links not followed.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// A journal of ours whose staged file is a link to a file elsewhere: the start
// gave that file the permissions of the target, or, where the target too is a
// link, of the file that one leads to. It changes neither, nor the target.
TEST_F(FileSet, TheStartFollowsNoLinkThatAJournalsFilesHaveBecome) {
    struct Case {
        std::string version;
        std::string infix;  // between the target's name and the random part, @ for the process
        bool linkedTarget;
    };
    for (const Case& c : {Case{"3", ".cdz-tmp-@-", false}, Case{"3", ".cdz-tmp-@-", true}, Case{"2", ".@.", false},
                          Case{"2", ".@.", true}}) {
        SCOPED_TRACE("version " + c.version + (c.linkedTarget ? ", a linked target" : ""));
        SetUp();
        const fs::path home = fs::canonical(_root.parent_path());
        const std::string dead = DeadPid();
        const std::string victim = (home / "victim.txt").string();
        const std::string open = (home / "open.txt").string();
        WriteAll(victim, "victim");
        ::chmod(victim.c_str(), 0600);
        WriteAll(open, "open");
        ::chmod(open.c_str(), 0777);
        const std::string target = Real("two.txt");
        if (c.linkedTarget) {
            fs::remove(target);
            fs::create_symlink(open, target);
        } else {
            ::chmod(target.c_str(), 0644);
        }
        std::string infix = c.infix;
        infix.replace(infix.find('@'), 1, dead);
        const std::string staged = Real(".two.txt" + infix + "aaaaaa");
        fs::create_symlink(victim, staged);
        WriteJournal(dead, "cadenzia file set " + c.version + "\nroot\t" + fs::canonical(_root).string() + "/\nfile\t" +
                               staged + "\t" + target + "\nkeep\t" + staged + "\ncommit\n");
        Tidy();
        EXPECT_EQ(ModeOf(victim), 0600u);
        EXPECT_EQ(ReadAll(victim), "victim");
        EXPECT_EQ(ModeOf(open), 0777u);
        EXPECT_EQ(ReadAll(open), "open");
        if (c.linkedTarget) {
            EXPECT_EQ(fs::read_symlink(target), open);
        } else {
            EXPECT_EQ(ReadAll(target), "old two");
            EXPECT_EQ(ModeOf(target), 0644u);
        }
    }
}

// A folder of a journal's files swapped for a link to a folder elsewhere, back
// and forth, while the start tidies: whenever the swap falls, what it removes
// and renames lies inside. The files of the folder elsewhere, named as the
// journal's and as our abandoned temporaries, stay as they are.
TEST_F(FileSet, AFolderSwappedForALinkWhileTheStartTidiesLeadsItNowhereElse) {
    const fs::path outside = _root.parent_path() / "outside";
    fs::create_directories(outside);
    const std::string dead = DeadPid();
    const std::string folder = (_root / "a").string();
    const std::string moved = folder + ".real";
    wxLogNull quiet;
    for (int round = 0; round < 100; ++round) {
        const bool marked = round % 2 == 0;
        const bool committed = round % 4 < 2;
        const std::string infix = marked ? ".cdz-tmp-" + dead + "-" : "." + dead + ".";
        const std::vector<std::string> names = {"one.txt", ".one.txt" + infix + "aaaaaa",
                                                ".x.cdz-tmp-" + dead + "-bbbbbb", ".x." + dead + ".bbbbbb"};
        for (const std::string& name : names) {
            WriteAll((outside / name).string(), "outside " + name);
        }
        WriteAll(Real("a/one.txt"), "old one");
        WriteAll(Real("a/.one.txt" + infix + "aaaaaa"), "new one");
        WriteJournal(dead, "cadenzia file set " + std::string(marked ? "3" : "2") + "\nroot\t" +
                               fs::canonical(_root).string() + "/\nfile\t" + Real("a/.one.txt" + infix + "aaaaaa") +
                               "\t" + Real("a/one.txt") + "\nkeep\t" + Real("a/.one.txt" + infix + "aaaaaa") + "\n" +
                               (committed ? "commit\n" : ""));
        std::atomic<bool> stop{false};
        std::thread swapper([&] {
            for (int swap = 0; swap < 100000 && !stop; ++swap) {
                ::rename(folder.c_str(), moved.c_str());
                ::symlink(outside.c_str(), folder.c_str());
                ::unlink(folder.c_str());
                ::rename(moved.c_str(), folder.c_str());
            }
        });
        Tidy();
        stop = true;
        swapper.join();
        ASSERT_TRUE(fs::is_directory(fs::symlink_status(folder)));
        for (const std::string& name : names) {
            ASSERT_EQ(ReadAll((outside / name).string()), "outside " + name) << "round " << round;
        }
        for (const std::string& journal : Journals()) {
            fs::remove(journal);
        }
    }
}

// Which hidden files the start removes: ours, of a dead process, unlocked, within
// reach. Hidden files of the user's, named however, stay byte for byte; so does a
// temporary of an older version, which nothing needs removed.
TEST(TidyUnfinishedWrites, RemovesOnlyAbandonedTemporariesOfOurs) {
    const fs::path root = fs::path(cdz::test::FreshHome()) / "docs";
    const std::string dead = DeadPid();
    const std::string own = std::to_string(getpid());
    const std::string ours = ".cdz-tmp-" + dead + "-";
    struct Case {
        std::string path;
        bool removed;
    };
    const std::vector<Case> cases = {
        {".show.drl" + ours + "AbCdEf", true},
        {"Drills/.__autoSave.tmp" + ours + "x1Y2z3", true},
        {"Uniforms/Male/Blue/.Shirt.png" + ours + "q9W8e7", true},
        {".show.drl.cdz-tmp-" + own + "-AbCdEf", false},  // a writer of this running program
        {".show.drl" + ours + "AbCdE", false},            // not our pattern
        {".show.drl" + ours + "AbC-Ef", false},
        {".show.drl.cdz-tmp--AbCdEf", false},
        {".cdz-tmp-" + dead + "-AbCdEf", false},
        {"show.drl" + ours + "AbCdEf", false},             // not hidden
        {"a/b/c/d/e/.deep.drl" + ours + "AbCdEf", false},  // beyond the depth looked at
        {".locked.drl" + ours + "AbCdEf", false},
        {".bashrc", false},
        {".notes.2024.backup", false},
        {"Drills/.Show.drl.12.Final1", false},
        {"Drills/.Halftime.show.31337.backup", false},
        {"Drills/.Show.drl." + dead + ".Final1", false},
        {".show.drl.backup", false},
        {".show.drl." + dead + ".AbCdEf", false},  // an older version's temporary
        {"Drills/.__autoSave.tmp." + dead + ".x1Y2z3", false},
        {"Uniforms/Male/Blue/.Shirt.png.AbCdEf", false},
    };
    for (const Case& c : cases) {
        fs::create_directories((root / c.path).parent_path());
        WriteAll((root / c.path).string(), "x " + c.path);
    }
    // Named as ours, but no plain file: neither it nor what a link leads to is ours to remove.
    const fs::path outside = root.parent_path() / "outside.txt";
    WriteAll(outside.string(), "outside");
    fs::create_symlink(outside, root / (".link.drl" + ours + "AbCdEf"));
    fs::create_directories(root / (".folder.drl" + ours + "AbCdEf"));
    const int held = ::open((root / (".locked.drl" + ours + "AbCdEf")).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    cdz::files::TidyUnfinishedWrites(cdz::misc::GetJournalsDir(true), {wxString::FromUTF8(root.string())}, 4);
    ::close(held);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(root / c.path), !c.removed) << c.path;
        if (!c.removed) {
            EXPECT_EQ(ReadAll((root / c.path).string()), "x " + c.path);
        }
    }
    EXPECT_TRUE(fs::is_symlink(root / (".link.drl" + ours + "AbCdEf")));
    EXPECT_TRUE(fs::is_directory(root / (".folder.drl" + ours + "AbCdEf")));
    EXPECT_EQ(ReadAll(outside.string()), "outside");
}

}  // namespace
