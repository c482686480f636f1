// A child importing an exchange archive over files of the same names is killed
// at points spread over the import, and the next start that tidies up after it
// at a random moment: after the start that follows, the documents folder holds
// every old file or every imported one (the nested uniform's too), and no
// temporary file or journal.
#include "documents/ExchangeArchive.h"
#include "foundation/Misc.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Members = cdz::test::ZipMembers;
using cdz::test::Zip;

std::string Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

// A show whose files, the nested uniform's among them, all replace files of the
// same names; uniformExtra goes into the nested uniform archive.
struct KilledImport {
    std::string home;
    std::string documents;
    std::string archive;
    Members uniform;
    Members show;
    cdz::test::FolderState before = {{"Drills/other.drl", "kept"}};

    explicit KilledImport(const Members& uniformExtra = {}) : home(cdz::test::FreshHome()),
          // The program's own documents, which its start tidies.
          documents(cdz::misc::GetCdzDocumentsDir(true).fn_str()) {
        uniform = {{"Uniforms/Male/Blue.uni", "Directory = Blue/\n\nName = Blue\n\n4001\t=\tLeg_material.xrf\n"},
                   {"Uniforms/Male/Blue/Leg_material.xrf", "<MATERIAL NUMMAPS=\"0\">\n</MATERIAL>\n"},
                   {"Uniforms/Male/Blue/Leg.png", Noise(300000, 1)}};
        Members packed = uniform;
        packed.insert(packed.end(), uniformExtra.begin(), uniformExtra.end());
        show = {{"Canvases/floor.png", Noise(400000, 2)}, {"Canvases/field.cnv", Noise(100000, 3)},
                {"Props/a.png", Noise(200000, 4)},        {"Props/b.png", Noise(200000, 5)},
                {"Music/song.mp3", Noise(600000, 6)},     {"Uniforms/Male/Blue.uniform", Zip(packed, 0)},
                {"Drills/show.drl", Noise(300000, 7)},    {"Drills/show.prd", Noise(20000, 8)}};
        archive = home + "/show.Cadenzia";
        const std::string bytes = Zip(show, 0);
        std::ofstream(archive, std::ios::binary) << bytes;
        // Every file the import writes is there already, and one it does not touch.
        for (const Members* members : {&show, &uniform}) {
            for (const auto& [name, content] : *members) {
                if (name.find(".uniform") == std::string::npos) {
                    before[name] = "old " + name;
                }
            }
        }
    }
    bool Import() const {
        wxString drill;
        return ExchangeArchive::Import(wxString::FromUTF8(archive), wxString::FromUTF8(documents), false, {}, drill) &&
               !drill.empty();
    }
};

TEST(ExchangeImportKill, AKilledImportLeavesEveryOldFileOrEveryImportedOne) {
    const KilledImport show;
    wxLogNull quiet;
    const auto import = [&] { return show.Import(); };
    cdz::test::WriteFolder(show.documents, show.before);
    ASSERT_TRUE(import());
    const cdz::test::FolderState after = cdz::test::ReadFolder(show.documents);
    ASSERT_EQ(after.size(), show.before.size());
    ASSERT_EQ(after.at("Uniforms/Male/Blue/Leg.png"), show.uniform[2].second);
    cdz::test::RunKills("exchange import", show.documents, show.before, after, import, 30);
}

// Journals planted by an archive: one in the nested uniform (which refuses the
// whole import), and two that an older version let in among the documents,
// naming files outside them. However the import of the show without the first
// and the start after it are killed, those files and the planted journals stay
// as they were.
TEST(ExchangeImportKill, AKilledImportCarryingPlantedJournalsChangesNothingTheyName) {
    const KilledImport show(
        Members{{"Uniforms/Male/.fileset.999999999.abcdef.journal", "cadenzia file set 1\nfile\t/victim\tx\n"}});
    const std::string& home = show.home;
    const std::string& documents = show.documents;
    const std::string victim = home + "/victim.txt";
    const std::string payload = home + "/payload";
    // The first as an older version wrote its journals, the second as this one does.
    const std::string rollBack = "cadenzia file set 1\nfile\t" + victim + "\t" + documents + "x\n";
    const std::string rename = "cadenzia file set 2\nroot\t" + home + "/\nfile\t" + payload + "\t" + documents +
                               "Drills/show.drl\nkeep\t" + payload + "\ncommit\n";
    const cdz::test::FolderState planted = {{".fileset.999999999.abcdef.journal", rename},
                                            {"Uniforms/Male/.fileset.999999999.ghijkl.journal", rollBack}};
    std::ofstream(victim) << "victim";
    std::ofstream(payload) << "payload";
    wxLogNull quiet;
    const auto import = [&] { return show.Import(); };
    cdz::test::WriteFolder(documents, show.before, planted);
    EXPECT_FALSE(import()) << "the uniform is refused, and the show with it";
    cdz::test::TidyAsTheStartDoes();
    EXPECT_EQ(cdz::test::ReadFolder(documents, nullptr, planted), show.before);
    Members plain = show.show;
    plain[5].second = Zip(show.uniform, 0);
    std::ofstream(show.archive, std::ios::binary | std::ios::trunc) << Zip(plain, 0);
    ASSERT_TRUE(import());
    cdz::test::TidyAsTheStartDoes();
    const cdz::test::FolderState after = cdz::test::ReadFolder(documents, nullptr, planted);
    EXPECT_EQ(after.at("Uniforms/Male/Blue/Leg.png"), show.uniform[2].second);
    EXPECT_EQ(after.at("Drills/show.drl"), show.show[6].second);
    cdz::test::RunKills("exchange import with planted journals", documents, show.before, after, import, 30, planted);
    EXPECT_EQ(cdz::test::ReadFolder(documents, nullptr, planted).count("x"), 0u);
    std::ifstream victimIn(victim);
    std::ifstream payloadIn(payload);
    std::string victimText;
    std::string payloadText;
    victimIn >> victimText;
    payloadIn >> payloadText;
    EXPECT_EQ(victimText, "victim");
    EXPECT_EQ(payloadText, "payload");
}

}  // namespace
