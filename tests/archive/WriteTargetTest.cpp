// A file kept elsewhere and linked in (a show in a synced folder) is written where
// the link leads, and the link stays a link: replacing the link with a plain file
// left the linked file with the old bytes.
#include "archive/FileSetTransaction.h"
#include "archive/SafeFileWriter.h"
#include "archive/WriteTarget.h"
#include "FileText.h"
#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cdz::test::HiddenFilesBelow;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// Runs check in a child that may not write where the folder's permissions forbid it, even as root.
bool InChildWithoutOverride(const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2]{};
            ::syscall(SYS_capget, &header, data);
            const unsigned drop = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
            data[0].effective &= ~drop;
            data[0].permitted &= ~drop;
            if (::syscall(SYS_capset, &header, data) != 0) {
                _exit(2);
            }
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A documents folder and a synced folder beside it, both inside the root of a file set.
class LinkedTargets : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::path(cdz::test::FreshHome()) / "set";
        fs::create_directories(_root / "docs");
        fs::create_directories(_root / "synced");
        WriteAll(Synced(), "old show");
    }
    std::string Link() const { return (_root / "docs" / "show.drl").string(); }
    std::string Synced() const { return (_root / "synced" / "show.drl").string(); }

    fs::path _root;
    wxLogNull _quiet;
};

struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // below docs: link name, what it names
    const char* error;                                         // empty: resolves to the synced show
};

