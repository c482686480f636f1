#include "archive/SafeFileWriter.h"
#include "archive/FileSetTransaction.h"
#include "FileText.h"
#include "foundation/Misc.h"
#include "support/DeadProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// What a save or an import beside Drills/show.drl removes before it writes: the
// temporaries an earlier writer of that file left when it died, and nothing of
// the user's, however it is named.
TEST(WritingBesideTheUsersFiles, RemovesOnlyItsOwnAbandonedTemporaries) {
    const std::string dead = cdz::test::DeadPid();
    const std::string own = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> beside = {
        {".show.drl.backup", false},
        {".show.drl.old-01", false},
        {".show.drl.v 2024", false},
        {".show.drl.12.backup", false},
        {".show.drl." + dead + ".backup", false},
        {".show.drl.AbCdEf", false},
        {".show.drl." + dead + ".AbCdEf", false},  // an older version's temporary: harmless to keep
        {".show.drl.cdz-tmp-" + dead + "-AbCdEf", true},
        {".show.drl.cdz-tmp-" + own + "-AbCdEf", false},    // a writer of this running program
        {".other.drl.cdz-tmp-" + dead + "-AbCdEf", false},  // another file's: its own writer tidies it
    };
    const std::vector<std::pair<std::string, std::function<bool(const wxString&, wxString&)>>> writers = {
        {"a save",
         [](const wxString& path, wxString& error) {
             return cdz::files::WriteFileSafely(
                 path, [](std::ostream& out) { out << "new"; }, error);
         }},
        {"an import",
         [](const wxString& path, wxString& error) {
             cdz::files::FileSetTransaction set(wxFileName(path).GetPath(), cdz::misc::GetJournalsDir(true));
             return set.StageWrite(
                        path, [](std::ostream& out) { out << "new"; }, error) &&
                    set.Commit(error);
         }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        const fs::path drills = fs::path(cdz::test::FreshHome()) / "Drills";
        fs::create_directories(drills);
        WriteAll((drills / "show.drl").string(), "old");
        for (const Case& c : beside) {
            WriteAll((drills / c.name).string(), "mine " + c.name);
        }
        // Named as ours, but a link: neither it nor the file it leads to is ours to remove.
        const fs::path outside = drills.parent_path() / "outside.txt";
        WriteAll(outside.string(), "outside");
        const fs::path link = drills / (".show.drl.cdz-tmp-" + dead + "-LiNkEd");
        fs::create_symlink(outside, link);
        wxString error;
        ASSERT_TRUE(write(wxString::FromUTF8((drills / "show.drl").string()), error)) << error;
        EXPECT_EQ(ReadAll((drills / "show.drl").string()), "new");
        size_t left = 0;
        for (const Case& c : beside) {
            EXPECT_EQ(fs::exists(drills / c.name), !c.removed) << c.name;
            if (!c.removed) {
                EXPECT_EQ(ReadAll((drills / c.name).string()), "mine " + c.name);
                ++left;
            }
        }
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadAll(outside.string()), "outside");
        // The writer left nothing of its own.
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(drills), fs::directory_iterator())),
                  left + 2);
    }
}

// A save as root gives its temporary the owner and group of the file it
// replaces; killed before the rename, it leaves that temporary to the next save
// or start, which removes it as its own, and nothing else of that user's.
TEST(WritingBesideTheUsersFiles, RemovesATemporaryThatASaveAsRootGaveToTheFilesOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const std::string dead = cdz::test::DeadPid();
    struct Case {
        std::string name;
        uid_t owner;
        gid_t group;
        bool removed;
    };
    const std::vector<Case> beside = {
        {".show.drl.cdz-tmp-" + dead + "-AbCdEf", 65534, 4343, true},
        {".show.drl.cdz-tmp-" + dead + "-GhIjKl", 65534, 65534, false},  // not the file's group
        {".show.drl.cdz-tmp-" + dead + "-MnOpQr", 4242, 4343, false},    // another user's
        {".show.drl.backup", 65534, 4343, false},
    };
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> tidies = {
        {"a save",
         [](const std::string& path) {
             wxString error;
             EXPECT_TRUE(cdz::files::WriteFileSafely(
                 wxString::FromUTF8(path), [](std::ostream& out) { out << "new"; }, error))
                 << error;
         }},
        {"the start",
         [](const std::string& path) {
             cdz::files::TidyUnfinishedWrites(cdz::misc::GetJournalsDir(true),
                                              {wxString::FromUTF8(fs::path(path).parent_path().string())}, 0);
         }},
    };
    for (const auto& [what, tidy] : tidies) {
        SCOPED_TRACE(what);
        const fs::path drills = fs::path(cdz::test::FreshHome()) / "Drills";
        fs::create_directories(drills);
        const std::string show = (drills / "show.drl").string();
        WriteAll(show, "old");
        ASSERT_EQ(::chown(show.c_str(), 65534, 4343), 0);
        for (const Case& c : beside) {
            WriteAll((drills / c.name).string(), "mine");
            ASSERT_EQ(::chown((drills / c.name).c_str(), c.owner, c.group), 0);
        }
        tidy(show);
        for (const Case& c : beside) {
            EXPECT_EQ(fs::exists(drills / c.name), !c.removed) << c.name;
        }
    }
}

