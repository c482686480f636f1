/*
 * Puts temporaries and write records on disk, runs TidyProgramFolders and checks which files are
 * left. A record lies in the journals folder and names the file a write was for, so that the
 * tidy-up can find the temporary beside it. The first test gets its record from a child process
 * that ends in the middle of a write. The second composes records by hand, one good and the others
 * each wrong in some respect, and has a single run judge them all.
 */
#include "archive/WriteRecord.h"
#include "archive/SafeFileWriter.h"
#include "FileText.h"
#include "foundation/Misc.h"
#include "foundation/ProgramFolderTidy.h"
#include "support/DeadProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using cdz::test::ReadAll;
using cdz::test::WriteAll;

// Asks for the folder at each call, so it follows the home in use at that moment. Callers append a
// file name directly and so rely on a separator at the end.
std::string RecordFolder() { return std::string(cdz::misc::GetJournalsDir(true).fn_str()); }

// Counts only names the program itself takes for write records; other files in the folder do not
// disturb the result.
std::vector<std::string> RecordsLeft() {
    std::vector<std::string> records;
    for (const auto& item : fs::directory_iterator(RecordFolder())) {
        if (cdz::files::IsWriteRecordName(item.path().filename().string())) {
            records.push_back(item.path().filename().string());
        }
    }
    return records;
}