class LinkChains : public LinkedTargets, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkChains, ResolveToTheLinkedFileOrAreRefused) {
    const LinkCase& c = GetParam();
    for (const auto& [name, named] : c.links) {
        fs::create_symlink(std::string(named) == "ABSOLUTE" ? Synced() : std::string(named), _root / "docs" / name);
    }
    std::string target;
    std::string error;
    const bool resolved = cdz::files::ResolveWriteTarget(Link(), target, error);
    if (std::string(c.error).empty()) {
        ASSERT_TRUE(resolved) << error;
        EXPECT_EQ(target, fs::canonical(Synced()).string());
    } else {
        EXPECT_FALSE(resolved) << target;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(Link()), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkChains,
    ::testing::Values(LinkCase{"Absolute", {{"show.drl", "ABSOLUTE"}}, ""},
                      LinkCase{"Relative", {{"show.drl", "../synced/show.drl"}}, ""},
                      LinkCase{"ThroughALinkedFolder", {{"sync", "../synced"}, {"show.drl", "sync/../synced/show.drl"}},
                               ""},
                      LinkCase{"Chain", {{"show.drl", "a.drl"}, {"a.drl", "b.drl"}, {"b.drl", "../synced/show.drl"}},
                               ""},
                      LinkCase{"Dangling", {{"show.drl", "../synced/gone.drl"}}, "which does not exist"},
                      LinkCase{"DanglingAtTheEndOfAChain", {{"show.drl", "a.drl"}, {"a.drl", "../gone/x.drl"}},
                               "which does not exist"},
                      LinkCase{"Loop", {{"show.drl", "a.drl"}, {"a.drl", "show.drl"}}, "loop"},
                      LinkCase{"ToItself", {{"show.drl", "show.drl"}}, "loop"},
                      LinkCase{"ToAFolder", {{"show.drl", "../synced"}}, "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkedTargets, APathThatIsNoLinkIsItself) {
    for (const std::string& path : {Synced(), Link(), std::string("relative.drl"), std::string()}) {
        std::string target = "unchanged";
        std::string error;
        EXPECT_TRUE(cdz::files::ResolveWriteTarget(path, target, error)) << error;
        EXPECT_EQ(target, path);
    }
}

// Each writer of the program's files, given the link's path.
struct Writer {
    const char* name;
    std::function<bool(const fs::path& root, const std::string& path, const std::string& text, wxString& error)> write;
};

const Writer kWriters[] = {
    {"WriteFileSafely",
     [](const fs::path&, const std::string& path, const std::string& text, wxString& error) {
         return cdz::files::WriteFileSafely(
             wxString::FromUTF8(path), [&](std::ostream& out) { out << text; }, error);
     }},
    {"TemporaryFile",
     [](const fs::path&, const std::string& path, const std::string& text, wxString& error) {
         cdz::files::TemporaryFile temporary(wxString::FromUTF8(path));
         if (!temporary.IsOk(error)) {
             return false;
         }
         WriteAll(temporary.GetPath(), text);
         return temporary.Commit(error);
     }},
    {"FileSetTransaction",
     [](const fs::path& root, const std::string& path, const std::string& text, wxString& error) {
         cdz::files::FileSetTransaction set(wxString::FromUTF8(root.string()), cdz::misc::GetJournalsDir(true));
         return set.StageWrite(
                    wxString::FromUTF8(path), [&](std::ostream& out) { out << text; }, error) &&
                set.Commit(error);
     }},
};

class LinkedWriters : public LinkedTargets, public ::testing::WithParamInterface<Writer> {};

TEST_P(LinkedWriters, WriteTheLinkedFileAndKeepTheLink) {
    fs::create_symlink("x.drl", _root / "docs" / "show.drl");
    fs::create_symlink("../synced/show.drl", _root / "docs" / "x.drl");
    wxString error;
    ASSERT_TRUE(GetParam().write(_root, Link(), "new show", error)) << error;
    EXPECT_EQ(ReadAll(Synced()), "new show");
    ASSERT_TRUE(fs::is_symlink(Link()));
    EXPECT_EQ(fs::read_symlink(Link()), "x.drl");
    EXPECT_EQ(fs::read_symlink(_root / "docs" / "x.drl"), "../synced/show.drl");
    EXPECT_TRUE(HiddenFilesBelow(_root.string()).empty());
}

TEST_P(LinkedWriters, RefuseALinkThatLeadsNowhereOrWhereTheyMayNotWrite) {
    const auto nothingWritten = [&](const char* situation) {
        EXPECT_EQ(ReadAll(Synced()), "old show") << situation;
        EXPECT_TRUE(fs::is_symlink(Link())) << situation;
        EXPECT_TRUE(HiddenFilesBelow(_root.string()).empty()) << situation;
        EXPECT_FALSE(fs::exists(_root / "synced" / "gone.drl")) << situation;
    };
    for (const char* named : {"../synced/gone.drl", "show.drl", "../synced"}) {
        fs::remove(Link());
        fs::create_symlink(named, Link());
        wxString error;
        EXPECT_FALSE(GetParam().write(_root, Link(), "new show", error)) << named;
        EXPECT_FALSE(error.empty()) << named;
        nothingWritten(named);
    }
    fs::remove(Link());
    fs::create_symlink("../synced/show.drl", Link());
    ::chmod((_root / "synced").c_str(), 0555);
    const Writer& writer = GetParam();
    const fs::path root = _root;
    const std::string link = Link();
    EXPECT_TRUE(InChildWithoutOverride([&] {
        wxString error;
        return !writer.write(root, link, "new show", error) && error.Contains("may not write");
    }));
    ::chmod((_root / "synced").c_str(), 0755);
    nothingWritten("read-only folder");
}

// The owner of a file a save replaces, as found through the link to it, and who saves.
struct OwnerCase {
    const char* what;
    bool linked;
    uid_t owner;
    gid_t group;
    mode_t mode;
    uid_t saver;  // 0: root; else an ordinary user of the file's group
    uid_t ownerAfter;
};

// Made root's by a save as root, a file was taken from its owner: they could no
// longer write it. An ordinary user cannot give a file away, and still saves;
// the file keeps its group where they belong to it.
TEST_P(LinkedWriters, KeepTheOwnerGroupAndModeOfTheFileTheyReplace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may save over a file of another user";
    }
    const OwnerCase cases[] = {
        {"another user's file", false, 65534, 65534, 0640, 0, 65534},
        {"another user's file through a link", true, 65534, 65534, 0640, 0, 65534},
        // Set-id bits go when an owner changes after them.
        {"a set-id file of an unknown user", false, 4242, 4343, 06754, 0, 4242},
        {"a set-id file of an unknown user through a link", true, 4242, 4343, 06754, 0, 4242},
        {"a file of the group of an ordinary user", true, 65534, 4343, 0664, 4242, 4242},
    };
    const Writer& writer = GetParam();
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string path = c.linked ? Link() : Synced();
        if (c.linked) {
            fs::create_symlink("../synced/show.drl", Link());
        }
        ASSERT_EQ(::chown(Synced().c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(Synced().c_str(), c.mode), 0);
        bool saved = false;
        if (c.saver == 0) {
            wxString error;
            saved = writer.write(_root, path, "new show", error);
            EXPECT_TRUE(saved) << error;
        } else {
            // The ordinary user may reach and write the folders of the set and its journals.
            const std::string journals(cdz::misc::GetJournalsDir(false).fn_str());
            ASSERT_EQ(journals.rfind(_root.parent_path().string() + "/", 0), 0u) << journals;
            ASSERT_EQ(::chown(journals.c_str(), c.saver, c.saver), 0);
            for (fs::path folder = fs::path(journals).parent_path(); folder != _root.parent_path().parent_path();
                 folder = folder.parent_path()) {
                fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
            }
            for (const char* folder : {"", "docs", "synced"}) {
                fs::permissions(_root / folder, fs::perms::all);
            }
            const pid_t child = fork();
            if (child == 0) {
                const gid_t groups[] = {c.group};
                if (::setgroups(1, groups) != 0 || ::setgid(c.saver) != 0 || ::setuid(c.saver) != 0) {
                    _exit(2);
                }
                wxString error;
                _exit(writer.write(_root, path, "new show", error) ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            EXPECT_TRUE(saved) << "status " << status;
        }
        EXPECT_EQ(ReadAll(Synced()), saved ? "new show" : "old show");
        struct stat info {};
        ASSERT_EQ(::lstat(Synced().c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.ownerAfter);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(fs::is_symlink(Link()), c.linked);
        EXPECT_TRUE(HiddenFilesBelow(_root.string()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, LinkedWriters, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// The set's journal can put back or finish only what lies in its folder.
TEST_F(LinkedTargets, AFileSetRefusesALinkLeadingOutOfItsFolder) {
    const fs::path outside = _root.parent_path() / "elsewhere.drl";
    WriteAll(outside.string(), "elsewhere");
    fs::create_symlink(outside, Link());
    cdz::files::FileSetTransaction set(wxString::FromUTF8((_root / "docs").string()), cdz::misc::GetJournalsDir(true));
    wxString error;
    EXPECT_TRUE(set.Stage(wxString::FromUTF8(Link()), error).empty());
    EXPECT_TRUE(error.Contains("outside")) << error;
    EXPECT_EQ(ReadAll(outside.string()), "elsewhere");
}

// A set of files, one of them linked in from another folder, killed as it is written:
// the linked file and the other are both old or both new, the link stays a link.
TEST(LinkedFileSetKill, AKilledSetLeavesTheLinkedFileAndItsFellowBothOldOrBothNew) {
    cdz::test::FreshHome();
    // File sets are written within the documents, which the start tidies.
    const std::string root = std::string(cdz::misc::GetCdzDocumentsDir(true).fn_str()) + "set";
    const std::string link = cdz::test::LinkTo("../synced/show.drl");
    const cdz::test::FolderState before{
        {"docs/show.drl", link}, {"synced/show.drl", "old show"}, {"docs/assets.txt", "old assets"}};
    const std::string show(1 << 20, 's');
    const std::string assets(1 << 20, 'a');
    const cdz::test::FolderState after{{"docs/show.drl", link}, {"synced/show.drl", show}, {"docs/assets.txt", assets}};
    cdz::test::RunKills(
        "file set through a link", root, before, after,
        [&] {
            cdz::files::FileSetTransaction set(wxString::FromUTF8(root), cdz::misc::GetJournalsDir(true));
            wxString error;
            for (const auto& [name, text] : {std::pair{"docs/show.drl", &show}, std::pair{"docs/assets.txt", &assets}}) {
                if (!set.StageWrite(
                        wxString::FromUTF8(root + "/" + name), [text = text](std::ostream& out) { out << *text; },
                        error)) {
                    return false;
                }
            }
            return set.Commit(error);
        },
        30);
}

}  // namespace