// The names our writers give their temporaries are the ones the tidy-up and an
// import's refusal know as ours, and no user's name is.
TEST(WritingBesideTheUsersFiles, ATemporaryCarriesTheMarkOfItsWriter) {
    const std::string folder = cdz::test::FreshHome() + "/";
    std::string path;
    const int fd = cdz::files::CreateTemporaryBeside(folder + "show.drl", path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string name = path.substr(folder.size());
    EXPECT_TRUE(cdz::files::IsTemporaryName(name)) << name;
    EXPECT_TRUE(cdz::files::IsTemporaryOf(name, "show.drl", std::to_string(::getpid()))) << name;
    EXPECT_TRUE(cdz::files::IsReservedFileName(name)) << name;
    EXPECT_FALSE(cdz::files::IsTemporaryOf(name, "show.dr", std::to_string(::getpid()))) << name;
    for (const std::string user : {".show.drl.backup", ".show.drl.12.backup", ".show.drl.12345.AbCdEf", ".bashrc",
                                   ".show.drl.cdz-tmp-12-AbCdE", ".show.drl.cdz-tmp-x-AbCdEf", ".cdz-tmp-12-AbCdEf"}) {
        EXPECT_FALSE(cdz::files::IsTemporaryName(user)) << user;
        EXPECT_FALSE(cdz::files::IsReservedFileName(user)) << user;
    }
}

// The mask as the system reports it, which reading does not change; -1 where it does not say.
int StatusUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<int>(std::strtol(line.c_str() + 6, nullptr, 8));
        }
    }
    return -1;
}

// New files written on several threads at once take 0666 less the process's mask, and the
// mask stays as it was: no writer sets it, not even for a moment (another thread's file made
// in that moment came out 0666, and two such moments interleaved left the mask at 0 for good).
TEST(WritingNewFiles, SeveralThreadsAtOnceTakeTheProcessMaskAndLeaveIt) {
    if (StatusUmask() < 0) {
        GTEST_SKIP() << "the system does not report the mask";
    }
    const fs::path home = cdz::test::FreshHome();
    const mode_t before = ::umask(022);
    cdz::files::ReadProcessUmask();
    std::atomic<bool> writing{true};
    std::atomic<int> changed{0};
    std::thread watcher([&] {
        while (writing) {
            changed += StatusUmask() != 022 ? 1 : 0;
        }
    });
    constexpr int kThreads = 8;
    constexpr int kFiles = 60;
    std::vector<std::thread> writers;
    std::atomic<int> failed{0};
    for (int t = 0; t < kThreads; ++t) {
        fs::create_directories(home / std::to_string(t));
        writers.emplace_back([&, t] {
            for (int f = 0; f < kFiles; ++f) {
                wxString error;
                const fs::path path = home / std::to_string(t) / ("file" + std::to_string(f) + ".txt");
                failed += cdz::files::WriteFileSafely(
                              wxString(path.c_str(), wxConvFile), [](std::ostream& out) { out << "content"; }, error)
                              ? 0
                              : 1;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    writing = false;
    watcher.join();
    const mode_t after = ::umask(before);
    cdz::files::ReadProcessUmask();

    EXPECT_EQ(failed, 0);
    EXPECT_EQ(after, 022u) << "the mask was left changed";
    EXPECT_EQ(changed, 0) << "the mask was changed while files were written";
    int wrong = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int f = 0; f < kFiles; ++f) {
            struct stat info {};
            const fs::path path = home / std::to_string(t) / ("file" + std::to_string(f) + ".txt");
            ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
            wrong += (info.st_mode & 07777) != 0644 ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << kThreads * kFiles << " new files, not 0644";
}

}  // namespace
