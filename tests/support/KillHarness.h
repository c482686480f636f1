#pragma once

// Kills a child process that writes into a folder at points spread over the
// whole write, then does what the next start of the program does (itself killed
// at a random moment once when the write left something to tidy), and checks
// that the folder holds the state before the write or the state after it, never
// a mix, and no temporary file or journal. CDZ_SAVE_KILLS sets the number of
// kills (the suite runs a few dozen; scripts/run-save-kills.sh hundreds).
#include "archive/ScratchFolder.h"
#include "foundation/Misc.h"
#include "foundation/ProgramFolderTidy.h"
#include "support/DeadProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace cdz::test {

// Every plain file below a folder: relative path to content. Hidden files (our
// temporaries) are counted instead, and so are the journals in the program's
// journal folder and the exports' scratch folders in the program's data folder; the files named in planted are neither.
// A symbolic link is held as LinkTo(what it names).
using FolderState = std::map<std::string, std::string>;

inline std::string LinkTo(const std::string& named) { return "\x01link to " + named; }

inline FolderState ReadFolder(const std::string& root, int* hidden = nullptr, const FolderState& planted = {}) {
    FolderState state;
    if (hidden != nullptr) {
        *hidden = 0;
        const std::string journals(cdz::misc::GetJournalsDir(false).fn_str());
        if (std::filesystem::is_directory(journals)) {
            for (const auto& item : std::filesystem::directory_iterator(journals)) {
                *hidden += item.is_regular_file() ? 1 : 0;
            }
        }
        // And the scratch folders of exports.
        const std::string data(cdz::misc::GetUserDataDir(false).fn_str());
        if (std::filesystem::is_directory(data)) {
            for (const auto& item : std::filesystem::directory_iterator(data)) {
                *hidden += cdz::files::IsScratchFolderName(item.path().filename().string()) ? 1 : 0;
            }
        }
    }
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_symlink()) {
            // Lexically: relative() would follow the link.
            state[item.path().lexically_relative(root).string()] =
                LinkTo(std::filesystem::read_symlink(item.path()).string());
            continue;
        }
        if (!item.is_regular_file() || planted.count(std::filesystem::relative(item.path(), root).string()) > 0) {
            continue;
        }
        if (item.path().filename().string()[0] == '.') {
            if (hidden != nullptr) {
                ++*hidden;
            }
            continue;
        }
        std::ifstream in(item.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        state[std::filesystem::relative(item.path(), root).string()] = bytes.str();
    }
    return state;
}

// Makes the folder hold exactly the state (and its folders), and the planted files beside it.
inline void WriteFolder(const std::string& root, const FolderState& state, const FolderState& planted = {}) {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    FolderState all = state;
    all.insert(planted.begin(), planted.end());
    for (const auto& [name, content] : all) {
        const std::filesystem::path path = std::filesystem::path(root) / name;
        std::filesystem::create_directories(path.parent_path());
        if (content.rfind(LinkTo(""), 0) == 0) {
            std::filesystem::create_symlink(content.substr(LinkTo("").size()), path);
        } else {
            std::ofstream(path, std::ios::binary) << content;
        }
    }
}

// Hidden files of the user's beside each file of the state, named as a careless
// tidy-up would take for temporaries (one an older version's): every write and
// start must leave them as they are.
inline FolderState UsersHiddenFilesBeside(const FolderState& state) {
    FolderState hidden;
    const std::string dead = DeadPid();
    for (const auto& [name, content] : state) {
        const std::filesystem::path path(name);
        const std::string beside = (path.parent_path() / ("." + path.filename().string())).string();
        for (const std::string& ending :
             std::vector<std::string>{".backup", ".12.backup", ".old-01", "." + dead + ".AbCdEf"}) {
            hidden[beside + ending] = "the user's " + beside + ending;
        }
    }
    return hidden;
}

inline int KillCount(int inSuite) {
    const char* asked = std::getenv("CDZ_SAVE_KILLS");
    return asked != nullptr ? std::max(1, std::atoi(asked)) : inSuite;
}

