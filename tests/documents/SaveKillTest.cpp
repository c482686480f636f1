// A child process saving a large drill is killed at points spread over the save: the file is
// always the last whole save or the new one, and no temporary file stays once
// the next save or start has tidied up. CDZ_SAVE_KILLS sets the number of kills
// (scripts/run-save-kills.sh runs hundreds; the suite a few dozen).
#include "DrillBuilder.h"
#include "FileText.h"
#include "documents/DrillDocument.h"
#include "foundation/Misc.h"
#include "archive/SafeFileWriter.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using cdz::test::ReadAll;
using cdz::test::WriteAll;

// The hidden files beside the drill that saving left; the user's own are not counted.
int Temporaries(const std::string& folder, const cdz::test::FolderState& users) {
    int found = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string name = item.path().filename().string();
        found += name.rfind(".drill.drl.", 0) == 0 && users.count(name) == 0 ? 1 : 0;
    }
    return found;
}

// What the program's journal folder holds: the records of writes under way among them.
int JournalFiles() {
    int found = 0;
    for (const auto& item : std::filesystem::directory_iterator(std::string(cdz::misc::GetJournalsDir(true).fn_str()))) {
        found += item.is_regular_file() ? 1 : 0;
    }
    return found;
}

TEST(SaveKill, AKilledSaveLeavesTheOldFileOrTheNewOneAndNoTemporary) {
    const std::string home = cdz::test::FreshHome();
    const std::string drill = home + "/drill.drl";
    const int kills = cdz::test::KillCount(30);
    const cdz::test::FolderState users = cdz::test::UsersHiddenFilesBeside({{"drill.drl", ""}});
    for (const auto& [name, content] : users) {
        WriteAll(home + "/" + name, content);
    }

    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    wxString error;
    // The old file: a drill of some size; the new one, a larger drill.
    cdz::test::BuildDrill(4, 40);
    ASSERT_TRUE(document.WriteFile(drill, error)) << error;
    const std::string before = ReadAll(drill);
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(12, 200);
    ASSERT_TRUE(document.WriteFile(home + "/new.drl", error)) << error;
    const std::string after = ReadAll(home + "/new.drl");
    ASSERT_NE(before, after);
    ASSERT_GT(after.size(), 1000000u);

    // How long one save takes here: the kills fall anywhere from its start to
    // a little past its end.
    long took = 0;
    ASSERT_TRUE(cdz::test::TimeWrite([&] { return document.WriteFile(home + "/timed.drl", error); }, took)) << error;
    cdz::test::KillAtRandomMoments(
        "drill save", kills, took, [&] { WriteAll(drill, before); },
        [&] {
            wxString childError;
            return document.WriteFile(drill, childError);
        },
        [&](int kill, cdz::test::KillOutcome& outcome) {
            const std::string now = ReadAll(drill);
            ASSERT_TRUE(now == before || now == after) << "kill " << kill << ": " << now.size() << " bytes";
            outcome.old = now == before;
            outcome.left = Temporaries(home, users) > 0;
            // The next start (or save) of the drill removes what the dead save left, though the drill
            // lies outside the folders the start tidies.
            if (kill % 2 == 0) {
                cdz::test::TidyAsTheStartDoes();
                ASSERT_EQ(JournalFiles(), 0) << "kill " << kill << ": the record of the save stayed";
            } else {
                ASSERT_TRUE(document.WriteFile(drill, error)) << error;
                EXPECT_EQ(ReadAll(drill), after);
            }
            ASSERT_EQ(Temporaries(home, users), 0) << "kill " << kill;
            for (const auto& [name, content] : users) {
                ASSERT_EQ(ReadAll(home + "/" + name), content) << "kill " << kill << ": the user's " << name;
            }
        });
}

// A show kept in a synced folder and linked into the documents: a killed save
// leaves the linked file old or new and whole, the link a link, and nothing
// beside either once the next start has tidied up.
TEST(SaveKill, AKilledSaveThroughALinkLeavesTheLinkedFileWholeAndTheLinkALink) {
    const std::string root = cdz::test::FreshHome() + "/shows";
    ProductionInfo production;
    TimelineRecord timeline;
    DrillDocument document(production, timeline);
    wxString error;
    cdz::test::BuildDrill(4, 40);
    ASSERT_TRUE(document.WriteFile(cdz::test::CurrentHome() + "/old.drl", error)) << error;
    PerformerListSingleton::DestroyInstance();
    DrillSetListSingleton::DeleteInstance();
    cdz::test::BuildDrill(8, 120);
    ASSERT_TRUE(document.WriteFile(cdz::test::CurrentHome() + "/new.drl", error)) << error;
    const std::string link = cdz::test::LinkTo("../synced/show.drl");
    const cdz::test::FolderState before{{"synced/show.drl", ReadAll(cdz::test::CurrentHome() + "/old.drl")},
                                        {"documents/show.drl", link}};
    const cdz::test::FolderState after{{"synced/show.drl", ReadAll(cdz::test::CurrentHome() + "/new.drl")},
                                       {"documents/show.drl", link}};
    cdz::test::RunKills(
        "drill save through a link", root, before, after,
        [&] {
            wxString childError;
            return document.WriteFile(root + "/documents/show.drl", childError);
        },
        30);
}

}  // namespace
