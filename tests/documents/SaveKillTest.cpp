// A child process saving a large drill is killed at random moments: the file is
// always the last whole save or the new one, and no temporary file stays once
// the next save or start has tidied up. CDZ_SAVE_KILLS sets the number of kills
// (scripts/run-save-kills.sh runs hundreds; the suite a few dozen).
#include "DrillBuilder.h"
#include "FileText.h"
#include "documents/DrillDocument.h"
#include "archive/SafeFileWriter.h"
#include "performers/PerformerListSingleton.h"
#include "sets/DrillSetListSingleton.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using cdz::test::ReadAll;
using cdz::test::WriteAll;

// The hidden files beside the drill that saving left.
int Temporaries(const std::string& folder) {
    int found = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        found += item.path().filename().string().rfind(".drill.drl.", 0) == 0 ? 1 : 0;
    }
    return found;
}

TEST(SaveKill, AKilledSaveLeavesTheOldFileOrTheNewOneAndNoTemporary) {
    const std::string home = cdz::test::FreshHome();
    const std::string drill = home + "/drill.drl";
    const char* asked = std::getenv("CDZ_SAVE_KILLS");
    const int kills = asked != nullptr ? std::max(1, std::atoi(asked)) : 30;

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
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(document.WriteFile(home + "/timed.drl", error)) << error;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::mt19937 random(12345);
    // The child starts late and copies pages as it goes: it takes longer.
    std::uniform_int_distribution<long> moment(0, took.count() * 3 + 1000);

    int old = 0;
    int whole = 0;
    int left = 0;
    const auto killOnce = [&](int kill, long delay) {
        WriteAll(drill, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            wxString childError;
            _exit(document.WriteFile(drill, childError) ? 0 : 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = ReadAll(drill);
        ASSERT_TRUE(now == before || now == after) << "kill " << kill << ": " << now.size() << " bytes";
        (now == before ? old : whole) += 1;
        left += Temporaries(home) > 0 ? 1 : 0;
        // The next start (or save) of the drill removes what the dead save left.
        if (kill % 2 == 0) {
            cdz::files::RemoveStaleTemporaryFiles(drill);
        } else {
            ASSERT_TRUE(document.WriteFile(drill, error)) << error;
            EXPECT_EQ(ReadAll(drill), after);
        }
        ASSERT_EQ(Temporaries(home), 0) << "kill " << kill;
    };
    for (int kill = 0; kill < kills; ++kill) {
        killOnce(kill, moment(random));
        if (HasFatalFailure()) {
            return;
        }
    }
    // On a busy machine the child may never get as far as the rename within
    // the window: later kills, each waiting twice as long, until one does.
    for (int extra = 1; kills >= 20 && whole == 0 && extra <= 8; ++extra) {
        killOnce(kills + extra, moment.max() << extra);
        if (HasFatalFailure()) {
            return;
        }
    }
    // Kills fell both before and after the new file took the old one's place.
    std::cout << kills << " kills: " << old << " left the old file, " << whole << " the new one, " << left
              << " a temporary file\n";
    if (kills >= 20) {
        EXPECT_GT(old, 0);
        EXPECT_GT(whole, 0);
        EXPECT_GT(left, 0);
    }
}

}  // namespace