inline std::string Describe(const FolderState& state, const FolderState& before, const FolderState& after) {
    std::string text;
    for (const auto& [name, content] : state) {
        const auto old = before.find(name);
        const auto now = after.find(name);
        text += "  " + name + " (" + std::to_string(content.size()) + " bytes" +
                (old != before.end() && old->second == content ? ", old" : "") +
                (now != after.end() && now->second == content ? ", new" : "") + ")\n";
    }
    return text;
}

// What one kill left, as the caller's checks found it.
struct KillOutcome {
    bool old = false;       // the state before stayed (else the state after)
    bool left = false;      // a temporary file stayed for the next start
    bool finished = false;  // the next start put the state after in place
    int tidy = -1;          // the next start killed in turn: 0 before it changed anything, 1 part way, 2 once done
};

// Runs body in a child that this process traces, and kills it at its stop-th system
// call stop (the entry and the exit of each call count apart, from the first after
// it began; 0 kills it before it made any). A child that makes fewer stops runs to
// its end. Returns the stops the child made, or -1 when this system lets no process
// trace its child.
inline long RunKilledAtSystemCall(const std::function<bool()>& body, long stop) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            _exit(120);
        }
        ::raise(SIGSTOP);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return -1;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    long stops = 0;
    int deliver = 0;
    for (;;) {
        if (stops >= stop) {
            ::kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return stops;
        }
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver))) != 0 ||
            waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
            return stops;
        }
        // A system call stop, or a signal the child is to have as it would untraced.
        deliver = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        stops += deliver == 0 ? 1 : 0;
    }
}

