// A child exporting an exchange archive over last week's is killed at points
// spread over the export, and the next start that tidies up after it at a random
// moment: after the start that follows, the target is last week's archive or the whole new one, and
// neither a temporary file nor the export's scratch folder stays.
#include "documents/ExchangeExport.h"
#include "archive/SafeFileWriter.h"
#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

std::string ExportedBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// Whether the bytes end as a whole zip does: its directory written last.
bool EndsWhole(const std::string& bytes) {
    return bytes.size() >= 22 && bytes.compare(bytes.size() - 22, 4, std::string("PK\x05\x06", 4)) == 0;
}

TEST(ExchangeExportKill, AKilledExportLeavesLastWeeksArchiveOrTheWholeNewOneAndNothingElse) {
    const std::string home = cdz::test::FreshHome();
    cdz::misc::ForgetCdzDocumentsDir();
    wxLogNull quiet;
    const std::string root = home + "/out/";
    const std::string target = root + "show.Cadenzia";
    // Copied from where they lie, and made by the export in its scratch folder.
    const cdz::test::ZipMembers copied = {{"Canvases/floor.png", ExportedBytes(400000, 1)},
                                          {"Music/song.mp3", ExportedBytes(600000, 2)},
                                          {"Props/a.png", ExportedBytes(200000, 3)}};
    const cdz::test::ZipMembers made = {{"Drills/show.drl", ExportedBytes(300000, 4)},
                                        {"Drills/show.Cdz", ExportedBytes(20000, 5)}};
    for (const auto& [name, content] : copied) {
        std::filesystem::create_directories(std::filesystem::path(home + "/sources/" + name).parent_path());
        std::ofstream(home + "/sources/" + name, std::ios::binary) << content;
    }
    cdz::test::ZipMembers expected = copied;
    expected.insert(expected.end(), made.begin(), made.end());
    const auto write = [&] {
        wxString error;
        return ExchangeExport::Write(
            wxString::FromUTF8(target),
            [&](ExchangeExport& zip) {
                for (const auto& [name, content] : copied) {
                    zip.AddFile(wxString::FromUTF8(home + "/sources/" + name), wxString::FromUTF8(name));
                }
                for (const auto& [name, content] : made) {
                    const wxString member = wxString::FromUTF8(name);
                    const wxString path = zip.ScratchFile(member.AfterLast('/'), member);
                    wxString why;
                    if (!cdz::files::WriteFileSafely(
                            path, [&](std::ostream& out) { out << content; }, why)) {
                        zip.Fail(member, why);
                    }
                    zip.AddFile(path, member);
                }
            },
            error);
    };
    const cdz::test::FolderState before = {{"show.Cadenzia", "last week's archive"}};
    const cdz::test::FolderState planted = cdz::test::UsersHiddenFilesBeside(before);
    cdz::test::WriteFolder(root, before, planted);
    long took = 0;
    ASSERT_TRUE(cdz::test::TimeWrite(write, took));
    ASSERT_EQ(cdz::test::Unzip(cdz::test::ReadFolder(root, nullptr, planted).at("show.Cadenzia")), expected);
    std::mt19937 random(54321);
    const long tidyLived = cdz::test::TimeTheTidy();
    cdz::test::KillAtRandomMoments(
        "exchange export", cdz::test::KillCount(30), took, [&] { cdz::test::WriteFolder(root, before, planted); },
        write,
        [&](int kill, cdz::test::KillOutcome& outcome) {
            int hidden = 0;
            cdz::test::ReadFolder(root, &hidden, planted);
            outcome.left = hidden > 0;
            // The next start of the program, killed in its turn; then the start after it.
            if (outcome.left) {
                outcome.tidy = cdz::test::KillTheTidy(root, tidyLived, random, planted);
            }
            cdz::test::TidyAsTheStartDoes();
            const cdz::test::FolderState now = cdz::test::ReadFolder(root, &hidden, planted);
            ASSERT_EQ(now.size(), 1u) << "kill " << kill;
            const std::string& bytes = now.at("show.Cadenzia");
            outcome.old = bytes == before.at("show.Cadenzia");
            ASSERT_TRUE(outcome.old || (EndsWhole(bytes) && cdz::test::Unzip(bytes) == expected))
                << "kill " << kill << " left a torn archive of " << bytes.size() << " bytes";
            ASSERT_EQ(hidden, 0) << "kill " << kill << ": a temporary file or a scratch folder stayed";
            for (const auto& [name, content] : planted) {
                ASSERT_EQ(cdz::test::ReadAll(root + name), content) << "kill " << kill << ": the planted " << name;
            }
        });
}

}  // namespace
