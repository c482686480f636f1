// A first start is killed at points spread over its copy of the default content into
// the documents; the next start, killed in its turn now and then, and the start after it
// leave every default file whole, the user's files as they were (a default file they
// trimmed included) and no temporary file or record.
#include "app/ContentFolders.h"

#include "foundation/Misc.h"
#include "support/FileText.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Files of some kilobytes to some tens, each with its own bytes.
cdz::test::FolderState DefaultContent() {
    cdz::test::FolderState content;
    const char* const names[] = {"Uniforms/Male/Crimson.uni",         "Uniforms/Male/Emerald.uni",
                                 "Uniforms/Male/Emerald/Preview.jpg", "Uniforms/Male/Emerald/ShirtBack.tga",
                                 "Uniforms/Male/Emerald/Hands.tga",   "Uniforms/Male/Cadenzia/Hands.tga",
                                 "Uniforms/Male/Cadenzia/Shoes.tga",  "Uniforms/Female/Blue.uni",
                                 "Flags/Standard.flag",               "Flags/Pennant.flag",
                                 "Drums/Marching.drum",               "Drums/Concert.drum"};
    std::mt19937 random(2024);
    for (const char* name : names) {
        std::string bytes(std::uniform_int_distribution<size_t>(900, 70000)(random), '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        content[name] = bytes;
    }
    return content;
}

// What a start does with the content: the folders, then the copy (which the program runs on a worker).
void CopyTheContent(const std::string& program) {
    cdz::misc::CopyContent(cdz::misc::MakeContentFolders(wxString(program.c_str(), wxConvFile)),
                           cdz::misc::GetJournalsDir(true));
}

TEST(ContentCopyKill, AKilledFirstStartLeavesWholeContentAfterTheNextStart) {
    const std::string home = cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    wxLogNull quiet;
    const std::string program = home + "/program";
    const cdz::test::FolderState shipped = DefaultContent();
    cdz::test::WriteFolder(program, shipped);
    const std::string documents(cdz::misc::GetCdzDocumentsDir(false).fn_str());
    // The user changed one default file, trimmed two (one to nothing) and added one; hidden files
    // of theirs lie beside.
    cdz::test::FolderState planted = cdz::test::UsersHiddenFilesBeside(shipped);
    planted["Flags/Standard.flag"] = "the user's own flag";
    planted["Flags/Pennant.flag"] = "";
    const std::string& concert = shipped.at("Drums/Concert.drum");
    planted["Drums/Concert.drum"] = concert.substr(0, concert.size() / 2);
    planted["Uniforms/Male/Mine.uni"] = "the user's uniform";
    cdz::test::FolderState whole = shipped;
    for (const char* kept : {"Flags/Standard.flag", "Flags/Pennant.flag", "Drums/Concert.drum"}) {
        whole.erase(kept);
    }
    const auto nextStart = [&] {
        cdz::test::TidyAsTheStartDoes();
        CopyTheContent(program);
    };
    cdz::test::WriteFolder(documents, {}, planted);
    long took = 0;
    ASSERT_TRUE(cdz::test::TimeWrite(
        [&] {
            CopyTheContent(program);
            return true;
        },
        took));
    ASSERT_EQ(cdz::test::ReadFolder(documents, nullptr, planted), whole);

    std::mt19937 random(777);
    cdz::test::KillAtRandomMoments(
        "content copy", cdz::test::KillCount(30), took, [&] { cdz::test::WriteFolder(documents, {}, planted); },
        [&] {
            CopyTheContent(program);
            return true;
        },
        [&](int kill, cdz::test::KillOutcome& outcome) {
            int hidden = 0;
            const cdz::test::FolderState killed = cdz::test::ReadFolder(documents, &hidden, planted);
            outcome.old = killed != whole;
            outcome.left = hidden > 0;
            if (outcome.old) {
                // The next start, killed in its turn.
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    nextStart();
                    _exit(0);
                }
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<long>(0, 2 * took)(random)));
                ::kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                const cdz::test::FolderState cut = cdz::test::ReadFolder(documents, nullptr, planted);
                outcome.tidy = cut == killed ? 0 : cut == whole ? 2 : 1;
            }
            nextStart();
            const cdz::test::FolderState now = cdz::test::ReadFolder(documents, &hidden, planted);
            ASSERT_TRUE(now == whole) << "kill " << kill << " left:\n" << cdz::test::Describe(now, killed, whole);
            ASSERT_EQ(hidden, 0) << "kill " << kill << ": a temporary file stayed";
            for (const auto& [name, content] : planted) {
                ASSERT_EQ(cdz::test::ReadAll(documents + "/" + name), content) << "kill " << kill << ": " << name;
            }
            outcome.finished = outcome.old;
        });
}

}  // namespace