// Kills a child running write at points spread evenly over the whole write, from
// before its first system call to its last (a kill between two calls finds what a
// kill at the next call finds: only the calls change the files): before each kill
// prepare puts the state before in place, after it check looks at what the kill
// left. Reports the counts; over 20 kills or more some must leave the old state,
// some the new one and some a temporary file. Where no process may trace its child,
// the kills fall at random moments of a write that takes took microseconds here,
// and what they leave is reported only.
inline void KillAtRandomMoments(const std::string& label, int kills, long took, const std::function<void()>& prepare,
                                const std::function<bool()>& write,
                                const std::function<void(int kill, KillOutcome& outcome)>& check) {
    prepare();
    const long calls = RunKilledAtSystemCall(write, std::numeric_limits<long>::max());
    std::mt19937 random(12345);
    // The child starts late and copies pages as it goes: it takes longer.
    std::uniform_int_distribution<long> moment(0, took * 3 + 1000);
    int old = 0;
    int whole = 0;
    int left = 0;
    int finished = 0;
    int tidies[3] = {0, 0, 0};
    const auto killOnce = [&](int kill) {
        prepare();
        if (calls >= 0) {
            RunKilledAtSystemCall(write, kills > 1 ? calls * kill / (kills - 1) : calls / 2);
        } else {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                _exit(write() ? 0 : 1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
        }
        KillOutcome outcome;
        check(kill, outcome);
        (outcome.old ? old : whole) += 1;
        left += outcome.left ? 1 : 0;
        finished += outcome.finished ? 1 : 0;
        if (outcome.tidy >= 0) {
            ++tidies[outcome.tidy];
        }
    };
    for (int kill = 0; kill < kills; ++kill) {
        killOnce(kill);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    std::cout << label << ": " << kills << " kills"
              << (calls >= 0 ? " over " + std::to_string(calls) + " system call stops: " : " at random moments: ")
              << old << " left the old files, " << whole << " the new ones (" << finished
              << " of them put in place by the next start), " << left
              << " left temporary files for the next start; the start that tidied them was killed in turn "
              << tidies[0] + tidies[1] + tidies[2] << " times (" << tidies[0] << " before it changed anything, "
              << tidies[1] << " part way, " << tidies[2] << " once done)\n";
    if (kills >= 20 && calls >= 0) {
        EXPECT_GT(old, 0);
        EXPECT_GT(whole, 0);
        EXPECT_GT(left, 0);
    }
}

// How long write takes here, in microseconds; false when it fails.
inline bool TimeWrite(const std::function<bool()>& write, long& took) {
    const auto start = std::chrono::steady_clock::now();
    const bool written = write();
    took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    return written;
}

// What the start of the program does, and nothing more: a folder it does not
// tidy is cleared only by what the writers noted for it.
inline void TidyAsTheStartDoes() { cdz::misc::TidyProgramFolders(); }

// How long a child that runs the start's tidy-up lives, in microseconds.
inline long TimeTheTidy() {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        TidyAsTheStartDoes();
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

// Runs the start's tidy-up in a child and kills it at a random moment within
// twice its life (lived): 0 when it changed nothing, 1 when it was cut short
// part way, 2 when it got to its end.
inline int KillTheTidy(const std::string& root, long lived, std::mt19937& random, const FolderState& planted) {
    int hidden = 0;
    const FolderState killed = ReadFolder(root, &hidden, planted);
    const pid_t child = fork();
    if (child == 0) {
        TidyAsTheStartDoes();
        _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, 2 * lived)(random)));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    int hiddenNow = 0;
    const FolderState now = ReadFolder(root, &hiddenNow, planted);
    return hiddenNow == 0 ? 2 : now == killed && hiddenNow == hidden ? 0 : 1;
}

// Writes before into root, runs write (which must turn it into after) in a
// child, kills it; the next start runs as it does. Reports and checks the counts.
// Planted files (relative path to content), and hidden files of the user's
// beside those of before, lie in root before each write; the write and the next
// start must leave them as they are.
inline void RunKills(const std::string& label, const std::string& root, const FolderState& before,
                     const FolderState& after, const std::function<bool()>& write, int inSuite,
                     const FolderState& extra = {}) {
    ASSERT_NE(before, after);
    FolderState planted = UsersHiddenFilesBeside(before);
    planted.insert(extra.begin(), extra.end());
    const int kills = KillCount(inSuite);
    WriteFolder(root, before, planted);
    long took = 0;
    ASSERT_TRUE(TimeWrite(write, took));
    ASSERT_EQ(ReadFolder(root, nullptr, planted), after) << "a whole write gives the state after";
    std::mt19937 random(54321);
    const long tidyLived = TimeTheTidy();
    KillAtRandomMoments(
        label, kills, took, [&] { WriteFolder(root, before, planted); }, write,
        [&](int kill, KillOutcome& outcome) {
            int hidden = 0;
            const FolderState killed = ReadFolder(root, &hidden, planted);
            outcome.left = hidden > 0;
            // The next start of the program, killed in its turn; then the start after it.
            if (outcome.left) {
                outcome.tidy = KillTheTidy(root, tidyLived, random, planted);
            }
            TidyAsTheStartDoes();
            const FolderState now = ReadFolder(root, &hidden, planted);
            ASSERT_TRUE(now == before || now == after) << label << " kill " << kill << " left a mix:\n"
                                                       << Describe(now, before, after);
            ASSERT_EQ(hidden, 0) << label << " kill " << kill << ": a temporary file stayed";
            for (const auto& [name, content] : planted) {
                std::ifstream in(std::filesystem::path(root) / name, std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                ASSERT_EQ(bytes.str(), content) << label << " kill " << kill << ": the planted " << name << " changed";
            }
            outcome.old = now == before;
            outcome.finished = killed != before && killed != after;
        });
}

// The states around a save over an earlier one, then the kills of that save: the
// state before is what save leaves in an empty root once dressOld has run, the
// state after what it leaves over that once dressNew has run.
inline void RunKillsOfSaveOver(const std::string& label, const std::string& root, const std::function<void()>& dressOld,
                               const std::function<void()>& dressNew, const std::function<bool()>& save, int inSuite) {
    WriteFolder(root, {});
    dressOld();
    ASSERT_TRUE(save());
    const FolderState before = ReadFolder(root);
    dressNew();
    WriteFolder(root, before);
    ASSERT_TRUE(save());
    RunKills(label, root, before, ReadFolder(root), save, inSuite);
}

}  // namespace cdz::test
