// A child importing an exchange archive over files of the same names is killed
// at random moments: after the next start the documents folder holds every old
// file or every imported one (the nested uniform's too), and no temporary file.
#include "documents/ExchangeArchive.h"
#include "support/KillHarness.h"
#include "support/TestHome.h"
#include "support/ZipBytes.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/wfstream.h>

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

TEST(ExchangeImportKill, AKilledImportLeavesEveryOldFileOrEveryImportedOne) {
    const std::string home = cdz::test::FreshHome();
    const std::string documents = home + "/kill/";
    const Members uniform = {
        {"Uniforms/Male/Blue.uni", "Directory = Blue/\n\nName = Blue\n\n4001\t=\tLeg_material.xrf\n"},
        {"Uniforms/Male/Blue/Leg_material.xrf", "<MATERIAL NUMMAPS=\"0\">\n</MATERIAL>\n"},
        {"Uniforms/Male/Blue/Leg.png", Noise(300000, 1)}};
    const Members show = {{"Canvases/floor.png", Noise(400000, 2)}, {"Canvases/field.cnv", Noise(100000, 3)},
                          {"Props/a.png", Noise(200000, 4)},        {"Props/b.png", Noise(200000, 5)},
                          {"Music/song.mp3", Noise(600000, 6)},     {"Uniforms/Male/Blue.uniform", Zip(uniform, 0)},
                          {"Drills/show.drl", Noise(300000, 7)},    {"Drills/show.prd", Noise(20000, 8)}};
    const std::string archive = home + "/show.Cadenzia";
    {
        const std::string bytes = Zip(show, 0);
        std::ofstream(archive, std::ios::binary) << bytes;
    }
    // Every file the import writes is there already, and one it does not touch.
    cdz::test::FolderState before = {{"Drills/other.drl", "kept"}};
    for (const Members* members : {&show, &uniform}) {
        for (const auto& [name, content] : *members) {
            if (name.find(".uniform") == std::string::npos) {
                before[name] = "old " + name;
            }
        }
    }
    const wxString base = wxString::FromUTF8(documents);
    wxLogNull quiet;
    const auto import = [&] {
        wxString drill;
        return ExchangeArchive::Import(wxString::FromUTF8(archive), base, false, {}, drill) && !drill.empty();
    };
    cdz::test::WriteFolder(documents, before);
    ASSERT_TRUE(import());
    const cdz::test::FolderState after = cdz::test::ReadFolder(documents);
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(after.at("Uniforms/Male/Blue/Leg.png"), uniform[2].second);
    cdz::test::RunKills("exchange import", documents, before, after, import, 30);
}

}  // namespace