// A write killed after it made its temporary file: nothing of the process runs its ends.
std::string KilledWriteOf(const std::string& target) {
    const pid_t child = fork();
    if (child == 0) {
        // Never deleted, and _exit runs no destructors of static objects and no exit handlers
        // either, so the temporary and its record stay behind as after a kill.
        new cdz::files::TemporaryFile(wxString::FromUTF8(target));
        _exit(0);
    }
    // Besides waiting for the file to be made, this reaps the child. Until then its process id
    // would still exist, and the writer would not count as dead.
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

// An export or a save to a folder the start does not tidy, killed as it writes:
// the next start removes its temporary through the record, and nothing else
// named like one (another process's, another file's); a finished write leaves no
// record, nor does one inside the program's own folders.
TEST(WriteRecord, TheStartRemovesTheTemporaryOfAKilledWriteOutsideTheProgramsFolders) {
    const std::string home = cdz::test::FreshHome();
    const std::string out = home + "/out/";
    fs::create_directories(out);
    const std::string other = cdz::test::DeadPid();
    const std::vector<std::string> users = {".show.Cadenzia.cdz-tmp-" + other + "-AbCdEf", ".show.Cadenzia.backup",
                                            "show.Cadenzia"};
    for (const std::string& name : users) {
        WriteAll(out + name, "the user's " + name);
    }
    const std::string killed = KilledWriteOf(out + "show.Cadenzia");
    // The random ending of the name is unknown here, so the temporary is found by everything
    // before it, the child's process id included.
    const std::string left = ".show.Cadenzia.cdz-tmp-" + killed + "-";
    const auto temporaries = [&] {
        int found = 0;
        for (const auto& item : fs::directory_iterator(out)) {
            found += item.path().filename().string().rfind(left, 0) == 0 ? 1 : 0;
        }
        return found;
    };
    // Checked before the tidy-up: if the child had left no temporary or no record, the zeros
    // expected afterwards would prove nothing.
    ASSERT_EQ(temporaries(), 1);
    ASSERT_EQ(RecordsLeft().size(), 1u);
    cdz::misc::TidyProgramFolders();
    EXPECT_EQ(temporaries(), 0);
    EXPECT_TRUE(RecordsLeft().empty());
    for (const std::string& name : users) {
        // Compares the contents too, so a file emptied or replaced under its old name would be
        // noticed.
        EXPECT_EQ(ReadAll(out + name), "the user's " + name);
    }

    wxString error;
    ASSERT_TRUE(cdz::files::WriteFileSafely(
        wxString::FromUTF8(out + "show.Cadenzia"), [](std::ostream& stream) { stream << "new"; }, error));
    EXPECT_TRUE(RecordsLeft().empty()) << "a finished write";
    {
        const std::string drills(cdz::misc::GetDrillsDir(true).fn_str());
        fs::create_directories(drills);
        // An empty path means that no record was made for this target.
        const cdz::files::WriteRecord inside(drills + "show.drl");
        EXPECT_TRUE(inside.GetPath().empty()) << "the start tidies the documents itself";
        const cdz::files::WriteRecord outside(out + "show.Cadenzia");
        EXPECT_FALSE(outside.GetPath().empty());
    }
}

// A record is read as an attacker may have written it: only the exact mark of
// the record's own dead process beside the named file goes, a plain file of the
// user's reached without a link; any record not as the program writes it is left.
TEST(WriteRecord, ARecordRemovesOnlyAPlainTemporaryOfItsOwnDeadProcess) {
    const std::string home = cdz::test::FreshHome();
    const std::string dead = cdz::test::DeadPid();
    // Stands for a different writer that is dead as well, so the case using it turns on whose
    // temporary it is and not on whether that process still runs.
    const std::string stranger = cdz::test::DeadPid();
    const std::string header = std::string("cadenzia write 1\nbeside\t");
    fs::create_directories(home + "/out");
    fs::create_directories(home + "/elsewhere");
    fs::create_symlink(home + "/elsewhere", home + "/linked");
    struct Case {
        const char* what;
        std::string recordName;
        std::string record;
        fs::perms mode;
        std::function<std::string()> plant;  // makes the file the record may remove; its path
        bool removed;
    };
    // Numbers the temporaries so that no two share a name: the first ends in AbCd10, the next in
    // AbCd11. The ending stays at six characters up to AbCd99.
    int n = 0;
    const auto temporaryOf = [&](const std::string& folder, const std::string& target, const std::string& pid) {
        const std::string path = home + "/" + folder + "/." + target + ".cdz-tmp-" + pid + "-AbCd" +
                                 std::to_string(10 + n++);
        WriteAll(path, "written");
        return path;
    };
    // The record ends in a zero byte. It is added as a string of length 1, because appending the
    // literal "\0" would add nothing.
    const auto recordOf = [&](const std::string& path) { return header + path + std::string(1, '\0'); };
    const std::string own = std::to_string(::getpid());
    const auto name = [&](const std::string& pid, const char* random) { return ".write." + pid + "." + random + ".record"; };
    // The first case is the one that must be obeyed. It shows that a record of this form works, so
    // the refusals after it come from the one thing each case changes.
    std::vector<Case> cases = {
        {"its own temporary", name(dead, "aaaaa1"), recordOf(home + "/out/a.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("out", "a.drl", dead); }, true},
        {"another process's", name(dead, "aaaaa2"), recordOf(home + "/out/b.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("out", "b.drl", stranger); }, false},
        {"another file's", name(dead, "aaaaa3"), recordOf(home + "/out/c.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("out", "other.drl", dead); }, false},
        {"a link in the path", name(dead, "aaaaa4"), recordOf(home + "/linked/d.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("elsewhere", "d.drl", dead); }, false},
        {"a climb out", name(dead, "aaaaa5"), recordOf(home + "/out/../elsewhere/e.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("elsewhere", "e.drl", dead); }, false},
        {"a record others may read", name(dead, "aaaaa6"), recordOf(home + "/out/f.drl"),
         fs::perms::owner_read | fs::perms::others_read, [&] { return temporaryOf("out", "f.drl", dead); }, false},
        {"an overlong record", name(dead, "aaaaa7"), recordOf(home + "/out/g.drl") + std::string(9000, 'x'),
         fs::perms::owner_read, [&] { return temporaryOf("out", "g.drl", dead); }, false},
        {"a live process's", name(own, "aaaaa8"), recordOf(home + "/out/h.drl"), fs::perms::owner_read,
         [&] { return temporaryOf("out", "h.drl", own); }, false},
        {"a link in the temporary's place", name(dead, "aaaaa9"), recordOf(home + "/out/i.drl"),
         fs::perms::owner_read,
         [&] {
             // Returns the file behind the link, not the link, so the loop at the end checks that
             // this file survived; the link has a check of its own.
             const std::string victim = home + "/elsewhere/victim";
             WriteAll(victim, "written");
             fs::create_symlink(victim, home + "/out/.i.drl.cdz-tmp-" + dead + "-LiNkEd");
             return victim;
         },
         false},
        {"a pipe in the temporary's place", name(dead, "aaaa10"), recordOf(home + "/out/j.drl"),
         fs::perms::owner_read,
         [&] {
             const std::string pipe = home + "/out/.j.drl.cdz-tmp-" + dead + "-PiPeEd";
             EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
             return pipe;
         },
         false},
    };
    // Only root may give a file away, so this case is left out for other users and the rest still
    // run.
    if (::geteuid() == 0) {
        cases.push_back({"another user's file", name(dead, "aaaa11"), recordOf(home + "/out/k.drl"),
                         fs::perms::owner_read,
                         [&] {
                             const std::string path = temporaryOf("out", "k.drl", dead);
                             EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                             return path;
                         },
                         false});
    }
    // Filled in the order of `cases`, as the final loop pairs the two lists by index.
    std::vector<std::string> planted;
    for (const Case& c : cases) {
        planted.push_back(c.plant());
        WriteAll(RecordFolder() + c.recordName, c.record);
        // Set after the write, since most of these modes leave the owner only the right to read.
        fs::permissions(RecordFolder() + c.recordName, c.mode);
    }
    // A link in a record's place, to a record that would be obeyed.
    fs::create_symlink(home + "/elsewhere/.write." + dead + ".bbbbbb.record", RecordFolder() + name(dead, "bbbbb1"));
    // Completes the link made just before, which led nowhere until this record was written.
    WriteAll(home + "/elsewhere/.write." + dead + ".bbbbbb.record", recordOf(home + "/out/l.drl"));
    const std::string linkedRecordsTemporary = temporaryOf("out", "l.drl", dead);
    wxLogNull quiet;
    cdz::misc::TidyProgramFolders();
    for (size_t i = 0; i < cases.size(); ++i) {
        // symlink_status looks at the name itself and follows no link, so a planted path counts as
        // present even if it were a link to nothing.
        EXPECT_EQ(fs::exists(fs::symlink_status(planted[i])), !cases[i].removed) << cases[i].what;
    }
    EXPECT_TRUE(fs::exists(linkedRecordsTemporary));
    EXPECT_TRUE(fs::is_symlink(home + "/out/.i.drl.cdz-tmp-" + dead + "-LiNkEd"));
    EXPECT_FALSE(fs::exists(RecordFolder() + name(dead, "aaaaa1"))) << "an obeyed record goes";
    EXPECT_TRUE(fs::exists(RecordFolder() + name(dead, "aaaaa6"))) << "a record not as the program writes it stays";
}

}  // namespace
